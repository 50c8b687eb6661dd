/*
 * Evaluation pages are drawn from short hand-written report programs onto a recording surface, and
 * the tests check which texts and lines land at which coordinates. A test sets up the edit state,
 * passes its program lines to the fixture's Draw with a page number counted from 1, then queries
 * the recorded calls by text or by position. The state carries over from one Draw to the next
 * while the surface is cleared, so a query sees the latest page alone. Expected positions are
 * offsets from the printable area's corner, with y falling down the page.
 */
#include "view/EvaluationPage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/RecordingSurface.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;
using testing::RecordedCall;
using testing::RecordingSurface;

// A portrait printable area: x0 = 2000, x9 = 19000, T = -1000.
constexpr Rect kR{0, 0, 20000, -28800};
// Vertical anchors of the page: the header block hangs from -1000, the table head from kYH =
// -10900, the first table row from kYQ = -12900 and the sums from kYR = -21500.
constexpr int kT = -1000;
constexpr int kYH = kT - 9900;
constexpr int kYQ = kYH - 2000;
constexpr int kYR = kYQ - 8600;

// Builds the line that closes a page: ABSCH_ENDE ends a section, ABSCH_UMBRUCH breaks it across
// pages. Parameters follow as KEY=value with the byte 0xBF after each one, the last included.
std::string PageEnd(std::initializer_list<std::pair<const char*, const char*>> parameters,
                    bool sectionEnd = true) {
  std::string line = sectionEnd ? "FF ABSCH_ENDE |" : "FF ABSCH_UMBRUCH |";
  for (const auto& [key, value] : parameters) {
    line += key;
    line += '=';
    line += value;
    line += '\xBF';
  }
  return line;
}

// Station 1234 prints as 0,1234, followed by p = 4, p² = 16, a remark broken in two by {{CRLF}},
// the speed 45.5 and, as the last field, the row number 3. The literal is split after \xBF because
// a hex escape swallows the hex digits that follow it, and the next character is the digit 1.
const std::string kExceedance =
    "<<<1234|4|16|Riss{{CRLF}}quer\xBF"
    "1\xBF|1||45.5>>><<<1|350|3>>>";
// Zeros stand where the row above has ones, and the speed of -1.0 prints as an empty cell.
const std::string kNotConsidered =
    "<<<1500|2|4|\xBF"
    "0\xBF|0||-1.0>>><<<1|350|4>>>";
// The second station, 1200, makes this a range row; its p of 0 prints as "----".
const std::string kRange = "<<<1000|0|0|Baustelle|1|1200||{{BOK}}>>><<<0|0|0>>>";

struct Fixture {
  CBearbeitungsstand state;
  ApplicationContext app;
  ReportProgram report;
  RecordingSurface surface;
  bool driveHasSpeeds = true;

  // Appends the closing ENDE itself, so callers pass page content alone. The page count comes from
  // the parsed program and is never stated by a test.
  void Draw(std::vector<std::string> lines, int k = 1) {
    lines.push_back("ENDE");
    report = ReportProgram::FromLines(std::move(lines));
    const EvaluationPageSource source{report, state, "EUR", driveHasSpeeds, app};
    surface.Clear();
    DrawEvaluationPage(surface, k, report.PageCount(), kR, source);
  }
  // Every text drawn, whichever call drew it.
  std::vector<RecordedCall> TextCalls() const {
    std::vector<RecordedCall> out;
    for (const auto& call : surface.Calls())
      if (call.op == "TextOut" || call.op == "TextOutUtf8" || call.op == "DrawTextInRect")
        out.push_back(call);
    return out;
  }
  bool Has(std::string_view text) const {
    const auto calls = TextCalls();
    return std::any_of(calls.begin(), calls.end(),
                       [&](const RecordedCall& c) { return c.text == text; });
  }
  // The first text drawn at `p`; empty when none.
  std::string At(Point p) const {
    // Compares the whole point, so an expectation fails when a text moves by a single unit. An
    // empty result can also mean that an empty text was drawn there.
    for (const auto& call : TextCalls())
      if (call.points[0] == p) return call.text;
    return {};
  }
};

