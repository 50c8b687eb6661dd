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
  // Valid until the next change of the list.
  std::string_view operator[](std::size_t i) const {
    return {buffer_.data() + entries_[i].offset, entries_[i].size};
  }

  void Append(std::string_view line);
  // Replaces line i; the text may be a view into this list.
  void Replace(std::size_t i, std::string_view text);
  void Clear();
  // Room for that many more lines and bytes.
  void Reserve(std::size_t lines, std::size_t bytes);

  std::vector<std::string> ToVector() const;

 private:
  bool Aliases(std::string_view text) const;

  std::string buffer_;
  std::vector<Span> entries_;
};

}  // namespace rilvex
