#include "measurement/FileSplitter.h"

namespace rilvex {

namespace {

constexpr std::string_view kSeparatorLine = "***\r\n";
constexpr std::size_t kRecordBinaryBytes = 40;
constexpr std::size_t kShortestRecordLine = 42;  // 40 binary bytes and CR LF
constexpr std::size_t kLinesStep = 200;

void Keep(std::vector<std::string>& lines, std::string_view line) {
  if (lines.size() == lines.capacity()) lines.reserve(lines.size() + kLinesStep);
  lines.emplace_back(line);
}

// The line from `start` up to and including the next LF at or after `from` (or to the
// end of the bytes).
std::string_view LineFrom(std::string_view bytes, std::size_t start, std::size_t from) {
  const std::size_t lf = bytes.find('\n', from);
  return bytes.substr(start, lf == std::string_view::npos ? lf : lf + 1 - start);
}

std::vector<std::string> SplitWithSeparators(std::string_view bytes, bool recordSection) {
  std::vector<std::string> lines;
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
      Keep(lines, line);
      if (++separators == 2) break;
    } else if (!framed || line.size() >= kShortestRecordLine) {
      Keep(lines, line);
    }
  }
  return lines;
}

bool IsControl(unsigned char c) { return c < 0x20 && c != '\t'; }

}  // namespace

std::vector<std::string> SplitRecordMode(std::string_view bytes) {
  return SplitWithSeparators(bytes, true);
}

std::vector<std::string> SplitExportMode(std::string_view bytes) {
  return SplitWithSeparators(bytes, false);
}

std::vector<std::string> SplitTextMode(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\r' || c == '\n' || (IsControl(c) && line.size() > 128)) {
      if (!line.empty()) Keep(lines, line);
      line.clear();
    } else if (!IsControl(c)) {
      line += ch;
      if (line.size() >= kLineBufferSize) break;
    }
  }
  return lines;
}

}  // namespace rilvex
