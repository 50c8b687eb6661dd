// The lines of a measurement file as the splitter cut them: one buffer and the place of
// each line in it, so that a file of millions of lines costs no allocation per line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rilvex {

class FileLines {
 public:
  // A line's place in the buffer in one word, as a file of short lines holds nearly as
  // many of them as bytes: the offset in the upper 40 bits, the size in the lower 23
  // and the top bit for a rendered line.
  class Span {
   public:
    static constexpr std::size_t kMaxSize = (std::size_t{1} << 23) - 1;
    static constexpr std::size_t kMaxOffset = (std::size_t{1} << 40) - 1;

    Span() = default;
    // Both within the bounds above; longer lines never reach a list.
    Span(std::size_t offset, std::size_t size)
        : bits_((static_cast<std::uint64_t>(offset) << kOffsetShift) | size) {}

    std::size_t offset() const { return static_cast<std::size_t>((bits_ >> kOffsetShift) & kMaxOffset); }
    std::size_t size() const { return static_cast<std::size_t>(bits_ & kMaxSize); }
    bool rendered() const { return (bits_ & kRenderedBit) != 0; }
    void MarkRendered() { bits_ |= kRenderedBit; }

   private:
    static constexpr int kOffsetShift = 23;
    static constexpr std::uint64_t kRenderedBit = std::uint64_t{1} << 63;
    std::uint64_t bits_ = 0;
  };

  FileLines() = default;
  // Lines already in place in `buffer`.
  FileLines(std::string buffer, std::vector<Span> spans)
      : buffer_(std::move(buffer)), entries_(std::move(spans)) {}

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The bytes the lines lie in.
  std::size_t Bytes() const { return buffer_.size(); }
  // Valid until the next change of the list or the next read of a rendered line.
  std::string_view operator[](std::size_t i) const {
    const Span entry = entries_[i];
    if (entry.rendered()) return RenderedLine(entry);
    return {buffer_.data() + entry.offset(), entry.size()};
  }

  // A line whose new text follows from its bytes alone is written only when it is read:
  // most lines of a large file never are. `render` makes it from the line as it stands.
  using Render = void (*)(std::string_view line, std::string& text);
  void SetRender(Render render) { render_ = render; }
  void MarkRendered(std::size_t i) { entries_[i].MarkRendered(); }

  void Append(std::string_view line);
  // Replaces line i; the text may be a view into this list.
  void Replace(std::size_t i, std::string_view text);
  void Clear();
  // Room for that many more lines and bytes.
  void Reserve(std::size_t lines, std::size_t bytes);

  std::vector<std::string> ToVector() const;

 private:
  bool Aliases(std::string_view text) const;
  std::string_view RenderedLine(Span entry) const;
  // A span for `size` bytes at `offset`; too long a text is refused, not cut.
  static Span Checked(std::size_t offset, std::size_t size);

  std::string buffer_;
  std::vector<Span> entries_;
  Render render_ = nullptr;
  mutable std::string rendered_;
};

}  // namespace rilvex
