/*
 * Checks how the user adds, edits and removes the text boxes of a diagram, from the clicks in the
 * strip through the dialogs to the stored edit state and the drawn page. The commands take the
 * document, the prompts and a callback that stands in for the dialog; returning true accepts it
 * and false cancels. Stations are whole decimetres in the lists and metres with one decimal in the
 * dialogs. The list table works on its own copy of the records and writes them back in Ok.
 */
#include "view/TextBoxes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ScriptedPrompts.h"
#include "support/DriveBuilder.h"
#include "support/RecordingSurface.h"
#include "support/TempFolder.h"
#include "text/Cp1252.h"
#include "view/DiagramStrip.h"
#include "view/PrintedSheet.h"
#include "view/StripContextMenu.h"

namespace rilvex {
namespace {

using namespace literals;
using Kind = TextListLogic::Kind;
using Page = TextListLogic::PageButton;

// A drive from `first` to `last` (dm).
void MakeDrive(CRilvexDoc& doc, int first, int last) {
  // Two points are enough, since their order alone makes the drive ascending or descending.
  testing::DriveBuilder().Stations({first, last}).Into(doc.Drive());
}

TEST(TextBoxes, InsertFreeText) {
  CRilvexDoc doc;
  MakeDrive(doc, 1000, 0);  // descending
  ScriptedPrompts prompts;
  int opened = 0;
  // Counts its calls and would accept the dialog, so a dialog opened without a click shows up both
  // in the count and in the result.
  const auto never = [&](FreierTextLogic&) { return ++opened, true; };
  EXPECT_FALSE(InsertFreeText(doc, prompts, never));
  ASSERT_EQ(prompts.Shown().size(), 1u);
  EXPECT_EQ(prompts.Shown()[0].text,
            "Wählen Sie zuerst durch Mausklick in einem Diagramm die\ngewünschte Position für "
            "die Textbox!"_cp1252);
  EXPECT_EQ(opened, 0);

  // The list is in the order of the descending drive, from 900 down to 100, and the new text has
  // to find its place between the two.
  doc.FreeTexts() = {{900, 0, "a", 1}, {100, 0, "b", 0}};
  doc.Clicks().Push("500");
  EXPECT_TRUE(InsertFreeText(doc, prompts, [](FreierTextLogic& dialog) {
    EXPECT_EQ(dialog.Adjusted(), "50.0");
    EXPECT_EQ(dialog.InFile(), "50.0");
    EXPECT_EQ(dialog.Text(), "???");
    // A decimal comma is accepted, and 12.34 m is stored as 123 dm. The station typed here
    // replaces the clicked 500.
    dialog.SetAdjusted("12,34");
    dialog.SetText("Riss");
    return true;
  }));
  ASSERT_EQ(doc.FreeTexts().size(), 3u);
  EXPECT_EQ(doc.FreeTexts()[0], (TEXTDATEN{900, 0, "a", 1}));
  EXPECT_EQ(doc.FreeTexts()[1], (TEXTDATEN{123, 0, "Riss", 0}));  // re-sorted downward
  EXPECT_EQ(doc.FreeTexts()[2], (TEXTDATEN{100, 0, "b", 0}));
  EXPECT_EQ(doc.Clicks().Entry(0), "500");  // inserting does not use the click up

  // The click is still there, so the dialog opens again; cancelling it must leave the list at
  // three texts.
  EXPECT_FALSE(InsertFreeText(doc, prompts, [](FreierTextLogic&) { return false; }));
  EXPECT_EQ(doc.FreeTexts().size(), 3u);
}

TEST(TextBoxes, StationsInTheFileFollowTheShift) {
  // The shift is added to get the station in the file: 1000 + 25 = 1025 dm, shown as "102.5".
  // Going back it is subtracted, 200.0 - 2.5 = 197.5.
  FreierTextLogic free(1000, 25);
  EXPECT_EQ(free.InFile(), "102.5");
  free.SetInFile("200");
  free.LeaveInFile();
  EXPECT_EQ(free.Adjusted(), "197.5");

  using Edit = BereichstextLogic::Edit;
  // With a negative shift the file's stations are the smaller ones: 500 - 10 = 490 dm, shown as
  // "49.0".
  BereichstextLogic range(500, 800, -10);
  EXPECT_EQ(range.Station(Edit::FromInFile), "49.0");
  EXPECT_EQ(range.Station(Edit::ToInFile), "79.0");
  range.SetStation(Edit::ToAdjusted, "90,04");
  // Leaving the field rewrites the entry to one decimal, "90,04" becoming "90.0", and brings its
  // counterpart along.
  range.Leave(Edit::ToAdjusted);
  EXPECT_EQ(range.Station(Edit::ToAdjusted), "90.0");
  EXPECT_EQ(range.Station(Edit::ToInFile), "89.0");
  range.SetStation(Edit::FromInFile, "10");
  range.Leave(Edit::FromInFile);
  EXPECT_EQ(range.Station(Edit::FromInFile), "10.0");
  EXPECT_EQ(range.Station(Edit::FromAdjusted), "11.0");
}

// The clicks come as 800, then 500. The dialog shows them from small to large in either case,
// while the stored range runs with the drive: 500 to 800 ascending, 800 to 500 descending.
TEST(TextBoxes, InsertRangeTextInDriveDirection) {
  for (const bool ascending : {true, false}) {
    SCOPED_TRACE(ascending ? "ascending" : "descending");
    CRilvexDoc doc;
    MakeDrive(doc, ascending ? 0 : 1000, ascending ? 1000 : 0);
    ScriptedPrompts prompts;
    doc.Clicks().Push("800");
    // One click does not make a range, so the command ends with a message although the callback
    // would accept.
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
  // 20 records against 18 visible rows leave 2 as the highest first row, and the paging steps
  // below are held between 0 and 2.
  for (int i = 1; i <= 20; ++i) texts.push_back({i * 10, 0, "t", 0});
  TextListLogic table = TextListLogic::ForFreeTexts(texts, 0);
  EXPECT_TRUE(table.PagingShown());
  // The steps build on one another: nine rows forward from 0 stops at 2, one back gives 1, nine
  // back stops at 0.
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
  // Exactly 18 records fill the window, so paging is not offered.
  texts.resize(18);
  EXPECT_FALSE(TextListLogic::ForFreeTexts(texts, 0).PagingShown());
  texts.resize(5);
  TextListLogic few = TextListLogic::ForFreeTexts(texts, 0);
  // With fewer records than rows the last page is also the first.
  few.Page(Page::Last);
  EXPECT_EQ(few.First(), 0);
  EXPECT_EQ(few.VisibleCount(), 5);
}

TEST(TextBoxes, FreeTextTableEditsAndDeletes) {
  std::vector<TEXTDATEN> texts = {{100, 0, "a", 0}, {200, 0, "b", 1}, {300, 0, "c", 2}};
  TextListLogic table = TextListLogic::ForFreeTexts(texts, 15);
  EXPECT_EQ(table.RowAt(0).station, "10.0");
  EXPECT_EQ(table.RowAt(0).inFile, "11.5");
  // Row 0 tests blanks and comma in a station, row 1 an emptied text, and row 2 a blank station,
  // which is the way to delete a record.
  table.RowAt(0).station = " 12,34 ";
  table.RowAt(1).text = "  ";
  table.RowAt(1).group = 4;
  table.RowAt(2).station = "   ";
  // Brings the edited stations into their final form: " 12,34 " becomes "12.3", and with the shift
  // of 15 dm the file's station becomes "13.8".
  table.LeaveStationEdit();
  EXPECT_EQ(table.RowAt(0).station, "12.3");
  EXPECT_EQ(table.RowAt(0).inFile, "13.8");
  EXPECT_EQ(table.RowAt(2).station, "");
  // The vector is unchanged until here; Ok puts the rows that still have a station back into it.
  table.Ok(texts);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], (TEXTDATEN{123, 0, "a", 0}));
  EXPECT_EQ(texts[1], (TEXTDATEN{200, 0, "", 4}));  // an empty text stays, undrawn
}

TEST(TextBoxes, RangeTableKeepsTheOrderEntered) {
  std::vector<BEREICHSTEXTDATEN> texts = {{100, 200, "a", 0}, {300, 400, "b", 0}};
  TextListLogic table = TextListLogic::ForRangeTexts(texts, 0);
  EXPECT_EQ(table.RowAt(1).toInFile, "40.0");
  // A colon also serves as decimal separator, so "50:5" is read as 50.5 m. Blanks around a text
  // are dropped.
  table.RowAt(0).station = "50:5";
  table.RowAt(0).text = " a2 ";
  // A range without its end is deleted just like one without its start.
  table.RowAt(1).to = "";
  table.LeaveStationEdit();
  EXPECT_EQ(table.RowAt(0).station, "50.5");
  table.Ok(texts);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], (BEREICHSTEXTDATEN{505, 200, "a2", 0}));  // start after end stays
}

