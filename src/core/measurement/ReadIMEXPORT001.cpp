// IMEXPORT001, the export layout: "IMEXPORT001 FELDTRENNER=<separator>", header pairs,
// "***", records of value (mm), station (km), width (m) and comment, "***".
#include "measurement/FramedLayout.h"
#include "measurement/Readers.h"
#include "measurement/RecordBuilding.h"
#include "text/Fields.h"
#include "text/Numbers.h"
#include "text/StringUtil.h"

namespace rilvex {

namespace {

// The first three separators become 0xBF, so that the comment may contain the separator.
std::string MarkFirstThreeSeparators(std::string_view line, std::string_view separator) {
  std::string out;
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t hit = line.find(separator, start);
    if (hit == std::string_view::npos) break;
    out.append(line, start, hit - start);
    out += '\xBF';
    start = hit + separator.size();
  }
  out.append(line, start);
  return out;
}

double NumberField(std::string_view marked, int n) {
  return ParsePlainDecimal(ReplaceAll(FieldAt(marked, '\xBF', n), ",", "."));
}

}  // namespace

bool ReadIMEXPORT001(CMessFahrtDaten& drive) {
  const auto& lines = drive.FileLines();
  std::string separator =
      lines.empty() ? std::string() : GroupAt(lines[0], "FELDTRENNER=", "\r\n", 0);
  if (separator.empty()) return false;
  if (separator == "TABULATOR") separator = "\t";

  auto& raw = drive.MutableRaw();
  auto& exportLines = drive.MutableExportLines();
  const FramedRead read = ReadFramedLines(drive, ExportHeader::PipeKept, [&](std::string_view line,
                                                                            std::string& rewritten) {
    const std::string marked = MarkFirstThreeSeparators(line, separator);
    const double mm = NumberField(marked, 0);
    const double km = NumberField(marked, 1);
    const double m = NumberField(marked, 2);
    std::string comment(TrimRightCSpace(FieldAt(marked, '\xBF', 3)));
    MESSUNG record;
    const auto station = RoundToStored(km * 10000.0);
    const auto width = RoundToStored(m * 100.0);
    if (!SetValueMm(record, mm) || !station || !width) return false;
    record.station = *station;
    record.width = *width;
    exportLines.push_back(ExportRecordLine(mm, km, m, comment));
    // Kept exactly as cut: no umlaut repair, leading blanks stay.
    record.marked = !comment.empty();
    record.comment = std::move(comment);
    rewritten = RecordFileLine(record);
    raw.push_back(std::move(record));
    return true;
  });
  if (read.records == 0 || read.separators < 2) return false;
  drive.ResetRangeToFull();
  drive.SetFileLimit(0);
  AppendHeaderValues(drive, read);
  return true;
}

}  // namespace rilvex
