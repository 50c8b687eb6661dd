#include "text/Scan.h"

#include <climits>

#include "text/Numbers.h"
#include "text/StringUtil.h"

namespace rilvex {

int ScanInts(std::string_view text, std::string_view pattern, std::span<int> out) {
  std::size_t t = 0;
  int count = 0;
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    const char c = pattern[p];
    if (IsCSpace(c)) {
      while (t < text.size() && IsCSpace(text[t])) ++t;
      continue;
    }
    if (c != '%') {
      if (t >= text.size() || text[t] != c) return count;
      ++t;
      continue;
    }
    std::size_t width = 0;
    while (++p < pattern.size() && pattern[p] >= '0' && pattern[p] <= '9')
      width = width * 10 + static_cast<std::size_t>(pattern[p] - '0');
    if (p >= pattern.size() || pattern[p] != 'd' || static_cast<std::size_t>(count) >= out.size())
      return count;
    if (width == 0) width = SIZE_MAX;
    while (t < text.size() && IsCSpace(text[t])) ++t;
    std::size_t used = 0;
    bool negative = false;
    if (t < text.size() && (text[t] == '+' || text[t] == '-') && used < width) {
      negative = text[t] == '-';
      ++t, ++used;
    }
    long long value = 0;
    std::size_t digits = 0;
    while (t < text.size() && used < width && text[t] >= '0' && text[t] <= '9') {
      value = value * 10 + (text[t] - '0');
      if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
      ++t, ++used, ++digits;
    }
    if (digits == 0) return count;
    if (negative) value = -value;
    out[static_cast<std::size_t>(count++)] =
        static_cast<int>(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value);
  }
  return count;
}

int ScanDoubles(std::string_view text, std::string_view pattern, std::span<double> out) {
  std::size_t t = 0;
  int count = 0;
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    const char c = pattern[p];
    if (IsCSpace(c)) {
      while (t < text.size() && IsCSpace(text[t])) ++t;
      continue;
    }
    if (c != '%') {
      if (t >= text.size() || text[t] != c) return count;
      ++t;
      continue;
    }
    if (pattern.substr(p, 3) != "%lf" || static_cast<std::size_t>(count) >= out.size())
      return count;
    p += 2;
    const std::size_t used = ScanPlainDecimal(text.substr(t), out[static_cast<std::size_t>(count)]);
    if (used == 0) return count;
    t += used;
    ++count;
  }
  return count;
}

}  // namespace rilvex
