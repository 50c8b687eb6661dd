/*
 * Keeps lines as spans over one shared buffer that grows only at its end. Append and Replace pass
 * a span for new bytes there through Checked before touching the buffer, so a refused text leaves
 * the list as it was.
 */
#include "measurement/FileLines.h"

#include <cstring>
#include <functional>
#include <stdexcept>

namespace rilvex {

bool FileLines::Aliases(std::string_view text) const {
  // std::less_equal orders pointers into unrelated arrays too, which the plain operator does not
  // guarantee.
  const std::less_equal<const char*> le;
  return !text.empty() && le(buffer_.data(), text.data()) &&
         le(text.data(), buffer_.data() + buffer_.size());
}

FileLines::Span FileLines::Checked(std::size_t offset, std::size_t size) {
  if (size > Span::kMaxSize || offset > Span::kMaxOffset)
    throw std::length_error("file line too long");
  return {offset, size};
}

void FileLines::Append(std::string_view line) {
  if (Aliases(line)) {
    // Growing the buffer may free the bytes the view points to; the copy lies outside it, so the
    // second call goes straight through.
    const std::string copy(line);
    Append(copy);
    return;
  }
  entries_.push_back(Checked(buffer_.size(), line.size()));
  buffer_.append(line);
}

std::string_view FileLines::RenderedLine(Span entry) const {
  const std::string_view line(buffer_.data() + entry.offset(), entry.size());
  if (!render_) return line;
  render_(line, rendered_);
  return rendered_;
}

void FileLines::Replace(std::size_t i, std::string_view text) {
  Span& entry = entries_[i];
  if (text.size() <= entry.size()) {
    // Fits where the old line was; memmove copes with a text taken from there.
    if (!text.empty()) std::memmove(buffer_.data() + entry.offset(), text.data(), text.size());
    // A fresh span also drops the rendered mark, so the new text is read back as it stands.
    entry = Span(entry.offset(), text.size());
    return;
  }
  const std::string copy(text);  // the buffer may move while it grows
  // The old bytes stay in the buffer unused, and Bytes() still counts them.
  entry = Checked(buffer_.size(), copy.size());
  buffer_.append(copy);
}

void FileLines::Clear() {
  buffer_.clear();
  entries_.clear();
}

void FileLines::Reserve(std::size_t lines, std::size_t bytes) {
  entries_.reserve(entries_.size() + lines);
  buffer_.reserve(buffer_.size() + bytes);
}

std::vector<std::string> FileLines::ToVector() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
  return out;
}

}  // namespace rilvex
