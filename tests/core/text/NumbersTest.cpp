/*
 * Tests the conversions between text and numbers: reading decimals with a comma or a point,
 * writing them with a fixed number of decimals, and the helpers for stations, scaling and
 * truncation. Tables fix the edge results, while ParseDecimalField and FormatDecimal are also
 * compared on random input with ParseDecimal and the C library. The generators have fixed seeds,
 * so a failing input comes back on the next run. The last test switches the process locale and
 * must put it back for later tests.
 */
#include "text/Numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <locale>
#include <optional>
#include <random>
#include <stdexcept>

namespace rilvex {
namespace {

TEST(Numbers, ParseDecimal) {
  struct Case {
    std::string text;
    double comma;  // ParseDecimal
    double plain;  // ParsePlainDecimal
  };
  // The comma rule turns the first comma into a point, so 1,2,3 reads as 1.2, while the plain
  // parse stops at it and gives 1. Input beyond the range of a double becomes infinity or zero;
  // the two long digit strings reach those limits without an exponent.
  const Case cases[] = {
      {"2,5", 2.5, 2.0},
      {"1.5", 1.5, 1.5},
      {"-0,75 m", -0.75, -0.0},
      {"  +12", 12.0, 12.0},
      {"\t 3", 3.0, 3.0},
      {"", 0.0, 0.0},
      {"abc", 0.0, 0.0},
      {".5", 0.5, 0.5},
      {"5.", 5.0, 5.0},
      {".", 0.0, 0.0},
      {"-", 0.0, 0.0},
      {"1,5e3", 1500.0, 1.0},
      {"1e", 1.0, 1.0},
      {"1e+", 1.0, 1.0},
      {"2E-2x", 0.02, 0.02},
      {"1,2,3", 1.2, 1.0},
      {"12\t,5", 12.0, 12.0},  // the TAB ends the number
      {"\t1,5", 1.0, 1.0},     // even a leading one ends the comma rule
      {"7 km,5", 7.0, 7.0},    // so does a letter, and commas after it stay
      {"inf", 0.0, 0.0},       // no special values
      {"nan", 0.0, 0.0},
      {"0x10", 0.0, 0.0},
      {"1e400", HUGE_VAL, HUGE_VAL},
      {"-1e400", -HUGE_VAL, -HUGE_VAL},
      {"1e-400", 0.0, 0.0},
      {"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000000000001",
       0.0, 0.0},
      {"100000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000",
       HUGE_VAL, HUGE_VAL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseDecimal(c.text), c.comma) << '"' << c.text << '"';
    EXPECT_EQ(ParsePlainDecimal(c.text), c.plain) << '"' << c.text << '"';
  }
  // -0.0 == 0.0 holds, so the table cannot tell whether the sign survives; signbit can.
  EXPECT_TRUE(std::signbit(ParsePlainDecimal("-0")));
}

// The inline field parse gives ParseDecimal's double, bit for bit, for every text: the
// short cases it takes itself and the ones it hands on.
TEST(Numbers, ParseDecimalFieldIsParseDecimal) {
  // Digit counts around 15 and 16, and 2^53 + 1 = 9007199254740993, which no double holds exactly,
  // lie where dividing an integer by a power of ten stops being sure to round correctly.
  const std::string texts[] = {"0,09",
                               "-0,08",
                               "4468123,45",
                               "3.00",
                               "-0",
                               "-0,0",
                               "7",
                               ".5",
                               "5.",
                               ",",
                               "-",
                               "",
                               "+1",
                               " 1",
                               "\t1,5",
                               "1,5 ",
                               "1,5e3",
                               "1,2,3",
                               "123456789012345",
                               "1234567890123456",
                               "0,000000000000001",
                               "0,0000000000000001",
                               "99999999999999999999",
                               "-9007199254740993",
                               "0,1",
                               "0,3",
                               "2,675",
                               "1;2"};
  for (const std::string& text : texts) {
    // Comparing the bits tells -0 from 0, which == would treat as equal.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(ParseDecimalField(text)),
              std::bit_cast<std::uint64_t>(ParseDecimal(text)))
        << '"' << text << '"';
  }
  // Random short fields as the readers meet them.
  std::mt19937 random(24);
  // Up to eight digits on each side give at most 16; both sides may also be empty, which yields
  // texts such as "-," or "".
  for (int i = 0; i < 20000; ++i) {
    std::string text = random() % 4 == 0 ? "-" : "";
    for (int d = static_cast<int>(random() % 9); d-- > 0;)
      text += static_cast<char>('0' + random() % 10);
    if (random() % 3 != 0) text += random() % 2 ? ',' : '.';
    for (int d = static_cast<int>(random() % 9); d-- > 0;)
      text += static_cast<char>('0' + random() % 10);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(ParseDecimalField(text)),
              std::bit_cast<std::uint64_t>(ParseDecimal(text)))
        << '"' << text << '"';
  }
}