TEST(TextBoxes, CommentTableRetextsOnly) {
  // For comments the second number is the station in the file itself, 173 dm shown as "17.3", so
  // no shift is passed to the table.
  std::vector<TEXTDATEN> comments = {{123, 173, "(12.3)", 0}, {200, 250, "Schacht", 0}};
  TextListLogic table = TextListLogic::ForComments(comments);
  EXPECT_EQ(table.RowAt(0).inFile, "17.3");
  table.RowAt(0).station = "";  // not editable: changes nothing
  table.RowAt(0).text = " Riss ";
  table.RowAt(1).group = 3;
  // Takes over text and group but not the station: the emptied field of row 0 neither moves nor
  // deletes the comment.
  table.Ok(comments);
  ASSERT_EQ(comments.size(), 2u);
  EXPECT_EQ(comments[0], (TEXTDATEN{123, 173, "Riss", 0}));
  EXPECT_EQ(comments[1], (TEXTDATEN{200, 250, "Schacht", 3}));
}

TEST(TextBoxes, RecordsPastTheTableAreKept) {
  // Three records more than the table holds. Deleting row 0 must leave kMaxRows + 2, with the last
  // one still at the end.
  std::vector<TEXTDATEN> texts(TextListLogic::kMaxRows + 3, TEXTDATEN{10, 0, "t", 0});
  texts.back().text = "last";
  TextListLogic table = TextListLogic::ForFreeTexts(texts, 0);
  EXPECT_EQ(table.Count(), TextListLogic::kMaxRows);
  table.RowAt(0).station = "";
  table.Ok(texts);
  EXPECT_EQ(texts.size(), TextListLogic::kMaxRows + 2u);
  EXPECT_EQ(texts.back().text, "last");
}

