// Drives made point by point, for tests that need a drive without a measurement file.
// Every point starts as a new MESSUNG (value 0, no width, no limit, no speed); the
// finished drive shows its full range, as a freshly read file does.
#pragma once

#include <cstddef>
#include <vector>

#include "measurement/MessFahrtDaten.h"

namespace rilvex::testing {

class DriveBuilder {
 public:
  // One point per station, in the given order.
  DriveBuilder& Stations(const std::vector<int>& stations) {
    for (const int s : stations) At(s);
    return *this;
  }
  // Stations from `first` to `last`, both included, `step` dm apart (negative: falling).
  DriveBuilder& Range(int first, int last, int step = 1) {
    for (int s = first; step > 0 ? s <= last : s >= last; s += step) At(s);
    return *this;
  }
  // One point per value (0.1 mm), from station `first` on, `step` dm apart.
  DriveBuilder& Values(const std::vector<int>& values, int first = 0, int step = 1) {
    int station = first;
    for (const int v : values) {
      At(station).value = v;
      station += step;
    }
    return *this;
  }
  // Changes every point added so far: f(point, index in the list).
  template <class F>
  DriveBuilder& Each(F f) {
    for (std::size_t i = 0; i < points_.size(); ++i) f(points_[i], i);
    return *this;
  }
  // Values 1, 2, 3 ... in list order, so that a test sees where a point went.
  DriveBuilder& NumberedValues() {
    return Each([](MESSUNG& m, std::size_t i) { m.value = static_cast<int>(i) + 1; });
  }
  DriveBuilder& Speed(double kmh) {
    return Each([kmh](MESSUNG& m, std::size_t) { m.speed = kmh; });
  }

  // The points replace the drive's records; the displayed list is rebuilt.
  void Into(CMessFahrtDaten& drive) const {
    drive.MutableRaw() = points_;
    drive.ResetRangeToFullAndRebuild();
  }
  CMessFahrtDaten Build() const {
    CMessFahrtDaten drive;
    Into(drive);
    return drive;
  }

 private:
  MESSUNG& At(int station) {
    points_.emplace_back().station = station;
    return points_.back();
  }

  std::vector<MESSUNG> points_;
};

}  // namespace rilvex::testing
