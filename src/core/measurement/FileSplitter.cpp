#include "measurement/FileSplitter.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/ParallelBlocks.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rilvex {

namespace {

constexpr std::string_view kSeparatorLine = "***\r\n";
constexpr std::size_t kRecordBinaryBytes = 40;
constexpr std::size_t kShortestRecordLine = 42;  // 40 binary bytes and CR LF
constexpr std::size_t kControlEndsLineAfter = 128;

// Room for about as many lines as [from, to) holds, guessed from a few samples of it:
// a pass of its own to count them would cost as much as a third of the split. A guess
// too low only lets the list grow; room never touched costs no memory.
std::vector<FileLines::Span> SpansFor(std::string_view bytes, std::size_t from, std::size_t to) {
  constexpr std::size_t kSample = 64 << 10;
  constexpr std::size_t kSamples = 4;
  const std::size_t size = to - from;
  std::size_t sampled = 0;
  std::size_t ends = 0;
  for (std::size_t k = 0; k < kSamples && sampled < size; ++k) {
    const std::size_t at = size <= kSamples * kSample ? from + sampled : from + size / kSamples * k;
    const std::string_view part = bytes.substr(at, std::min(kSample, to - at));
    ends += static_cast<std::size_t>(std::count(part.begin(), part.end(), '\n')) +
            static_cast<std::size_t>(std::count(part.begin(), part.end(), '\r'));
    sampled += part.size();
  }
  std::vector<FileLines::Span> spans;
  if (sampled > 0) spans.reserve(size * ends / sampled + ends / 8 + 16);
  return spans;
}

// The end of the line from `from` on: just past the next LF (or the end of the bytes).
std::size_t LineEnd(std::string_view bytes, std::size_t from) {
  const std::size_t lf = bytes.find('\n', from);
  return lf == std::string_view::npos ? bytes.size() : lf + 1;
}

FileLines SplitWithSeparators(std::string bytes, bool recordSection) {
  const std::string_view all = bytes;
  std::vector<FileLines::Span> spans = SpansFor(all, 0, all.size());
  int separators = 0;
  std::size_t pos = 0;
  while (pos < all.size()) {
    const bool separator = all.substr(pos, kSeparatorLine.size()) == kSeparatorLine;
    const bool framed = recordSection && separators == 1 && !separator;
    const std::size_t end =
        LineEnd(all, framed ? std::min(pos + kRecordBinaryBytes, all.size()) : pos);
    const std::size_t size = end - pos;
    if (size > kLineBufferSize) break;
    if (separator || !framed || size >= kShortestRecordLine) spans.emplace_back(pos, size);
    pos = end;
    if (separator && ++separators == 2) break;
  }
  return FileLines(std::move(bytes), std::move(spans));
}

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; }

// The first control byte at or after pos, or the end. Sixteen bytes at a time where
// the processor has SSE2 (every x86-64), else eight: most blocks of a text file hold
// none, and a word that may hold one is looked at bytewise.
std::size_t FindControl(std::string_view s, std::size_t pos) {
#if defined(__SSE2__)
  const __m128i below = _mm_set1_epi8(0x1F);
  const __m128i tab = _mm_set1_epi8('\t');
  for (; pos + 16 <= s.size(); pos += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + pos));
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, below), bytes);
    const auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi8(bytes, tab), control)));
    if (mask != 0) return pos + static_cast<std::size_t>(std::countr_zero(mask));
  }
#endif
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

namespace {

struct TextBlock {
  std::vector<FileLines::Span> spans;
  bool stopped = false;  // a line reached the longest length: the split ends here
};

// The lines of bytes [from, to), where `from` starts a line and `to` ends one (or the
// bytes): what the split of the whole gives there, as a line end resets it.
void SplitTextBlock(std::string& bytes, std::size_t from, std::size_t to, TextBlock& block) {
  block.spans = SpansFor(bytes, from, to);
  const std::string_view all(bytes.data(), to);
  constexpr std::size_t kNoLine = std::string::npos;
  // Each line stays where it stands in the bytes; only a control byte dropped inside a
  // line moves the rest of that line left over it.
  std::size_t lineStart = kNoLine;
  std::size_t written = 0;  // end of the current line's bytes
  std::size_t pos = from;
  while (pos < to) {
    const std::size_t end = FindControl(all, pos);
    if (lineStart == kNoLine) lineStart = written = pos;
    const std::size_t run = end - pos;
    const std::size_t length = written - lineStart + run;
    if (length >= kLineBufferSize) {
      block.stopped = true;
      return;
    }
    if (end == bytes.size()) return;
    if (written != pos && run > 0) std::memmove(bytes.data() + written, bytes.data() + pos, run);
    written += run;
    const char c = bytes[end];
    if (c == '\r' || c == '\n' || length > kControlEndsLineAfter) {
      if (length > 0) block.spans.emplace_back(lineStart, length);
      lineStart = kNoLine;
    }
    pos = end + 1;
    // The LF of a CR LF would only end an empty line.
    if (c == '\r' && pos < to && bytes[pos] == '\n') ++pos;
  }
}

}  // namespace

FileLines SplitTextMode(std::string bytes) {
  // Blocks begin after an LF, where every line has ended.
  const std::size_t blocks = BlocksFor(bytes.size(), bytes.size());
  std::vector<std::size_t> starts = {0};
  for (std::size_t k = 1; k < blocks; ++k) {
    const std::size_t lf = bytes.find('\n', std::max(starts.back(), bytes.size() / blocks * k));
    if (lf == std::string::npos) break;
    starts.push_back(lf + 1);
  }
  starts.push_back(bytes.size());
  std::vector<TextBlock> parts(starts.size() - 1);
  RunBlocks(parts.size(),
            [&](std::size_t k) { SplitTextBlock(bytes, starts[k], starts[k + 1], parts[k]); });
  if (parts.size() == 1) return FileLines(std::move(bytes), std::move(parts[0].spans));

  std::size_t lines = 0;
  std::size_t used = 0;
  while (used < parts.size() && (lines += parts[used].spans.size(), !parts[used++].stopped)) {
  }
  std::vector<FileLines::Span> spans;
  spans.reserve(lines);
  for (std::size_t k = 0; k < used; ++k) {
    spans.insert(spans.end(), parts[k].spans.begin(), parts[k].spans.end());
    std::vector<FileLines::Span>().swap(parts[k].spans);
  }
  return FileLines(std::move(bytes), std::move(spans));
}

}  // namespace rilvex
