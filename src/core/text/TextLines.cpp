/*
 * Cuts a byte string into copied lines: "a\r\n\nb" gives "a", "" and "b".
 */
#include "text/TextLines.h"

namespace rilvex {

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t lf = bytes.find('\n', start);
    const std::size_t next = lf == std::string_view::npos ? bytes.size() : lf + 1;
    std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
    // Only one CR directly before an LF is dropped; one ending an unterminated last line stays.
    if (end > start && lf != std::string_view::npos && bytes[end - 1] == '\r') --end;
    lines.emplace_back(bytes.substr(start, end - start));
    start = next;
  }
  return lines;
}

}  // namespace rilvex
