#include "text/Escapes.h"

#include <gtest/gtest.h>

#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;

struct EscapeCase {
  std::string plain;
  std::string escaped;
  std::string unescaped;  // what comes back: a "#" never does
};

TEST(Escapes, EscapeFieldAndBack) {
  const EscapeCase cases[] = {
      {"a_b<c>#d", "a#underscore#b#lo#c#gt#d", "a_b<c>d"},
      {"", "", ""},
      {"##", "", ""},
      {"#underscore#", "underscore", "underscore"},  // a typed marker loses its "#"
      {"<<>>__", "#lo##lo##gt##gt##underscore##underscore#", "<<>>__"},
      {"Zeile{{CRLF}}zwei", "Zeile{{CRLF}}zwei", "Zeile{{CRLF}}zwei"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeField(c.plain), c.escaped) << c.plain;
    EXPECT_EQ(UnescapeField(EscapeField(c.plain)), c.unescaped) << c.plain;
    // A second pass finds nothing more to escape but the markers' own "#".
    EXPECT_EQ(UnescapeField(c.escaped), c.unescaped) << c.plain;
  }
}

TEST(Escapes, SplitTextAndNumber) {
  struct Case {
    std::string text;
    std::string before;
    int number;
  };
  const Case cases[] = {
      {"Riss#lo#x<3>", "Riss#lo#x", 3},
      {"Riss", "Riss", 0},
      {"a<", "a", 0},
      {"a<x7>", "a", 0},
      {"<12>b<5>", "", 12},
      {"a<99999999999999>", "a", 2147483647},  // saturates, never overflows
  };
  for (const auto& c : cases) {
    const TextAndNumber split = SplitTextAndNumber(c.text);
    EXPECT_EQ(split.text, c.before) << c.text;
    EXPECT_EQ(split.number, c.number) << c.text;
  }
  EXPECT_EQ(UnescapeField(SplitTextAndNumber("Riss#lo#x<3>").text), "Riss<x");
}

TEST(Escapes, LineBreakMarker) {
  EXPECT_EQ(LineBreaksFromMarker("a{{CRLF}}b{{CRLF}}"), "a\r\nb\r\n");
  EXPECT_EQ(LineBreaksToMarker("a\r\nb\r\n"), "a{{CRLF}}b{{CRLF}}");
  // Line ends from Qt's edit fields and stray CRs must not reach a line-based file.
  EXPECT_EQ(LineBreaksToMarker("a\nb\rc\r\n"), "a{{CRLF}}b{{CRLF}}c{{CRLF}}");
  EXPECT_EQ(LineBreaksToMarker(LineBreaksFromMarker("x{{CRLF}}{{CRLF}}y")), "x{{CRLF}}{{CRLF}}y");
}

TEST(Escapes, EscapeReportText) {
  EXPECT_EQ(EscapeReportText("a|b<<<c>>>d"), "a¦b«c»d"_cp1252);
  EXPECT_EQ(EscapeReportText("<<<<>>>>"), "«<»>"_cp1252);  // left to right
  EXPECT_EQ(EscapeReportText("<<>>"), "<<>>");
}

TEST(Escapes, RepairUtf8Umlauts) {
  EXPECT_EQ(RepairUtf8Umlauts("Stra\xC3\x9F"
                              "e \xC3\x84\xC3\x96\xC3\x9C\xC3\xA4\xC3\xB6\xC3\xBC"),
            "Straße ÄÖÜäöü"_cp1252);
  // Other UTF-8 and plain Windows-1252 stay as they are.
  EXPECT_EQ(RepairUtf8Umlauts("\xC3\xA9 \xE4"), "\xC3\xA9 \xE4");
}

}  // namespace
}  // namespace rilvex
