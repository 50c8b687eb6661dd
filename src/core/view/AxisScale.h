// Maps a value range onto a length in logical units, linearly or on a base-10
// logarithmic scale, and back. Used for the station, value and speed axes of a strip
// and for turning a click position back into a station.
#pragma once

namespace rilvex {

enum class AxisKind { Linear, Log10 };

class AxisScale {
 public:
  AxisScale() = default;
  // `from` lies at position 0, `to` at position `length`; either may be the larger.
  AxisScale(double from, double to, int length, AxisKind kind = AxisKind::Linear)
      : from_(from), to_(to), length_(length), kind_(kind) {}

  // Position of a value, truncated toward zero and saturated at the int range.
  // A degenerate scale (from == to, or a log scale over non-positive bounds) maps
  // everything to 0.
  int ToPosition(double value) const;

  // The value at a position; a degenerate scale gives `from`.
  double ToValue(double position) const;

  double From() const { return from_; }
  double To() const { return to_; }
  int Length() const { return length_; }
  AxisKind Kind() const { return kind_; }

 private:
  bool Degenerate() const;

  double from_ = 0.0;
  double to_ = 1.0;
  int length_ = 0;
  AxisKind kind_ = AxisKind::Linear;
};

}  // namespace rilvex
