/*
 * Handles what the two framed layouts have in common around their record lines. Header lines are
 * trimmed in place, copied to the export lines and searched for known keys, whose values
 * AppendHeaderValues later joins into the header text. For records it turns the three numbers into
 * stored integers and writes those back as readable text.
 */
#include "measurement/FramedLayout.h"

#include "measurement/RecordBuilding.h"
#include "platform/LargeBlocks.h"
#include "text/Numbers.h"
#include "text/StringUtil.h"

namespace rilvex {

namespace {

// The order is that of headerValues and thus of the items in the header text, which
// HeaderItemReader labels by position.
constexpr std::array<std::string_view, 6> kHeaderKeys = {"Zeitstempel", "Dienststelle", "Abteilung",
                                                         "Pruefer",     "Str.-Typ",     "Str.-Nr."};

}  // namespace

bool ReadFramedNonRecordLine(CMessFahrtDaten& drive, std::size_t i, ExportHeader exportHeader,
                             FramedRead& read) {
  auto& lines = drive.MutableFileLines();
  auto& exportLines = drive.MutableExportLines();
  if (lines[i].starts_with("***")) {
    exportLines.AppendText("***");
    // The closing separator returns before the trim, so its file line keeps its line end.
    if (++read.separators == 2) return true;
    lines.Replace(i, TrimRightCSpace(lines[i]));
    return false;
  }
  lines.Replace(i, TrimCSpace(lines[i]));
  // Taken only after Replace, which moves the trimmed bytes to the front of the old place.
  const std::string_view line = lines[i];
  const std::size_t bar = line.find('|');
  if (bar != std::string_view::npos && line.find('|', 1) != std::string_view::npos) {
    const std::string_view key = line.substr(0, bar);
    for (std::size_t k = 0; k < kHeaderKeys.size(); ++k) {
      // The value runs to the line's end, later bars included: "Abteilung|a|b" gives "a|b". A
      // repeated key keeps its last value.
      if (key == kHeaderKeys[k]) read.headerValues[k] = line.substr(bar + 1);
    }
  }
  if (exportHeader == ExportHeader::PipeAsMarker) {
    exportLines.AppendText(ReplaceAll(line, "|", "_S_"));
  } else {
    exportLines.AppendText(line);
  }
  return false;
}

bool SetFramedNumbers(MESSUNG& record, double mm, double km, double m) {
  // Stations are stored in ten-thousandths of a km and widths in hundredths of a metre: 12.3456 km
  // becomes 123456, 3.5 m becomes 350.
  const auto station = RoundToStored(km * 10000.0);
  const auto width = RoundToStored(m * 100.0);
  if (!SetValueMm(record, mm) || !station || !width) return false;
  record.station = *station;
  record.width = *width;
  return true;
}

void ReserveForRecords(CMessFahrtDaten& drive) {
  const std::size_t lines = drive.FileLines().size();
  drive.MutableRaw().reserve(drive.Raw().size() + lines);
  // Must follow the reserve, which may move the records to a new block.
  PreferLargePages(drive.Raw().data(), drive.Raw().capacity() * sizeof(MESSUNG));
  drive.MutableExportLines().Reserve(lines);
}

void AppendHeaderValues(CMessFahrtDaten& drive, const FramedRead& read) {
  for (const auto& value : read.headerValues) {
    drive.AppendHeaderText(value);
    drive.AppendHeaderText("\xBF");
  }
}

void RecordFileLine(const MESSUNG& record, std::string& line) {
  // "%.2f" of value / 10.0 is the value's tenths and a 0; the others are exact alike.
  char numbers[3 * kScaledIntChars + 4];
  // A value of 125 gives "12.5" and then the added 0, so "12.50".
  char* p = WriteScaledInt(numbers, record.value, 1);
  *p++ = '0';
  *p++ = ' ';
  p = WriteScaledInt(p, record.station, 4);
  *p++ = ' ';
  p = WriteScaledInt(p, record.width, 2);
  *p++ = ' ';
  line.assign(numbers, p);
  line += record.comment;
}

}  // namespace rilvex
