#include "evaluation/Detection.h"

#include <gtest/gtest.h>

#include "platform/MemoryProfile.h"
#include "platform/ScriptedPrompts.h"
#include "support/DriveBuilder.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;

// One point per decimetre from `first`, with the given values (0.1 mm).
CMessFahrtDaten Drive(const std::vector<int>& values, int first = 0, bool descending = false) {
  return testing::DriveBuilder().Values(values, first, descending ? -1 : 1).Speed(4.5).Build();
}

// A curve of zeros with peaks of the given heights at the given stations.
std::vector<int> Peaks(int length, std::vector<std::pair<int, int>> peaks, int base = 0) {
  std::vector<int> values(static_cast<std::size_t>(length), base);
  for (const auto& [at, height] : peaks) values[static_cast<std::size_t>(at)] = height;
  return values;
}

struct Found {
  int station;
  int p;
};

std::vector<Found> Detect(const CMessFahrtDaten& drive, DetectionMode mode, int limit,
                          const ExcludedRanges& excluded = {}, int dip = 0, double trough = 0.5) {
  ABSCHNITT section;
  section.start = drive.RangeStart();
  section.end = drive.RangeEnd();
  section.limit = limit;
  section.evaluate = true;
  ExceedanceList list;
  list.SetAscending(drive.IsAscending());
  DetectExceedances(section, drive, {mode, trough, dip, 0, 400}, excluded, list);
  std::vector<Found> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back({list.At(i).station, list.At(i).p});
  return out;
}

std::vector<int> Stations(const std::vector<Found>& found) {
  std::vector<int> out;
  for (const Found& f : found) out.push_back(f.station);
  return out;
}

TEST(Detection, RoundingOfPByMode) {
  struct Case {
    int above;  // 0.1 mm above the limit of 40
    int halfUp;
    int halfDown;  // -1: dropped
  };
  const Case cases[] = {{5, 1, -1}, {4, -1, -1}, {15, 2, 1}, {14, 1, 1}, {25, 3, 2}};
  for (const auto& c : cases) {
    const CMessFahrtDaten drive = Drive(Peaks(100, {{50, 40 + c.above}}));
    for (const DetectionMode mode : kDetectionModes) {
      const auto found = Detect(drive, mode, 40);
      const int expected = RoundsHalfDown(mode) ? c.halfDown : c.halfUp;
      if (expected < 0) {
        EXPECT_TRUE(found.empty()) << c.above << " mode " << ToInt(mode);
      } else {
        ASSERT_EQ(found.size(), 1u) << c.above << " mode " << ToInt(mode);
        EXPECT_EQ(found[0].p, expected) << c.above << " mode " << ToInt(mode);
      }
    }
  }
}

TEST(Detection, PlateausAndSectionEnds) {
  // A plateau gives one candidate at its first point; the first and last points of the
  // section are none, unless a plateau runs to the end.
  std::vector<int> values = Peaks(100, {{0, 90}, {20, 70}, {21, 70}, {22, 70}});
  values[98] = values[99] = 80;
  EXPECT_EQ(Stations(Detect(Drive(values), DetectionMode::TpEben2017, 40)),
            (std::vector<int>{20, 98}));
  EXPECT_TRUE(Detect(Drive(Peaks(100, {{99, 90}})), DetectionMode::TpEben2017, 40).empty());
}

TEST(Detection, OnePerTwoMetreBin) {
  // 1.5 m apart in one 2 m bin: the larger, or the first of equals.
  EXPECT_EQ(
      Stations(Detect(Drive(Peaks(200, {{42, 60}, {57, 70}})), DetectionMode::TpEben2017, 40)),
      (std::vector<int>{57}));
  EXPECT_EQ(
      Stations(Detect(Drive(Peaks(200, {{42, 70}, {57, 70}})), DetectionMode::TpEben2017, 40)),
      (std::vector<int>{42}));
}

