// PM01BS02: text header, then records of five little-endian doubles (value mm, unused,
// station km, width m, unused) followed by the comment.
#include <bit>
#include <cstdint>

#include "measurement/FramedLayout.h"
#include "measurement/Readers.h"
#include "measurement/RecordBuilding.h"
#include "text/StringUtil.h"

namespace rilvex {

namespace {

constexpr std::size_t kBinaryBytes = 40;

double DoubleAt(std::string_view line, std::size_t offset) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 8; ++i)
    bits |= std::uint64_t{static_cast<unsigned char>(line[offset + i])} << (8 * i);
  return std::bit_cast<double>(bits);
}

struct RecordLine {
  double mm;
  double km;
  double m;
  std::string_view comment;
};

// The record of a record line, or false for a line that is none: the line's bytes alone
// decide, so that its rewritten text can be made again from them.
bool ReadRecordLine(std::string_view line, MESSUNG& record, RecordLine& numbers) {
  // A line too short for the numbers is a fragment, not a record.
  if (line.size() < kBinaryBytes) return false;
  numbers = {DoubleAt(line, 0), DoubleAt(line, 16), DoubleAt(line, 24),
             TrimRightCSpace(line.substr(kBinaryBytes))};
  if (!SetFramedNumbers(record, numbers.mm, numbers.km, numbers.m)) return false;
  SetComment(record, numbers.comment);
  return true;
}

void RenderRecordLine(std::string_view line, std::string& text) {
  MESSUNG record;
  RecordLine numbers;
  if (ReadRecordLine(line, record, numbers)) {
    RecordFileLine(record, text);
  } else {
    text.assign(line);
  }
}

}  // namespace

bool ReadPM01BS02(CMessFahrtDaten& drive) {
  auto& raw = drive.MutableRaw();
  auto& exportLines = drive.MutableExportLines();
  ReserveForRecords(drive);
  drive.MutableFileLines().SetRender(RenderRecordLine);
  const FramedRead read = ReadFramedLines(
      drive, ExportHeader::PipeAsMarker,
      [&](std::string_view line, std::string&) {
        MESSUNG record;
        RecordLine numbers;
        if (!ReadRecordLine(line, record, numbers)) return false;
        exportLines.AppendRecord(numbers.mm, numbers.km, numbers.m, numbers.comment);
        raw.push_back(std::move(record));
        return true;
      },
      RecordLines::Rendered);
  if (read.records == 0) return false;
  drive.SetFileLimit(0);
  AppendHeaderValues(drive, read);
  drive.SetIncomplete(read.separators < 2);
  drive.ResetRangeToFull();
  return true;
}

}  // namespace rilvex
