#include "measurement/MessFahrtDaten.h"

#include <algorithm>
#include <climits>

#include "measurement/ImportFile.h"
#include "measurement/RecordBuilding.h"
#include "platform/Files.h"
#include "text/Numbers.h"

namespace rilvex {

namespace {

bool InRange(int i, std::size_t size) { return i >= 0 && static_cast<std::size_t>(i) < size; }

// The first station can be the int maximum only in a drive built by hand; the readers
// keep stations far below it. Widening stays defined either way.
int PlusOne(int station) { return station < INT_MAX ? station + 1 : station; }

// Stations moved by the adjustments stay within twice the bound of a file's numbers:
// room for the one-decimetre widening and the 10 m rounding of the page layout, and
// for differences of stations computed wide.
constexpr long long kMaxAdjustedStation = 2 * static_cast<long long>(kMaxStoredMagnitude);

int ClampStation(long long x) {
  return static_cast<int>(std::clamp(x, -kMaxAdjustedStation, kMaxAdjustedStation));
}

}  // namespace

int CMessFahrtDaten::Calibrated(int value) const {
  // Values stay far inside the int range (the readers check them); the calibration
  // value is the user's: add wide.
  const long long sum = static_cast<long long>(value) + calibration_;
  return static_cast<int>(sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : sum);
}

StationOrder CMessFahrtDaten::DisplayedOrder() const {
  if (!order_) {
    StationOrder order;
    const int n = DisplayedCount();
    for (int i = 0; i + 1 < n && (order.rising || order.falling); ++i) {
      const int s0 = StationAt(i);
      const int s1 = StationAt(i + 1);
      order.rising = order.rising && s0 <= s1;
      order.falling = order.falling && s0 >= s1;
    }
    order_ = order;
  }
  return *order_;
}

MESSUNG CMessFahrtDaten::RecordAt(int i) const {
  const MESSUNG* record = Shown(i);
  if (!record) return {};
  MESSUNG copy = *record;
  copy.value = Calibrated(copy.value);
  return copy;
}

int CMessFahrtDaten::ValueAt(int i) const {
  const MESSUNG* record = Shown(i);
  return record ? Calibrated(record->value) : 0;
}

std::string CMessFahrtDaten::CommentAt(int i) const {
  const MESSUNG* record = Shown(i);
  return record ? record->comment.str() : std::string();
}

CommentSource CMessFahrtDaten::CommentSourceAt(int i) const {
  const MESSUNG* shown = Shown(i);
  if (!shown) return {};
  // The raw record of the same index: displayed and raw lists line up only when the
  // range holds the whole drive, which is what the comment list relies on.
  const int raw = InRange(i, raw_.size()) ? raw_[static_cast<std::size_t>(i)].station : 0;
  return {shown->station, shown->comment, raw + kilometrageShift_};
}

void CMessFahrtDaten::FullRange(int& start, int& end) const {
  start = FirstStation();
  end = LastStation();
  // Read after the assignments: `end` may be the range end itself.
  if (start < rangeEnd_) {
    end = PlusOne(end);
  } else {
    start = PlusOne(start);
  }
}

const std::string& CMessFahrtDaten::HeaderField(int k) const {
  static const std::string kEmpty;
  return InRange(k, headerFields_.size()) ? headerFields_[static_cast<std::size_t>(k)] : kEmpty;
}

void CMessFahrtDaten::SetHeaderField(int k, std::string text) {
  if (InRange(k, headerFields_.size()))
    headerFields_[static_cast<std::size_t>(k)] = std::move(text);
}

const std::string& CMessFahrtDaten::FileText() const {
  if (!fileText_) {
    std::size_t size = 0;
    for (std::size_t i = 0; i < fileLines_.size(); ++i) size += fileLines_[i].size() + 1;
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < fileLines_.size(); ++i) {
      text += fileLines_[i];
      text += '\n';
    }
    fileText_ = std::move(text);
  }
  return *fileText_;
}

void CMessFahrtDaten::Clear() {
  order_.reset();
  raw_.clear();
  displayed_.clear();
  runFirst_ = runCount_ = 0;
  speedCount_ = 0;
  fileText_.reset();
}