TEST(Detection, NeighbouringBinsByMode) {
  // 3 m apart in neighbouring 2 m bins (bins 1 and 2).
  const CMessFahrtDaten drive = Drive(Peaks(200, {{25, 60}, {55, 70}}, 10));
  using enum DetectionMode;
  struct Case {
    DetectionMode mode;
    int dip;
    std::vector<int> stations;
  };
  const Case cases[] = {
      {TpEben2017, 0, {25, 55}},
      {Adjacent2mBins, 0, {55}},
      {Adjacent2mBinsAndTroughs, 0, {55}},
      {TpEben2007, 0, {55}},       // no dip to 0 between them: merged
      {TpEben2007, 10, {25, 55}},  // the curve between them touches T2 = 1 mm
      {Rvs2012, 10, {25, 55}},
      {Adjacent1mBins, 0, {25, 55}},  // 1 m bins 2 and 5: not adjacent
  };
  for (const auto& c : cases)
    EXPECT_EQ(Stations(Detect(drive, c.mode, 40, {}, c.dip)), c.stations)
        << ToInt(c.mode) << " " << c.dip;
  // Adjacent 1 m bins in mode 3: 1.2 m apart across a 2 m boundary (bins 1 and 2).
  EXPECT_EQ(
      Stations(Detect(Drive(Peaks(200, {{15, 60}, {27, 70}})), DetectionMode::Adjacent1mBins, 40)),
      (std::vector<int>{27}));
  EXPECT_EQ(
      Stations(Detect(Drive(Peaks(200, {{15, 60}, {27, 70}})), DetectionMode::TpEben2017, 40)),
      (std::vector<int>{15, 27}));
  // Closer than 2 m in modes 0 and 2, even in different bins: the larger.
  EXPECT_EQ(Stations(Detect(Drive(Peaks(200, {{35, 80}, {45, 70}})), DetectionMode::TpEben2007, 40,
                            {}, 10)),
            (std::vector<int>{35}));
}

TEST(Detection, Troughs) {
  // A stretch above the trough limit of 0.5 mm, 6.0 m and 6.1 m long, with two peaks.
  for (const auto& [length, survivors] : {std::pair{60, 2u}, std::pair{61, 1u}}) {
    std::vector<int> values(300, 0);
    // Raised from 10 m on; the trough ends at the first point back down.
    for (int i = 100; i < 100 + length; ++i) values[static_cast<std::size_t>(i)] = 10;
    values[120] = 60;
    values[150] = 70;
    const auto found = Detect(Drive(values), DetectionMode::Troughs, 40);
    EXPECT_EQ(found.size(), survivors) << length;
    EXPECT_EQ(Stations(Detect(Drive(values), DetectionMode::TpEben2017, 40)).size(), 2u);
  }
}

TEST(Detection, DescendingDrivesAndExcludedRanges) {
  const CMessFahrtDaten drive = Drive(Peaks(300, {{50, 60}, {150, 70}, {250, 80}}), 1000, true);
  EXPECT_EQ(Stations(Detect(drive, DetectionMode::TpEben2017, 40)),
            (std::vector<int>{950, 850, 750}));
  ExcludedRanges excluded;
  excluded.SetAscending(false);
  excluded.Add(840, 860, "Baustelle");
  EXPECT_EQ(Stations(Detect(drive, DetectionMode::TpEben2017, 40, excluded)),
            (std::vector<int>{950, 750}));
}

