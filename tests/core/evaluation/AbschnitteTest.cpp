/*
 * Checks how a drive is divided into sections, how they are kept as text and how their speed
 * statistics are computed. Drives are built in memory with Drive and Runs. DefaultSections makes
 * one section for each run of equal lane width, and AbschnittListe loads and prints the
 * "[start|width|limit|...]" form. SetSections and PrepareSections put that text and the
 * whole-route statistics into a CBearbeitungsstand, from which the lookups by station read. The
 * text holds just the starts, so a section's end comes from the next start or from the range
 * shown.
 */
#include "evaluation/Abschnitte.h"

#include <gtest/gtest.h>

#include <limits>

#include "settings/RoadSurfaceTable.h"
#include "support/DriveBuilder.h"

namespace rilvex {
namespace {

// With -1 as the limit, and no limit for the file, the section's limit field comes out empty.
struct Point {
  int station;
  int width;
  double speed = 5.0;
  int limit = -1;
};

// Stations and points are matched by index, so the builder has to visit the measurements in the
// order in which the stations were given.
CMessFahrtDaten Drive(const std::vector<Point>& points) {
  std::vector<int> stations;
  for (const Point& p : points) stations.push_back(p.station);
  return testing::DriveBuilder()
      .Stations(stations)
      .Each([&](MESSUNG& m, std::size_t i) {
        m.width = points[i].width;
        m.limit = points[i].limit;
        m.speed = points[i].speed;
      })
      .Build();
}

// Stations 0, 10, ... with the lane width changing at the given indices.
CMessFahrtDaten Runs(int n, std::vector<std::pair<int, int>> widthFrom, bool descending = false) {
  // The last entry whose index is not above i gives the width, so widthFrom has to be in ascending
  // order. The speeds repeat 4, 5, 6. Descending drives count down to 0: nine points run from
  // station 80 to 0.
  std::vector<Point> points;
  for (int i = 0; i < n; ++i) {
    int width = 0;
    for (const auto& [from, w] : widthFrom)
      if (i >= from) width = w;
    points.push_back({descending ? (n - 1 - i) * 10 : i * 10, width, 4.0 + (i % 3)});
  }
  return Drive(points);
}

TEST(DefaultSections, OneRunIsOneSection) {
  const AbschnittListe list = DefaultSections(Runs(10, {{0, 350}}));
  ASSERT_EQ(list.Sections().size(), 1u);
  EXPECT_EQ(list.Sections()[0].start, 0);
  // The last station is 90, and the end lies 1 past it so that the last point falls inside.
  EXPECT_EQ(list.Sections()[0].end, 91);
  // The ten speeds add up to 49, which gives 4.9. The squared deviations add up to 6.9; divided by
  // 9, not 10, and rooted, that is 0.876, shown as 0.9. The last value is 0.876 / 4.9 in percent,
  // 17.9; the rounded 0.9 would have given 18.4.
  EXPECT_EQ(list.ToText(), "[0|350||10|||1||4.9|0.9|17.9]");
}

TEST(DefaultSections, ThreeRunsOfLaneWidth) {
  const CMessFahrtDaten drive = Runs(9, {{0, 300}, {3, 350}, {6, 375}});
  const AbschnittListe list = DefaultSections(drive);
  ASSERT_EQ(list.Sections().size(), 3u);
  const int starts[] = {0, 30, 60};
  // A section ends where the next one starts; just the last end is widened, from 80 to 81.
  const int ends[] = {30, 60, 81};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(list.Sections()[static_cast<std::size_t>(k)].start, starts[k]);
    EXPECT_EQ(list.Sections()[static_cast<std::size_t>(k)].end, ends[k]);
  }
  // The statistics reach into the first point of the next run: indices [0, 4).
  EXPECT_EQ(list.Sections()[0].firstIndex, 0);
  EXPECT_EQ(list.Sections()[0].endIndex, 4);
  EXPECT_EQ(list.Sections()[0].meanSpeed, "4.8");  // 4, 5, 6, 4

