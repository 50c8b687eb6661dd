// IMEXPORT001, the export layout: "IMEXPORT001 FELDTRENNER=<separator>", header pairs,
// "***", records of value (mm), station (km), width (m) and comment, "***".
#include "measurement/FramedLayout.h"
#include "measurement/Readers.h"
#include "text/Fields.h"
#include "text/Numbers.h"
#include "text/StringUtil.h"

namespace rilvex {

namespace {

// The first three separators become 0xBF, so that the comment may contain the separator;
// the fields are then those between the 0xBF bytes.
void MarkFirstThreeSeparators(std::string_view line, std::string_view separator,
                              std::string& marked) {
  marked.clear();
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t hit = line.find(separator, start);
    if (hit == std::string_view::npos) break;
    marked.append(line, start, hit - start);
    marked += '\xBF';
    start = hit + separator.size();
  }
  marked.append(line, start);
}

// Field n of the text split at 0xBF; empty beyond the last.
std::string_view MarkedField(std::string_view marked, int n) {
  std::size_t start = 0;
  for (; n > 0; --n) {
    const std::size_t hit = marked.find('\xBF', start);
    if (hit == std::string_view::npos) return {};
    start = hit + 1;
  }
  return marked.substr(start, marked.find('\xBF', start) - start);
}

}  // namespace

bool ReadIMEXPORT001(CMessFahrtDaten& drive) {
  const auto& lines = drive.FileLines();
  std::string separator =
      lines.empty() ? std::string() : GroupAt(lines[0], "FELDTRENNER=", "\r\n", 0);
  if (separator.empty()) return false;
  if (separator == "TABULATOR") separator.assign(1, '\t');

  auto& raw = drive.MutableRaw();
  auto& exportLines = drive.MutableExportLines();
  ReserveForRecords(drive);
  std::string marked;
  const FramedRead read = ReadFramedLines(
      drive, ExportHeader::PipeKept, [&](std::string_view line, std::string& rewritten) {
        MarkFirstThreeSeparators(line, separator, marked);
        const double mm = ParseCommaAsPoint(MarkedField(marked, 0));
        const double km = ParseCommaAsPoint(MarkedField(marked, 1));
        const double m = ParseCommaAsPoint(MarkedField(marked, 2));
        std::string comment(TrimRightCSpace(MarkedField(marked, 3)));
        MESSUNG record;
        if (!SetFramedNumbers(record, mm, km, m)) return false;
        exportLines.AppendRecord(mm, km, m, comment);
        // Kept exactly as cut: no umlaut repair, leading blanks stay.
        record.marked = !comment.empty();
        record.comment = std::move(comment);
        RecordFileLine(record, rewritten);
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
