/*
 * Walks a pattern and a text side by side and stores the numbers it meets. One walker serves both
 * ScanInts and ScanDoubles and keeps the place in the text; the reader each passes in sees only
 * the rest of the text and reports the bytes it used, so 0 ends the scan with the count reached so
 * far.
 */
#include "text/Scan.h"

#include <algorithm>
#include <climits>

#include "text/Numbers.h"
#include "text/StringUtil.h"

namespace rilvex {

namespace {

// Walks the pattern: blanks match any white space, other characters themselves, and
// `conversion` ("%d" or "%lf", with an optional width) reads one number through
// `read(text, width) -> bytes used`, 0 for none.
template <class T, class Read>
int Scan(std::string_view text, std::string_view pattern, std::string_view conversion,
         std::span<T> out, const Read& read) {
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
    while (p + 1 < pattern.size() && pattern[p + 1] >= '0' && pattern[p + 1] <= '9')
      width = width * 10 + static_cast<std::size_t>(pattern[++p] - '0');
    // Even when the pattern ends in "%", p + 1 is at most its size, so substr gives an empty piece
    // and the scan stops here.
    if (pattern.substr(p + 1, conversion.size()) != conversion ||
        static_cast<std::size_t>(count) >= out.size())
      return count;
    p += conversion.size();
    const std::size_t used =
        read(text.substr(t), width == 0 ? SIZE_MAX : width, out[static_cast<std::size_t>(count)]);
    if (used == 0) return count;
    t += used;
    ++count;
  }
  return count;
}

// "%Nd": white space, then sign and digits, the width counting the sign; saturated.
std::size_t ReadInt(std::string_view text, std::size_t width, int& value) {
  std::size_t t = 0;
  while (t < text.size() && IsCSpace(text[t])) ++t;
  const std::size_t start = t;
  bool negative = false;
  // The sign uses up width: "%2d" on "-12" reads "-1" and leaves the "2" for the rest of the
  // pattern.
  if (t < text.size() && (text[t] == '+' || text[t] == '-') && width > 0)
    negative = text[t++] == '-';
  long long number = 0;
  std::size_t digits = 0;
  while (t < text.size() && t - start < width && text[t] >= '0' && text[t] <= '9') {
    // Capped at each digit, so a digit run of any length cannot overflow; the cap is one above
    // INT_MAX so that INT_MIN can still be reached after negation.
    number = std::min(number * 10 + (text[t++] - '0'), static_cast<long long>(INT_MAX) + 1);
    ++digits;
  }
  if (digits == 0) return 0;
  if (negative) number = -number;
  value = static_cast<int>(number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : number);
  return t;
}

}  // namespace

int ScanInts(std::string_view text, std::string_view pattern, std::span<int> out) {
  return Scan(text, pattern, "d", out, ReadInt);
}

int ScanDoubles(std::string_view text, std::string_view pattern, std::span<double> out) {
  return Scan(text, pattern, "lf", out, [](std::string_view rest, std::size_t, double& value) {
    return ScanPlainDecimal(rest, value);
  });
}

}  // namespace rilvex
