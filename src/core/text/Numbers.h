// Numbers and their texts. Nothing here depends on the process locale: a German
// locale (which Qt sets at start) still reads and writes a decimal point.
#pragma once

#include <string>
#include <string_view>

namespace rilvex {

// The plain C parse: leading white space, sign, digits, point, digits, exponent, read
// as far as they fit; no number gives 0. A comma ends the number. Out-of-range values
// give ±HUGE_VAL or 0, as strtod does; "inf", "nan" and hexadecimal are not numbers.
double ParsePlainDecimal(std::string_view text);

// Like ParsePlainDecimal, but every "." and "," before the first TAB or the first
// character from "A" upward is a decimal point: "1,5" and "1.5" both give 1.5.
double ParseDecimal(std::string_view text);

// A bare number at `p` ("-12,34", "7", "0.5"): a "-", digits, a "," or "." and digits,
// read as far as they go. `exact` when 1 to 15 digits were read: `value` is then the
// integer over a power of ten, one correctly rounded division, as in ParseDecimal.
struct BareDecimal {
  const char* end;
  bool exact;
  double value;
};
inline BareDecimal ScanBareDecimal(const char* p, const char* const end) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  unsigned long long m = 0;
  int digits = 0;
  while (p != end && static_cast<unsigned char>(*p - '0') < 10) {
    m = m * 10 + static_cast<unsigned>(*p++ - '0');
    ++digits;
  }
  int fraction = 0;
  if (p != end && (*p == ',' || *p == '.')) {
    ++p;
    while (p != end && static_cast<unsigned char>(*p - '0') < 10) {
      m = m * 10 + static_cast<unsigned>(*p++ - '0');
      ++fraction;
    }
  }
  if (digits + fraction == 0 || digits + fraction > 15) return {p, false, 0.0};
  const double value = static_cast<double>(m) / kPowers[fraction];
  return {p, true, negative ? -value : value};
}

// ParseDecimal of a field that is most often a bare number, with that case inline for
// readers that read millions of them; anything else goes to ParseDecimal. The result is
// the same for every text.
inline double ParseDecimalField(std::string_view text) {
  const char* const end = text.data() + text.size();
  const BareDecimal bare = ScanBareDecimal(text.data(), end);
  return bare.end == end && bare.exact ? bare.value : ParseDecimal(text);
}

// The plain C parse as a scan: the bytes read (white space before the number included)
// and, when that is not 0, the number in `value`.
std::size_t ScanPlainDecimal(std::string_view text, double& value);

// Every "," read as ".", then the plain C parse.
double ParseCommaAsPoint(std::string_view text);

// The C integer reading of a text: leading white space and a sign allowed, the digits
// end at the first other character, no digits give 0; saturated at the int range.
int ParseLeadingInt(std::string_view text);

// "%.*f": exactly `decimals` decimals (a negative count means 6), a point, no
// thousands separator.
std::string FormatDecimal(double x, int decimals);

// FormatDecimal appended to `out`, for building long texts without temporaries.
void AppendDecimal(std::string& out, double x, int decimals);

// value / 10^decimals with exactly `decimals` decimals (0 to 9): what "%.*f" writes for
// the double quotient of a value below 1e15 in magnitude, without its cost.
void AppendScaledInt(std::string& out, long long value, int decimals);

// AppendScaledInt written at `out`, which has room for kScaledIntChars; returns the end.
inline constexpr std::size_t kScaledIntChars = 22;
char* WriteScaledInt(char* out, long long value, int decimals);

// "%d".
std::string FormatInt(long long i);

// Decimetres as metres with one decimal: 12345 gives "1234.5".
std::string Metres(long long decimetres);

// The value read with the plain C parse, divided by 10, with one decimal.
std::string DecimetresTextToMetresText(std::string_view decimetres);

// The value read with the plain C parse, times 10, with no decimals.
std::string MetresTextToDecimetresText(std::string_view metres);

// Trimmed; empty stays empty; otherwise "," becomes "." and the value is written back
// with `decimals` decimals. For cleaning station and width entries in dialogs.
std::string NormaliseDecimalText(std::string_view text, int decimals);

// Trimmed; empty stays empty and gives 0. Otherwise x = ParseDecimal(text) * factor,
// the text becomes x with `decimals` decimals and a decimal comma, and x is returned.
double ScaleDecimalText(std::string& text, int decimals, double factor);

// Truncates toward zero, saturating at the int range; NaN gives 0. For every double
// that must become an int, since an out-of-range conversion is undefined.
int TruncateToInt(double x);

}  // namespace rilvex