TEST(DetectAll, ChecksAskAndKeepsExcludedExceedances) {
  CMessFahrtDaten drive = Drive(Peaks(300, {{50, 60}, {150, 70}, {250, 80}}));
  CBearbeitungsstand state;
  state.SetShownRange({0, 300});
  MemoryProfile profile;
  ScriptedPrompts prompts;
  ExceedanceList list;
  ExcludedRanges excluded;
  auto choose = [](const DetectionChoice& initial) { return std::optional(initial); };

  state.SetSectionsText("[0|300|40|10|||0||||]");
  EXPECT_FALSE(DetectAll(state, drive, list, excluded, profile, prompts, choose));
  EXPECT_TRUE(prompts.Shown().back().text.starts_with("Noch wurde kein Streckenabschnitt"));

  state.SetSectionsText("[0|300||10|||1||||]");  // evaluated, no limit: asked, No
  EXPECT_FALSE(DetectAll(state, drive, list, excluded, profile, prompts, choose));
  EXPECT_EQ(prompts.Shown().back().buttons, PromptButtons::YesNo);
  EXPECT_EQ(prompts.Shown().back().defaultAnswer, PromptAnswer::No);
  EXPECT_NE(prompts.Shown().back().text.find("0.0 - 30.0 m\n"), std::string::npos);

  state.SetSectionsText("[0|300|40|10|||1||||]");
  list.Add(150, 70, 3, 4.5, 1, true);  // inside the range: kept, not considered
  list.Add(200, 70, 3, 4.5, 1, true);  // outside: replaced by the new detection
  excluded.Add(140, 160, "");
  auto modeFour = [](const DetectionChoice&) {
    return std::optional(DetectionChoice{DetectionMode::Adjacent2mBins, "0,7"});
  };
  ASSERT_TRUE(DetectAll(state, drive, list, excluded, profile, prompts, modeFour));
  EXPECT_EQ(profile.GetInt("Sonstiges", "LastTpEbene", -1), 4);
  EXPECT_EQ(state.Get("TPEBENE2017"), "4");
  EXPECT_EQ(state.Get("TPEBENE2017MAX"), "0,7");
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.At(0).station, 50);
  EXPECT_EQ(list.At(1).station, 150);
  EXPECT_FALSE(list.At(1).considered);
  EXPECT_EQ(list.At(2).station, 250);
  EXPECT_EQ(list.At(2).number, 3);
  EXPECT_EQ(list.At(2).page, 1);

  // The dialog opens with the mode last used in this installation; cancel stops.
  DetectionChoice seen;
  auto cancel = [&](const DetectionChoice& initial) {
    seen = initial;
    return std::optional<DetectionChoice>();
  };
  EXPECT_FALSE(DetectAll(state, drive, list, excluded, profile, prompts, cancel));
  EXPECT_EQ(seen.mode, DetectionMode::Adjacent2mBins);
  EXPECT_EQ(list.Count(), 3);
}

// A number outside the table, as a profile written elsewhere may hold, is stored as it
// came and detects by the rules of mode 1.
TEST(DetectAll, AModeOutsideTheTableIsKeptAndDetectsAsMode1) {
  const CMessFahrtDaten drive = Drive(Peaks(200, {{25, 60}, {55, 70}}, 10));
  CBearbeitungsstand state;
  state.Set("MANUVONBIS", "0;200");
  state.Set("ABSCHNITTE", "[0|200|40|10|||1||||]");
  MemoryProfile profile;
  profile.SetInt("Sonstiges", "LastTpEbene", 9);
  ScriptedPrompts prompts;
  ExceedanceList list;
  ASSERT_TRUE(DetectAll(state, drive, list, {}, profile, prompts,
                        [](const DetectionChoice& initial) { return std::optional(initial); }));
  EXPECT_EQ(state.Get("TPEBENE2017"), "9");
  EXPECT_EQ(ToInt(state.DetectionMode()), 9);
  ASSERT_EQ(list.Count(), 2);  // mode 4 would keep one
  EXPECT_FALSE(RoundsHalfDown(state.DetectionMode()));
}

