#include "text/Cp1252.h"

#include <gtest/gtest.h>

namespace rilvex {
namespace {

using namespace literals;

TEST(Cp1252, LiteralsAndConversion) {
  EXPECT_EQ("Übertrag p²: ¿"_cp1252,
            "\xDC"
            "bertrag p\xB2: \xBF");
  EXPECT_EQ("€ – „“"_cp1252, "\x80 \x96 \x84\x93");
  EXPECT_EQ(Cp1252ToUtf8("Stra\xDF"
                         "e \x80"),
            "Straße €");
}

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, WhatItCannotHoldBecomesAReplacement) {
  struct Case {
    std::string utf8;
    std::string cp1252;
  };
  const Case cases[] = {
      {"∑", "?"},                 // outside the code page
      {"\xF0\x9F\x98\x80", "?"},  // outside the BMP
      {"a\xC3", "a?"},            // cut-off sequence
      {"\xC3(", "?("},            // continuation missing: the next byte is kept
      {"\xC0\xAF", "?"},          // overlong
      {"\xED\xA0\x80", "?"},      // surrogate
      {"\xFF", "?"},
      {"\x80", "?"},  // lone continuation byte
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
  EXPECT_EQ(Utf8ToCp1252("∑", '_'), "_");
}

}  // namespace
}  // namespace rilvex