TEST(EvaluationPage, EnclosureNumberAndTitleByMode) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> parameters;
    const char* number;
  };
  // The setting supplies the leading 4; the section and page numbers follow unless a NUR_EIN flag
  // says there is just one of them. Section 3, page 2 gives 4.3.2, the single-page flag shortens
  // it to 4.3, and the single-section flag with page 2 gives 4.2.
  const Case cases[] = {
      {{{"LFDNR_ABSCHNITT", "1"},
        {"NUR_EIN_ABSCHNITT", "1"},
        {"LFDNR_SEITE_IM_ABSCHNITT", "1"},
        {"NUR_EINE_SEITE_IM_ABSCHNITT", "1"}},
       "4"},
      {{{"LFDNR_ABSCHNITT", "3"}, {"LFDNR_SEITE_IM_ABSCHNITT", "2"}}, "4.3.2"},
      {{{"LFDNR_ABSCHNITT", "3"}, {"NUR_EINE_SEITE_IM_ABSCHNITT", "1"}}, "4.3"},
      {{{"NUR_EIN_ABSCHNITT", "1"}, {"LFDNR_SEITE_IM_ABSCHNITT", "2"}}, "4.2"},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.state.MutableSettings().SetText(FahrtEinstellungen::kNrAuswertung, "4");
    std::string end = "FF ABSCH_ENDE |";
    for (const auto& [key, value] : c.parameters) end += std::string(key) + "=" + value + "\xBF";
    f.Draw({end});
    EXPECT_EQ(f.At({19000 - 2000, kT - 500}), c.number);
  }

  const struct {
    DetectionMode mode;
    const char* title;
    const char* unit;
  } modes[] = {
      {DetectionMode::TpEben2007,
       "Diagrammauswertung nach TP Eben – Berührende Messungen (Ausgabe 2007)", "mm/4m"},
      {DetectionMode::TpEben2017,
       "Diagrammauswertung nach TP Eben – Berührende Messungen (Ausgabe 2017)", "mm/2m"},
      {DetectionMode::Rvs2012,
       "Diagrammauswertung nach RVS 11.06.62 – Ebenheitsmessung (Ausgabe 2012)", "mm/4m"},
      {DetectionMode::Adjacent2mBinsAndTroughs,
       "Diagrammauswertung nach TP Eben – Berührende Messungen (Ausgabe 2017)", "mm/2m"},
      {ToDetectionMode(9), "Diagrammauswertung nach TP Eben – Berührende Messungen (Ausgabe 2017)",
       "mm/2m"},  // from a profile written elsewhere
  };
  // Titles are written in UTF-8 here but drawn in code page 1252, so they are converted before the
  // comparison. The unit must follow the mode as well: 4 m for the 2007 edition and RVS, 2 m for
  // the rest.
  for (const auto& m : modes) {
    Fixture f;
    f.state.SetDetectionMode(m.mode);
    f.Draw({PageEnd({})});
    EXPECT_EQ(f.At({2300, kT - 551}), Utf8ToCp1252(m.title)) << ToInt(m.mode);
    EXPECT_EQ(f.At({2000 + 4850 + 1700, kT - 9451}), m.unit) << ToInt(m.mode);
  }
}

