#include "measurement/MessFahrtDaten.h"

#include <climits>

#include "measurement/ImportFile.h"
#include "platform/Files.h"

namespace rilvex {

namespace {

bool InRange(int i, std::size_t size) { return i >= 0 && static_cast<std::size_t>(i) < size; }

// The first station can be the int maximum only in a drive built by hand; the readers
// keep stations far below it. Widening stays defined either way.
int PlusOne(int station) { return station < INT_MAX ? station + 1 : station; }

}  // namespace

const MESSUNG* CMessFahrtDaten::Shown(int i) const {
  if (!InRange(i, displayed_.size())) return nullptr;
  const std::uint32_t raw = displayed_[static_cast<std::size_t>(i)];
  return raw < raw_.size() ? &raw_[raw] : nullptr;
}

int CMessFahrtDaten::Calibrated(int value) const {
  // Values stay far inside the int range (the readers check them); the calibration
  // value is the user's: add wide.
  const long long sum = static_cast<long long>(value) + calibration_;
  return static_cast<int>(sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : sum);
}

MESSUNG CMessFahrtDaten::RecordAt(int i) const {
  const MESSUNG* record = Shown(i);
  if (!record) return {};
  MESSUNG copy = *record;
  copy.value = Calibrated(copy.value);
  return copy;
}

int CMessFahrtDaten::StationAt(int i) const {
  const MESSUNG* record = Shown(i);
  return record ? record->station : 0;
}

int CMessFahrtDaten::ValueAt(int i) const {
  const MESSUNG* record = Shown(i);
  return record ? Calibrated(record->value) : 0;
}

std::string CMessFahrtDaten::CommentAt(int i) const {
  const MESSUNG* record = Shown(i);
  return record ? record->comment : std::string();
}

bool CMessFahrtDaten::MarkedAt(int i) const {
  const MESSUNG* record = Shown(i);
  return record && record->marked;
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
  if (InRange(k, headerFields_.size())) headerFields_[static_cast<std::size_t>(k)] = std::move(text);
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
  raw_.clear();
  displayed_.clear();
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
  displayed_.clear();
  speedCount_ = 0;
  const bool ascending = rangeStart_ < rangeEnd_;
  const int low = ascending ? rangeStart_ : rangeEnd_;
  const int high = ascending ? rangeEnd_ : rangeStart_;
  for (std::size_t i = 0; i < raw_.size(); ++i) {
    const MESSUNG& record = raw_[i];
    if (record.station < low || record.station > high) continue;
    displayed_.push_back(static_cast<std::uint32_t>(i));
    if (record.speed >= 0) ++speedCount_;
  }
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