// The table holds 2048 rows, so 2053 records leave 5 outside. The user is told this before the
// dialog opens, and the rest must survive the write-back in place.
TEST(TextBoxes, LongListsAreToldAndKeepTheirRest) {
  CRilvexDoc doc;
  for (int i = 0; i < TextListLogic::kMaxRows + 5; ++i)
    doc.FreeTexts().push_back({i, 0, std::string("t").append(std::to_string(i)), 0});
  ScriptedPrompts prompts;
  int opened = 0;
  EXPECT_TRUE(EditTextList(
      doc, Kind::FreeTexts, prompts,
      [&](TextListLogic& table) {
        EXPECT_EQ(prompts.Shown().size(), 1u);  // told before the dialog shows
        EXPECT_EQ(table.Count(), TextListLogic::kMaxRows);
        // The requested row 2050 does not exist in the table, so it opens on its last full page
        // instead.
        EXPECT_EQ(table.First(), TextListLogic::kMaxRows - TextListLogic::kVisibleRows);
        table.RowAt(table.Count() - 1).text = "changed";
        return ++opened, true;
      },
      TextListLogic::kMaxRows + 2));  // past the table: its last page
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(prompts.Shown().size(), 1u);
  EXPECT_EQ(prompts.Shown()[0].text,
            "Die Liste enthält 2053 Einträge. Bearbeitet werden können hier die ersten 2048; "
            "die übrigen 5 bleiben unverändert erhalten."_cp1252);
  ASSERT_EQ(doc.FreeTexts().size(), TextListLogic::kMaxRows + 5u);
  EXPECT_EQ(doc.FreeTexts()[TextListLogic::kMaxRows - 1].text, "changed");
  EXPECT_EQ(doc.FreeTexts().back(), (TEXTDATEN{TextListLogic::kMaxRows + 4, 0, "t2052", 0}));

  // Comments past the table keep text and group alike.
  doc.StarTexts().assign(TextListLogic::kMaxRows + 1, TEXTDATEN{10, 10, "c", 2});
  // 2049 comments, one more than fits. The edit gives group 5 to the rows in the table, and the
  // record behind them has to keep its 2.
  EXPECT_TRUE(EditTextList(doc, Kind::Comments, prompts, [](TextListLogic& table) {
    for (int i = 0; i < table.Count(); ++i) table.RowAt(i).group = 5;
    return true;
  }));
  EXPECT_EQ(doc.StarTexts()[TextListLogic::kMaxRows - 1].group, 5);
  EXPECT_EQ(doc.StarTexts().back().group, 2);
}

