/*
 * Checks the text blocks of a printed sheet by drawing them on a recording surface and comparing
 * what was written, where and in which font. The header tests fill a drive and an edit state, draw
 * one header variant and look its texts up by their anchors. The remaining tests cover the list of
 * limit values that the header shows, the shrinking and cutting of texts too wide for their cells,
 * and the enclosure label. Coordinates grow downward into the negative, so a later row has a
 * smaller y.
 */
#include "view/SheetBlocks.h"

#include <gtest/gtest.h>

#include <map>

#include "support/RecordingSurface.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;
using testing::RecordingSurface;

// The texts a block wrote, by their anchor.
std::map<std::pair<int, int>, std::string> TextsByAnchor(const RecordingSurface& surface) {
  // A second text at the same anchor replaces the first. Looking up an anchor where nothing was
  // written yields an empty string, so a misplaced text fails its comparison instead of stopping
  // the test.
  std::map<std::pair<int, int>, std::string> out;
  for (const auto& call : surface.CallsOf("TextOut"))
    out[{call.points[0].x, call.points[0].y}] = call.text;
  return out;
}

TEST(SheetBlocks, LimitValueList) {
  struct Case {
    const char* sections;
    const char* list;
    int count;
  };
  // The third field is the limit in 0.1 mm, so 65 becomes "6.5" and 5 becomes "0.5". A 0 in the
  // seventh field turns the entry into "-", which still counts.
  const Case cases[] = {
      {"[0|300|40|10|||1||||][500|300|65|10|||1||||]", "4;6.5", 2},
      {"[0|300|40|10|||0||||]", "-", 1},
      {"[0|300|100|10|||1||||][500|300|30|10|||0||||][800|300|5|10|||1||||]", "10;-;0.5", 3},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sections);
    CBearbeitungsstand state;
    state.SetShownRange({0, 1000});
    state.SetSectionsText(c.sections);
    // Starts at -1 so that the empty list, which expects 0, shows that the count is really
    // written.
    int count = -1;
    EXPECT_EQ(LimitValueList(state, &count), c.list);
    EXPECT_EQ(count, c.count);
  }
}

struct HeaderFixture {
  CMessFahrtDaten drive;
  CBearbeitungsstand state;
  LanguageTable language;
  RecordingSurface surface;

  void Draw(HeaderVariant variant) {
    // The 1000 at the end is the length scale, which comes out as "1:1000".
    const HeaderDataTexts texts{drive, state, language, "fahrt.pbs", "21.12.2026", 1000};
    DrawHeaderData(surface, variant, 1000, -2000, texts);
  }
};

TEST(SheetBlocks, HeaderDataLabelledAndPlainItems) {
  HeaderFixture labelled;
  labelled.state.SetHeaderData("Datum: 1.1.2024\xBFKunde: X");
  labelled.state.SetShownRange({0, 1000});
  labelled.state.SetSectionsText("[0|300|40|10|||1||||][500|300|65|10|||1||||]");
  // Rows lie 370 apart, values stand 2600 right of their labels: the fifth row is at -2000 - 4 *
  // 370 = -3480. The two limits of the sections give the plural label "Grenzwerte".
  labelled.Draw(HeaderVariant::C);
  auto texts = TextsByAnchor(labelled.surface);
  EXPECT_EQ((texts[{1000, -2000}]), "Datum:");
  EXPECT_EQ((texts[{3600, -2000}]), "1.1.2024");
  EXPECT_EQ((texts[{1000, -2370}]), "Kunde:");
  EXPECT_EQ((texts[{3600, -2370}]), "X");
  EXPECT_EQ((texts[{11600, -2740}]), "Grenzwerte :");
  EXPECT_EQ((texts[{14200, -2740}]), "4;6.5");
  EXPECT_EQ((texts[{14200, -3480}]), "1:1000");
  EXPECT_EQ((texts[{21400, -2000}]), "21.12.2026");
  EXPECT_EQ((texts[{21400, -2370}]), "fahrt.pbs");
  EXPECT_EQ((texts[{21400, -2740}]), "fahrt.pbs.zi4");
  EXPECT_EQ(labelled.surface.State(), SurfaceState{});

  HeaderFixture plain;
  // Items without a label of their own get the built-in labels by position. The literal is split
  // because the A of "Amt" is a hex digit and would join the escape.
  plain.state.Set("KOPFDATEN",
                  "1.1.2024\xBF"
                  "Amt");
  plain.Draw(HeaderVariant::C);
  texts = TextsByAnchor(plain.surface);
  EXPECT_EQ((texts[{1000, -2000}]), "Messung vom :");
  EXPECT_EQ((texts[{3600, -2000}]), "1.1.2024");
  EXPECT_EQ((texts[{1000, -2370}]), "Dienststelle :");
  EXPECT_EQ((texts[{3600, -2370}]), "Amt");
  EXPECT_EQ((texts[{11600, -2740}]), "Grenzwert :");  // no sections: the singular
}

