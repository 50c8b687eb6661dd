#include "view/TextBoxes.h"

#include <gtest/gtest.h>

#include "platform/ScriptedPrompts.h"
#include "support/DriveBuilder.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;
using Kind = TextListLogic::Kind;
using Page = TextListLogic::PageButton;

// A drive from `first` to `last` (dm).
void MakeDrive(CRilvexDoc& doc, int first, int last) {
  testing::DriveBuilder().Stations({first, last}).Into(doc.Drive());
}

TEST(TextBoxes, InsertFreeText) {
  CRilvexDoc doc;
  MakeDrive(doc, 1000, 0);  // descending
  ScriptedPrompts prompts;
  int opened = 0;
  const auto never = [&](FreierTextLogic&) { return ++opened, true; };
  EXPECT_FALSE(InsertFreeText(doc, prompts, never));
  ASSERT_EQ(prompts.Shown().size(), 1u);
  EXPECT_EQ(prompts.Shown()[0].text,
            "Wählen Sie zuerst durch Mausklick in einem Diagramm die\ngewünschte Position für "
            "die Textbox!"_cp1252);
  EXPECT_EQ(opened, 0);

  doc.FreeTexts() = {{900, 0, "a", 1}, {100, 0, "b", 0}};
  doc.Clicks().Push("500");
  EXPECT_TRUE(InsertFreeText(doc, prompts, [](FreierTextLogic& dialog) {
    EXPECT_EQ(dialog.Adjusted(), "50.0");
    EXPECT_EQ(dialog.InFile(), "50.0");
    EXPECT_EQ(dialog.Text(), "???");
    dialog.SetAdjusted("12,34");
    dialog.SetText("Riss");
    return true;
  }));
  ASSERT_EQ(doc.FreeTexts().size(), 3u);
  EXPECT_EQ(doc.FreeTexts()[0], (TEXTDATEN{900, 0, "a", 1}));
  EXPECT_EQ(doc.FreeTexts()[1], (TEXTDATEN{123, 0, "Riss", 0}));  // re-sorted downward
  EXPECT_EQ(doc.FreeTexts()[2], (TEXTDATEN{100, 0, "b", 0}));
  EXPECT_EQ(doc.Clicks().Entry(0), "500");  // inserting does not use the click up

  EXPECT_FALSE(InsertFreeText(doc, prompts, [](FreierTextLogic&) { return false; }));
  EXPECT_EQ(doc.FreeTexts().size(), 3u);
}

TEST(TextBoxes, StationsInTheFileFollowTheShift) {
  FreierTextLogic free(1000, 25);
  EXPECT_EQ(free.InFile(), "102.5");
  free.SetInFile("200");
  free.LeaveInFile();
  EXPECT_EQ(free.Adjusted(), "197.5");

  using Edit = BereichstextLogic::Edit;
  BereichstextLogic range(500, 800, -10);
  EXPECT_EQ(range.Station(Edit::FromInFile), "49.0");
  EXPECT_EQ(range.Station(Edit::ToInFile), "79.0");
  range.SetStation(Edit::ToAdjusted, "90,04");
  range.Leave(Edit::ToAdjusted);
  EXPECT_EQ(range.Station(Edit::ToAdjusted), "90.0");
  EXPECT_EQ(range.Station(Edit::ToInFile), "89.0");
  range.SetStation(Edit::FromInFile, "10");
  range.Leave(Edit::FromInFile);
  EXPECT_EQ(range.Station(Edit::FromInFile), "10.0");
  EXPECT_EQ(range.Station(Edit::FromAdjusted), "11.0");
}

TEST(TextBoxes, InsertRangeTextInDriveDirection) {
  for (const bool ascending : {true, false}) {
    SCOPED_TRACE(ascending ? "ascending" : "descending");
    CRilvexDoc doc;
    MakeDrive(doc, ascending ? 0 : 1000, ascending ? 1000 : 0);
    ScriptedPrompts prompts;
    doc.Clicks().Push("800");
    EXPECT_FALSE(InsertRangeText(doc, prompts, [](BereichstextLogic&) { return true; }));
    EXPECT_EQ(prompts.Shown().at(0).text,
              "Wählen Sie zuerst durch 2 Mausklicks den Bereich,\nder mit einer Textbox "
              "versehen werden soll!"_cp1252);
    doc.Clicks().Push("500");
    doc.RangeTexts() = {{ascending ? 100 : 900, ascending ? 200 : 700, "x", 0}};
    EXPECT_TRUE(InsertRangeText(doc, prompts, [](BereichstextLogic& dialog) {
      EXPECT_EQ(dialog.Station(BereichstextLogic::Edit::FromAdjusted), "50.0");
      EXPECT_EQ(dialog.Station(BereichstextLogic::Edit::ToAdjusted), "80.0");
      return true;
    }));
    ASSERT_EQ(doc.RangeTexts().size(), 2u);
    const BEREICHSTEXTDATEN inserted{ascending ? 500 : 800, ascending ? 800 : 500, "???", 0};
    EXPECT_EQ(doc.RangeTexts()[1], inserted);
  }
}