// Many sections on rising, falling and unordered drives: DetectAll, which finds a
// section's points by binary search when it can, finds what each section alone finds.
TEST(DetectAll, ManySectionsAsEachAlone) {
  // A peak on the second or the second-last point of every section of 15 points, which
  // a window one point short at that end loses.
  std::vector<int> values(600, 0);
  for (std::size_t i = 0; i + 15 <= values.size(); i += 15) values[i + (i % 30 ? 13 : 1)] = 70;
  CMessFahrtDaten rising = Drive(values, 1000);
  CMessFahrtDaten falling = Drive(values, 1600, true);
  CMessFahrtDaten unordered = Drive(values, 1000);
  std::swap(unordered.MutableRaw()[100].station, unordered.MutableRaw()[400].station);
  unordered.ResetRangeToFullAndRebuild();
  for (const CMessFahrtDaten* drive : {&rising, &falling, &unordered}) {
    const bool up = drive->IsAscending();
    CBearbeitungsstand state;
    state.SetShownRange({drive->RangeStart(), drive->RangeEnd()});
    std::string text;
    for (int k = 0; k < 40; ++k) {
      const int start = up ? 1000 + k * 15 : 1601 - k * 15;
      text.append("[").append(std::to_string(start)).append("|350|40|10|||");
      text.append(k % 4 == 3 ? "0" : "1").append("||||]");
    }
    state.SetSectionsText(text);
    MemoryProfile profile;
    ScriptedPrompts prompts;
    ExceedanceList all;
    all.SetAscending(up);
    ASSERT_TRUE(DetectAll(state, *drive, all, {}, profile, prompts,
                          [](const DetectionChoice& initial) { return std::optional(initial); }));
    ExceedanceList each;
    each.SetAscending(up);
    const DetectionRules rules{state.DetectionMode(), 0.5, 0, drive->RangeStart(), 400};
    for (const ABSCHNITT& section : ParseSectionsForEvaluation(state))
      if (section.evaluate) DetectExceedances(section, *drive, rules, {}, each);
    ASSERT_GE(all.Count(), 30);
    EXPECT_EQ(all.ReportLines(), each.ReportLines()) << drive->RangeStart();
  }
}

TEST(ExceedanceList, SortingRemarksAndPersistence) {
  ExceedanceList list;
  list.SetAscending(false);
  list.Add(100, 50, 1, 4.0, 1, true);
  list.Add(300, 60, 2, -1.0, 1, true);
  list.Add(100, 55, 1, 4.0, 1, false);
  EXPECT_EQ(list.At(0).station, 300);
  EXPECT_EQ(list.At(1).value, 50);  // equal stations keep their order
  EXPECT_EQ(list.At(2).number, 3);
  EXPECT_EQ(list.At(0).p2, 4);

  list.SetRemark(300, RemarkEntry("Riss [quer] über 20 m{{CRLF}}zweite Zeile   "_cp1252, true));
  EXPECT_EQ(list.Remark(300), "Riss (quer) über 20 m{{CRLF}}zweite Zeile   ¿1¿"_cp1252);
  EXPECT_EQ(list.DiagramLabel(300), "Riss (quer) übe"_cp1252);  // 15 characters
  list.SetRemark(100, RemarkEntry("nur im Protokoll", false));
  EXPECT_EQ(list.DiagramLabel(100), "");
  list.SetRemark(100, "   ");
  EXPECT_EQ(list.Remark(100), "");
  EXPECT_EQ(list.ReportLines()[0],
            "<<<300|2|4|Riss (quer) über 20 m{{CRLF}}zweite Zeile   ¿1¿|1||-1.0>>>"_cp1252);

  CBearbeitungsstand state;
  list.Store(state);
  EXPECT_EQ(state.Get("UEBERSCHREITUNGSDATEN_1"),
            "[300;60;2;1;1;1;;-1.0;;][100;50;1;2;1;1;;4.0;;][100;55;1;3;1;0;;4.0;;]");
  ExceedanceList loaded;
  loaded.SetAscending(false);
  loaded.Load(state, 1);
  EXPECT_EQ(loaded.Count(), 3);
  EXPECT_EQ(loaded.At(0).page, kNoPage);
  EXPECT_FALSE(loaded.At(2).considered);
  // Read back as text "¿" flag, which means the same.
  EXPECT_EQ(loaded.Remark(300), "Riss (quer) über 20 m{{CRLF}}zweite Zeile   ¿1"_cp1252);
  EXPECT_EQ(loaded.DiagramLabel(300), list.DiagramLabel(300));
  EXPECT_EQ(loaded.SettingsRow(), "0.0;1.0;0.60;;;CHF;;;;;;;;;;;;");
  state.Set("UEBERSCHREITUNGSDATEN_1", "[1;2;3;0;0;x;;4,5;;]");
  loaded.Load(state, 0);
  EXPECT_TRUE(loaded.At(0).considered);  // anything but "0"
  EXPECT_DOUBLE_EQ(loaded.At(0).speed, 4.5);
}

