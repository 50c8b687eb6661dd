/*
 * Checks the section list and the editor for its entries, two classes with nearly the same name:
 * BreitenaendernLogic is the list, BreiteAendernLogic, here called Logic, the editor. The list
 * hands out a setup, and the editor built from it takes typed texts, checks the position in Ok and
 * returns the section as text separated by |. The caller puts that back with Replace,
 * ReplaceSeveral or Insert, and the list's own Ok returns the bracketed text of its sections.
 * Positions are stored in tenths of a metre and shown in metres, so 100 reads as 10.0.
 */
#include "evaluation/SectionListLogic.h"

#include <gtest/gtest.h>

#include "platform/ScriptedPrompts.h"
#include "support/DriveBuilder.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;
using Logic = BreiteAendernLogic;

// Three sections over 0 ... 30 m, the second not evaluated but with values of its own.
constexpr std::string_view kThree =
    "[0|350|40|10|1.00|10.00|1|AC 8 D S|50.0|1.0|2.0]"
    "[100|300|50|10|0.50|5.00|0|PA 16|||]"
    "[200|375|45|12|||1||||]";

// The stations are in tenths of a metre and match the range 0.0 to 30.0 the lists are opened with.
// No speed is set, so speed figures taken from this drive are empty.
CMessFahrtDaten Ascending() { return testing::DriveBuilder().Range(0, 299, 10).Build(); }
// The same stretch driven backwards, for lists whose section starts fall.
CMessFahrtDaten Descending() { return testing::DriveBuilder().Range(300, 1, -10).Build(); }

// Taking the first column alone keeps the order tests independent of the other values.
std::vector<std::string> Starts(const BreitenaendernLogic& list) {
  std::vector<std::string> starts;
  for (const auto& row : list.Rows()) starts.push_back(row[0]);
  return starts;
}

TEST(SectionList, RowsShowEvaluatedSectionsOnly) {
  const CMessFahrtDaten drive = Ascending();
  const BreitenaendernLogic list(kThree, "0.0", "30.0", drive, "---");
  using Row = BreitenaendernLogic::Row;
  // A row holds start, end, ja or nein, width, limit, factor, price, surface and two speed
  // figures. Each section ends where the next starts, the last at the range end. The second has
  // values in kThree, but its columns after nein are blank. An empty surface stays blank too and
  // is not replaced by the document's.
  const std::vector<Row> expected = {
      // Opening shows the statistics as stored.
      {"0.0", "10.0", "ja", "350", "4.0", "1.00", "10.00", "AC 8 D S", "50.0", "2.0"},
      {"10.0", "20.0", "nein", "", "", "", "", "", "", ""},
      {"20.0", "30.0", "ja", "375", "4.5", "", "", "", "", ""},
  };
  EXPECT_EQ(list.Rows(), expected);
}

