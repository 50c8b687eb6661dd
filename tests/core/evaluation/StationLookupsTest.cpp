// The lookups by station that let a strip find its own exceedances, ranges and sections
// among a million: they must answer exactly what looking at every entry answers.
#include <gtest/gtest.h>

#include <algorithm>

#include "evaluation/Exceedances.h"
#include "evaluation/IntervalIndex.h"

namespace rilvex {
namespace {

TEST(IntervalIndex, FindsWhatLookingAtEveryIntervalFinds) {
  // Out of order, overlapping, reversed, nested, a point, one spanning all.
  const std::vector<std::pair<int, int>> intervals = {{500, 600}, {100, 200}, {650, 550},
                                                      {300, 300}, {0, 1000},  {120, 180},
                                                      {900, 950}, {-50, -10}, {200, 250}};
  const IntervalIndex index(intervals);
  for (int lo = -100; lo <= 1050; lo += 10) {
    for (const int length : {0, 5, 50, 400}) {
      const int hi = lo + length;
      std::vector<std::size_t> expected;
      for (std::size_t i = 0; i < intervals.size(); ++i) {
        const auto [a, b] = intervals[i];
        if (std::max(a, b) >= lo && std::min(a, b) <= hi) expected.push_back(i);
      }
      EXPECT_EQ(index.Touching(lo, hi), expected) << lo << ".." << hi;
    }
  }
  EXPECT_TRUE(index.Touching(10, 5).empty());
  EXPECT_TRUE(IntervalIndex({}).Touching(0, 100).empty());
}

TEST(ExcludedRanges, LookupsFollowEveryChange) {
  ExcludedRanges ranges;
  ranges.Add(100, 200, "a");
  EXPECT_EQ(ranges.IndexAt(150), 0);
  ranges.Add(10, 50, "b");  // sorted in front
  EXPECT_EQ(ranges.IndexAt(150), 1);
  EXPECT_EQ(ranges.IndexAt(20), 0);
  ranges.Replace(0, 300, 400, "c");
  EXPECT_EQ(ranges.IndexAt(20), -1);
  EXPECT_EQ(ranges.IndexAt(350), 0);
  EXPECT_EQ(ranges.Touching(0, 1000), (std::vector<std::size_t>{0, 1}));
  ranges.Remove(0);
  EXPECT_EQ(ranges.IndexAt(350), -1);
  EXPECT_EQ(ranges.IndexAt(200), 0);
  CBearbeitungsstand state;
  state.Set("BEREICHOHNEERKENNUNGDATEN", "5_9_x_0_7_y");
  ranges.Load(state);
  EXPECT_EQ(ranges.IndexAt(6), 0);  // the first in list order of two holding it
  EXPECT_EQ(ranges.IndexAt(2), 1);
  EXPECT_EQ(ranges.IndexAt(200), -1);
}

TEST(ExceedanceList, PositionsBetweenStationsInEitherDirection) {
  for (const bool ascending : {true, false}) {
    ExceedanceList list;
    list.SetAscending(ascending);
    for (const int station : {300, 100, 200, 200, 500, 400}) list.Add(station, 50, 1, -1, 0, true);
    struct Case {
      int lo, hi;
      std::vector<int> stations;  // in list order
    };
    const Case cases[] = {{200, 400, {200, 200, 300, 400}},
                          {201, 399, {300}},
                          {0, 99, {}},
                          {501, 900, {}},
                          {100, 100, {100}},
                          {0, 1000, {100, 200, 200, 300, 400, 500}}};
    for (const Case& c : cases) {
      const auto [first, end] = list.PositionsBetween(c.lo, c.hi);
      std::vector<int> found;
      for (int i = first; i < end; ++i) found.push_back(list.At(i).station);
      std::vector<int> expected = c.stations;
      if (!ascending) std::reverse(expected.begin(), expected.end());
      EXPECT_EQ(found, expected) << ascending << " " << c.lo << ".." << c.hi;
    }
  }
}

}  // namespace
}  // namespace rilvex
