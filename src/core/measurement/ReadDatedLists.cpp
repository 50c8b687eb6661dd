// The two dated semicolon lists: a date line, a few header lines, then records of five
// fields ("Position;Abweichung;Breite" lists: station, value, width, marker, comment) or
// of four (station, value, marker, comment), with stations in metres.
#include <array>
#include <vector>

#include "measurement/Readers.h"
#include "measurement/RecordBuilding.h"
#include "text/Fields.h"
#include "text/Numbers.h"
#include "text/Scan.h"
#include "text/StringUtil.h"

namespace rilvex {

namespace {

struct DatedLayout {
  std::size_t fields;          // of a record line
  std::size_t lastHeaderLine;  // counted from 1
  bool hasWidth;
  std::string_view notHeader;  // a line holding this is no header line
};

bool ReadDated(CMessFahrtDaten& drive, const DatedLayout& layout) {
  const auto& lines = drive.FileLines();
  std::array<int, 6> date{};
  if (lines.empty() || ScanInts(lines[0], "%2d.%2d.%4d %2d:%2d:%2d", date) != 6) return false;

  std::vector<std::string> header = {std::string(lines[0])};
  auto& raw = drive.MutableRaw();
  const std::size_t before = raw.size();
  std::vector<std::string_view> fields;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // The comma becomes a point everywhere, comments and header lines included.
    const std::string line = ReplaceAll(lines[i], ",", ".");
    SplitFields(line, ';', fields);
    if (fields.size() != layout.fields) {
      const bool headerPlace = i + 1 <= layout.lastHeaderLine;
      if (headerPlace &&
          (layout.notHeader.empty() || line.find(layout.notHeader) == std::string::npos))
        header.push_back(line);
      continue;
    }
    MESSUNG record;
    const auto station = RoundToStored(ParsePlainDecimal(fields[0]) * 10.0);
    if (!station || !SetValueMm(record, ParsePlainDecimal(fields[1]))) continue;
    record.station = *station;
    std::size_t marker = 2;
    if (layout.hasWidth) {
      const auto width = RoundToStored(ParsePlainDecimal(fields[2]) * 100.0);
      if (!width) continue;
      record.width = *width;
      marker = 3;
    }
    record.marked = fields[marker] == "1";
    record.comment = std::string(fields[marker + 1]);  // as cut: no trimming, no repair
    raw.push_back(std::move(record));
  }
  if (raw.size() == before) return false;

  drive.SetFileLimit(0);
  std::string text = drive.HeaderText();
  for (const std::string& line : header) {
    const std::string_view trimmed = TrimCSpace(line);
    if (trimmed.empty()) continue;
    text += trimmed;
    text += ", ";
  }
  while (!text.empty() && (text.back() == ',' || text.back() == ' ')) text.pop_back();
  drive.SetHeaderText(std::move(text));
  drive.ResetRangeToFull();
  return true;
}

}  // namespace

bool ReadPositionList(CMessFahrtDaten& drive) {
  return ReadDated(drive, {5, 7, true, "Position;Abweichung;Breite"});
}

bool ReadDatedList(CMessFahrtDaten& drive) { return ReadDated(drive, {4, 6, false, {}}); }

}  // namespace rilvex