TEST(ExcludedRanges, OrderPersistenceAndDialogTexts) {
  ExcludedRanges ranges;
  ranges.Add(500, 400, "b");  // ordered in drive direction
  ranges.Add(100, 200, "a_b<c>");
  EXPECT_EQ(ranges.Ranges()[0], (BEREICH_OHNE_ERKENNUNG_DATEN{100, 200, "a_b<c>"}));
  EXPECT_EQ(ranges.Ranges()[1].start, 400);
  CBearbeitungsstand state;
  ranges.Store(state);
  EXPECT_EQ(state.Get("BEREICHOHNEERKENNUNGDATEN"), "100_200_a#underscore#b#lo#c#gt#_400_500_b");
  ExcludedRanges loaded;
  loaded.Load(state);
  EXPECT_EQ(loaded.Ranges(), ranges.Ranges());

  EXPECT_EQ(NewExcludedRangeTexts(1234, 5).from, "123.4");
  const auto edit = EditExcludedRangeTexts({500, 400, "x{{CRLF}}y"}, true);
  EXPECT_EQ(edit.from, "40.0");  // against the drive: swapped
  EXPECT_EQ(edit.remark, "x\r\ny");
  EXPECT_EQ(NormaliseStationField(" 12,34 "), "12.3");
  EXPECT_EQ(NormaliseStationField(""), "");
  EXPECT_EQ(StationFieldDecimetres("12,39"), 123);
  EXPECT_EQ(StoredRangeRemark("  a_b\r\n" + std::string(300, 'x') + "\nende  "),
            "a-b{{CRLF}}" + std::string(254, 'x') + "{{CRLF}}ende");
}

TEST(DetectionSummary, CountsAndTheSectionsThatGetNoDeduction) {
  CBearbeitungsstand state;
  state.Set("MANUVONBIS", "0;1000");
  // 1 priced; 2 without k; 3 not evaluated; 4 without a price.
  state.Set("ABSCHNITTE",
            "[0|350|40|10|1,00|0,60|1||||][300|350|40|10||0,60|1||||]"
            "[500|350|40|10|||0||||][700|350|40|10|1,00||1||||]");
  ExceedanceList list;
  list.SetAscending(true);
  EXPECT_EQ(DetectionSummaryText(SummariseExceedances(state, list)),
            "Automatische Erkennung: 0 \xDC"
            "berschreitungen in 0 Abschnitten.");
  list.Add(100, 60, 2, -1.0, 1, true);
  EXPECT_EQ(DetectionSummaryText(SummariseExceedances(state, list)),
            "Automatische Erkennung: 1 \xDC"
            "berschreitung in 1 Abschnitt.");
  EXPECT_EQ(MissingPriceNote(SummariseExceedances(state, list)), "");
  list.Add(400, 60, 2, -1.0, 1, true);
  list.Add(450, 60, 2, -1.0, 1, true);
  list.Add(800, 60, 2, -1.0, 1, false);  // left out: no deduction is missed
  const DetectionSummary summary = SummariseExceedances(state, list);
  EXPECT_EQ(summary.exceedances, 4);
  EXPECT_EQ(summary.notConsidered, 1);
  EXPECT_EQ(summary.sections, 3);
  ASSERT_EQ(summary.withoutPrice.size(), 1u);
  EXPECT_EQ(summary.withoutPrice[0].number, 2);
  EXPECT_EQ(DetectionSummaryText(summary),
            "Automatische Erkennung: 4 \xDC"
            "berschreitungen in 3 Abschnitten, davon 1 nicht "
            "ber\xFC"
            "cksichtigt. Ohne Faktor k oder Einheitspreis, daher ohne Abzug: "
            "Abschnitt 2 (30.0 - 50.0 m).");
  list.SetConsideredAt(800, true);
  EXPECT_EQ(MissingPriceNote(SummariseExceedances(state, list)),
            "Ohne Faktor k oder Einheitspreis, daher ohne Abzug: Abschnitt 2 (30.0 - 50.0 m), "
            "4 (70.0 - 100.0 m). Faktor k und Einheitspreis unter \"Streckenabschnitte "
            "bearbeiten\" angeben.");
}

}  // namespace
}  // namespace rilvex