TEST(TextBoxes, ListTablePaging) {
  std::vector<TEXTDATEN> texts;
  for (int i = 1; i <= 20; ++i) texts.push_back({i * 10, 0, "t", 0});
  TextListLogic table = TextListLogic::ForFreeTexts(texts, 0);
  EXPECT_TRUE(table.PagingShown());
  const struct {
    Page button;
    int first;
  } steps[] = {{Page::Forward9, 2}, {Page::Back1, 1}, {Page::Back9, 0},    {Page::Back1, 0},
               {Page::Forward1, 1}, {Page::Last, 2},  {Page::Forward1, 2}, {Page::First, 0}};
  for (const auto& step : steps) {
    table.Page(step.button);
    EXPECT_EQ(table.First(), step.first);
    EXPECT_EQ(table.VisibleCount(), 18);
  }
  texts.resize(18);
  EXPECT_FALSE(TextListLogic::ForFreeTexts(texts, 0).PagingShown());
  texts.resize(5);
  TextListLogic few = TextListLogic::ForFreeTexts(texts, 0);
  few.Page(Page::Last);
  EXPECT_EQ(few.First(), 0);
  EXPECT_EQ(few.VisibleCount(), 5);
}

TEST(TextBoxes, FreeTextTableEditsAndDeletes) {
  std::vector<TEXTDATEN> texts = {{100, 0, "a", 0}, {200, 0, "b", 1}, {300, 0, "c", 2}};
  TextListLogic table = TextListLogic::ForFreeTexts(texts, 15);
  EXPECT_EQ(table.RowAt(0).station, "10.0");
  EXPECT_EQ(table.RowAt(0).inFile, "11.5");
  table.RowAt(0).station = " 12,34 ";
  table.RowAt(1).text = "  ";
  table.RowAt(1).group = 4;
  table.RowAt(2).station = "   ";
  table.LeaveStationEdit();
  EXPECT_EQ(table.RowAt(0).station, "12.3");
  EXPECT_EQ(table.RowAt(0).inFile, "13.8");
  EXPECT_EQ(table.RowAt(2).station, "");
  table.Ok(texts);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], (TEXTDATEN{123, 0, "a", 0}));
  EXPECT_EQ(texts[1], (TEXTDATEN{200, 0, "", 4}));  // an empty text stays, undrawn
}

TEST(TextBoxes, RangeTableKeepsTheOrderEntered) {
  std::vector<BEREICHSTEXTDATEN> texts = {{100, 200, "a", 0}, {300, 400, "b", 0}};
  TextListLogic table = TextListLogic::ForRangeTexts(texts, 0);
  EXPECT_EQ(table.RowAt(1).toInFile, "40.0");
  table.RowAt(0).station = "50:5";
  table.RowAt(0).text = " a2 ";
  table.RowAt(1).to = "";
  table.LeaveStationEdit();
  EXPECT_EQ(table.RowAt(0).station, "50.5");
  table.Ok(texts);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], (BEREICHSTEXTDATEN{505, 200, "a2", 0}));  // start after end stays
}

TEST(TextBoxes, CommentTableRetextsOnly) {
  std::vector<TEXTDATEN> comments = {{123, 173, "(12.3)", 0}, {200, 250, "Schacht", 0}};
  TextListLogic table = TextListLogic::ForComments(comments);
  EXPECT_EQ(table.RowAt(0).inFile, "17.3");
  table.RowAt(0).station = "";  // not editable: changes nothing
  table.RowAt(0).text = " Riss ";
  table.RowAt(1).group = 3;
  table.Ok(comments);
  ASSERT_EQ(comments.size(), 2u);
  EXPECT_EQ(comments[0], (TEXTDATEN{123, 173, "Riss", 0}));
  EXPECT_EQ(comments[1], (TEXTDATEN{200, 250, "Schacht", 3}));
}

TEST(TextBoxes, RecordsPastTheTableAreKept) {
  std::vector<TEXTDATEN> texts(TextListLogic::kMaxRows + 3, TEXTDATEN{10, 0, "t", 0});
  texts.back().text = "last";
  TextListLogic table = TextListLogic::ForFreeTexts(texts, 0);
  EXPECT_EQ(table.Count(), TextListLogic::kMaxRows);
  table.RowAt(0).station = "";
  table.Ok(texts);
  EXPECT_EQ(texts.size(), TextListLogic::kMaxRows + 2u);
  EXPECT_EQ(texts.back().text, "last");
}

TEST(TextBoxes, EmptyListsAreTold) {
  const struct {
    Kind kind;
    const char* message;
  } cases[] = {{Kind::FreeTexts, "Es wurden noch keine freien Textboxen erzeugt"},
               {Kind::RangeTexts, "Es wurden noch keine Bereichstextboxen erzeugt"},
               {Kind::Comments, "Es wurden keine Messungskommentare gefunden"}};
  for (const auto& c : cases) {
    CRilvexDoc doc;
    ScriptedPrompts prompts;
    bool opened = false;
    EXPECT_FALSE(EditTextList(doc, c.kind, prompts, [&](TextListLogic&) { return opened = true; }));
    EXPECT_FALSE(opened);
    ASSERT_EQ(prompts.Shown().size(), 1u);
    EXPECT_EQ(prompts.Shown()[0].text, c.message);
  }
  CRilvexDoc doc;
  ScriptedPrompts prompts;
  doc.FreeTexts() = {{100, 0, "a", 0}};
  EXPECT_FALSE(EditTextList(doc, Kind::FreeTexts, prompts, [](TextListLogic& table) {
    table.RowAt(0).station = "";
    return false;  // Abbrechen
  }));
  EXPECT_EQ(doc.FreeTexts().size(), 1u);
}

TEST(TextBoxes, SwatchColourOfGroup) {
  FahrtEinstellungen settings;
  EXPECT_EQ(TextListLogic::SwatchColour(settings, 3), settings.TextFarbe(3));
  EXPECT_EQ(TextListLogic::SwatchColour(settings, 7), settings.TextFarbe(0));
  EXPECT_EQ(TextListLogic::SwatchColour(settings, -1), settings.TextFarbe(0));
}

}  // namespace
}  // namespace rilvex