  const AbschnittListe descending = DefaultSections(Runs(9, {{0, 300}, {3, 350}, {6, 375}}, true));
  ASSERT_EQ(descending.Sections().size(), 3u);
  // On a descending drive the starts are widened instead of the last end: the second run begins at
  // station 50 and its section at 51, while the last section ends at 0.
  EXPECT_EQ(descending.RangeStart(), 81);
  EXPECT_EQ(descending.Sections()[0].start, 81);  // 80 + 1
  EXPECT_EQ(descending.Sections()[1].start, 51);
  EXPECT_EQ(descending.Sections()[2].end, 0);
}

// A drive shifted up to the int maximum: the widened end stays there.
TEST(DefaultSections, StationsAtTheIntMaximum) {
  // Adding 1 to the int maximum would overflow, which is undefined for a signed int, so both
  // directions are tried with a station at that very value.
  const int top = std::numeric_limits<int>::max();
  const AbschnittListe up = DefaultSections(Drive({{top - 2, 350}, {top - 1, 350}, {top, 300}}));
  EXPECT_EQ(up.RangeEnd(), top);
  EXPECT_EQ(up.Sections().back().end, top);
  const AbschnittListe down = DefaultSections(Drive({{top, 350}, {top - 1, 300}, {top - 2, 300}}));
  EXPECT_EQ(down.RangeStart(), top);
  EXPECT_EQ(down.Sections().front().start, top);
}

// A group's fields end at its eleventh "|"; in a damaged text whose groups all run to
// the one "]" at its end, each group is read from its own start.
TEST(AbschnittListe, FieldsPastTheEleventhAndUnclosedGroups) {
  CBearbeitungsstand state;
  state.SetShownRange({0, 1000});
  // Counting from the start station, "6.7" is the eleventh field; "extra" and "9" are ignored. The
  // unit price is written with a decimal comma here.
  state.SetSectionsText("[0|350|40|10|1.00|0,60|1|AC 11 D S|4.5|0.3|6.7|extra|9]");
  const std::vector<ABSCHNITT> one = ParseSectionsForEvaluation(state);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].varK, "6.7");
  EXPECT_EQ(one[0].surface, "AC 11 D S");

  std::string damaged;
  // None of these groups has its own "]", so a reader that looks for the closing bracket finds the
  // same one at the very end for each of them.
  for (int k = 0; k < 3000; ++k)
    damaged.append("[").append(std::to_string(k)).append("|300|40|10|||1||||x");
  damaged.append("]");
  state.SetSectionsText(damaged);
  const std::vector<ABSCHNITT> sections = ParseSectionsForEvaluation(state);
  ASSERT_EQ(sections.size(), 3000u);
  EXPECT_EQ(sections[7].start, 7);
  EXPECT_EQ(sections[7].varK, "x[8");  // up to the next group's first "|"
  AbschnittListe list;
  list.Load(damaged, 0, 100000);
  EXPECT_EQ(list.Sections().size(), 3000u);
}

TEST(AbschnittListe, NarrowingTheRange) {
  const std::string text = "[0|300||10|||1||||][300|350||10|||1||||][600|375||10|||1||||]";
  AbschnittListe start;
  // The first section ends at 300, before the range, and is dropped. The second is cut to start at
  // 400 but keeps its width.
  start.Load(text, 400, 901);  // inside the second section
  ASSERT_EQ(start.Sections().size(), 2u);
  EXPECT_EQ(start.Sections()[0].start, 400);
  EXPECT_EQ(start.Sections()[0].width, 350);

  AbschnittListe end;
  // The last section is kept although it starts after the range ends. It then has its end, 500,
  // below its start, 600, so code that takes lengths or indices from a section has to allow for
  // that.
  end.Load(text, 0, 500);  // below the start of the last section
  ASSERT_EQ(end.Sections().size(), 3u);
  EXPECT_EQ(end.Sections()[2].start, 600);
  EXPECT_EQ(end.Sections()[2].end, 500);
}

