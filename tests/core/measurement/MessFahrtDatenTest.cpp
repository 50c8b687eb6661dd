/*
 * Checks how a drive selects and orders its shown records, and how a header text is cut into
 * labelled items. DriveOf gives each record its raw index plus one as value, so ValueAt tells
 * which raw records a range shows. SetRange changes the selection, and DisplayedCount() and the
 * indexed queries follow it, while Raw() keeps its records. The direction comes from the range,
 * not from the order of the stations.
 */
#include "measurement/MessFahrtDaten.h"

#include <gtest/gtest.h>

#include "measurement/HeaderItemReader.h"
#include "support/DriveBuilder.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;

// Values 1, 2, 3 ... at the stations, all with one speed.
CMessFahrtDaten DriveOf(std::initializer_list<int> stations, double speed = -1.0) {
  return testing::DriveBuilder().Stations(stations).NumberedValues().Speed(speed).Build();
}

// The larger end grows by one: 0 to 5000 becomes 0 to 5001, and 5000 to 0 becomes 5001 to 0.
// Without records both ends start from 0, which gives 1 and 0.
TEST(MessFahrtDaten, FullRangeWidensOnTheSideOfTheLargerStation) {
  struct Case {
    std::initializer_list<int> stations;
    int start, end;
    bool ascending;
  };
  const Case cases[] = {
      {{0, 2500, 5000}, 0, 5001, true},
      {{5000, 2500, 0}, 5001, 0, false},
      {{70}, 71, 70, false},  // one point counts as descending
      {{}, 1, 0, false},
  };
  for (const auto& c : cases) {
    const CMessFahrtDaten drive = DriveOf(c.stations);
    EXPECT_EQ(drive.RangeStart(), c.start);
    EXPECT_EQ(drive.RangeEnd(), c.end);
    EXPECT_EQ(drive.IsAscending(), c.ascending);
    EXPECT_EQ(drive.DisplayedCount(), static_cast<int>(c.stations.size()));
  }
  // Asked with other variables, the test is against the stored range end.
  CMessFahrtDaten drive = DriveOf({100, 200});
  // The first station, 100, is above the stored end 50, so the start gets the extra one although
  // the stations ascend.
  drive.SetRange(300, 50);
  int start = 0, end = 0;
  drive.FullRange(start, end);
  EXPECT_EQ(start, 101);
  EXPECT_EQ(end, 200);
}

TEST(MessFahrtDaten, SetRangeAgainstTheDriveMakesItDescending) {
  CMessFahrtDaten drive = DriveOf({0, 1000, 2000, 3000, 4000, 5000, 2500});
  // Start above end makes the range descending, though the first six stations climb. 0 and 5000
  // fall outside; the late 2500 is inside and stays last.
  drive.SetRange(4000, 1000);
  EXPECT_FALSE(drive.IsAscending());
  ASSERT_EQ(drive.DisplayedCount(), 5);
  const int expected[] = {1000, 2000, 3000, 4000, 2500};  // raw order, both ends in
  for (int i = 0; i < 5; ++i) EXPECT_EQ(drive.StationAt(i), expected[i]);
  EXPECT_EQ(drive.Raw().size(), 7u);
}

// The shown records are kept as one run of raw records where they are one, else as a
// list: both give the same records in raw order.
TEST(MessFahrtDaten, ShownRecordsInRunsAndWithGaps) {
  struct Case {
    std::initializer_list<int> stations;
    int start, end;
    std::vector<int> shown;  // values: raw index + 1
  };
  const Case cases[] = {
      {{10, 20, 30, 40}, 20, 30, {2, 3}},         // a run inside
      {{10, 20, 30, 40}, 0, 100, {1, 2, 3, 4}},   // all
      {{10, 50, 20, 30}, 10, 30, {1, 3, 4}},      // a gap after the first
      {{50, 10, 20, 60, 30}, 0, 40, {2, 3, 5}},   // a run, a gap, one more
      {{10, 20, 30}, 40, 50, {}},                 // none
      {{30, 20, 10, 20, 30}, 25, 10, {2, 3, 4}},  // descending range
  };
  for (const auto& c : cases) {
    CMessFahrtDaten drive = DriveOf(c.stations, 5.0);
    drive.SetRange(c.start, c.end);
    ASSERT_EQ(drive.DisplayedCount(), static_cast<int>(c.shown.size()));
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      const int k = static_cast<int>(i);
      EXPECT_EQ(drive.ValueAt(k), c.shown[i]) << c.start << " " << i;
      EXPECT_EQ(drive.SpeedAt(k), 5.0);
    }
    // The index after the last shown record must not reach on into the raw ones: in the first case
    // raw index 3 holds 40, yet the answer is 0.
    EXPECT_EQ(drive.StationAt(drive.DisplayedCount()), 0);
  }
}

