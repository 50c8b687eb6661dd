// "Datum:" columns: a header block with a date line, labelled lines and a column line
// ("Station;…" naming the columns), then semicolon-separated records, station in
// metres. A line repeating the station before it carries a comment for that record.
#include <array>
#include <vector>

#include "measurement/Readers.h"
#include "measurement/RecordBuilding.h"
#include "platform/LargeBlocks.h"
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

// The first eight fields of a record line, cut at ";" as SplitFirstFields cuts them, and
// the fields asked for read as numbers on the way when they are bare numbers, which
// nearly all are: one pass over the line instead of a cut and a parse per field.
struct LeadingFields {
  static constexpr std::size_t kFields = 8;
  std::array<std::string_view, kFields> text;
  std::array<double, kFields> number;
  unsigned read = 0;  // bit k: number[k] holds field k's value

  // The number of fields, kFields + 1 when there are more.
  std::size_t Scan(std::string_view line, unsigned wanted) {
    read = 0;
    const char* p = line.data();
    const char* const end = p + line.size();
    for (std::size_t k = 0;; ++p) {
      const char* const start = p;
      if ((wanted >> k) & 1) {
        // As ParseDecimalField, ended by the field's end.
        const BareDecimal bare = ScanBareDecimal(p, end);
        p = bare.end;
        if ((p == end || *p == ';') && bare.exact) {
          number[k] = bare.value;
          read |= 1u << k;
        }
      }
      while (p != end && *p != ';') ++p;
      text[k] = std::string_view(start, static_cast<std::size_t>(p - start));
      if (p == end) {
        for (std::size_t rest = k + 1; rest < kFields; ++rest) text[rest] = {};
        return k + 1;
      }
      if (++k == kFields) return kFields + 1;
    }
  }

  // Field k's number as ParseDecimal reads it; a field past the line's last reads as 0.
  double Number(int k) const {
    if (k < 0 || static_cast<std::size_t>(k) >= kFields) return 0.0;
    const auto i = static_cast<std::size_t>(k);
    return (read >> i) & 1 ? number[i] : ParseDecimal(text[i]);
  }
  std::string_view Text(int k) const {
    return k >= 0 && static_cast<std::size_t>(k) < kFields ? text[static_cast<std::size_t>(k)]
                                                           : std::string_view();
  }
};

unsigned Bit(int column) {
  return column >= 0 && column < static_cast<int>(LeadingFields::kFields) ? 1u << column : 0u;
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
  PreferLargePages(raw.data(), raw.capacity() * sizeof(MESSUNG));
  double previous = -9999999.0;
  int records = 0;
  // Columns name fields up to 7; beyond that only whether there are at least 6 counts.
  LeadingFields leading;
  const unsigned wanted =
      1u | Bit(columns.value) | Bit(columns.width) | Bit(columns.limit) | Bit(columns.speed);
  for (std::size_t i = first; i < lines.size(); ++i) {
    const std::size_t count = leading.Scan(lines[i], wanted);
    if (count < 2) continue;
    const double s = leading.Number(0);
    if (s == previous) {
      // Continues the comment of the record before, even with an empty text.
      if (raw.empty()) continue;
      raw.back().comment = std::string(TrimCSpace(leading.Text(1)));
      raw.back().marked = true;
      continue;
    }
    if (count < 6) continue;
    const double mm = leading.Number(columns.value);
    const auto station = RoundToStored(s * 10);
    const auto width = RoundToStored(leading.Number(columns.width) * 100);
    const auto limit = columns.limit == kNoColumn
                           ? std::optional<int>(0)
                           : RoundToStored(leading.Number(columns.limit) * 10);
    const auto value = RoundToStored(mm * 10.0);
    if (!value || !station || !width || !limit) continue;
    MESSUNG& record = raw.emplace_back();
    record.value = *value;
    record.station = *station;
    record.width = *width;
    record.limit = *limit;
    record.speed = leading.Number(columns.speed);
    if (columns.comment != kNoColumn) SetComment(record, leading.Text(columns.comment));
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