void CMessFahrtDaten::SetRange(int start, int end) {
  rangeStart_ = start;
  rangeEnd_ = end;
  RebuildDisplayed();
}

void CMessFahrtDaten::ResetRangeToFullAndRebuild() {
  ResetRangeToFull();
  RebuildDisplayed();
}

void CMessFahrtDaten::RebuildDisplayed() {
  order_.reset();
  displayed_.clear();
  runFirst_ = runCount_ = 0;
  speedCount_ = 0;
  const bool ascending = rangeStart_ < rangeEnd_;
  const int low = ascending ? rangeStart_ : rangeEnd_;
  const int high = ascending ? rangeEnd_ : rangeStart_;
  bool run = true;  // the records so far are runCount_ from runFirst_ on
  for (std::size_t i = 0; i < raw_.size(); ++i) {
    const MESSUNG& record = raw_[i];
    if (record.station < low || record.station > high) continue;
    if (record.speed >= 0) ++speedCount_;
    if (run && (runCount_ == 0 || i == runFirst_ + runCount_)) {
      if (runCount_++ == 0) runFirst_ = i;
      continue;
    }
    if (run) {
      // A gap: the list of indices from here on.
      run = false;
      displayed_.reserve(raw_.size() - i + runCount_);
      for (std::size_t k = runFirst_; k < runFirst_ + runCount_; ++k)
        displayed_.push_back(static_cast<std::uint32_t>(k));
    }
    displayed_.push_back(static_cast<std::uint32_t>(i));
  }
  if (!run) runCount_ = 0;
}

void CMessFahrtDaten::ApplyKilometrage() {
  order_.reset();
  const std::string_view text = kilometrageText_;
  const std::size_t semicolon = text.find(';');
  const int start = ParseLeadingInt(text.substr(0, semicolon));
  // A start beyond any real drive, as only a hand-edited edit state gives, adjusts nothing.
  const bool usable = start >= -kMaxStoredMagnitude && start <= kMaxStoredMagnitude;
  if (!text.empty() && !raw_.empty() && usable) {
    const std::string_view direction =
        semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon + 1);
    const long long shift = static_cast<long long>(raw_.front().station) - start;
    for (MESSUNG& record : raw_) record.station = ClampStation(record.station - shift);
    kilometrageShift_ = ClampStation(shift);
    const bool ascending = raw_.front().station < raw_.back().station;
    const bool wantAscending = direction.substr(0, direction.find(';')) == "1";
    if (ascending != wantAscending) {
      const long long base = raw_.front().station;
      for (MESSUNG& record : raw_) record.station = ClampStation(2 * base - record.station);
    }
  }
  if (reverse_) std::reverse(raw_.begin(), raw_.end());
  ResetRangeToFull();
}

void CMessFahrtDaten::SetCalibrationValue(int value) {
  calibration_ = value;
  RebuildDisplayed();
}

void CMessFahrtDaten::ShiftStations(int d) {
  order_.reset();
  // The displayed list refers to the raw records, so moving them moves both.
  for (MESSUNG& record : raw_)
    record.station = ClampStation(static_cast<long long>(record.station) + d);
  rangeStart_ = ClampStation(static_cast<long long>(rangeStart_) + d);
  rangeEnd_ = ClampStation(static_cast<long long>(rangeEnd_) + d);
}

void CMessFahrtDaten::ReverseForComparison() {
  order_.reset();
  if (raw_.empty()) return;
  const long long length = static_cast<long long>(raw_.back().station) - raw_.front().station;
  std::reverse(raw_.begin(), raw_.end());
  for (MESSUNG& record : raw_) record.station = ClampStation(length - record.station);
}

LoadResult CMessFahrtDaten::LoadFromFile(const std::filesystem::path& path, Prompts& prompts) {
  fileLines_.Clear();
  fileText_.reset();
  filePath_ = path.string();
  std::string bytes;
  if (std::string error = ReadWholeFile(path, bytes); !error.empty()) return {false, error};
  ImportFile(*this, std::move(bytes), prompts);
  return {true, {}};
}

}  // namespace rilvex
