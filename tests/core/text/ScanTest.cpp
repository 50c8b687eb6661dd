/*
 * Tests that ScanInts reads integers by a pattern as sscanf does, filling the output in order and
 * returning how many it wrote, so that numbers read before a mismatch are kept.
 */
#include "text/Scan.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace rilvex {
namespace {

TEST(Scan, ReadsLikeSscanf) {
  struct Case {
    std::string text;
    std::string pattern;
    std::vector<int> numbers;  // what was read, in order
  };
  // A blank in the pattern matches any run of white space, even none: "Datum: %2d" against
  // "Datum:;1" gets past the blank and fails at the semicolon.
  const Case cases[] = {
      {" 1. 2.2024 10:11", "%2d.%2d.%4d %2d:%2d", {1, 2, 2024, 10, 11}},
      {"01.02.2024\t\t9:05", "%2d.%2d.%4d %2d:%2d", {1, 2, 2024, 9, 5}},
      {"123.4", "%2d%d", {12, 3}},  // the width cuts the digits
      {"-5.7", "%2d.%d", {-5, 7}},  // and counts the sign
      {"-12", "%2d", {-1}},
      {"1.2.2024 10", "%2d.%2d.%4d %2d:%2d", {1, 2, 2024, 10}},
      {"x1", "%d", {}},
      {"Datum:;1.2.2024, 9:05:07", "Datum:;%2d.%2d.%4d, %2d:%2d:%2d", {1, 2, 2024, 9, 5, 7}},
      {"Datum:;1.2.2024, 9:05:07", "Datum: %2d.%2d.%4d", {}},
      {"99999999999", "%d", {2147483647}},
      {"+7", "%d", {7}},
      {"- 7", "%d", {}},
  };
  for (const auto& c : cases) {
    std::array<int, 8> out{};
    const int n = ScanInts(c.text, c.pattern, out);
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + n), c.numbers)
        << c.text << " / " << c.pattern;
  }
  std::array<int, 1> one{};
  EXPECT_EQ(ScanInts("1 2", "%d %d", one), 1);  // never past the output
}

}  // namespace
}  // namespace rilvex
