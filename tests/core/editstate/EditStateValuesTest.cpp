/*
 * Checks the functions that turn single values of the edit state into their stored text and back,
 * without a file or a CBearbeitungsstand. Most tests format a value, compare the exact text and
 * parse it again. Others feed in short, damaged or out-of-range texts, where parsing falls back to
 * a fixed value or to an empty optional. Some formats lose something on purpose, such as digits or
 * brackets, so not each value survives the round trip unchanged.
 */
#include "editstate/EditStateValues.h"

#include <gtest/gtest.h>

namespace rilvex {
namespace {

TEST(EditStateValues, RangesAndKilometrage) {
  EXPECT_EQ(ParseManuVonBis("120;5000"), (StationRange{120, 5000}));
  EXPECT_EQ(ParseManuVonBis("-1;-1"), (StationRange{-1, -1}));
  // A missing second part reads as -1 while the first is kept.
  EXPECT_EQ(ParseManuVonBis("12"), (StationRange{12, -1}));
  EXPECT_EQ(ParseManuVonBis("x"), (StationRange{-1, -1}));
  EXPECT_EQ(FormatManuVonBis({0, 5001}), "0;5001");
  EXPECT_EQ(ParseKilometrage("15000;1"), (KilometrageValue{15000, 1}));
  // Unlike the range, a kilometrage needs both parts; half of one counts as none.
  EXPECT_FALSE(ParseKilometrage("15000").has_value());
  EXPECT_EQ(FormatKilometrage({-20, 0}), "-20;0");
}

TEST(EditStateValues, StationsBeyondAnyDriveReadAsNotGiven) {
  // The bound itself still reads; one more, or a number saturated at the int ends, not.
  EXPECT_EQ(ParseManuVonBis("-1000000000;1000000000"),
            (StationRange{-kMaxEditStateStation, kMaxEditStateStation}));
  // One end out of bounds discards both: the valid 0 becomes -1 as well.
  EXPECT_EQ(ParseManuVonBis("0;1000000001"), (StationRange{-1, -1}));
  EXPECT_EQ(ParseManuVonBis("-2147483648;0"), (StationRange{-1, -1}));
  EXPECT_EQ(ParseManuVonBis("0;99999999999999"), (StationRange{-1, -1}));
  EXPECT_EQ(ParseKilometrage("-1000000000;0"), (KilometrageValue{-kMaxEditStateStation, 0}));
  EXPECT_FALSE(ParseKilometrage("-2147483648;0").has_value());
  EXPECT_FALSE(ParseKilometrage("1000000001;1").has_value());
  // An offset that cannot be used falls back to 0, so an out-of-range number and a text without
  // digits give the same result as an empty one.
  const std::pair<const char*, int> offsets[] = {
      {"50", 50},         {"-1000000000", -kMaxEditStateStation},
      {"1000000001", 0},  {"2147483647", 0},
      {"-2147483647", 0}, {"-99999999999", 0},
      {"x", 0},           {"", 0},
  };
  for (const auto& [text, offset] : offsets) EXPECT_EQ(ParseStationOffset(text), offset) << text;
}

TEST(EditStateValues, TextLists) {
  // The first text contains the characters the format itself uses. They are stored as
  // #underscore#, #lo# and #gt#, since a plain "_" would end the text early and a plain "<" would
  // start the group.
  const std::vector<TextListEntry> stars = {{120, 0, "Riss_quer <x>", 2}, {130, 0, "", 0}};
  const std::string stored = FormatTextList(stars, TextListKind::Stations);
  EXPECT_EQ(stored, "120_Riss#underscore#quer #lo#x#gt#<2>_130_<0>_");
  EXPECT_EQ(ParseTextList(stored, TextListKind::Stations), stars);

  const std::vector<TextListEntry> ranges = {{100, 200, "Baustelle", 1}};
  EXPECT_EQ(FormatTextList(ranges, TextListKind::Ranges), "100_200_Baustelle<1>_");
  EXPECT_EQ(ParseTextList("100_200_Baustelle<1>_", TextListKind::Ranges), ranges);

  // This kind has no group and puts "_" between entries rather than after the last one. An entry
  // with an empty text therefore leaves a "_" at the end.
  const std::vector<TextListEntry> excluded = {{10, 20,
                                                "Br\xFC"
                                                "cke",
                                                0},
                                               {30, 40, "a<b", 0}};
  EXPECT_EQ(FormatTextList(excluded, TextListKind::Excluded),
            "10_20_Br\xFC"
            "cke_30_40_a#lo#b");
  EXPECT_EQ(ParseTextList("10_20_Br\xFC"
                          "cke_30_40_a#lo#b",
                          TextListKind::Excluded),
            excluded);

  EXPECT_TRUE(ParseTextList("", TextListKind::Stations).empty());
  // A text without "<" has group 0; the list ends at an empty station.
  EXPECT_EQ(ParseTextList("5_alt__7_x<1>_", TextListKind::Stations),
            (std::vector<TextListEntry>{{5, 0, "alt", 0}}));
}

TEST(EditStateValues, ExceedancesAndRemarks) {
  // The speed is stored with one decimal: 4.56 is written as 4.6 and also reads back as 4.6.
  const std::vector<StoredExceedance> list = {{1200, 45, 1, 3, 2, true, 4.56},
                                              {1300, -50, 2, 0, 0, false, -1.0}};
  const std::string stored = FormatExceedances(list);
  EXPECT_EQ(stored, "[1200;45;1;3;2;1;;4.6;;][1300;-50;2;0;0;0;;-1.0;;]");
  const auto read = ParseExceedances(stored);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].station, 1200);
  EXPECT_EQ(read[0].number, 0);  // recomputed by its owner
  EXPECT_DOUBLE_EQ(read[0].speed, 4.6);
  EXPECT_FALSE(read[1].considered);

