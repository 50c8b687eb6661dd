// The instrument's printed protocol, tried last: header lines with labels, a limit
// line, a scale line, then data lines of value (0.1 mm) and station (dm) with an
// optional "*" marker and comment. Equal neighbouring stations are merged.
#include <array>

#include "measurement/Readers.h"
#include "measurement/RecordBuilding.h"
#include "text/Cp1252.h"
#include "text/Scan.h"
#include "text/StringUtil.h"

namespace rilvex {

namespace {

using namespace literals;

constexpr std::string_view kScaleLine = "-10   0  +10  +20  +30";
constexpr std::string_view kMultiTrack = "Sp1   Sp2    Sp3";
constexpr std::size_t kMultiTrackLines = 40;
constexpr std::size_t kHeaderLines = 50;

bool Contains(std::string_view line, std::string_view part) {
  return line.find(part) != std::string_view::npos;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The decimal integer at pos (sign and digits; no digits give 0), saturated far beyond
// any stored number; pos moves past its sign and digits.
long long IntegerAt(std::string_view line, std::size_t& pos) {
  bool negative = false;
  if (pos < line.size() && (line[pos] == '+' || line[pos] == '-')) negative = line[pos++] == '-';
  long long value = 0;
  for (; pos < line.size() && line[pos] >= '0' && line[pos] <= '9'; ++pos)
    value = std::min(value * 10 + (line[pos] - '0'), 1'000'000'000'000LL);
  return negative ? -value : value;
}

void SkipBlanks(std::string_view line, std::size_t& pos) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
}

// Equal neighbouring stations become one record: the larger value, and the comment of
// a marked neighbour. One pass, merging each record into the survivor before it, gives
// what removing the neighbours one at a time gives, without the quadratic removals.
void MergeEqualStations(std::vector<MESSUNG>& records, std::size_t from) {
  if (records.size() <= from) return;
  std::size_t survivor = from;
  for (std::size_t i = from + 1; i < records.size(); ++i) {
    MESSUNG& kept = records[survivor];
    if (records[i].station == kept.station) {
      kept.value = std::max(kept.value, records[i].value);
      if (records[i].marked) SetComment(kept, records[i].comment);
    } else if (++survivor != i) {
      records[survivor] = std::move(records[i]);
    }
  }
  records.resize(survivor + 1);
}

void ReadHeaderFields(CMessFahrtDaten& drive) {
  static constexpr std::array<std::string_view, 7> kLabels = {
      "MESSUNG NR.", "vom", "Dienststelle", "Abteilung", "Pruefer", "Str.-Typ", "Str.-Nr."};
  std::array<std::string, kLabels.size()> values;
  const auto& lines = drive.FileLines();
  for (std::size_t i = 0; i < lines.size() && i < kHeaderLines; ++i) {
    if (Contains(lines[i], kScaleLine)) break;
    std::string_view t = lines[i];
    while (!t.empty() && IsCSpace(t.front())) t.remove_prefix(1);
    for (std::size_t k = 0; k < kLabels.size(); ++k) {
      if (t.starts_with(kLabels[k]))
        values[k] = std::string(TrimCSpace(t.substr(kLabels[k].size())));
    }
    if (t.starts_with("Messfahrt") && i + 1 < lines.size()) {
      const std::string_view next = lines[i + 1];
      std::string date(next.substr(0, 8));
      date += ' ';
      if (next.size() > 19) date += next.substr(19, 5);
      drive.SetHeaderField(1, std::move(date));
    }
  }
  drive.SetHeaderField(0, values[0]);
  if (!values[1].empty()) drive.SetHeaderField(1, values[1]);
  for (std::size_t k = 2; k < kLabels.size(); ++k)
    drive.SetHeaderField(static_cast<int>(k), values[k]);
}

}  // namespace

std::optional<PrintoutLine> ParsePrintoutLine(std::string_view text) {
  std::string line(text);
  PrintoutLine out;
  const std::size_t star = line.find('*');
  if (star != std::string::npos && star > 0) {
    line[star] = ' ';
    out.marked = true;
  }
  std::size_t pos = 0;
  SkipBlanks(line, pos);
  if (pos == line.size()) return std::nullopt;
  out.first = IntegerAt(line, pos);
  SkipBlanks(line, pos);
  if (pos == line.size()) return std::nullopt;
  out.second = IntegerAt(line, pos);
  SkipBlanks(line, pos);
  out.rest = line.substr(pos);
  return out;
}

bool ReadPrintout(CMessFahrtDaten& drive, Prompts& prompts) {
  const auto& lines = drive.FileLines();
  std::size_t scaleLine = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (Contains(line, "Planograf - Kontrollpruefung")) return false;
    if (i == 0 && (Contains(line, "Datum:") || Contains(line, "file"))) return false;
    if (Contains(line, kScaleLine)) {
      scaleLine = i;
      break;
    }
  }

  std::size_t limitLine = 0;
  while (limitLine < lines.size() && !Contains(lines[limitLine], "Grenzwert")) ++limitLine;
  if (limitLine == lines.size()) return false;
  std::string digits(lines[limitLine]);
  for (char& c : digits) {
    if (c < '0' || c > '9') c = ' ';
  }
  if (TrimCSpace(digits).empty()) return false;
  std::array<int, 2> limit{};
  // Saturated parts of an absurd limit still fit: the sum is taken wide and capped.
  const long long fileLimit =
      ScanInts(digits, "%d%d", limit) == 2 ? static_cast<long long>(limit[0]) * 10 + limit[1] : 0;
  drive.SetFileLimit(static_cast<int>(std::min<long long>(fileLimit, 1'000'000'000)));

  for (std::size_t i = 0; i < lines.size() && i < kMultiTrackLines; ++i) {
    if (Contains(lines[i], kMultiTrack)) {
      prompts.Show({"FEHLER\r\nDieses Dateiformat wird nicht unterstützt!"_cp1252,
                    {},
                    PromptIcon::Stop,
                    PromptButtons::Ok,
                    PromptAnswer::Ok});
      return false;
    }
  }

  const std::size_t dataStart = (scaleLine < lines.size() ? scaleLine : limitLine) + 1;
  if (dataStart >= lines.size()) return false;
  auto& raw = drive.MutableRaw();
  const std::size_t before = raw.size();
  raw.reserve(before + lines.size() - dataStart);
  for (std::size_t i = dataStart; i < lines.size(); ++i) {
    const auto data = ParsePrintoutLine(lines[i]);
    if (!data || std::llabs(data->first) > kMaxStoredMagnitude ||
        std::llabs(data->second) > kMaxStoredMagnitude)
      continue;
    MESSUNG record;
    record.value = static_cast<int>(data->first);
    record.station = static_cast<int>(data->second);
    record.marked = data->marked;
    record.comment = std::string(TrimCSpace(data->rest));
    raw.push_back(std::move(record));
  }
  MergeEqualStations(raw, before);
  if (raw.size() > before && raw.back().station == 0) raw.pop_back();
  if (raw.size() == before) return false;

  ReadHeaderFields(drive);
  drive.ResetRangeToFull();
  return true;
}

}  // namespace rilvex
