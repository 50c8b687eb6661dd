// One measurement drive: the points as read (raw list) and as shown (displayed list:
// the raw points inside the station range, with the calibration value added), the
// header data of the file and what the reader kept of its lines. Everything that
// draws, detects, evaluates or exports works on the displayed list.
//
// The displayed list refers to its raw records by index and adds the calibration value
// as it is read, so a drive of millions of points is not held twice. Every change of
// the raw list is followed by RebuildDisplayed (or moves both lists alike, as a station
// shift does), which keeps the two in step.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "measurement/ExportLines.h"
#include "measurement/FileLines.h"
#include "measurement/Messung.h"

namespace rilvex {
class Prompts;
}

namespace rilvex {

// Which reader accepted a file.
enum FormatType : int {
  kFormatNone = 0,
  kFormatPrintout = 1,
  kFormatDatedList4 = 3,
  kFormatPlanographList = 4,
  kFormatGrenzwertList = 5,
  kFormatStrasseList = 6,
  kFormatPositionList = 7,
  kFormatPM01BS01 = 1001,
  kFormatPM01BS02 = 1002,  // also IMEXPORT001
  kFormatDatumColumns = 1003,
};

// Where loading a file ended.
struct LoadResult {
  bool read = false;  // the file could be read; `error` says why not
  std::string error;  // the system's reason, UTF-8
};

struct CommentSource {
  int station = 0;
  std::string comment;
  int fileStation = 0;  // the raw station before the kilometrage adjustment
};

// Whether the displayed stations never fall (rising) or never rise (falling), in
// list order; both for fewer than two points.
struct StationOrder {
  bool rising = true;
  bool falling = true;
};

class CMessFahrtDaten {
 public:
  static constexpr int kHeaderFieldCount = 7;

  // Empties the file lines, keeps the path and imports the whole file, read-only.
  // Afterwards IsLoaded() tells whether a reader accepted it.
  LoadResult LoadFromFile(const std::filesystem::path& path, Prompts& prompts);

  // Displayed list; an index outside it gives the defaults of a new record.
  int DisplayedCount() const {
    return static_cast<int>(displayed_.empty() ? runCount_ : displayed_.size());
  }
  MESSUNG RecordAt(int i) const;
  // Inline: statistics and detection ask them for every point.
  int StationAt(int i) const {
    const MESSUNG* record = Shown(i);
    return record ? record->station : 0;
  }
  int ValueAt(int i) const;      // with the calibration value
  double SpeedAt(int i) const {  // -1.0 past the end
    const MESSUNG* record = Shown(i);
    return record ? record->speed : -1.0;
  }
  std::string CommentAt(int i) const;
  bool MarkedAt(int i) const {
    const MESSUNG* record = Shown(i);
    return record && record->marked;
  }
  // Displayed record i as stored (no calibration value added), or null.
  const MESSUNG* Shown(int i) const {
    if (i < 0 || i >= DisplayedCount()) return nullptr;
    const std::size_t raw = displayed_.empty() ? runFirst_ + static_cast<std::size_t>(i)
                                               : displayed_[static_cast<std::size_t>(i)];
    return raw < raw_.size() ? &raw_[raw] : nullptr;
  }
  CommentSource CommentSourceAt(int i) const;
  bool HasSpeedValues() const { return speedCount_ > 5; }
  // Worked out once after every change of the records, for searches by station.
  StationOrder DisplayedOrder() const;

  // Raw list and range.
  int FirstStation() const { return raw_.empty() ? 0 : raw_.front().station; }
  int LastStation() const { return raw_.empty() ? 0 : raw_.back().station; }
  int RangeStart() const { return rangeStart_; }
  int RangeEnd() const { return rangeEnd_; }
  bool IsAscending() const { return rangeStart_ < rangeEnd_; }
  // First and last station, widened by 1 dm on one side: on the end's side when the
  // first station lies below the stored range end, else on the start's side. Given the
  // range members themselves (ResetRangeToFull), the test reads first < last.
  void FullRange(int& start, int& end) const;
  const std::vector<MESSUNG>& Raw() const { return raw_; }