TEST(MessFahrtDaten, QueriesPastTheEndGiveANewRecord) {
  const CMessFahrtDaten drive = DriveOf({1, 2});
  for (int i : {2, 3, -1}) {
    const MESSUNG m = drive.RecordAt(i);
    EXPECT_EQ(m.speed, -1.0);
    EXPECT_EQ(m.limit, -1);
    EXPECT_EQ(m.width, 0);
    EXPECT_EQ(m.comment, "");
    EXPECT_EQ(drive.StationAt(i), 0);
    EXPECT_FALSE(drive.MarkedAt(i));
    EXPECT_EQ(drive.CommentSourceAt(i).station, 0);
  }
}

TEST(MessFahrtDaten, SpeedCurveNeedsMoreThanFiveSpeeds) {
  EXPECT_FALSE(DriveOf({1, 2, 3, 4, 5}, 4.0).HasSpeedValues());
  EXPECT_TRUE(DriveOf({1, 2, 3, 4, 5, 6}, 4.0).HasSpeedValues());
  EXPECT_FALSE(DriveOf({1, 2, 3, 4, 5, 6}, -1.0).HasSpeedValues());
  EXPECT_TRUE(DriveOf({1, 2, 3, 4, 5, 6}, 0.0).HasSpeedValues());  // 0 km/h is a speed
}

TEST(MessFahrtDaten, ClearKeepsRangeAndFileLines) {
  CMessFahrtDaten drive = DriveOf({10, 20});
  drive.MutableFileLines().Append("a");
  drive.MutableFileLines().Append("b");
  // Reading the text here fills the cache, so that the later Append has something to drop.
  EXPECT_EQ(drive.FileText(), "a\nb\n");
  drive.Clear();
  EXPECT_EQ(drive.DisplayedCount(), 0);
  EXPECT_EQ(drive.RangeEnd(), 21);
  drive.MutableFileLines().Append("c");  // the cached text was dropped
  EXPECT_EQ(drive.FileText(), "a\nb\nc\n");
}

TEST(HeaderItemReader, LabelledAndPlainTexts) {
  struct Case {
    std::string text;
    std::vector<HeaderItem> items;
  };
  // A text is labelled or plain as a whole: "ohne" in a labelled text gets an empty label, while a
  // plain text takes six fixed labels in turn and empty ones after that. The colon in 10:00 makes
  // no label. Literals are split after \xBF because a following letter from a to f would be read
  // as part of the hex escape.
  const Case cases[] = {
      {"Datum: 01.02.2024¿Prüfer: Huber¿"_cp1252,
       {{"Datum:", "01.02.2024"}, {"Prüfer:"_cp1252, "Huber"}, {"", ""}, {"", ""}}},
      {"01.02.2024 10:00\xBF"
       " Amt Nord \xBF",
       {{"Messzeitpunkt", "01.02.2024 10:00"}, {"Dienststelle", "Amt Nord"}, {"Abteilung", ""}}},
      {"Abc: x\xBF", {{"Messzeitpunkt", "Abc: x"}}},  // three letters: not labelled
      {"Abcd: x\xBF"
       "ohne\xBF",
       {{"Abcd:", "x"}, {"", "ohne"}}},
      {"a\xBF"
       "b\xBF"
       "c\xBF"
       "d\xBF"
       "e\xBF"
       "f\xBF"
       "g\xBF"
       "h\xBF"
       "i\xBF",
       {{"Messzeitpunkt", "a"},
        {"Dienststelle", "b"},
        {"Abteilung", "c"},
        {"Prüfer"_cp1252, "d"},
        {"Str.-Typ", "e"},
        {"Str.-Nr.", "f"},
        {"", "g"},
        {"", "h"},
        {"", "i"}}},
  };
  for (const auto& c : cases) {
    HeaderItemReader reader(c.text);
    // Next() may be called past the end of the text: the value is then empty, but a plain text
    // still gives its next fixed label.
    for (const auto& expected : c.items) {
      const HeaderItem item = reader.Next();
      EXPECT_EQ(item.label, expected.label) << c.text;
      EXPECT_EQ(item.value, expected.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace rilvex
