#include "measurement/FileSplitter.h"

#include <algorithm>
#include <string>

namespace rilvex {

namespace {

constexpr std::string_view kSeparatorLine = "***\r\n";
constexpr std::size_t kRecordBinaryBytes = 40;
constexpr std::size_t kShortestRecordLine = 42;  // 40 binary bytes and CR LF
constexpr std::size_t kControlEndsLineAfter = 128;

// The line from `start` up to and including the next LF at or after `from` (or to the
// end of the bytes).
std::string_view LineFrom(std::string_view bytes, std::size_t start, std::size_t from) {
  const std::size_t lf = bytes.find('\n', from);
  return bytes.substr(start, lf == std::string_view::npos ? lf : lf + 1 - start);
}

FileLines SplitWithSeparators(std::string_view bytes, bool recordSection) {
  FileLines lines;
  lines.Reserve(0, bytes.size());
  int separators = 0;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const bool separator = bytes.substr(pos, kSeparatorLine.size()) == kSeparatorLine;
    const bool framed = recordSection && separators == 1 && !separator;
    const std::string_view line =
        LineFrom(bytes, pos, framed ? std::min(pos + kRecordBinaryBytes, bytes.size()) : pos);
    if (line.size() > kLineBufferSize) break;
    pos += line.size();
    if (separator) {
      lines.Append(line);
      if (++separators == 2) break;
    } else if (!framed || line.size() >= kShortestRecordLine) {
      lines.Append(line);
    }
  }
  return lines;
}

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; }

}  // namespace

FileLines SplitRecordMode(std::string_view bytes) { return SplitWithSeparators(bytes, true); }

FileLines SplitExportMode(std::string_view bytes) { return SplitWithSeparators(bytes, false); }

FileLines SplitTextMode(std::string_view bytes) {
  FileLines lines;
  lines.Reserve(0, bytes.size());
  // A line is mostly one run of printable bytes; only a dropped control byte inside a
  // line makes it be gathered from several runs.
  std::string gathered;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = pos;
    while (end < bytes.size() && !IsControl(bytes[end])) ++end;
    const std::string_view run = bytes.substr(pos, end - pos);
    const std::size_t length = gathered.size() + run.size();
    if (length >= kLineBufferSize || end == bytes.size()) break;
    const char c = bytes[end];
    if (c == '\r' || c == '\n' || length > kControlEndsLineAfter) {
      if (gathered.empty()) {
        if (!run.empty()) lines.Append(run);
      } else {
        gathered += run;
        lines.Append(gathered);
        gathered.clear();
      }
    } else {
      gathered += run;  // the control byte is dropped
    }
    pos = end + 1;
  }
  return lines;
}

}  // namespace rilvex