TEST(Sections, LookupsByStation) {
  CBearbeitungsstand state;
  state.SetShownRange({0, 900});
  state.SetSectionsText(
      "[0|300|40|10|1.5|2,50|1||||][300|350|45|10|||0||||][600|375|50|10|||1||||]");
  EXPECT_EQ(SectionCount(state), 3);
  const auto records = ParseSectionsForEvaluation(state);
  ASSERT_EQ(records.size(), 3u);
  // The text gives this section a limit of 45, but its evaluation flag is 0, and parsing for the
  // evaluation then returns 0.
  EXPECT_EQ(records[1].limit, 0);  // not evaluated
  // The last section has no next start and takes its end from the shown range.
  EXPECT_EQ(records[2].end, 900);
  EXPECT_DOUBLE_EQ(records[0].factorK, 1.5);
  EXPECT_DOUBLE_EQ(records[0].unitPrice, 2.5);
  EXPECT_TRUE(AnySectionEvaluated(state));

  SectionHit hit;
  ASSERT_TRUE(SectionAt(state, 300, hit));  // a boundary: the earlier section
  EXPECT_EQ(hit.index, 0);
  EXPECT_EQ(hit.limit, 40);
  // A marker value to see what a failed lookup touches: it sets the limit to that of the last
  // section but leaves the width alone.
  hit.width = 77;
  EXPECT_FALSE(SectionAt(state, 1000, hit));
  EXPECT_EQ(hit.limit, 50);
  EXPECT_EQ(hit.width, 77);  // unchanged

  // The number counts from 1, while the index of SectionAt counts from 0. Past the last section,
  // the last number is returned instead of a failure.
  EXPECT_EQ(SectionNumberAt(state, 300).number, 1);
  EXPECT_EQ(SectionNumberAt(state, 301).number, 2);
  EXPECT_EQ(SectionNumberAt(state, 301).width, 350);
  EXPECT_EQ(SectionNumberAt(state, 5000).number, 3);

  AbschnittListe list;
  list.Load(state.SectionsText(), 0, 900);
  EXPECT_FALSE(list.IsStationExcluded(299));
  // At a boundary this differs from SectionAt: station 300 already belongs to the section that
  // starts there, so the excluded part runs from 300 up to but not including 600.
  EXPECT_TRUE(list.IsStationExcluded(300));
  EXPECT_TRUE(list.IsStationExcluded(599));
  EXPECT_FALSE(list.IsStationExcluded(600));
}

TEST(Sections, NumbersOfHandEditedStartsInEitherDirection) {
  // Starts out of order, as only a hand-edited text has them: the first later start
  // that takes the station decides, not a neighbour.
  CBearbeitungsstand state;
  state.Set("ABSCHNITTE",
            "[0|100|40|10|||1||||][500|200|40|10|||1||||][300|300|40|10|||1||||]"
            "[800|400|40|10|||1||||][700|500|40|10|||1||||]");
  struct Case {
    const char* range;
    int station;
    SectionNumber expected;
  };
  // On an ascending range the search passes later starts until one lies at or above the station,
  // and the section before it is the answer. For 501 it passes 500 and 300 and stops at 800,
  // giving number 3. On a descending range it stops at a start at or below the station: 400 passes
  // 500 and stops at 300, giving number 2. If no start stops it, the last section is taken.
  const Case cases[] = {
      {"0;1000", 200, {1, 100}}, {"0;1000", 500, {1, 100}}, {"0;1000", 501, {3, 300}},
      {"0;1000", 800, {3, 300}}, {"0;1000", 801, {5, 500}}, {"1000;0", 600, {1, 100}},
      {"1000;0", 400, {2, 200}}, {"1000;0", 300, {2, 200}}, {"1000;0", 200, {5, 500}},
  };
  for (const Case& c : cases) {
    // The order of the two ends gives the direction: "1000;0" is a descending drive.
    state.Set("MANUVONBIS", c.range);
    const SectionNumber found = SectionNumberAt(state, c.station);
    EXPECT_EQ(found.number, c.expected.number) << c.range << " " << c.station;
    EXPECT_EQ(found.width, c.expected.width) << c.range << " " << c.station;
  }
  // With a single section there is no later start to search, so it takes the station; with no
  // section the number is 0.
  state.Set("ABSCHNITTE", "[0|350|40|10|||1||||]");
  EXPECT_EQ(SectionNumberAt(state, 99).number, 1);
  EXPECT_EQ(SectionNumberAt(state, 99).width, 350);
  state.Set("ABSCHNITTE", "");
  EXPECT_EQ(SectionNumberAt(state, 99).number, 0);
}

