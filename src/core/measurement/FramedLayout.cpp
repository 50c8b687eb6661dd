#include "measurement/FramedLayout.h"

#include "text/Numbers.h"
#include "text/StringUtil.h"

namespace rilvex {

namespace {

constexpr std::array<std::string_view, 6> kHeaderKeys = {
    "Zeitstempel", "Dienststelle", "Abteilung", "Pruefer", "Str.-Typ", "Str.-Nr."};

}  // namespace

FramedRead ReadFramedLines(
    CMessFahrtDaten& drive, ExportHeader exportHeader,
    const std::function<bool(std::string_view line, std::string& rewritten)>& readRecord) {
  FramedRead read;
  auto& exportLines = drive.MutableExportLines();
  auto& lines = drive.MutableFileLines();
  std::string rewritten;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with("***")) {
      exportLines.Append("***");
      if (++read.separators == 2) break;
      lines.Replace(i, TrimRightCSpace(lines[i]));
      continue;
    }
    if (read.separators == 1) {
      if (readRecord(lines[i], rewritten)) {
        ++read.records;
        lines.Replace(i, rewritten);
      }
      continue;
    }
    lines.Replace(i, TrimCSpace(lines[i]));
    const std::string_view line = lines[i];
    const std::size_t bar = line.find('|');
    if (bar != std::string_view::npos && line.find('|', 1) != std::string_view::npos) {
      const std::string_view key = line.substr(0, bar);
      for (std::size_t k = 0; k < kHeaderKeys.size(); ++k) {
        if (key == kHeaderKeys[k]) read.headerValues[k] = line.substr(bar + 1);
      }
    }
    if (exportHeader == ExportHeader::PipeAsMarker) {
      exportLines.Append(ReplaceAll(line, "|", "_S_"));
    } else {
      exportLines.Append(line);
    }
  }
  return read;
}

void AppendHeaderValues(CMessFahrtDaten& drive, const FramedRead& read) {
  for (const auto& value : read.headerValues) {
    drive.AppendHeaderText(value);
    drive.AppendHeaderText("\xBF");
  }
}

void AppendExportRecordLine(FileLines& exportLines, double mm, double km, double m,
                            std::string_view comment, std::string& scratch) {
  scratch.clear();
  for (const double x : {mm, km, m}) {
    AppendDecimal(scratch, x, 6);
    scratch.replace(scratch.size() - 7, 1, "_D_");  // six decimals after the point
    scratch += "_S_";
  }
  scratch += comment;
  exportLines.Append(scratch);
}

void RecordFileLine(const MESSUNG& record, std::string& line) {
  // "%.2f" of value / 10.0 is the value's tenths and a 0; the others are exact alike.
  line.clear();
  AppendScaledInt(line, record.value, 1);
  line += "0 ";
  AppendScaledInt(line, record.station, 4);
  line += ' ';
  AppendScaledInt(line, record.width, 2);
  line += ' ';
  line += record.comment;
}

}  // namespace rilvex