  // Square brackets enclose a group, so those in the text are stored as round ones. Reading does
  // not turn them back.
  const std::vector<RemarkGroup> remarks = {{"1200",
                                             "Riss [quer]\xBF"
                                             "1"}};
  EXPECT_EQ(FormatRemarkGroups(remarks),
            "[1200\xBFRiss (quer)\xBF"
            "1]");
  // A group is its station and two more parts. A fourth part, here "zu viel", is dropped, while
  // empty parts keep their place.
  EXPECT_EQ(ParseRemarkGroups("[1200\xBFRiss\xBF"
                              "1\xBFzu viel][1300\xBF\xBF"
                              "0]"),
            (std::vector<RemarkGroup>{{"1200",
                                       "Riss\xBF"
                                       "1"},
                                      {"1300",
                                       "\xBF"
                                       "0"}}));
}

TEST(EditStateValues, HeaderDataAndStatistics) {
  // Empty items at the end are left out, and the two lists do not come back at their old length.
  EXPECT_EQ(FormatHeaderItems(std::vector<std::string>{"a", "b", "", ""}),
            "a\xBF"
            "b");
  EXPECT_EQ(ParseHeaderItems("a\xBF"
                             "b"),
            (std::vector<std::string>{"a", "b"}));

  std::vector<std::string> fields(27);
  fields[0] = "Auftrag";
  fields[26] = "Ende";
  // Unlike the header items, each of the 27 fields is written with a separator after it, even the
  // empty ones. That keeps "Ende" at index 26 when the text is read.
  const std::string stored = FormatHeaderFooterFields(fields);
  EXPECT_TRUE(stored.starts_with("[1][Auftrag\xBF\xBF"));
  EXPECT_TRUE(stored.ends_with("Ende\xBF]"));
  const auto read = ParseHeaderFooterFields(stored);
  EXPECT_EQ(read[0], "Auftrag");
  EXPECT_EQ(read[26], "Ende");

  // The separators stay even when the last value is empty, so three parts can be read again.
  EXPECT_EQ(FormatSpeedStatistics({"4.5", "0.3", ""}), "4.5|0.3|");
  EXPECT_EQ(ParseSpeedStatistics("4.5|0.3|"), (std::array<std::string, 3>{"4.5", "0.3", ""}));
  EXPECT_EQ(ComparisonOffsetKey(3), "VGL_OFF_3");
}

}  // namespace
}  // namespace rilvex