TEST(Sections, SpeedStatistics) {
  // A speed of -1.0 counts as missing, which leaves 4 and 6. Their mean is 5.0, the deviation is
  // the root of 2, shown as 1.4, and the ratio is 28.3 percent.
  const CMessFahrtDaten drive =
      Drive({{0, 300, -1.0}, {10, 300, 4.0}, {20, 300, -1.0}, {30, 300, 6.0}});
  Abschnitt section;
  section.firstIndex = 0;
  section.endIndex = 4;
  ComputeSpeedStatistics(section, drive, nullptr);
  EXPECT_EQ(section.meanSpeed, "5.0");
  EXPECT_EQ(section.speedSd, "1.4");
  EXPECT_EQ(section.varK, "28.3");
  section.endIndex = 2;  // one counted speed
  ComputeSpeedStatistics(section, drive, nullptr);
  // One speed has no deviation, and the texts of the call before must not remain.
  EXPECT_EQ(section.meanSpeed, "");

  CBearbeitungsstand state;
  // What is read before anything has been stored; statistics that could not be computed are stored
  // as empty texts instead.
  EXPECT_EQ(state.WholeRouteStatistics(), (std::array<std::string, 3>{"-", "", "-"}));
  state.SetShownRange({0, 31});
  // Speeds in a section left out do not count for the whole route.
  SetSections(state, "[0|300||10|||1||||][20|300||10|||0||||]", drive);
  // Without the section from 20 on, the 6.0 at station 30 is gone and one speed is left, too few
  // for statistics.
  EXPECT_EQ(state.WholeRouteStatistics(), (std::array<std::string, 3>{"", "", ""}));
  SetSections(state, "[0|300||10|||1||||]", drive);
  EXPECT_EQ(state.WholeRouteStatistics(), (std::array<std::string, 3>{"5.0", "1.4", "28.3"}));
}

TEST(Sections, OverlappingSectionsAgreeWithTheTwoPasses) {
  // Speeds from 0 to about 90 km/h, some missing, at stations 0, 10, ...
  std::vector<Point> points;
  const int n = 2000;
  for (int i = 0; i < n; ++i)
    points.push_back(
        {i * 10, 350, i % 97 == 5 ? -1.0 : i % 89 == 3 ? 0.0 : 20.0 + (i * 37 % 71) * 0.9});
  const CMessFahrtDaten drive = Drive(points);
  // Starts out of order: each section then reaches to the next start, over its neighbours.
  std::string text;
  unsigned seed = 11;
  for (int k = 0; k < 80; ++k) {
    // A small generator with a fixed seed, so the starts are the same in each run. Unsigned
    // arithmetic wraps around without undefined behaviour.
    seed = seed * 1103515245u + 12345u;
    text += '[';
    text += std::to_string((seed >> 8) % (n * 10));
    text += "|350|40|10|1.00|0.60|1||||]";
  }
  text += "[19980|350|40|10|1.00|0.60|1||||][19995|350|40|10|1.00|0.60|1||||]";  // one or no speed
  AbschnittListe list;
  list.Load(text, 0, n * 10);
  list.Store(drive);
  long long covered = 0;
  // Out-of-order starts can give a section whose end index lies below its first index; it counts
  // as 0 instead of lowering the sum.
  for (const Abschnitt& s : list.Sections()) covered += std::max(s.endIndex - s.firstIndex, 0);
  // More than 16000 points for a drive of 2000, so the test really runs with heavily overlapping
  // sections.
  ASSERT_GT(covered, 4LL * n * 2);  // far past what a drive's own sections cover
  int shown = 0;
  for (const Abschnitt& s : list.Sections()) {
    // The copy keeps the indices but not the texts, so the values compared are computed afresh. An
    // empty index range is not computed and has to have empty texts in the list too.
    Abschnitt exact = s;
    exact.meanSpeed.clear();
    exact.speedSd.clear();
    exact.varK.clear();
    if (s.firstIndex < s.endIndex) ComputeSpeedStatistics(exact, drive, nullptr);
    EXPECT_EQ(s.meanSpeed, exact.meanSpeed) << s.start;
    EXPECT_EQ(s.speedSd, exact.speedSd) << s.start;
    EXPECT_EQ(s.varK, exact.varK) << s.start;
    if (!s.meanSpeed.empty()) ++shown;
  }
  // Two empty texts are equal as well, so the loop would pass without any statistics; this makes
  // sure that enough sections have some.
  EXPECT_GT(shown, 20);

  // A drive's own sections, end to end, keep the two passes' text.
  AbschnittListe ordinary;
  ordinary.Load("[0|350|40|10|1.00|0.60|1||||][5000|350|40|10|1.00|0.60|1||||]"
                "[12340|350|40|10|1.00|0.60|1||||]",
                0, n * 10);
  ordinary.Store(drive);
  EXPECT_EQ(ordinary.ToText(),
            "[0|350|40|10|1.00|0.60|1||50.8|19.3|38.0][5000|350|40|10|1.00|0.60|1||51.0|19.1|37.5]"
            "[12340|350|40|10|1.00|0.60|1||50.7|19.2|37.8]");
}