TEST(TextBoxes, ShowRowPagesTheTableToIt) {
  std::vector<TEXTDATEN> texts(25, TEXTDATEN{10, 0, "t", 0});
  TextListLogic table = TextListLogic::ForFreeTexts(texts, 0);
  // With 25 rows and 18 visible, the requested row becomes the first one as far as row 7; beyond
  // that the window stays at the end. Rows outside the table, such as -3 and 5000, are held to the
  // nearest limit.
  const struct {
    int row;
    int first;
  } cases[] = {{0, 0}, {5, 5}, {7, 7}, {20, 7}, {24, 7}, {-3, 0}, {5000, 7}};
  for (const auto& c : cases) {
    table.ShowRow(c.row);
    EXPECT_EQ(table.First(), c.first) << c.row;
  }
  TextListLogic few = TextListLogic::ForFreeTexts({texts.begin(), texts.begin() + 3}, 0);
  few.ShowRow(2);
  EXPECT_EQ(few.First(), 0);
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
    // The assignment both records the opening and returns true, so an empty list that opened its
    // dialog would fail two checks.
    EXPECT_FALSE(EditTextList(doc, c.kind, prompts, [&](TextListLogic&) { return opened = true; }));
    EXPECT_FALSE(opened);
    ASSERT_EQ(prompts.Shown().size(), 1u);
    EXPECT_EQ(prompts.Shown()[0].text, c.message);
  }
  CRilvexDoc doc;
  ScriptedPrompts prompts;
  doc.FreeTexts() = {{100, 0, "a", 0}};
  // The deletion was made in the table alone; because the dialog is cancelled, it does not reach
  // the document.
  EXPECT_FALSE(EditTextList(doc, Kind::FreeTexts, prompts, [](TextListLogic& table) {
    table.RowAt(0).station = "";
    return false;  // Abbrechen
  }));
  EXPECT_EQ(doc.FreeTexts().size(), 1u);
}

// One click enables the free text and two enable the range text. A list can be edited once it
// holds a record, even one with an empty text.
TEST(TextBoxes, CommandsAreEnabledByTheirData) {
  CRilvexDoc doc;
  EXPECT_FALSE(CanInsertFreeText(doc.Clicks()));
  EXPECT_FALSE(CanInsertRangeText(doc.Clicks()));
  doc.Clicks().Push("100");
  EXPECT_TRUE(CanInsertFreeText(doc.Clicks()));
  EXPECT_FALSE(CanInsertRangeText(doc.Clicks()));
  doc.Clicks().Push("200");
  EXPECT_TRUE(CanInsertRangeText(doc.Clicks()));
  for (const Kind kind : {Kind::FreeTexts, Kind::RangeTexts, Kind::Comments})
    EXPECT_FALSE(CanEditTextList(doc, kind));
  doc.FreeTexts() = {{1, 0, "", 0}};
  EXPECT_TRUE(CanEditTextList(doc, Kind::FreeTexts));
  EXPECT_FALSE(CanEditTextList(doc, Kind::RangeTexts));
  doc.RangeTexts() = {{1, 2, "", 0}};
  doc.StarTexts() = {{1, 1, "", 0}};
  EXPECT_TRUE(CanEditTextList(doc, Kind::RangeTexts));
  EXPECT_TRUE(CanEditTextList(doc, Kind::Comments));
}