  // Drive data.
  int FormatType() const { return formatType_; }
  bool IsLoaded() const { return loaded_; }
  bool IsIncomplete() const { return incomplete_; }
  int FileLimit() const { return fileLimit_; }
  const std::string& HeaderText() const { return headerText_; }
  const std::string& HeaderField(int k) const;
  int KilometrageShift() const { return kilometrageShift_; }
  double ComparisonOffset() const { return comparisonOffset_; }
  bool ReverseFlag() const { return reverse_; }
  const std::string& KilometrageText() const { return kilometrageText_; }
  int CalibrationValue() const { return calibration_; }
  const std::string& FilePath() const { return filePath_; }
  const rilvex::FileLines& FileLines() const { return fileLines_; }
  const rilvex::ExportLines& ExportLines() const { return exportLines_; }
  // The file lines, each followed by LF; built once per load.
  const std::string& FileText() const;

  // Empties both lists and drops the file text; keeps header data, flags, format type,
  // range and file lines.
  void Clear();
  void SetRange(int start, int end);
  void ResetRangeToFull() { FullRange(rangeStart_, rangeEnd_); }
  void ResetRangeToFullAndRebuild();
  void RebuildDisplayed();

  // The adjustments a document applies at every opening, in this order: the reversal
  // flag and kilometrage text (set first) with ApplyKilometrage, the range, the
  // station offset, the calibration value.
  void SetReverseFlag(bool reverse) { reverse_ = reverse; }
  void SetKilometrageText(std::string text) { kilometrageText_ = std::move(text); }
  // The first point gets the text's station, the stations run in its direction, and the
  // order is reversed when the flag says so; then the full range. The displayed list
  // is left for the SetRange that follows.
  void ApplyKilometrage();
  void SetCalibrationValue(int value);
  // Moves every station of both lists and both range ends by d, without rebuilding.
  void ShiftStations(int d);
  // A comparison drive measured against the main direction: the records in reverse
  // order, each at (last - first) - station.
  void ReverseForComparison();
  void SetComparisonOffset(double metres) { comparisonOffset_ = metres; }

  // For the readers, which fill the drive directly.
  rilvex::FileLines& MutableFileLines() { return fileLines_; }
  rilvex::ExportLines& MutableExportLines() { return exportLines_; }
  std::vector<MESSUNG>& MutableRaw() {
    order_.reset();
    return raw_;
  }
  void AppendHeaderText(std::string_view text) { headerText_ += text; }
  void SetHeaderText(std::string text) { headerText_ = std::move(text); }
  void SetHeaderField(int k, std::string text);
  void SetFileLimit(int limit) { fileLimit_ = limit; }
  void SetIncomplete(bool incomplete) { incomplete_ = incomplete; }
  void SetFormatType(int type) { formatType_ = type; }
  void SetLoaded(bool loaded) { loaded_ = loaded; }
  void SetFilePath(std::string path) { filePath_ = std::move(path); }

 private:
  int Calibrated(int value) const;

  int formatType_ = kFormatNone;
  bool reverse_ = false;
  std::string kilometrageText_;  // "%ld;%d": start station and direction flag
  std::array<std::string, kHeaderFieldCount> headerFields_;
  std::string headerText_;         // items, each closed by 0xBF
  double comparisonOffset_ = 0.0;  // metres
  int kilometrageShift_ = 0;       // dm
  bool loaded_ = false;
  bool incomplete_ = false;
  mutable std::optional<std::string> fileText_;
  int rangeStart_ = 0;  // dm, both ends inclusive
  int rangeEnd_ = 0;
  std::vector<MESSUNG> raw_;
  // Indices into raw_; empty while the displayed records are one run of raw records
  // (as in the usual full range), which then are runCount_ from runFirst_ on.
  std::vector<std::uint32_t> displayed_;
  std::size_t runFirst_ = 0;
  std::size_t runCount_ = 0;
  mutable std::optional<StationOrder> order_;  // of the displayed stations
  int speedCount_ = 0;
  int fileLimit_ = 0;    // 0.1 mm
  int calibration_ = 0;  // 0.1 mm
  std::string filePath_;
  rilvex::FileLines fileLines_;
  rilvex::ExportLines exportLines_;
};

}  // namespace rilvex