TEST(Sections, PreparedAtTheFirstOpening) {
  CMessFahrtDaten drive = Runs(6, {{0, 300}, {3, 350}});
  drive.SetFileLimit(40);
  CBearbeitungsstand state;
  PrepareSections(state, drive);
  // 4, 5, 6, 4 and 4, 5, 6: the first run's statistics take the next run's first point.
  EXPECT_EQ(state.SectionsText(),
            "[0|300|40|10|||1||4.8|1.0|20.2][30|350|40|10|||1||5.0|1.0|20.0]");
  // The whole route counts the point at station 30 once, although two sections use it: 4, 5, 6, 4,
  // 5, 6 give 5.0 and 0.9.
  EXPECT_EQ(state.WholeRouteStatistics(), (std::array<std::string, 3>{"5.0", "0.9", "17.9"}));

  CMessFahrtDaten noLimit = Runs(3, {{0, 300}});
  CBearbeitungsstand other;
  PrepareSections(other, noLimit);
  // Neither the file nor the user gives a limit here, so there is nothing to evaluate against.
  EXPECT_EQ(ParseSectionsForEvaluation(other).front().evaluate, false);

  // The user's defaults for new drives: the limit where the file has none, k and price
  // always; the file's limit still wins.
  SectionDefaults defaults{"3.5", "1.50", "0.60"};
  CBearbeitungsstand proposed;
  PrepareSections(proposed, noLimit, defaults);
  // The default limit "3.5" is stored as 35, in the same form as the file limit of 40.
  EXPECT_EQ(proposed.SectionsText(), "[0|300|35|10|1.50|0.60|1||5.0|1.0|20.0]");
  CBearbeitungsstand fileLimit;
  PrepareSections(fileLimit, drive, defaults);
  EXPECT_EQ(fileLimit.SectionsText(),
            "[0|300|40|10|1.50|0.60|1||4.8|1.0|20.2]"
            "[30|350|40|10|1.50|0.60|1||5.0|1.0|20.0]");
}

TEST(RoadSurfaces, TableAndMenu) {
  EXPECT_EQ(RoadSurfaceIndex("---"), 0);
  EXPECT_EQ(RoadSurfaceIndex("DSK"), 60);
  EXPECT_EQ(RoadSurfaceIndex("unbekannt"), 0);
  // The table ends at index 60; past it the name is empty.
  EXPECT_EQ(RoadSurfaceName(61), "");
  int listed = 0;
  for (const auto& group : RoadSurfaceMenuGroups()) {
    for (int i = group.first; i <= group.last; ++i) {
      // The entries under "Sonstige" do not carry the group's name, so the empty prefix lets them
      // through.
      EXPECT_TRUE(RoadSurfaceName(i).starts_with(group.name == "Sonstige" ? "" : group.name));
      ++listed;
    }
  }
  // The menu lists as many entries as the table has besides index 0, the "---" that stands for no
  // surface.
  EXPECT_EQ(listed, 60);

  CBearbeitungsstand state;
  state.SetRoadSurfaceIndex(55);
  EXPECT_EQ(state.Get("FAHRBAHN_OB2"), "SMA 8 D S");
  state.SetRoadSurfaceIndex(0);
  // Choosing index 0 removes the key rather than storing "---".
  EXPECT_FALSE(state.Contains("FAHRBAHN_OB2"));
}

}  // namespace
}  // namespace rilvex