TEST(TextBoxes, SwatchColourOfGroup) {
  FahrtEinstellungen settings;
  EXPECT_EQ(TextListLogic::SwatchColour(settings, 3), settings.TextFarbe(3));
  // Groups without a colour of their own, above or below the valid numbers, fall back to the
  // colour of group 0.
  EXPECT_EQ(TextListLogic::SwatchColour(settings, 7), settings.TextFarbe(0));
  EXPECT_EQ(TextListLogic::SwatchColour(settings, -1), settings.TextFarbe(0));
}

TEST(StripContextMenu, OffersWhatAppliesAtTheStation) {
  CRilvexDoc doc;
  MakeDrive(doc, 0, 2000);
  // The two excluded ranges overlap from 200 to 300, and the range text is entered backwards, from
  // 900 to 700; the cases below rely on both.
  doc.Excluded().SetAscending(true);
  doc.Excluded().Add(100, 300, "");
  doc.Excluded().Add(200, 400, "");
  doc.FreeTexts() = {{500, 0, "a", 0}, {520, 0, "b", 0}};
  doc.RangeTexts() = {{900, 700, "r", 0}};
  using A = StripAction;
  const StripMenuEntry editRange{A::EditExcludedRange, "Bereich bearbeiten…"_cp1252, 0};
  const StripMenuEntry here{A::InsertFreeTextHere, "freien Text hier einfügen…"_cp1252};
  const StripMenuEntry rangeText{A::InsertRangeText, "Bereichstext einfügen…"_cp1252};
  const StripMenuEntry exclude{A::ExcludeRange, "Bereich aus der Auswertung nehmen"};
  const auto editText = [](int index, bool range) {
    return StripMenuEntry{A::EditText, "Text bearbeiten…"_cp1252, index, range};
  };
  const struct {
    int station;
    bool twoClicks;
    std::optional<int> box;  // the free text whose box is under the pointer
    std::vector<StripMenuEntry> entries;
  } cases[] = {
      {50, false, {}, {here}},
      {50, true, {}, {here, rangeText, exclude}},
      {100, false, {}, {editRange, here}},                     // a range's end belongs to it
      {250, true, {}, {editRange, here, rangeText, exclude}},  // overlapping: the first
      {500, false, {}, {here}},  // on a free text's station, beside its box
      {600, false, 0, {here, editText(0, false)}},
      {600, false, 1, {here, editText(1, false)}},
      {800, false, {}, {here, editText(0, true)}},  // either way round
      {900, false, {}, {here, editText(0, true)}},
      {800, false, 1, {here, editText(1, false)}},  // a box over a range text wins
      {50, false, 7, {here}},                       // no such free text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.station);
    // The document is shared by the cases, so the clicks of the previous one have to go first.
    doc.Clicks() = CFifo{};
    if (c.twoClicks) {
      doc.Clicks().Push("10");
      doc.Clicks().Push("20");
    }
    EXPECT_EQ(StripContextMenu(doc, c.station, c.box), c.entries);
  }
}

// Texts inserted and edited through the commands are in the ".zi4" at once, and a
// second opening finds them as they were.
class TextsInTheEditState : public testing::TempFolderTest {
 protected:
  // Opens the same path for both documents, so that the second one reads what the first has
  // stored.
  bool Open(CRilvexDoc& doc) {
    DocumentHost host{prompts_, defaults_,
                      [](VorabanpassungenLogic& dialog) { return dialog.Ok(); }};
    return doc.Open(dir_ / "fahrt.exp", host);
  }
  ScriptedPrompts prompts_;
  FahrtEinstellungen defaults_;
};

