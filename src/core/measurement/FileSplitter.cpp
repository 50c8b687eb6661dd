#include "measurement/FileSplitter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace rilvex {

namespace {

constexpr std::string_view kSeparatorLine = "***\r\n";
constexpr std::size_t kRecordBinaryBytes = 40;
constexpr std::size_t kShortestRecordLine = 42;  // 40 binary bytes and CR LF
constexpr std::size_t kControlEndsLineAfter = 128;

// Moves kept bytes to the front of the buffer; what is written never overtakes what is
// still to be read.
class Compactor {
 public:
  // Room for every line there can be: untouched room costs no memory.
  explicit Compactor(std::string& bytes) : bytes_(bytes) {
    spans_.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n') +
                                            std::count(bytes.begin(), bytes.end(), '\r')) +
                   1);
  }

  void Move(std::size_t from, std::size_t size) {
    if (size > 0 && from != written_) std::memmove(bytes_.data() + written_, bytes_.data() + from, size);
    written_ += size;
  }
  // Makes what was moved since `lineStart` a line.
  void EndLine(std::size_t lineStart) { spans_.push_back({lineStart, written_ - lineStart}); }
  std::size_t Written() const { return written_; }

  FileLines Finish() {
    bytes_.resize(written_);
    return FileLines(std::move(bytes_), std::move(spans_));
  }

 private:
  std::string& bytes_;
  std::size_t written_ = 0;
  std::vector<FileLines::Span> spans_;
};

// The end of the line from `from` on: just past the next LF (or the end of the bytes).
std::size_t LineEnd(std::string_view bytes, std::size_t from) {
  const std::size_t lf = bytes.find('\n', from);
  return lf == std::string_view::npos ? bytes.size() : lf + 1;
}

FileLines SplitWithSeparators(std::string bytes, bool recordSection) {
  Compactor out(bytes);
  int separators = 0;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::string_view all = bytes;
    const bool separator = all.substr(pos, kSeparatorLine.size()) == kSeparatorLine;
    const bool framed = recordSection && separators == 1 && !separator;
    const std::size_t end =
        LineEnd(all, framed ? std::min(pos + kRecordBinaryBytes, all.size()) : pos);
    const std::size_t size = end - pos;
    if (size > kLineBufferSize) break;
    if (separator || !framed || size >= kShortestRecordLine) {
      const std::size_t lineStart = out.Written();
      out.Move(pos, size);
      out.EndLine(lineStart);
    }
    pos = end;
    if (separator && ++separators == 2) break;
  }
  return out.Finish();
}

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; }

// The first control byte at or after pos, or the end. Eight bytes at a time: most
// words of a text file hold none, and a word that may hold one is looked at bytewise.
std::size_t FindControl(std::string_view s, std::size_t pos) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  for (; pos + 8 <= s.size(); pos += 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + pos, sizeof word);
    if (((word - kOnes * 0x20) & ~word & (kOnes * 0x80)) == 0) continue;  // all >= 0x20
    for (std::size_t i = pos; i < pos + 8; ++i) {
      if (IsControl(s[i])) return i;
    }
  }
  while (pos < s.size() && !IsControl(s[pos])) ++pos;
  return pos;
}

}  // namespace

FileLines SplitRecordMode(std::string bytes) { return SplitWithSeparators(std::move(bytes), true); }

FileLines SplitExportMode(std::string bytes) { return SplitWithSeparators(std::move(bytes), false); }

FileLines SplitTextMode(std::string bytes) {
  Compactor out(bytes);
  std::size_t lineStart = 0;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t end = FindControl(bytes, pos);
    const std::size_t length = out.Written() - lineStart + (end - pos);
    if (length >= kLineBufferSize || end == bytes.size()) break;
    const char c = bytes[end];
    out.Move(pos, end - pos);  // a dropped control byte just is not moved
    if (c == '\r' || c == '\n' || length > kControlEndsLineAfter) {
      if (length > 0) out.EndLine(lineStart);
      lineStart = out.Written();
    }
    pos = end + 1;
  }
  return out.Finish();
}

}  // namespace rilvex
