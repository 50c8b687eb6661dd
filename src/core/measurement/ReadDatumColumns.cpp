// "Datum:" columns: a header block with a date line, labelled lines and a column line
// ("Station;…" naming the columns), then semicolon-separated records, station in
// metres. A line repeating the station before it carries a comment for that record.
#include <array>
#include <vector>

#include "measurement/Readers.h"
#include "measurement/RecordBuilding.h"
#include "text/Escapes.h"
#include "text/Fields.h"
#include "text/Numbers.h"
#include "text/Scan.h"
#include "text/StringUtil.h"

namespace rilvex {

namespace {

// Compared as bytes: files come with either encoding.
constexpr std::array<std::string_view, 8> kHeaderKeywords = {"Datum:",
                                                             "Pruefer:",
                                                             "Pr\xC3\xBC"
                                                             "fer:",
                                                             "Strasse:",
                                                             "Baumassnahme:",
                                                             "Ma\xC3\x9F"
                                                             "nahme",
                                                             "Gesamtl\xE4"
                                                             "nge:",
                                                             "L\xC3\xA4"
                                                             "nge:"};

constexpr std::size_t kDateLineCandidates = 3;
constexpr std::size_t kMinimumLines = 8;
constexpr int kNoColumn = -1;

struct Columns {
  int value = 1;
  int speed = 2;
  int width = 4;
  int comment = kNoColumn;
  int limit = kNoColumn;
};

std::string_view Field(const std::vector<std::string_view>& fields, int k) {
  return k >= 0 && static_cast<std::size_t>(k) < fields.size() ? fields[static_cast<std::size_t>(k)]
                                                               : std::string_view();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsRecordLine(std::string_view line) {
  return (!line.empty() && IsDigit(line[0])) ||
         (line.size() > 1 && line[0] == '-' && IsDigit(line[1]));
}

bool ReadDate(std::string_view line, std::array<int, 6>& date) {
  return ScanInts(line, "Datum: %2d.%2d.%4d Zeit: %2d:%2d:%2d", date) == 6 ||
         ScanInts(line, "Datum:;%2d.%2d.%4d, %2d:%2d:%2d", date) == 6;
}

std::string TwoDigits(int n, std::size_t width = 2) {
  std::string text = FormatInt(n);
  if (text.size() < width) text.insert(n < 0 ? 1 : 0, width - text.size(), '0');
  return text;
}

void ReadColumnLine(const std::vector<std::string_view>& fields, Columns& columns) {
  for (int k = 1; k <= 7; ++k) {
    const std::string_view name = Field(fields, k);
    if (name.empty()) continue;
    if (name == "Kommentar") columns.comment = k;
    if (name == "Grenze") columns.limit = k;
    if (name == "Breite") columns.width = k;
    if (name.substr(0, 6) == "Geschw") columns.speed = k;
    if (name == "H\xC3\xB6he" || name == "H\xF6he") columns.value = k;
  }
}

}  // namespace

bool ReadDatumColumns(CMessFahrtDaten& drive) {
  auto& lines = drive.MutableFileLines();
  if (lines.size() < kMinimumLines) return false;
  std::size_t dateLine = 0;
  while (dateLine < kDateLineCandidates && lines[dateLine].find("Datum:") == std::string_view::npos)
    ++dateLine;
  if (dateLine == kDateLineCandidates) return false;
  std::array<int, 6> date{};
  if (!ReadDate(lines[dateLine], date)) return false;
  lines.Replace(dateLine, "Datum: " + TwoDigits(date[0]) + "." + TwoDigits(date[1]) + "." +
                              TwoDigits(date[2], 4) + " " + TwoDigits(date[3]) + ":" +
                              TwoDigits(date[4]) + ":" + TwoDigits(date[5]));

  // The header block, up to the first record line.
  Columns columns;
  std::string header;
  std::vector<std::string_view> fields;
  std::size_t first = dateLine;
  for (; first < lines.size() && !IsRecordLine(lines[first]); ++first) {
    const std::string_view line = lines[first];
    for (const std::string_view keyword : kHeaderKeywords) {
      if (line.find(keyword) == std::string_view::npos) continue;
      header += RepairUtf8Umlauts(ReplaceAll(TrimCSpace(line), ";", ""));
      header += '\xBF';
      break;
    }
    SplitFields(line, ';', fields);
    if (fields[0] == "Station") ReadColumnLine(fields, columns);
  }
  if (first == lines.size()) return false;

  auto& raw = drive.MutableRaw();
  raw.reserve(raw.size() + lines.size() - first);
  double previous = -9999999.0;
  int records = 0;
  // Columns name fields up to 7; beyond that only whether there are at least 6 counts.
  std::array<std::string_view, 8> leading;
  auto at = [&](int k) {
    return k >= 0 && static_cast<std::size_t>(k) < leading.size()
               ? leading[static_cast<std::size_t>(k)]
               : std::string_view();
  };
  for (std::size_t i = first; i < lines.size(); ++i) {
    const std::size_t count = SplitFirstFields(lines[i], ';', leading);
    if (count < 2) continue;
    // Fields past the line's last are empty, as Field gives them.
    for (std::size_t k = count; k < leading.size(); ++k) leading[k] = {};
    const double s = ParseDecimalField(leading[0]);
    if (s == previous) {
      // Continues the comment of the record before, even with an empty text.
      if (raw.empty()) continue;
      raw.back().comment = std::string(TrimCSpace(leading[1]));
      raw.back().marked = true;
      continue;
    }
    if (count < 6) continue;
    const double mm = ParseDecimalField(at(columns.value));
    const auto station = RoundToStored(s * 10);
    const auto width = RoundToStored(ParseDecimalField(at(columns.width)) * 100);
    const auto limit = columns.limit == kNoColumn
                           ? std::optional<int>(0)
                           : RoundToStored(ParseDecimalField(at(columns.limit)) * 10);
    const auto value = RoundToStored(mm * 10.0);
    if (!value || !station || !width || !limit) continue;
    MESSUNG& record = raw.emplace_back();
    record.value = *value;
    record.station = *station;
    record.width = *width;
    record.limit = *limit;
    record.speed = ParseDecimalField(at(columns.speed));
    if (columns.comment != kNoColumn) SetComment(record, at(columns.comment));
    previous = s;
    ++records;
  }
  if (records == 0) return false;
  drive.SetFileLimit(0);
  drive.AppendHeaderText(header);
  drive.ResetRangeToFull();
  return true;
}

}  // namespace rilvex