TEST_F(TextsInTheEditState, InsertEditCloseAndReopen) {
  // Writes 1001 points, one per decimetre, with a comment at 400 and another at 600. Both are read
  // into the star texts.
  std::string file = "IMEXPORT001 FELDTRENNER=;\r\n***\r\n";
  for (int i = 0; i <= 1000; ++i)
    file += "3;" + std::to_string(i / 10000.0) + ";3.5;" + (i == 400 ? "Schacht" : "") +
            (i == 600 ? "Fuge" : "") + "\r\n";
  file += "***\r\n";
  std::ofstream(dir_ / "fahrt.exp", std::ios::binary) << file;
  const std::filesystem::path zi4 = dir_ / "fahrt.exp.zi4";
  std::vector<TEXTDATEN> comments;
  {
    CRilvexDoc doc;
    ASSERT_TRUE(Open(doc));
    ASSERT_EQ(doc.StarTexts().size(), 2u);
    // A free text takes the latest click, here 123. As inserting does not use clicks up, the same
    // two then give the range text its 123 to 300.
    doc.Clicks().Push("300");
    doc.Clicks().Push("123");
    ASSERT_TRUE(InsertFreeText(doc, prompts_, [](FreierTextLogic& d) {
      // The text contains the characters that separate records and mark the group in the stored
      // form. It must still come back as plain text in group 0.
      d.SetText("Riss_<1>");
      return true;
    }));
    // Read from disk while the document is still open, which shows that the command itself has
    // stored the text.
    EXPECT_NE(testing::ReadAll(zi4).find("FREIETEXTE=123_"), std::string::npos);
    ASSERT_TRUE(InsertRangeText(doc, prompts_, [](BereichstextLogic& d) {
      d.SetText("Baustelle");
      return true;
    }));
    // Takes the station from its argument and leaves the clicks out of it: 777 dm appears as
    // "77.7".
    ASSERT_TRUE(InsertFreeTextAt(doc, 777, prompts_, [](FreierTextLogic& d) {
      EXPECT_EQ(d.Adjusted(), "77.7");
      return true;
    }));
    ASSERT_TRUE(EditTextList(doc, Kind::Comments, prompts_, [](TextListLogic& table) {
      // Row 1 is the comment at station 600.
      table.RowAt(1).text = "Fahrbahnübergang"_cp1252;
      table.RowAt(1).group = 3;
      return true;
    }));
    ASSERT_TRUE(EditTextList(doc, Kind::RangeTexts, prompts_, [](TextListLogic& table) {
      table.RowAt(0).group = 2;
      return true;
    }));
    const std::string stored = testing::ReadAll(zi4);
    EXPECT_NE(stored.find("BEREICHSTEXTE=123_300_Baustelle<2>_"), std::string::npos) << stored;
    EXPECT_NE(stored.find("<3>_"), std::string::npos) << stored;
    EXPECT_EQ(doc.FreeTexts().size(), 2u);  // the lists stay while open
    EXPECT_TRUE(prompts_.Shown().empty());
    // Kept for comparison with the reopened document, as this one goes out of scope.
    comments = doc.StarTexts();
    ASSERT_TRUE(doc.Close(prompts_));
  }
  CRilvexDoc again;
  ASSERT_TRUE(Open(again));
  EXPECT_EQ(again.FreeTexts(),
            (std::vector<TEXTDATEN>{{123, 0, "Riss_<1>", 0}, {777, 0, "???", 0}}));
  EXPECT_EQ(again.RangeTexts(), (std::vector<BEREICHSTEXTDATEN>{{123, 300, "Baustelle", 2}}));
  EXPECT_EQ(again.StarTexts(), comments);
  EXPECT_EQ(again.StarTexts()[1].text, "Fahrbahnübergang"_cp1252);

  // The page drawn from the reopened document shows every text in its group's colour.
  ViewState view;
  ApplicationContext app;
  DiagramRenderer renderer{view, app};
  // The zoom level and layout have to be set before the page is prepared and drawn, since the
  // pages follow from them.
  view.SetZoomLevel(5);
  view.Layout(again.Drive(), DrawnLengthScale(again.EditState()));
  testing::RecordingSurface surface;
  PrepareDiagramPage(again, view, app, 1);
  renderer.DrawPage(surface, again, 1, {0, 0});
  std::vector<std::pair<std::string, Colour>> drawn;
  for (const testing::RecordedCall& call : surface.CallsOf("DrawTextInRect"))
    drawn.emplace_back(call.text, call.state.textColour);
  const FahrtEinstellungen& colours = again.EditState().Settings();
  // Text and colour are looked up as a pair, so a text drawn in the colour of another group does
  // not count as found.
  for (const auto& [text, group] : std::vector<std::pair<std::string, int>>{
           {"Riss_<1>", 0}, {"???", 0}, {"Baustelle", 2}, {"Fahrbahnübergang"_cp1252, 3}}) {
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::pair{text, colours.TextFarbe(group)}),
              drawn.end())
        << text;
  }
}

}  // namespace
}  // namespace rilvex
