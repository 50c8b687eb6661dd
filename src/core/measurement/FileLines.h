// The lines of a measurement file as the splitter cut them: one buffer and the place of
// each line in it, so that a file of millions of lines costs no allocation per line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rilvex {

class FileLines {
 public:
  struct Span {
    std::size_t offset;
    std::size_t size;
  };

  FileLines() = default;
  // Lines already in place in `buffer`.
  FileLines(std::string buffer, std::vector<Span> spans)
      : buffer_(std::move(buffer)), entries_(std::move(spans)) {}

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // Valid until the next change of the list or the next read of a rendered line.
  std::string_view operator[](std::size_t i) const {
    const Span& entry = entries_[i];
    if (entry.size & kRendered) return RenderedLine(entry);
    return {buffer_.data() + entry.offset, entry.size};
  }

  // A line whose new text follows from its bytes alone is written only when it is read:
  // most lines of a large file never are. `render` makes it from the line as it stands.
  using Render = void (*)(std::string_view line, std::string& text);
  void SetRender(Render render) { render_ = render; }
  void MarkRendered(std::size_t i) { entries_[i].size |= kRendered; }

  void Append(std::string_view line);
  // Replaces line i; the text may be a view into this list.
  void Replace(std::size_t i, std::string_view text);
  void Clear();
  // Room for that many more lines and bytes.
  void Reserve(std::size_t lines, std::size_t bytes);

  std::vector<std::string> ToVector() const;

 private:
  static constexpr std::size_t kRendered = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);

  bool Aliases(std::string_view text) const;
  std::string_view RenderedLine(const Span& entry) const;

  std::string buffer_;
  std::vector<Span> entries_;
  Render render_ = nullptr;
  mutable std::string rendered_;
};

}  // namespace rilvex
