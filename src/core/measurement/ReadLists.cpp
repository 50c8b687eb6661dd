// The simple lists: "Strasse:" lists (station km and value mm), "Grenzwert" lists with
// their ".PGC" comment file, and "PLANOGRAPH: Meßdatensätze;" lists.
#include <algorithm>
#include <array>

#include "measurement/Readers.h"
#include "measurement/RecordBuilding.h"
#include "platform/Files.h"
#include "text/Fields.h"
#include "text/Numbers.h"
#include "text/Scan.h"
#include "text/StringUtil.h"
#include "text/TextLines.h"

namespace rilvex {

namespace {

// A station in km and a value in mm make a plain record; nothing when either does not
// fit.
std::optional<MESSUNG> KmRecord(double km, double mm) {
  MESSUNG record;
  // One kilometre is 10,000 dm, so 12.5 km is stored as station 125000.
  const auto station = RoundToStored(km * 10000.0);
  if (!station || !SetValueMm(record, mm)) return std::nullopt;
  record.station = *station;
  return record;
}

// A limit in mm as 0.1 mm, truncated; 0 when it does not fit.
int TruncatedLimit(double mm) {
  const double tenths = mm * 10.0;
  // The range test comes first because converting a double that does not fit an int is undefined;
  // NaN fails both comparisons and gives 0. A limit of 12.57 mm becomes 125, not 126.
  return tenths <= kMaxStoredMagnitude && tenths >= -kMaxStoredMagnitude ? static_cast<int>(tenths)
                                                                         : 0;
}

}  // namespace

bool ReadStrasseList(CMessFahrtDaten& drive) {
  const auto& lines = drive.FileLines();
  if (lines.empty()) return false;
  drive.SetFileLimit(0);
  if (lines.size() < 2 || !lines[0].starts_with("Strasse:") || !lines[1].starts_with("Start-Km:"))
    return false;
  auto& raw = drive.MutableRaw();
  // The records read here replace those the drive held, whereas the other two list readers append
  // and compare the count with the one before.
  raw.clear();
  // The size check above keeps this subtraction from wrapping below zero.
  raw.reserve(lines.size() - 2);
  std::array<double, 2> numbers{};
  for (std::size_t i = 2; i < lines.size(); ++i) {
    // Commas become points first, so "1,5 3,2" scans as 1.5 and 3.2. A line with fewer than two
    // numbers is skipped and does not fail the file.
    if (ScanDoubles(ReplaceAll(lines[i], ",", "."), "%lf%lf", numbers) < 2) continue;
    if (auto record = KmRecord(numbers[0], numbers[1])) raw.push_back(std::move(*record));
  }
  if (raw.empty()) return false;
  drive.ResetRangeToFull();
  return true;
}

// For "lauf.txt" the candidates are "lauf.PGC" and then "lauf.pgc"; the order decides which one is
// read when both exist.
std::vector<std::string> CompanionCommentPaths(const std::string& path) {
  if (path.size() < 4) return {};
  const std::string stem = path.substr(0, path.size() - 4);
  return {stem + ".PGC", stem + ".pgc"};
}

std::map<int, std::string> ReadCompanionComments(const std::string& path) {
  std::map<int, std::string> comments;
  std::string bytes;
  const std::vector<std::string> candidates = CompanionCommentPaths(path);
  // An empty result from ReadWholeFile counts as success. The search stops at the first candidate
  // that gives one, so bytes holds that file's content.
  if (std::none_of(candidates.begin(), candidates.end(),
                   [&](const std::string& c) { return ReadWholeFile(c, bytes).empty(); }))
    return comments;
  bool inTable = false;
  std::vector<std::string_view> fields;
  for (const std::string& line : SplitTextLines(bytes)) {
    if (line == "table") {
      inTable = true;
    } else if (line == "/table") {
      inTable = false;
    } else if (inTable) {
      SplitFields(line, '\t', fields);
      if (fields.size() < 5) continue;
      // Scaled and rounded as in KmRecord, so that the key equals the station of the matching
      // record: 1.2345 km gives 12345 in both.
      const auto station = RoundToStored(ParsePlainDecimal(fields[0]) * 10000.0);
      const std::string_view text = TrimCSpace(fields.back());
      // A later row for the same station overwrites the earlier one.
      if (station && !text.empty()) comments[*station] = std::string(text);
    }
  }
  return comments;
}

bool ReadGrenzwertList(CMessFahrtDaten& drive) {
  const auto& lines = drive.FileLines();
  if (lines.empty()) return false;
  drive.SetFileLimit(0);
  if (!lines[0].starts_with("Grenzwert")) return false;
  std::array<double, 4> numbers{};
  if (ScanDoubles(lines[0], "Grenzwert %lf", numbers) == 1)
    drive.SetFileLimit(TruncatedLimit(numbers[0]));

  auto& raw = drive.MutableRaw();
  const std::size_t before = raw.size();
  raw.reserve(before + lines.size());
  for (std::size_t i = 2; i < lines.size(); ++i) {
    // Set anew for each line, so that a missing column reads as -1 and not as the number of the
    // line before.
    numbers = {0.0, 0.0, -1.0, -1.0};
    // A decimal comma ends a number here.
    if (ScanDoubles(lines[i], "%lf%lf%lf%lf", numbers) < 2) continue;
    auto record = KmRecord(numbers[0], numbers[1]);
    if (!record) continue;
    record->speed = numbers[2];
    // A fourth number of zero or more is the record's own limit in mm, truncated like the file's:
    // 8.39 gives 83. One too large drops the whole record, while in the first line it only gives a
    // file limit of 0.
    if (numbers[3] >= 0) {
      const double tenths = numbers[3] * 10.0;
      if (!(tenths <= kMaxStoredMagnitude)) continue;
      record->limit = static_cast<int>(tenths);
    } else {
      // A missing or negative limit falls back to the one from the first line, which must
      // therefore be scanned before the records.
      record->limit = drive.FileLimit();
    }
    raw.push_back(std::move(*record));
  }
  if (raw.size() == before) return false;

  const std::map<int, std::string> comments = ReadCompanionComments(drive.FilePath());
  if (!comments.empty()) {
    for (MESSUNG& record : raw) {
      // Stations must match exactly in dm; comments without a record at their station are dropped.
      const auto it = comments.find(record.station);
      if (it != comments.end()) SetComment(record, it->second);
    }
  }
  drive.ResetRangeToFull();
  return true;
}

bool ReadPlanographList(CMessFahrtDaten& drive) {
  const auto& lines = drive.FileLines();
  // The literal is split after \xDF because a hex escape takes in every hex digit that follows,
  // and the "d" of the next part is one.
  if (lines.empty() || !lines[0].starts_with("PLANOGRAPH: Me\xDF"
                                             "datens\xE4"
                                             "tze;"))
    return false;
  drive.SetFileLimit(0);
  auto& raw = drive.MutableRaw();
  const std::size_t before = raw.size();
  raw.reserve(before + lines.size());
  std::array<double, 2> numbers{};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string line = ReplaceAll(lines[i], ",", ".");
    if (ScanDoubles(line, "%lf;%lf;", numbers) == 2) {
      if (auto record = KmRecord(numbers[0], numbers[1])) raw.push_back(std::move(*record));
    } else if (ScanDoubles(line, "Grenzwert [mm]:;%lf;", numbers) == 1) {
      // The limit line may stand before, between or after the records; if there are several, the
      // last one counts.
      drive.SetFileLimit(TruncatedLimit(numbers[0]));
    }
  }
  if (raw.size() == before) return false;
  drive.ResetRangeToFull();
  return true;
}

}  // namespace rilvex
