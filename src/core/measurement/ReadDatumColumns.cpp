// "Datum:" columns: a header block with a date line, labelled lines and a column line
// ("Station;…" naming the columns), then semicolon-separated records, station in
// metres. A line repeating the station before it carries a comment for that record.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

#include "measurement/Readers.h"
#include "measurement/RecordBuilding.h"
#include "platform/LargeBlocks.h"
#include "platform/ParallelBlocks.h"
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

// The first fields of a record line, cut at ";" as SplitFirstFields cuts them, and the
// fields asked for read as numbers on the way when they are bare numbers, which nearly
// all are: one pass over the line instead of a cut and a parse per field. The fields
// after the last one the columns use are not looked at.
struct LeadingFields {
  static constexpr std::size_t kFields = 8;
  std::array<std::string_view, kFields> text;
  std::array<double, kFields> number;
  unsigned read = 0;  // bit k: number[k] holds field k's value

  // The number of fields, at most `cut` (6 to kFields): the first `cut` are cut.
  std::size_t Scan(std::string_view line, unsigned wanted, std::size_t cut) {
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
      if (p == end || k + 1 == cut) {
        for (std::size_t rest = k + 1; rest < kFields; ++rest) text[rest] = {};
        return k + 1;
      }
      ++k;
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

// What the column line says about the record lines.
struct RecordLayout {
  Columns columns;
  unsigned wanted = 0;  // the fields read as numbers
  std::size_t cut = 6;  // the fields looked at: six must be there for a record

  explicit RecordLayout(const Columns& c) : columns(c) {
    wanted = 1u | Bit(c.value) | Bit(c.width) | Bit(c.limit) | Bit(c.speed);
    for (const int k : {c.value, c.speed, c.width, c.limit, c.comment}) {
      if (k >= 0 && static_cast<std::size_t>(k) < LeadingFields::kFields)
        cut = std::max(cut, static_cast<std::size_t>(k) + 1);
    }
  }
};

enum class LineKind { Skipped, Continues, Record };

// Before the first record no station repeats.
constexpr double kNoStation = -9999999.0;

// One line of the record section. A line repeating the station `previous` continues the
// comment of the record before (its text then is leading.Text(1)); a record fills
// `record`. `station` gets the line's station in metres.
LineKind ReadRecordLine(std::string_view line, const RecordLayout& layout, double previous,
                        LeadingFields& leading, MESSUNG& record, double& station) {
  const std::size_t count = leading.Scan(line, layout.wanted, layout.cut);
  if (count < 2) return LineKind::Skipped;
  const double s = leading.Number(0);
  station = s;
  if (s == previous) return LineKind::Continues;
  if (count < 6) return LineKind::Skipped;
  const Columns& columns = layout.columns;
  const double mm = leading.Number(columns.value);
  const auto dm = RoundToStored(s * 10);
  const auto width = RoundToStored(leading.Number(columns.width) * 100);
  const auto limit = columns.limit == kNoColumn ? std::optional<int>(0)
                                                : RoundToStored(leading.Number(columns.limit) * 10);
  const auto value = RoundToStored(mm * 10.0);
  if (!value || !dm || !width || !limit) return LineKind::Skipped;
  record.value = *value;
  record.station = *dm;
  record.width = *width;
  record.limit = *limit;
  record.speed = leading.Number(columns.speed);
  record.marked = false;
  record.comment.clear();
  // Most records have none: an empty comment field costs no call.
  if (columns.comment != kNoColumn && !leading.Text(columns.comment).empty())
    SetComment(record, leading.Text(columns.comment));
  return LineKind::Record;
}

// The records of lines [from, to) into `out` from `at` on, `previous` the station the
// lines before left; returns the end of the records. A line continuing the record before
// the block (out holds none from `at` yet) leaves its comment in `carried`.
std::size_t ReadRecordBlock(const FileLines& lines, std::size_t from, std::size_t to,
                            const RecordLayout& layout, double previous,
                            std::vector<MESSUNG>& out, std::size_t at,
                            std::optional<std::string>& carried, bool grow) {
  LeadingFields leading;
  MESSUNG record;
  double s = 0.0;
  std::size_t next = at;
  for (std::size_t i = from; i < to; ++i) {
    switch (ReadRecordLine(lines[i], layout, previous, leading, record, s)) {
      case LineKind::Skipped:
        break;
      case LineKind::Continues:
        // Continues the comment of the record before, even with an empty text.
        // Its UTF-8 umlauts repaired like those of a record's own comment.
        if (next == at) {
          carried = RepairUtf8Umlauts(TrimCSpace(leading.Text(1)));
        } else {
          out[next - 1].comment = RepairUtf8Umlauts(TrimCSpace(leading.Text(1)));
          out[next - 1].marked = true;
        }
        break;
      case LineKind::Record:
        if (grow) {
          out.push_back(std::move(record));
        } else {
          out[next] = std::move(record);
        }
        ++next;
        previous = s;
        break;
    }
  }
  return next;
}

// The station the lines before `from` leave for it: that of the last line that would
// be a record were its station new (a repeated one equals it anyway).
double StationBefore(const FileLines& lines, std::size_t first, std::size_t from,
                     const RecordLayout& layout) {
  LeadingFields leading;
  MESSUNG record;
  double s = 0.0;
  for (std::size_t i = from; i-- > first;) {
    if (ReadRecordLine(lines[i], layout, std::nan(""), leading, record, s) == LineKind::Record)
      return s;
  }
  return kNoStation;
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
  const std::size_t before = raw.size();
  const RecordLayout layout(columns);
  const std::size_t blocks = BlocksFor(lines.Bytes(), lines.size() - first);
  std::optional<std::string> carried;
  if (blocks <= 1) {
    raw.reserve(before + lines.size() - first);
    PreferLargePages(raw.data(), raw.capacity() * sizeof(MESSUNG));
    ReadRecordBlock(lines, first, lines.size(), layout, kNoStation, raw, before, carried, true);
    if (carried && before > 0) {
      raw[before - 1].comment = std::move(*carried);
      raw[before - 1].marked = true;
    }
  } else {
    // Each block fills the room of its lines; the records then close up in order.
    const std::size_t total = lines.size() - first;
    raw.reserve(before + total);
    PreferLargePages(raw.data(), raw.capacity() * sizeof(MESSUNG));
    raw.resize(before + total);
    std::vector<std::size_t> ends(blocks);
    std::vector<std::optional<std::string>> carriedBy(blocks);
    const auto from = [&](std::size_t k) { return first + total / blocks * k; };
    RunBlocks(blocks, [&](std::size_t k) {
      const std::size_t to = k + 1 == blocks ? lines.size() : from(k + 1);
      const double previous = StationBefore(lines, first, from(k), layout);
      ends[k] = ReadRecordBlock(lines, from(k), to, layout, previous, raw,
                                before + (from(k) - first), carriedBy[k], false);
    });
    std::size_t end = before;
    for (std::size_t k = 0; k < blocks; ++k) {
      if (carriedBy[k] && end > 0) {
        raw[end - 1].comment = std::move(*carriedBy[k]);
        raw[end - 1].marked = true;
      }
      const std::size_t start = before + (from(k) - first);
      if (start == end) {
        end = ends[k];
        continue;
      }
      for (std::size_t i = start; i < ends[k]; ++i) raw[end++] = std::move(raw[i]);
    }
    raw.resize(end);
  }
  const auto records = static_cast<int>(std::min<std::size_t>(raw.size() - before, INT_MAX));
  if (records == 0) return false;
  drive.SetFileLimit(0);
  drive.AppendHeaderText(header);
  drive.ResetRangeToFull();
  return true;
}

}  // namespace rilvex