// A user's text wider than its cell is shrunk to fit; where that would go below 70 % of
// its height, it is cut with an ellipsis. Either way it ends before the next column.
TEST(SheetBlocks, TextsKeepToTheirCells) {
  // The surface measures a character as 0.6 of the font height. 14 characters at 350 need 2940, so
  // the height drops to 350 * 2600 / 2940 = 309. 40 characters would need 108, below the floor of
  // 245; there 17 characters of 147 fit, 16 letters and the ellipsis.
  const struct {
    std::string text;
    int height;       // of the font it is drawn in
    std::string shown;
  } cases[] = {
      {"kurz", 350, "kurz"},
      {std::string(12, 'a'), 350, std::string(12, 'a')},  // 12 x 210 = 2520: fits 2600
      {std::string(14, 'a'), 309, std::string(14, 'a')},  // shrunk
      {std::string(40, 'a'), 245, std::string(16, 'a') + "\x85"},  // cut at 70 %
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RecordingSurface surface;
    DrawFittedText(surface, {"Arial", 350, 1, 400, false}, {100, -200}, c.text, 2600);
    const auto calls = surface.CallsOf("TextOut");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, c.shown);
    EXPECT_EQ(calls[0].state.font.height, c.height);
    EXPECT_LE(static_cast<int>(c.shown.size()) * c.height * 6 / 10, 2600);
  }
}

TEST(SheetBlocks, HeaderDataOfTheDriveFields) {
  HeaderFixture f;
  for (int k = 0; k < CMessFahrtDaten::kHeaderFieldCount; ++k)
    f.drive.SetHeaderField(k, "field " + std::to_string(k));
  f.Draw(HeaderVariant::A);
  auto texts = TextsByAnchor(f.surface);
  EXPECT_EQ((texts[{1000, -3480}]), "Prüfer :"_cp1252);
  EXPECT_EQ((texts[{3400, -3480}]), "field 4");
  EXPECT_EQ((texts[{9800, -2370}]), "field 6");
  EXPECT_EQ((texts[{9800, -3480}]), "1:1000");
  EXPECT_EQ((texts[{16600, -2740}]), "fahrt.pbs.zi4");
  // Values are set in Courier New and labels in Arial, told apart by the x of their column.
  for (const auto& call : f.surface.CallsOf("TextOut")) {
    const bool value =
        call.points[0].x == 3400 || call.points[0].x == 9800 || call.points[0].x == 16600;
    // A text wider than its cell by this surface's generous measure is shrunk to fit,
    // not below 70 %.
    Font expected{value ? "Courier New" : "Arial", 350, 1, 400, value};
    EXPECT_GE(call.state.font.height, 245) << call.text;
    EXPECT_LE(call.state.font.height, 350) << call.text;
    // The height is taken over from the call, as it may have been shrunk; the comparison then
    // covers the rest of the font.
    expected.height = call.state.font.height;
    EXPECT_EQ(call.state.font, expected) << call.text;
  }

  RecordingSurface none;
  const HeaderDataTexts texts2{f.drive, f.state, f.language, "x", "y", 400};
  DrawHeaderData(none, HeaderVariant::None, 0, 0, texts2);
  EXPECT_TRUE(none.Calls().empty());
}

// The page number is appended only when the job has more than one page. The anchor lies 500 inside
// the right edge and 1200 below the top: 28000 - 500 and -16000 - 1200.
TEST(SheetBlocks, EnclosureLabelNumbersPagesOfLongerJobs) {
  LanguageTable language;
  FahrtEinstellungen settings;
  settings.SetText(FahrtEinstellungen::kNrDiagramme, "3");
  const Rect rect{0, -16000, 28000, -20000};
  for (const auto& [page, maxPage, label] :
       {std::tuple{1, 1, "Anlage 3"}, {1, 4, "Anlage 3.1"}, {2, 4, "Anlage 3.2"}}) {
    RecordingSurface surface;
    DrawEnclosureLabel(surface, page, maxPage, rect, language, settings);
    ASSERT_EQ(surface.CallsOf("TextOut").size(), 1u);
    EXPECT_EQ(surface.CallsOf("TextOut")[0].text, label);
    EXPECT_EQ(surface.CallsOf("TextOut")[0].points[0], (Point{27500, -17200}));
  }
}

}  // namespace
}  // namespace rilvex