TEST(Numbers, FormatDecimalAndInt) {
  struct Case {
    double x;
    int decimals;
    std::string text;
  };
  // 0.125 is exact in binary, so the tie goes to the even digit, 0.12; the double nearest to 0.135
  // lies slightly above it and gives 0.14. A negative count falls back to six decimals, as a
  // negative printf precision does.
  const Case cases[] = {
      {1.5, 1, "1.5"},
      {2.0, 0, "2"},
      {0.125, 2, "0.12"},  // exact tie: to even
      {0.135, 2, "0.14"},
      {-0.04, 1, "-0.0"},
      {1234567.0, 2, "1234567.00"},
      {1.0 / 3.0, 6, "0.333333"},
      {1.5, -1, "1.500000"},
      {31.5, 2, "31.50"},
      {1e21, 0, "1000000000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDecimal(c.x, c.decimals), c.text) << c.x;
  EXPECT_EQ(FormatDecimal(1.7976931348623157e308, 0).size(), 309u);

  EXPECT_EQ(FormatInt(0), "0");
  EXPECT_EQ(FormatInt(-42), "-42");
  EXPECT_EQ(FormatInt(2147483647), "2147483647");
}

// The fast exact path must write what the C library's "%.*f" writes.
TEST(Numbers, FormatDecimalAgreesWithTheCLibrary) {
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-30, 60);
  for (int i = 0; i < 200000; ++i) {
    double x = std::ldexp(mantissa(random), exponent(random));
    // 7 and 11 share no factor with the 10 values of decimals, so both kinds of tie meet every
    // count. A multiple of 1/1024 is exact in binary and can lie precisely halfway, as 0.125 does
    // at two decimals.
    if (i % 7 == 0) x = std::round(x * 1000.0) / 1000.0 + 0.0005;         // near ties
    if (i % 11 == 0) x = std::ldexp(std::round(std::ldexp(x, 10)), -10);  // exact ties
    const int decimals = i % 10;
    char expected[512];
    std::snprintf(expected, sizeof expected, "%.*f", decimals, x);
    ASSERT_EQ(FormatDecimal(x, decimals), expected) << x << " " << decimals;
  }
}

TEST(Numbers, AppendScaledInt) {
  struct Case {
    long long value;
    int decimals;
    std::string text;
  };
  // -3 / 10 is 0 in integer division and loses the sign, so the sign has to be written on its own.
  // The smallest long long has no positive counterpart, and a count above 9 acts as 9: 5 with 12
  // gives 0.000000005.
  const Case cases[] = {
      {1234, 4, "0.1234"},    {-3, 1, "-0.3"},
      {0, 2, "0.00"},         {12345, 0, "12345"},
      {-12345, 2, "-123.45"}, {-9223372036854775807LL - 1, 0, "-9223372036854775808"},
      {7, 9, "0.000000007"},  {-9223372036854775807LL - 1, 9, "-9223372036.854775808"},
      {5, 12, "0.000000005"}};
  for (const auto& c : cases) {
    std::string out = "x";
    AppendScaledInt(out, c.value, c.decimals);
    EXPECT_EQ(out, "x" + c.text);
  }
}

TEST(Numbers, StationTexts) {
  EXPECT_EQ(Metres(12345), "1234.5");
  EXPECT_EQ(Metres(-5), "-0.5");
  EXPECT_EQ(Metres(0), "0.0");

  EXPECT_EQ(DecimetresTextToMetresText("12345"), "1234.5");
  EXPECT_EQ(DecimetresTextToMetresText("12,9"), "1.2");  // a comma ends the number
  EXPECT_EQ(DecimetresTextToMetresText(""), "0.0");
  EXPECT_EQ(MetresTextToDecimetresText("1234.5"), "12345");
  // The comma ends the number here too: 1234 m are 12340 dm.
  EXPECT_EQ(MetresTextToDecimetresText("1234,5"), "12340");
  EXPECT_EQ(MetresTextToDecimetresText("x"), "0");
}

TEST(Numbers, NormaliseDecimalText) {
  struct Case {
    std::string text;
    int decimals;
    std::string normalised;
  };
  const Case cases[] = {
      {"   ", 1, ""},      {"", 1, ""},       {"12,345", 1, "12.3"}, {" 7 ", 2, "7.00"},
      {"1,5,5", 1, "1.5"}, {"abc", 1, "0.0"}, {"-3,25", 0, "-3"},
  };
  // Blank text stays blank, while text without a number becomes zero, so an empty input is not
  // turned into 0.0.
  for (const auto& c : cases)
    EXPECT_EQ(NormaliseDecimalText(c.text, c.decimals), c.normalised) << '"' << c.text << '"';
}

TEST(Numbers, ScaleDecimalText) {
  std::string text = "1500";
  // The scaled value is returned and also written back into the text with a comma: 1500 * 0.001 =
  // 1.5 becomes 1,5000 with four decimals.
  EXPECT_DOUBLE_EQ(ScaleDecimalText(text, 4, 0.001), 1.5);
  EXPECT_EQ(text, "1,5000");

  text = " 2,5 ";
  EXPECT_DOUBLE_EQ(ScaleDecimalText(text, 1, 1000.0), 2500.0);
  EXPECT_EQ(text, "2500,0");

  text = "  ";
  EXPECT_EQ(ScaleDecimalText(text, 4, 1000.0), 0.0);
  EXPECT_EQ(text, "");
}

TEST(Numbers, TruncateToInt) {
  EXPECT_EQ(TruncateToInt(2.9), 2);
  EXPECT_EQ(TruncateToInt(-2.9), -2);
  // Converting a double outside the range of int is undefined in C++, so values beyond the limits
  // and NaN need results of their own.
  EXPECT_EQ(TruncateToInt(1e300), 2147483647);
  EXPECT_EQ(TruncateToInt(-1e300), -2147483647 - 1);
  EXPECT_EQ(TruncateToInt(HUGE_VAL), 2147483647);
  EXPECT_EQ(TruncateToInt(std::nan("")), 0);
}

// Qt sets the process locale from the environment at start; a German one must not
// turn the decimal point into a comma.
TEST(Numbers, IndependentOfGermanLocale) {
  const char* german = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
    if (std::setlocale(LC_ALL, name)) {
      german = name;
      break;
    }
  }
  if (!german) GTEST_SKIP() << "no German locale installed (scripts/setup generates one)";
  // MinGW's C++ library knows no locale but "C": there the C locale alone is German.
  std::optional<std::locale> previous;
  try {
    previous = std::locale::global(std::locale(german));
  } catch (const std::runtime_error&) {
  }

  // EXPECT rather than ASSERT, because a failure here must not return before the locale is
  // restored.
  EXPECT_EQ(ParseDecimal("1.5"), 1.5);
  EXPECT_EQ(ParsePlainDecimal("1.5"), 1.5);
  EXPECT_EQ(FormatDecimal(1.5, 1), "1.5");
  EXPECT_EQ(NormaliseDecimalText("12,345", 1), "12.3");
  EXPECT_EQ(FormatInt(1234567), "1234567");

  // Setting a named global C++ locale also sets the C locale, so the C one is put back last.
  if (previous) std::locale::global(*previous);
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace rilvex
