#include "text/Fields.h"

namespace rilvex {

std::string FieldAt(std::string_view text, char separator, int n) {
  return FieldAtSeparator(text, std::string_view(&separator, 1), n);
}

void SplitFields(std::string_view text, char separator, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {  // fields are short: no memchr
    if (text[i] != separator) continue;
    fields.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  fields.push_back(text.substr(start));
}

std::string FieldAtSeparator(std::string_view text, std::string_view separator, int n) {
  if (n < 0) return {};
  if (separator.empty()) return n == 0 ? std::string(text) : std::string();
  std::size_t start = 0;
  for (int i = 0; i < n; ++i) {
    const std::size_t hit = text.find(separator, start);
    if (hit == std::string_view::npos) return {};
    start = hit + separator.size();
  }
  const std::size_t end = text.find(separator, start);
  return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
}

int FieldCount(std::string_view text, std::string_view separator) {
  if (separator.empty()) return 1;
  int count = 1;
  for (std::size_t hit = text.find(separator); hit != std::string_view::npos;
       hit = text.find(separator, hit + separator.size())) {
    ++count;
  }
  return count;
}

std::string GroupAt(std::string_view text, std::string_view open, std::string_view close,
                    int n) {
  if (n < 0 || open.empty() || close.empty()) return {};
  for (std::size_t at = text.find(open); at != std::string_view::npos;
       at = text.find(open, at + 1)) {
    const std::size_t body = at + open.size();
    const std::size_t end = text.find(close, body);
    if (end == std::string_view::npos) return {};
    if (n-- == 0) return std::string(text.substr(body, end - body));
  }
  return {};
}

}  // namespace rilvex
