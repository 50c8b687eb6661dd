#include "text/Numbers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "text/StringUtil.h"

namespace rilvex {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view s, std::size_t i) {
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i;
}

// Power of ten of the leading digit of a decimal literal that has a nonzero digit,
// plus one; saturated. Tells an overflowing literal (> 0) from an underflowing one.
long long DecimalMagnitude(std::string_view literal) {
  const std::size_t e = literal.find_first_of("eE");
  const std::string_view mantissa = literal.substr(0, e);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return 0;
  long long magnitude = first < point ? static_cast<long long>(point - first)
                                      : -static_cast<long long>(first - point - 1);
  if (e != std::string_view::npos) {
    std::size_t i = e + 1;
    const bool negative = literal[i] == '-';
    if (literal[i] == '+' || literal[i] == '-') ++i;
    long long exponent = 0;
    for (; i < literal.size(); ++i)
      exponent = std::min(exponent * 10 + (literal[i] - '0'), 100000LL);
    magnitude += negative ? -exponent : exponent;
  }
  return magnitude;
}

enum class Comma { EndsNumber, PointBeforeTab, Point };

constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The literal from `i` on (after white space and sign) that the short path does not
// take: more than 15 digits, an exponent, or no digits. Out of line, so that the short
// path stays small where it is inlined.
[[gnu::noinline]] double ParseLongNumber(std::string_view text, std::size_t i, bool commaIsPoint,
                                         bool negative, std::size_t* consumed) {
  const std::size_t start = i;
  // One pass gathers up to 19 significant digits; short literals are then exact in a
  // double and need a single rounding.
  std::uint64_t mantissa = 0;
  int significant = 0;
  long long exponent = 0;
  bool digits = false;
  bool point = false;
  std::size_t pointAt = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      digits = true;
      if (mantissa == 0 && c == '0') {
        if (point) --exponent;
        continue;
      }
      if (significant < 19) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        if (point) --exponent;
      } else if (!point) {
        ++exponent;
      }
      ++significant;
    } else if (!point && (c == '.' || (c == ',' && commaIsPoint))) {
      point = true;
      pointAt = i;
    } else {
      break;
    }
  }
  if (!digits) return 0.0;
  std::size_t end = i;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t e = end + 1;
    const bool negativeExponent = e < text.size() && text[e] == '-';
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    const std::size_t exponentEnd = SkipDigits(text, e);
    if (exponentEnd > e) {
      long long value = 0;
      for (std::size_t k = e; k < exponentEnd; ++k)
        value = std::min(value * 10 + (text[k] - '0'), 100000LL);
      exponent += negativeExponent ? -value : value;
      end = exponentEnd;
    }
  }

  if (consumed) *consumed = end;
  double value = 0.0;
  if (significant <= 19 && mantissa <= (std::uint64_t{1} << 53) && exponent >= -22 &&
      exponent <= 22) {
    const double m = static_cast<double>(mantissa);
    value = exponent < 0 ? m / kPowers[-exponent] : m * kPowers[exponent];
  } else {
    // Long or extreme literals: from_chars, on a copy with the point as "." .
    std::string literal(text.substr(start, end - start));
    if (point) literal[pointAt - start] = '.';
    const auto result = std::from_chars(literal.data(), literal.data() + literal.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
      value = DecimalMagnitude(literal) > 0 ? HUGE_VAL : 0.0;
  }
  return negative ? -value : value;
}

// Reads a C decimal literal, with "," as the point where `comma` says. PointBeforeTab:
// not after a TAB (a character from "A" upward ends the number before any point anyway).
inline double ParseNumber(std::string_view text, Comma comma, std::size_t* consumed = nullptr) {
  if (consumed) *consumed = 0;
  bool commaIsPoint = comma != Comma::EndsNumber;
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) {
    if (text[i] == '\t' && comma == Comma::PointBeforeTab) commaIsPoint = false;
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // The usual case: digits, maybe a point and digits, no exponent, 1 to 15 digits; the
  // digits as one integer over a power of ten are then exact operands of a single
  // correctly rounded division.
  const char* p = text.data() + i;
  const char* const end = text.data() + text.size();
  std::uint64_t m = 0;
  int count = 0;
  while (p < end && static_cast<unsigned char>(*p - '0') < 10)
    m = m * 10 + static_cast<unsigned>(*p++ - '0'), ++count;
  int fractionDigits = 0;
  if (p < end && (*p == '.' || (*p == ',' && commaIsPoint))) {
    ++p;
    while (p < end && static_cast<unsigned char>(*p - '0') < 10)
      m = m * 10 + static_cast<unsigned>(*p++ - '0'), ++fractionDigits;
  }
  if (count + fractionDigits == 0) return 0.0;
  if (count + fractionDigits > 15 || (p != end && (*p == 'e' || *p == 'E')))
    return ParseLongNumber(text, i, commaIsPoint, negative, consumed);
  if (consumed) *consumed = static_cast<std::size_t>(p - text.data());
  const double value = static_cast<double>(m) / kPowers[fractionDigits];
  return negative ? -value : value;
}

}  // namespace