TEST(SectionList, EditorOpensWithTheSectionAndHandsBackItsText) {
  const CMessFahrtDaten drive = Ascending();
  const BreitenaendernLogic list(kThree, "0.0", "30.0", drive, "Beton");
  struct Case {
    const char* name;
    Logic::Setup setup;
    // Nine texts stand for eleven stored values: the evaluation flag has its own accessor, and the
    // value between the two speed figures is shown in none of them.
    std::array<std::string, Logic::kFields> texts;
    bool evaluate;
    std::string result;  // unchanged
  };
  // Opening and closing without typing can still change the text: the third section comes back
  // with Beton in its empty surface. A new section copies the evaluation flag too, and its blank
  // position becomes 0 in the result.
  const Case cases[] = {
      // The first section's position is the range start.
      {"first",
       list.EditSetup(0),
       {"0.0", "350", "4.0", "1.0", "1.00", "10.00", "AC 8 D S", "50.0", "2.0"},
       true,
       "0|350|40|10|1.00|10.00|1|AC 8 D S|50.0|1.0|2.0"},
      // Not evaluated: its values stay in the text; the empty surface is the document's.
      {"not evaluated",
       list.EditSetup(1),
       {"10.0", "300", "5.0", "1.0", "0.50", "5.00", "PA 16", "", ""},
       false,
       "100|300|50|10|0.50|5.00|0|PA 16|||"},
      {"empty surface",
       list.EditSetup(2),
       {"20.0", "375", "4.5", "1.2", "", "", "Beton", "", ""},
       true,
       "200|375|45|12|||1|Beton|||"},
      // A new section copies the selected one but its position.
      {"new",
       list.NewSetup(1),
       {"", "300", "5.0", "1.0", "0.50", "5.00", "PA 16", "", ""},
       false,
       "0|300|50|10|0.50|5.00|0|PA 16|||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Logic editor(c.setup);
    for (int f = 0; f < Logic::kFields; ++f)
      EXPECT_EQ(editor.Text(static_cast<Logic::Field>(f)), c.texts[static_cast<std::size_t>(f)])
          << f;
    EXPECT_EQ(editor.Evaluate(), c.evaluate);
    EXPECT_EQ(editor.Result(), c.result);
  }
  // The first section is tied to the range start, so its position can be neither typed nor filled
  // in.
  EXPECT_TRUE(Logic(list.EditSetup(0)).PositionReadOnly());
  EXPECT_FALSE(Logic(list.EditSetup(0)).QuickFillShown());
  EXPECT_TRUE(Logic(list.EditSetup(1)).QuickFillShown());
}

TEST(SectionEditor, SpeedStatisticsAndReservedValuePassThrough) {
  // The 3.2 has no text of its own, so the editor has to carry it from the setup to the result.
  Logic editor({.sectionFields = "150|300|40|12|1|2|1|DSK|61.5|3.2|5.2", .documentSurface = "---"});
  EXPECT_EQ(editor.Text(Logic::kMeanSpeed), "61.5");
  EXPECT_EQ(editor.Text(Logic::kVarK), "5.2");
  // Switching evaluation off locks the fields but clears nothing: in the result just the seventh
  // value changes, from 1 to 0.
  editor.SetEvaluate(false);
  EXPECT_FALSE(editor.EvaluationFieldsEnabled());
  EXPECT_EQ(editor.Result(), "150|300|40|12|1|2|0|DSK|61.5|3.2|5.2");
}

TEST(SectionEditor, NormalisingCleansEveryNumberField) {
  struct Case {
    Logic::Field field;
    const char* typed;
    const char* shown;
  };
  // Typed numbers may have a decimal comma and blanks around them. Position and limit get one
  // decimal, width none, factor and price two, so 12,345 becomes 12.3 and 350,6 becomes 351. An
  // empty limit or blank position ends up empty, while a width that is no number becomes 0. A
  // negative price keeps its sign.
  const Case cases[] = {
      {Logic::kPosition, "12,345", "12.3"}, {Logic::kPosition, "  ", ""},
      {Logic::kWidth, "350,6", "351"},      {Logic::kWidth, "abc", "0"},
      {Logic::kLimit, " 4 ", "4.0"},        {Logic::kLimit, "", ""},
      {Logic::kFactorK, "1", "1.00"},       {Logic::kUnitPrice, "12,5", "12.50"},
      {Logic::kUnitPrice, "-3", "-3.00"},
  };
  for (const Case& c : cases) {
    Logic editor({.sectionFields = "0|300|40|10|1|2|1|DSK|||", .documentSurface = "---"});
    editor.SetText(c.field, c.typed);
    // The surface is free text, so Normalise must hand it back as typed.
    editor.SetText(Logic::kSurface, "AC 5 D L");
    editor.Normalise();
    EXPECT_EQ(editor.Text(c.field), c.shown) << c.typed;
    EXPECT_EQ(editor.Text(Logic::kSurface), "AC 5 D L");
  }
}

TEST(SectionEditor, OkChecksThePositionBetweenTheNeighbours) {
  const CMessFahrtDaten up = Ascending();
  const CMessFahrtDaten down = Descending();
  const BreitenaendernLogic ascending(kThree, "0.0", "30.0", up, "---");
  // The starts fall here, so the next row's start is the lower bound: row 1 lies between 100 and
  // 300.
  const BreitenaendernLogic descending(
      "[300|350|40|10|||1||||][200|350|40|10|||1||||]"
      "[100|350|40|10|||1||||]",
      "30.0", "0.0", down, "---");
  struct Case {
    const char* name;
    Logic::Setup setup;
    const char* position;
    bool accepted;
    const char* message;  // when refused
    const char* result;   // its start, when accepted
  };
  // An edited row must lie strictly between the starts of its neighbours, with the range end
  // taking the place of a missing next row. A new section just has to lie inside the range. 10,55
  // m is 105.5 tenths and is stored as 106.
  const Case cases[] = {
      // Row 1 lies between the starts of rows 0 and 2; the bounds themselves are out.
      {"inside", ascending.EditSetup(1), "10,55", true, "", "106"},
      {"lower bound", ascending.EditSetup(1), "0.0", false,
       "Der Wert für die Position muss zwischen 0.0 m und 20.0 m liegen!", ""},
      {"upper bound", ascending.EditSetup(1), "20", false,
       "Der Wert für die Position muss zwischen 0.0 m und 20.0 m liegen!", ""},
      {"just inside", ascending.EditSetup(1), "19.9", true, "", "199"},
      // The last row reaches to the range end.
      {"last row", ascending.EditSetup(2), "29.9", true, "", "299"},
      {"beyond the end", ascending.EditSetup(2), "30.0", false,
       "Der Wert für die Position muss zwischen 10.0 m und 30.0 m liegen!", ""},
      // A new section may lie anywhere inside the range, also on another's start.
      {"new on a start", ascending.NewSetup(-1), "10.0", true, "", "100"},
      {"new, empty", ascending.NewSetup(-1), "", false,
       "Der Wert für die Position muss zwischen 0.0 m und 30.0 m liegen!", ""},
      // Descending: the smaller bound first.
      {"descending", descending.EditSetup(1), "15.0", true, "", "150"},
      {"descending, out", descending.EditSetup(1), "5.0", false,
       "Der Wert für die Position muss zwischen 10.0 m und 30.0 m liegen!", ""},
      {"descending new", descending.NewSetup(2), "0.5", true, "", "5"},
      // The first section is never checked and keeps the range start.
      {"first", ascending.EditSetup(0), "99", true, "", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Logic editor(c.setup);
    // The first section's position is read-only, so the 99 of the last case is never typed.
    if (!editor.PositionReadOnly()) editor.SetText(Logic::kPosition, c.position);
    ScriptedPrompts prompts;
    EXPECT_EQ(editor.Ok(prompts), c.accepted);
    if (c.accepted) {
      // Accepting must show no prompt. The first value of the result is then the new start in
      // tenths of a metre.
      EXPECT_TRUE(prompts.Shown().empty());
      EXPECT_EQ(editor.Result().substr(0, editor.Result().find('|')), c.result);
    } else {
      // The checks below read the first prompt, so the test has to stop here if there is none.
      ASSERT_EQ(prompts.Shown().size(), 1u);
      // The expected messages are written in UTF-8 while prompts hold Cp1252, so without the
      // conversion the ü would not match.
      EXPECT_EQ(prompts.Shown()[0].text, Utf8ToCp1252(c.message));
      EXPECT_EQ(prompts.Shown()[0].icon, PromptIcon::Error);
    }
  }
}

TEST(SectionEditor, QuickFillAndRoadSurfaceChoice) {
  // The argument is a station in tenths of a metre and the caption shows metres, so 123 becomes
  // 12.3.
  EXPECT_EQ(Logic::QuickFillCaption("123"), "<   12.3");
  EXPECT_EQ(Logic::QuickFillCaption("-5"), "<   -0.5");
  EXPECT_FALSE(Logic::QuickFillEnabled(""));
  Logic editor({.sectionFields = "100|300|40|10|||1|PA 16|||",
                .lowerBound = 0,
                .upperBound = 300,
                .documentSurface = "---"});
  // Filling in does not check the bounds: 2345 is far above the upper bound 300 and is still
  // taken. The check belongs to Ok.
  editor.QuickFill("2345");
  EXPECT_EQ(editor.Text(Logic::kPosition), "234.5");
  // An empty value leaves the position as it was.
  editor.QuickFill("");
  EXPECT_EQ(editor.Text(Logic::kPosition), "234.5");

  const std::vector<std::string>& choices = Logic::SurfaceChoices();
  // Choices are addressed by their place in this list, so inserting a surface shifts the numbers
  // used here.
  ASSERT_EQ(choices.size(), 61u);
  EXPECT_EQ(choices[0], "Standard");
  EXPECT_EQ(choices[1], "AC 5 D DSH-V");
  EXPECT_EQ(choices[60], "DSK");
  EXPECT_EQ(choices[static_cast<std::size_t>(editor.SurfaceChoice())], "PA 16");
  editor.ChooseSurface(0);  // "Standard": the document's surface
  EXPECT_EQ(editor.Text(Logic::kSurface), "---");
  EXPECT_EQ(editor.SurfaceChoice(), 0);
  editor.ChooseSurface(59);
  EXPECT_EQ(editor.Text(Logic::kSurface), "Beton");
  // A surface that is not in the list also gives choice 0, so 0 does not mean that the text is the
  // document's surface.
  editor.SetText(Logic::kSurface, "eigene");
  EXPECT_EQ(editor.SurfaceChoice(), 0);
}

TEST(SectionList, SeveralRowsTakeLimitKPriceEvaluationAndSurfaceAtOnce) {
  const CMessFahrtDaten drive = Ascending();
  BreitenaendernLogic list(kThree, "0.0", "30.0", drive, "Beton");
  // The editor shows the first selected row; no position to check, none to type.
  Logic editor(list.EditSetup({1, 2}));
  // The selected rows differ in position and width, so both are locked, and the note says how many
  // rows the change goes to.
  EXPECT_TRUE(editor.Several());
  EXPECT_TRUE(editor.PositionReadOnly());
  EXPECT_TRUE(editor.WidthReadOnly());
  EXPECT_FALSE(editor.QuickFillShown());
  EXPECT_NE(editor.SeveralNote().find("alle 2 gew\xE4hlten"), std::string::npos);
  EXPECT_EQ(editor.Text(Logic::kPosition), "10.0");
  // Row 1 starts out as not evaluated. With the flag left off, the values typed below would not be
  // passed on, as the second half of the test shows.
  editor.SetEvaluate(true);
  editor.SetText(Logic::kPosition, "99");  // read-only, and not taken
  editor.SetText(Logic::kWidth, "999");
  editor.SetText(Logic::kLimit, "3,5");
  editor.SetText(Logic::kFactorK, "1");
  editor.SetText(Logic::kUnitPrice, "2,5");
  editor.SetText(Logic::kSurface, "SMA 11 S");
  ScriptedPrompts prompts;
  ASSERT_TRUE(editor.Ok(prompts));
  EXPECT_TRUE(prompts.Shown().empty());
  // Each row keeps its own position and width and takes limit, factor, price, flag and surface
  // from the one result.
  list.ReplaceSeveral({1, 2}, editor.Result());
  using Row = BreitenaendernLogic::Row;
  const std::vector<Row> rows = list.Rows();
  EXPECT_EQ(rows[0][2], "ja");
  EXPECT_EQ(rows[0][4], "4.0");  // not selected
  // The typed 99 and 999 have left no trace: the rows still start at 10.0 and 20.0 with widths 300
  // and 375.
  EXPECT_EQ(rows[1], (Row{"10.0", "20.0", "ja", "300", "3.5", "1.00", "2.50", "SMA 11 S", "", ""}));
  EXPECT_EQ(rows[2], (Row{"20.0", "30.0", "ja", "375", "3.5", "1.00", "2.50", "SMA 11 S", "", ""}));

  // Not evaluated: only the flag goes to every row, their values stay.
  Logic off(list.EditSetup({0, 2}));
  off.SetEvaluate(false);
  // With evaluation off this 9 goes nowhere; the rows keep their limits 40 and 35.
  off.SetText(Logic::kLimit, "9");
  list.ReplaceSeveral({0, 2}, off.Result());
  const std::string text = list.Ok();
  // The comparison stops after the surface, because the speed figures behind it come from the
  // drive once the list has been changed.
  EXPECT_NE(text.find("[0|350|40|10|1.00|10.00|0|AC 8 D S|"), std::string::npos) << text;
  // The 12 is the third section's own value. The editor was opened on row 1, which has 10 there,
  // so this value must not be taken from its result.
  EXPECT_NE(text.find("[200|375|35|12|1.00|2.50|0|SMA 11 S|"), std::string::npos) << text;

  // One row is the single editor, with its position check.
  EXPECT_FALSE(Logic(list.EditSetup({1})).Several());
  EXPECT_FALSE(Logic(list.EditSetup({1})).PositionReadOnly());
}

TEST(SectionList, NewSectionsGoInDriveOrder) {
  struct Case {
    const char* name;
    bool descending;
    int start;
    // The row Insert reports, counted before empty sections are dropped. For the equal start it is
    // 2, although the new section ends up in row 1.
    std::size_t row;
    std::vector<std::string> starts;  // after the insertion and the store
  };
  const Case cases[] = {
      {"between", false, 150, 2, {"0.0", "10.0", "15.0", "20.0"}},
      {"after the last", false, 250, 3, {"0.0", "10.0", "20.0", "25.0"}},
      // On an existing start: after it, which leaves the old one empty and gone.
      {"equal start", false, 100, 2, {"0.0", "10.0", "20.0"}},
      {"descending between", true, 150, 2, {"30.0", "20.0", "15.0", "10.0"}},
      {"descending after the last", true, 50, 3, {"30.0", "20.0", "10.0", "5.0"}},
  };
  const CMessFahrtDaten up = Ascending();
  const CMessFahrtDaten down = Descending();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Insert changes the list, so each case opens its own.
    BreitenaendernLogic list = c.descending ? BreitenaendernLogic(
                                                  "[300|1|||||1||||][200|2|||||1||||]"
                                                  "[100|3|||||1||||]",
                                                  "30.0", "0.0", down, "---")
                                            : BreitenaendernLogic(kThree, "0.0", "30.0", up, "---");
    // InsertionRow must foretell the row that Insert returns and leave the list as it is, since
    // Insert is called right after it.
    EXPECT_EQ(list.InsertionRow(c.start), c.row);
    EXPECT_EQ(list.Insert(std::to_string(c.start) + "|999|||||1||||"), c.row);
    EXPECT_EQ(Starts(list), c.starts);
  }
  // The equal start took the old section's place: its values are the new one's.
  BreitenaendernLogic list(kThree, "0.0", "30.0", up, "---");
  // Two sections now start at 100. The old one would end where it begins, so it is dropped and the
  // new one moves up to row 1.
  list.Insert("100|999|||||1||||");
  EXPECT_EQ(list.Rows()[1][3], "999");
}

TEST(SectionList, DeletingAsksAndKeepsTheFirstRow) {
  const CMessFahrtDaten drive = Ascending();
  BreitenaendernLogic list(kThree, "0.0", "30.0", drive, "---");
  ScriptedPrompts prompts;
  // The first row is refused with an error and without a question, so no answer is queued for it.
  EXPECT_FALSE(list.Delete(0, prompts));
  ASSERT_EQ(prompts.Shown().size(), 1u);
  EXPECT_EQ(prompts.Shown()[0].text, "Der 1. Eintrag kann nicht gelöscht werden!"_cp1252);
  EXPECT_EQ(prompts.Shown()[0].icon, PromptIcon::Error);

  // The answers are used up in this order, one for each question. No and Cancel both keep the row,
  // which the row count confirms before the Yes removes it.
  prompts.QueueAnswer(PromptAnswer::No);
  prompts.QueueAnswer(PromptAnswer::Cancel);
  prompts.QueueAnswer(PromptAnswer::Yes);
  EXPECT_FALSE(list.Delete(1, prompts));
  EXPECT_FALSE(list.Delete(1, prompts));
  EXPECT_EQ(list.RowCount(), 3);
  EXPECT_TRUE(list.Delete(1, prompts));
  // One error for the first row and one question for each of the three attempts on row 1.
  ASSERT_EQ(prompts.Shown().size(), 4u);
  EXPECT_EQ(prompts.Shown()[1].text, "Soll der gewählte Eintrag wirklich gelöscht werden?"_cp1252);
  EXPECT_EQ(prompts.Shown()[1].buttons, PromptButtons::YesNoCancel);
  // The first section now reaches to the third.
  EXPECT_EQ(list.Rows()[0][1], "20.0");
  // The 50.0|1.0|2.0 of the first section in kThree is gone: after a change the speed figures come
  // from the drive, and this one has no speeds.
  EXPECT_EQ(list.Ok(), "[0|350|40|10|1.00|10.00|1|AC 8 D S|||][200|375|45|12|||1||||]");
  // Two rows are left, so 5 lies past the end and nothing may be deleted.
  EXPECT_FALSE(list.Delete(5, prompts));
}

TEST(SectionList, OkOnTheDocumentReachesTheEvaluation) {
  // Unlike the drives above, this one has a speed, so the figures taken over on storing can be
  // seen.
  const CMessFahrtDaten drive = testing::DriveBuilder().Range(0, 299, 10).Speed(40.0).Build();
  CBearbeitungsstand state;
  state.SetShownRange({0, 300});
  state.SetSectionsText("[0|350|40|10|||1||||]");
  // This constructor takes the range and the sections from the document state instead of from
  // separate texts.
  BreitenaendernLogic list(state, drive);
  Logic editor(list.EditSetup(0));
  editor.SetText(Logic::kFactorK, "0,8");
  editor.SetText(Logic::kUnitPrice, "12");
  ScriptedPrompts prompts;
  ASSERT_TRUE(editor.Ok(prompts));
  // What the editor holds reaches the list only when its result is put back.
  list.Replace(0, editor.Result());
  EXPECT_EQ(list.Rows()[0][5], "0.80");
  EXPECT_EQ(list.Rows()[0][8], "40.0");  // stored: statistics from the drive
  // -1 means that no row is selected. The 15 m typed next is stored as 150, which becomes the end
  // of the first section below.
  Logic added(list.NewSetup(-1));
  added.SetText(Logic::kPosition, "15");
  added.SetEvaluate(false);
  ASSERT_TRUE(added.Ok(prompts));
  list.Insert(added.Result());
  // The list's Ok returns text; this call writes it into the document state, from which the
  // evaluation parses its sections.
  SetSections(state, list.Ok(), drive);

  const std::vector<ABSCHNITT> sections = ParseSectionsForEvaluation(state);
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_DOUBLE_EQ(sections[0].factorK, 0.8);
  EXPECT_DOUBLE_EQ(sections[0].unitPrice, 12.0);
  EXPECT_EQ(sections[0].end, 150);
  EXPECT_FALSE(sections[1].evaluate);
  // For the evaluation, a section that is not evaluated has the limit 0.
  EXPECT_EQ(sections[1].limit, 0);
}

}  // namespace
}  // namespace rilvex