TEST(EvaluationPage, PageBreakCarriesTheSumWithoutDeductionOrSignatures) {
  Fixture f;
  // The figures fit the two-page program: 16 carried over from page 1 plus the 16 of page 2's own
  // row make 32.
  const std::string sectionEnd = PageEnd({{"SUMMEPQ", "32"},
                                          {"SUMMEPQ_UEBERTRAG", "16"},
                                          {"PREIS", "2.00"},
                                          {"FAKTORK", "1.00"},
                                          {"ABZUG", "224.00"},
                                          {"UNTERSCHRIFT", "1"}});
  f.Draw({kExceedance,
          PageEnd({{"SUMMEPQ", "16"}, {"PREIS", "2.00"}, {"FAKTORK", "1.00"}, {"BREITE", "350"}},
                  false),
          kExceedance, sectionEnd},
         1);
  EXPECT_FALSE(f.Has("Übertrag p²:"_cp1252));
  EXPECT_TRUE(f.Has("Zwischensumme p²:"_cp1252));
  // Middle of the column from 6900 to 8400, hence x = 7650.
  EXPECT_EQ(f.At({(6900 + 8400) / 2, kYR - 51}), "16");
  EXPECT_FALSE(f.Has("Abzug [EUR]: "));
  EXPECT_FALSE(f.Has("Für den Auftraggeber:"_cp1252));
  EXPECT_EQ(f.At({2300, kT - 8951}), "Fahrspurbreite [m]:");
  // BREITE is given in centimetres: 350 is shown as 3,50 m with a decimal comma.
  EXPECT_EQ(f.At({2000 + 3600, kT - 8951}), "3,50");
  EXPECT_EQ(f.At({2000 + 10500, kT - 9454}), "1.00");  // k keeps its point

  // The break line has no parameters this time, so the 16 carried over cannot come from a SUMMEPQ
  // on page 1's closing line.
  f.Draw({kExceedance, PageEnd({}, false), kExceedance, sectionEnd}, 2);
  EXPECT_TRUE(f.Has("Übertrag p²:"_cp1252));
  EXPECT_EQ(f.At({6900 + 300, kYH - 1551}), "16");
  EXPECT_TRUE(f.Has("Teilstrecke Summe p²:"_cp1252));
  EXPECT_EQ(f.At({8400 + 2600, kYR - 51}), "224.00");
  EXPECT_TRUE(f.Has("Für den Auftraggeber:"_cp1252));
}

TEST(EvaluationPage, SectionNotEvaluated) {
  Fixture f;
  // The figures are all supplied, so the dashes expected below show that KEINE_AUSWERTUNG hides
  // existing values rather than marking gaps.
  f.Draw({kExceedance, PageEnd({{"KEINE_AUSWERTUNG", "1"},
                                {"SUMMEPQ", "16"},
                                {"BREITE", "350"},
                                {"GRENZWERT", "40.0"},
                                {"PREIS", "2.00"},
                                {"FAKTORK", "1.00"},
                                {"MGESCHW", "45.0"},
                                {"VARK", "12.5"},
                                {"UNTERSCHRIFT", "1"}})});
  EXPECT_TRUE(f.Has("Es erfolgt keine Auswertung für diesen Abschnitt."_cp1252));
  for (const Point p : {Point{5600, kT - 8951}, Point{7900, kT - 9454}, Point{12500, kT - 9454},
                        Point{16950, kT - 9454}, Point{14600, kT - 8951}, Point{16950, kT - 8951}})
    EXPECT_EQ(f.At(p), "-") << p.x << "," << p.y;
  EXPECT_FALSE(f.Has("0,1234"));                       // no rows
  EXPECT_EQ(f.At({(6900 + 8400) / 2, kYR - 51}), "");  // no sums
  EXPECT_TRUE(f.Has("Für den Auftraggeber:"_cp1252));

  f.Draw({PageEnd({{"KEINE_UEBERSCHREITUNGSZEILEN", "1"}})});
  EXPECT_TRUE(f.Has("Die  Messung  ergab  keine  Überschreitungen für diesen Abschnitt."_cp1252));
}

