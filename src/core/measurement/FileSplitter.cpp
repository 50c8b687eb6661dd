#include "measurement/FileSplitter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/LargeBlocks.h"

namespace rilvex {

namespace {

constexpr std::string_view kSeparatorLine = "***\r\n";
constexpr std::size_t kRecordBinaryBytes = 40;
constexpr std::size_t kShortestRecordLine = 42;  // 40 binary bytes and CR LF
constexpr std::size_t kControlEndsLineAfter = 128;

std::size_t Count(std::string_view bytes, char c) {
  std::size_t n = 0;
  const char* const end = bytes.data() + bytes.size();
  for (const char* p = bytes.data(); p != end; ++n) {
    const void* hit = std::memchr(p, c, static_cast<std::size_t>(end - p));
    if (!hit) break;
    p = static_cast<const char*>(hit) + 1;
  }
  return n;
}

// Room for every line there can be, with CR as a line end or not (CR LF then counts
// twice, but untouched room costs no memory); memchr finds the line ends fastest.
std::vector<FileLines::Span> SpansFor(std::string_view bytes, bool crEndsLines) {
  std::vector<FileLines::Span> spans;
  spans.reserve(Count(bytes, '\n') + (crEndsLines ? Count(bytes, '\r') : 0) + 1);
  PreferLargePages(spans.data(), spans.capacity() * sizeof(FileLines::Span));
  return spans;
}

// The end of the line from `from` on: just past the next LF (or the end of the bytes).
std::size_t LineEnd(std::string_view bytes, std::size_t from) {
  const std::size_t lf = bytes.find('\n', from);
  return lf == std::string_view::npos ? bytes.size() : lf + 1;
}

FileLines SplitWithSeparators(std::string bytes, bool recordSection) {
  const std::string_view all = bytes;
  std::vector<FileLines::Span> spans = SpansFor(all, false);
  int separators = 0;
  std::size_t pos = 0;
  while (pos < all.size()) {
    const bool separator = all.substr(pos, kSeparatorLine.size()) == kSeparatorLine;
    const bool framed = recordSection && separators == 1 && !separator;
    const std::size_t end =
        LineEnd(all, framed ? std::min(pos + kRecordBinaryBytes, all.size()) : pos);
    const std::size_t size = end - pos;
    if (size > kLineBufferSize) break;
    if (separator || !framed || size >= kShortestRecordLine) spans.push_back({pos, size});
    pos = end;
    if (separator && ++separators == 2) break;
  }
  return FileLines(std::move(bytes), std::move(spans));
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

FileLines SplitExportMode(std::string bytes) {
  return SplitWithSeparators(std::move(bytes), false);
}

FileLines SplitTextMode(std::string bytes) {
  std::vector<FileLines::Span> spans = SpansFor(bytes, true);
  constexpr std::size_t kNoLine = std::string::npos;
  // Each line stays where it stands in the bytes; only a control byte dropped inside a
  // line moves the rest of that line left over it.
  std::size_t lineStart = kNoLine;
  std::size_t written = 0;  // end of the current line's bytes
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t end = FindControl(bytes, pos);
    if (lineStart == kNoLine) lineStart = written = pos;
    const std::size_t run = end - pos;
    const std::size_t length = written - lineStart + run;
    if (length >= kLineBufferSize || end == bytes.size()) break;
    if (written != pos && run > 0) std::memmove(bytes.data() + written, bytes.data() + pos, run);
    written += run;
    const char c = bytes[end];
    if (c == '\r' || c == '\n' || length > kControlEndsLineAfter) {
      if (length > 0) spans.push_back({lineStart, length});
      lineStart = kNoLine;
    }
    pos = end + 1;
    // The LF of a CR LF would only end an empty line.
    if (c == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  return FileLines(std::move(bytes), std::move(spans));
}

}  // namespace rilvex
