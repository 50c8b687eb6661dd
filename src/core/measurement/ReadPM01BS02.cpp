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

}  // namespace

bool ReadPM01BS02(CMessFahrtDaten& drive) {
  auto& raw = drive.MutableRaw();
  auto& exportLines = drive.MutableExportLines();
  ReserveForRecords(drive);
  const FramedRead read = ReadFramedLines(
      drive, ExportHeader::PipeAsMarker, [&](std::string_view line, std::string& rewritten) {
        // A line too short for the numbers is a fragment, not a record.
        if (line.size() < kBinaryBytes) return false;
        const double mm = DoubleAt(line, 0);
        const double km = DoubleAt(line, 16);
        const double m = DoubleAt(line, 24);
        const std::string_view comment = TrimRightCSpace(line.substr(kBinaryBytes));
        MESSUNG record;
        if (!SetFramedNumbers(record, mm, km, m)) return false;
        exportLines.AppendRecord(mm, km, m, comment);
        SetComment(record, comment);
        RecordFileLine(record, rewritten);
        raw.push_back(std::move(record));
        return true;
      });
  if (read.records == 0) return false;
  drive.SetFileLimit(0);
  AppendHeaderValues(drive, read);
  drive.SetIncomplete(read.separators < 2);
  drive.ResetRangeToFull();
  return true;
}

}  // namespace rilvex