TEST(EvaluationPage, RowsWithAndWithoutNumbering) {
  for (const bool numbering : {false, true}) {
    SCOPED_TRACE(numbering ? "numbering" : "no numbering");
    Fixture f;
    f.state.MutableSettings().SetNumber(FahrtEinstellungen::kNummerierung, numbering);
    f.Draw({kRange, kExceedance, kNotConsidered, PageEnd({{"SUMMEPQ", "16"}})});
    // Numbering takes a column of its own, so the others move right by 400: xM from 2400 to 2800,
    // xL from 5400 to 5800 and xP with it from 9900 to 10300.
    const int xM = numbering ? 2800 : 2400;
    const int xL = numbering ? 5800 : 5400;
    const int xP = xL + 4500;
    EXPECT_EQ(f.Has("lfd."), numbering);
    // The range row: both stations, "----" in the value columns, its remark.
    EXPECT_EQ(f.At({xM, kYQ - 50}), "0,1000");
    EXPECT_EQ(f.At({xM + 1300, kYQ - 50}), " - 0,1200");
    EXPECT_EQ(f.At({(xL + xL + 1500) / 2, kYQ - 50}), "----");
    EXPECT_EQ(f.At({xP + 300, kYQ - 50}), "Baustelle");
    // The exceedance: p, p², speed, its remark in two lines, its number.
    const int y = kYQ - 500;
    EXPECT_EQ(f.At({xM, y - 50}), "0,1234");
    EXPECT_EQ(f.At({(xL + xL + 1500) / 2, y - 50}), "4");
    EXPECT_EQ(f.At({(xL + 3000 + xP) / 2, y - 50}), "45.5");
    EXPECT_EQ(f.At({xP + 300, y - 50}), "Riss");
    EXPECT_EQ(f.At({xP + 300, y - 450}), "quer");
    EXPECT_EQ(f.At({2600, y - 50}), numbering ? "3" : "");
    // The one not considered, after a two-line row: struck through, no speed.
    const int y2 = y - 900;
    // A one-line row takes 500 and the second remark line adds 400, which puts this row 900 below
    // the exceedance.
    EXPECT_EQ(f.At({xM, y2 - 50}), "0,1500");
    EXPECT_EQ(f.At({(xL + 3000 + xP) / 2, y2 - 50}), "");
    std::vector<std::pair<Point, Point>> strikes;
    // Strike-through lines are picked out by their start at x = 2200. Exactly one may be found, so
    // the range row and the counted exceedance must stay unstruck.
    for (const auto& call : f.surface.CallsOf("LineTo"))
      if (call.points.front().x == 2200)
        strikes.emplace_back(call.points.front(), call.points.back());
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_EQ(strikes[0].first.y, y2 - 250);
    EXPECT_EQ(strikes[0].second.x, xP - 200);
  }
}

TEST(EvaluationPage, SpeedEnteredByHandAndTotalsOnTheLastPage) {
  Fixture f;
  std::vector<std::string> fields(kHeaderFooterFields);
  fields[kMeanSpeed] = "52.5";
  f.state.SetHeaderFooterFields(fields);
  f.state.SetWholeRouteStatistics({"47.5", "3.1", "6.5"});
  // Page 1 has a running total too, which lets the first draw show that the line for the whole
  // route waits for the last page.
  const std::vector<std::string> program = {
      PageEnd({{"MGESCHW", "45.0"}, {"SUMMEPQGES", "20"}}),
      PageEnd({{"MGESCHW", "45.0"}, {"SUMMEPQGES", "36"}, {"ABZUGGES", "12.50"}})};
  f.driveHasSpeeds = false;
  f.Draw(program, 1);
  // Without measured speeds the hand-entered 52.5 takes the place of MGESCHW=45.0; with them, page
  // 2 ignores it and shows 45,0.
  EXPECT_EQ(f.At({2000 + 9000 + 3600, kT - 8951}), "52,5");
  EXPECT_FALSE(f.Has("Gesamtstrecke:"));

  f.driveHasSpeeds = true;
  f.Draw(program, 2);
  EXPECT_EQ(f.At({2000 + 9000 + 3600, kT - 8951}), "45,0");
  EXPECT_TRUE(f.Has("Gesamtstrecke:"));
  // Compared as UTF-8 without conversion, since code page 1252 has no ∑ sign.
  EXPECT_TRUE(f.Has("∑ p² [mm]: 36       ∑ Abzüge [EUR]: 12.50       "));
  // These are the first and third of the whole-route statistics, printed with their decimal point,
  // unlike the comma in the page header.
  EXPECT_TRUE(f.Has("v [km/h]: 47.5       VarK [%]: 6.5"));
  EXPECT_EQ(f.surface.State(), SurfaceState{});
}

}  // namespace
}  // namespace rilvex