double ParsePlainDecimal(std::string_view text) { return ParseNumber(text, Comma::EndsNumber); }

double ParseDecimal(std::string_view text) { return ParseNumber(text, Comma::PointBeforeTab); }

double ParseCommaAsPoint(std::string_view text) { return ParseNumber(text, Comma::Point); }

std::size_t ScanPlainDecimal(std::string_view text, double& value) {
  std::size_t consumed = 0;
  const double parsed = ParseNumber(text, Comma::EndsNumber, &consumed);
  if (consumed > 0) value = parsed;
  return consumed;
}

namespace {

constexpr std::uint64_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                          100000, 1000000, 10000000, 100000000, 1000000000};

// "%.*f" for up to 9 decimals of a double of moderate size, exactly as printf rounds
// (to nearest, ties to even), from the double's binary parts in 128-bit integers.
// False when the double is outside what this handles.
bool AppendFixedExact(std::string& out, double x, int decimals) {
  if (decimals > 9) return false;
  // |x| = mantissa * 2^-shift, read from the bits of a normal double.
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  if (biased == 0 || biased == 0x7FF) return false;  // zero, subnormal, infinite, NaN
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int shift = 1075 - biased;
  if (shift < 1 || shift > 120) return false;
  const unsigned __int128 scaled =
      static_cast<unsigned __int128>(mantissa) * kPowersOfTen[decimals];
  if (shift >= 128) return false;
  unsigned __int128 quotient = scaled >> shift;
  const unsigned __int128 remainder = scaled - (quotient << shift);
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
  if (remainder > half || (remainder == half && (quotient & 1) != 0)) ++quotient;
  if (quotient > static_cast<unsigned __int128>(1000000000000000000ULL)) return false;
  if (std::signbit(x)) out += '-';
  AppendScaledInt(out, static_cast<long long>(quotient), decimals);
  return true;
}

}  // namespace

void AppendDecimal(std::string& out, double x, int decimals) {
  if (decimals < 0) decimals = 6;
  if (decimals > 1000) decimals = 1000;
  if (x == 0.0) {
    if (std::signbit(x)) out += '-';
    AppendScaledInt(out, 0, std::min(decimals, 9));
    if (decimals > 9) out.append(static_cast<std::size_t>(decimals - 9), '0');
    return;
  }
  if (AppendFixedExact(out, x, decimals)) return;
  char small[64];
  auto result = std::to_chars(small, small + sizeof small, x, std::chars_format::fixed, decimals);
  if (result.ec == std::errc()) {
    out.append(small, result.ptr);
    return;
  }
  // The largest double has 309 integer digits.
  std::string large(330 + static_cast<std::size_t>(decimals), '\0');
  result = std::to_chars(large.data(), large.data() + large.size(), x, std::chars_format::fixed,
                         decimals);
  out.append(large.data(), result.ptr);
}

std::string FormatDecimal(double x, int decimals) {
  std::string out;
  AppendDecimal(out, x, decimals);
  return out;
}

char* WriteScaledInt(char* out, long long value, int decimals) {
  // Magnitude as unsigned: the most negative value has no positive counterpart.
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  const int places = std::clamp(decimals, 0, 9);
  char buffer[kScaledIntChars];
  char* const end = buffer + sizeof buffer;
  char* p = end;
  for (int i = 0; i < places; ++i, magnitude /= 10) *--p = static_cast<char>('0' + magnitude % 10);
  if (places > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (value < 0) *--p = '-';
  while (p != end) *out++ = *p++;
  return out;
}

void AppendScaledInt(std::string& out, long long value, int decimals) {
  char buffer[kScaledIntChars];
  out.append(buffer, WriteScaledInt(buffer, value, decimals));
}

std::string FormatInt(long long i) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, i);
  return std::string(buffer, result.ptr);
}

std::string Metres(long long decimetres) {
  return FormatDecimal(static_cast<double>(decimetres) / 10.0, 1);
}

std::string DecimetresTextToMetresText(std::string_view decimetres) {
  return FormatDecimal(ParsePlainDecimal(decimetres) / 10.0, 1);
}

std::string MetresTextToDecimetresText(std::string_view metres) {
  return FormatDecimal(ParsePlainDecimal(metres) * 10.0, 0);
}

std::string NormaliseDecimalText(std::string_view text, int decimals) {
  const std::string_view trimmed = TrimCSpace(text);
  if (trimmed.empty()) return {};
  return FormatDecimal(ParsePlainDecimal(ReplaceAll(trimmed, ",", ".")), decimals);
}

double ScaleDecimalText(std::string& text, int decimals, double factor) {
  const std::string_view trimmed = TrimCSpace(text);
  if (trimmed.empty()) {
    text.clear();
    return 0.0;
  }
  const double x = ParseDecimal(trimmed) * factor;
  text = ReplaceAll(FormatDecimal(x, decimals), ".", ",");
  return x;
}

int ParseLeadingInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i)
    value = std::min(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int TruncateToInt(double x) {
  if (std::isnan(x)) return 0;
  if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(x);
}

}  // namespace rilvex
