// The text commands as a user runs them: two clicks, the insertion dialogs, the list
// dialogs with their paging and colour swatches, the strip's context menu, and the
// texts found again after reopening.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <vector>

#include "BereichstextDlg.h"
#include "DiagramView.h"
#include "DialogDriver.h"
#include "Dialogs.h"
#include "FreierTextDlg.h"
#include "MainFrame.h"
#include "TextListeDlg.h"
#include "qt/QtText.h"
#include "text/Cp1252.h"
#include "text/Numbers.h"

namespace rilvex {
namespace {

using namespace literals;
using Kind = TextListLogic::Kind;
using Page = TextListLogic::PageButton;
using namespace driver;

// The swatch shows its colour through the palette's Window role, so that is where it is read.
QColor SwatchColour(const QLabel* swatch) { return swatch->palette().color(QPalette::Window); }

QColor AsQColor(Colour c) { return QColor(c.Red(), c.Green(), c.Blue()); }

// Adds to the main frame fixture what the text tests share: opening with a painted strip, the
// state of a command, the saved side file and the context menu. Dialogs are driven by handlers
// that a test registers with WhenOpen before it triggers the command that opens them.
class TextDialogs : public driver::MainFrameTest {
 protected:
  // May return null, so tests assert on the result before they use it.
  CRilvexView* Open() {
    CRilvexView* view = OpenFirstTime();
    if (view) view->viewport()->repaint();  // the strips are where clicks find them
    return view;
  }
  CRilvexView* Reopen() {
    CRilvexView* view = MainFrameTest::Reopen();  // known now: no first dialog
    if (view) view->viewport()->repaint();
    return view;
  }
  bool Enabled(CommandId id) { return frame_->Command(id)->isEnabled(); }
  // Reads the file anew on each call. A file that cannot be opened gives an empty array, so a
  // contains() check on it fails plainly.
  QByteArray Zi4() {
    QFile file(path_ + ".zi4");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The context menu at a station, its entries ("-" a separator); `choose` is triggered.
  QStringList MenuAt(CRilvexView& view, int station, const QString& choose = {}) {
    return MenuAt(view, PointAt(view, station), choose);
  }
  // The handler has to be registered before the event is sent: it runs while the menu is open and
  // fills entries, which are complete when sendEvent returns. If the chosen entry opens a dialog,
  // the test registers that dialog's handler before calling this.
  QStringList MenuAt(CRilvexView& view, QPoint at, const QString& choose = {}) {
    QStringList entries;
    WhenOpen<QMenu>([&entries, choose](QMenu& menu) {
      QAction* chosen = nullptr;
      for (QAction* a : menu.actions()) {
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (a->text() == choose) chosen = a;
      }
      if (chosen) chosen->trigger();
      menu.close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &event);
    return entries;
  }
};

TEST_F(TextDialogs, FreeAndRangeTextFromTwoClicksAndFoundAgain) {
  CRilvexView* view = Open();
  ASSERT_NE(view, nullptr);
  for (CommandId id : {CommandId::InsertFreeText, CommandId::InsertRangeText,
                       CommandId::EditFreeTexts, CommandId::EditRangeTexts})
    EXPECT_FALSE(Enabled(id));
  // Stations count decimetres here and the dialogs show metres, so 123 appears as 12.3.
  view->Click(PointAt(*view, 123), Qt::NoModifier);
  EXPECT_TRUE(Enabled(CommandId::InsertFreeText));
  EXPECT_FALSE(Enabled(CommandId::InsertRangeText));

  // Counts the openings; without it the checks inside the handler would be skipped unnoticed if
  // the dialog did not appear.
  int seen = 0;
  WhenOpen<CFreierTextDlg>(
      [](CFreierTextDlg& d) {
        EXPECT_EQ(d.windowTitle(), "freien Text einfügen");
        EXPECT_EQ(Child<QLineEdit>(d, "edit1031")->text(), "12.3");
        EXPECT_EQ(Child<QLineEdit>(d, "edit1032")->text(), "12.3");
        EXPECT_EQ(Child<QLineEdit>(d, "edit1040")->text(), "???");
        // The comma is accepted and rewritten as a point, and the second station field follows the
        // first.
        Type(Child<QLineEdit>(d, "edit1031"), "15,3");
        EXPECT_EQ(Child<QLineEdit>(d, "edit1032")->text(), "15.3");
        // The text holds "_" and "<2>", the same signs that part the entries and groups in the
        // saved file, so it also tests that they survive saving and reopening.
        Child<QLineEdit>(d, "edit1040")->setText("Riss über_<2>");
        ClickButton(d, QStringLiteral("OK"));
      },
      &seen);
  frame_->Command(CommandId::InsertFreeText)->trigger();
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(view->Doc().FreeTexts(), (std::vector<TEXTDATEN>{{153, 0, "Riss über_<2>"_cp1252, 0}}));
  EXPECT_TRUE(Enabled(CommandId::EditFreeTexts));
  EXPECT_TRUE(Zi4().contains("FREIETEXTE=153_")) << Zi4().toStdString();

  // The second click completes a range, which is what enables the range command.
  view->Click(PointAt(*view, 200), Qt::NoModifier);
  EXPECT_TRUE(Enabled(CommandId::InsertRangeText));
  WhenOpen<CBereichstextDlg>([](CBereichstextDlg& d) {
    EXPECT_EQ(d.windowTitle(), "Bereichstext einfügen");
    EXPECT_EQ(Child<QLineEdit>(d, "edit1033")->text(), "20.0");  // von: the newest click
    EXPECT_EQ(Child<QLineEdit>(d, "edit1032")->text(), "12.3");
    EXPECT_EQ(Child<QLineEdit>(d, "edit1034")->text(), "20.0");
    EXPECT_EQ(Child<QLineEdit>(d, "edit1035")->text(), "12.3");
    // 9,04 is rounded to one decimal, 9.0, and the other field for the same end changes with it.
    Type(Child<QLineEdit>(d, "edit1035"), "9,04");
    EXPECT_EQ(Child<QLineEdit>(d, "edit1035")->text(), "9.0");
    EXPECT_EQ(Child<QLineEdit>(d, "edit1032")->text(), "9.0");
    Child<QLineEdit>(d, "edit1040")->setText("Baustelle");
    ClickButton(d, QStringLiteral("OK"));
  });
  frame_->Command(CommandId::InsertRangeText)->trigger();
  // Ordered in drive direction, the drive ascending.
  EXPECT_EQ(view->Doc().RangeTexts(), (std::vector<BEREICHSTEXTDATEN>{{90, 200, "Baustelle", 0}}));
  EXPECT_TRUE(Enabled(CommandId::EditRangeTexts));
  EXPECT_TRUE(Zi4().contains("BEREICHSTEXTE=90_200_Baustelle<0>_"));

  // Cancelling inserts nothing.
  WhenOpen<CFreierTextDlg>([](CFreierTextDlg& d) { d.reject(); });
  frame_->Command(CommandId::InsertFreeText)->trigger();
  EXPECT_EQ(view->Doc().FreeTexts().size(), 1u);

  // Reopening reads the texts back from disk, so these checks cover the saved form and not only
  // the document in memory.
  CRilvexView* again = Reopen();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Doc().FreeTexts(),
            (std::vector<TEXTDATEN>{{153, 0, "Riss über_<2>"_cp1252, 0}}));
  EXPECT_EQ(again->Doc().RangeTexts(), (std::vector<BEREICHSTEXTDATEN>{{90, 200, "Baustelle", 0}}));
  EXPECT_TRUE(Enabled(CommandId::EditFreeTexts));
  EXPECT_TRUE(Enabled(CommandId::EditRangeTexts));
}

TEST_F(TextDialogs, FreeTextListPagesPastEighteenRows) {
  CRilvexView* view = Open();
  ASSERT_NE(view, nullptr);
  // Text i lies at i times 10 m in group i % 6: t1 is in group index 1, shown as "Gruppe 2", and
  // t23 in group index 5.
  for (int i = 1; i <= 25; ++i)
    view->Doc().FreeTexts().push_back(
        {i * 100, 0, std::string("t").append(std::to_string(i)), i % 6});
  const FahrtEinstellungen& settings = view->Doc().EditState().Settings();
  WhenOpen<CTextListeDlg>([&settings](CTextListeDlg& d) {
    EXPECT_EQ(d.windowTitle(), "Freie Texte bearbeiten");
    EXPECT_TRUE(d.PageButton(Page::Last)->isVisibleTo(&d));
    EXPECT_EQ(d.Row(0).station->text(), "10.0");
    EXPECT_EQ(d.Row(17).station->text(), "180.0");
    EXPECT_EQ(d.Row(0).group->currentText(), "Gruppe 2");
    EXPECT_EQ(SwatchColour(d.Row(0).swatch), AsQColor(settings.TextFarbe(1)));
    EXPECT_TRUE(d.Row(0).inFile->isReadOnly());

    // With 25 texts and 18 rows the last page starts at the eighth text: row 0 shows 80.0 and row
    // 17 shows 250.0.
    d.PageButton(Page::Last)->click();
    EXPECT_EQ(d.Row(0).station->text(), "80.0");
    EXPECT_EQ(d.Row(17).station->text(), "250.0");
    d.Row(17).text->setText("letzter");
    // An emptied station deletes its text; row 16 of this page is t24.
    d.Row(16).station->clear();  // 240.0 goes
    // Nine rows back from the eighth text would pass the start, so the list stops at the first
    // one.
    d.PageButton(Page::Back9)->click();
    EXPECT_EQ(d.Row(0).station->text(), "10.0");
    d.PageButton(Page::Forward1)->click();
    EXPECT_EQ(d.Row(0).station->text(), "20.0");
    d.PageButton(Page::First)->click();

    d.Row(0).group->setCurrentIndex(4);
    EXPECT_EQ(SwatchColour(d.Row(0).swatch), AsQColor(settings.TextFarbe(4)));
    // Blanks are dropped, the comma is read as a decimal mark and 33.36 is rounded to 33.4, which
    // is stored as 334.
    Type(d.Row(1).station, " 33,36 ");
    EXPECT_EQ(d.Row(1).station->text(), "33.4");
    EXPECT_EQ(d.Row(1).inFile->text(), "33.4");
    ClickButton(d, QStringLiteral("OK"));
  });
  view->EditTexts(Kind::FreeTexts);
  const std::vector<TEXTDATEN>& texts = view->Doc().FreeTexts();
  // One of the 25 texts was deleted. The edits made on different pages all arrive with the one OK,
  // and t2 keeps its place although 334 now lies beyond t3 at 300.
  ASSERT_EQ(texts.size(), 24u);
  EXPECT_EQ(texts[0], (TEXTDATEN{100, 0, "t1", 4}));
  EXPECT_EQ(texts[1], (TEXTDATEN{334, 0, "t2", 2}));
  EXPECT_EQ(texts[22], (TEXTDATEN{2300, 0, "t23", 5}));
  EXPECT_EQ(texts[23], (TEXTDATEN{2500, 0, "letzter", 1}));

  // Few rows: no paging, the rest of the table hidden.
  view->Doc().FreeTexts().resize(3);
  // Three texts fill rows 0 to 2; the row after them is hidden along with the paging buttons.
  WhenOpen<CTextListeDlg>([](CTextListeDlg& d) {
    EXPECT_FALSE(d.PageButton(Page::First)->isVisibleTo(&d));
    EXPECT_TRUE(d.Row(2).station->isVisibleTo(&d));
    EXPECT_FALSE(d.Row(3).station->isVisibleTo(&d));
    d.Row(0).text->setText("nicht übernommen");
    d.reject();
  });
  // The dialog was rejected, so the text typed into it must not reach the document.
  view->EditTexts(Kind::FreeTexts);
  EXPECT_EQ(view->Doc().FreeTexts()[0].text, "t1");
}

TEST_F(TextDialogs, CommentRecolouredAndCorrected) {
  CRilvexView* view = Open();
  ASSERT_NE(view, nullptr);
  ASSERT_FALSE(view->Doc().StarTexts().empty());
  ASSERT_TRUE(Enabled(CommandId::EditComments));
  // A copy, because the dialog changes the entry in the document and the old station is still
  // needed for the comparison.
  const TEXTDATEN first = view->Doc().StarTexts()[0];
  const FahrtEinstellungen& settings = view->Doc().EditState().Settings();
  WhenOpen<CTextListeDlg>([&](CTextListeDlg& d) {
    EXPECT_EQ(d.windowTitle(), "Messungskommentare bearbeiten [m]");
    EXPECT_TRUE(d.Row(0).station->isReadOnly());
    EXPECT_EQ(d.Row(0).station->text(), ToQString(Metres(first.station)));
    EXPECT_EQ(d.Row(0).text->text(), ToQString(first.text));
    // The blanks around the text are trimmed on OK, as the expected value below shows.
    d.Row(0).text->setText(QStringLiteral("  Fahrbahnübergang "));
    d.Row(0).group->setCurrentIndex(2);
    EXPECT_EQ(SwatchColour(d.Row(0).swatch), AsQColor(settings.TextFarbe(2)));
    ClickButton(d, QStringLiteral("OK"));
  });
  frame_->Command(CommandId::EditComments)->trigger();
  // Only text and group may change; station and second have to stay as measured.
  const TEXTDATEN changed{first.station, first.second, "Fahrbahnübergang"_cp1252, 2};
  EXPECT_EQ(view->Doc().StarTexts()[0], changed);

  CRilvexView* again = Reopen();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Doc().StarTexts()[0], changed);
}

TEST_F(TextDialogs, ContextMenuOffersWhatAppliesAtTheStation) {
  CRilvexView* view = Open();
  ASSERT_NE(view, nullptr);
  CRilvexDoc& doc = view->Doc();
  // Stations 100 to 300 are 10.0 to 30.0 m, the limits that the range dialog shows further down.
  doc.Excluded().Add(100, 300, "Baustelle");
  view->viewport()->repaint();

  // Outside the range, no click yet: a free text here, and nothing else.
  WhenOpen<CFreierTextDlg>([](CFreierTextDlg& d) {
    EXPECT_EQ(Child<QLineEdit>(d, "edit1031")->text(), "50.0");
    ClickButton(d, QStringLiteral("OK"));
  });
  EXPECT_EQ(MenuAt(*view, 500, "freien Text hier einfügen…"),
            QStringList{"freien Text hier einfügen…"});
  EXPECT_EQ(doc.FreeTexts(), (std::vector<TEXTDATEN>{{500, 0, "???", 0}}));
  EXPECT_TRUE(Enabled(CommandId::EditFreeTexts));

  // Inside it: the range's dialog, as Alt+click opens it.
  int seen = 0;
  WhenOpen<CExcludedRangeDlg>(
      [](CExcludedRangeDlg& d) {
        EXPECT_EQ(d.From(), "10.0");
        EXPECT_EQ(d.To(), "30.0");
        d.reject();
      },
      &seen);
  // Station 200 lies inside the range, so its entry comes first, set off by a separator from the
  // insertion.
  EXPECT_EQ(MenuAt(*view, 200, "Bereich bearbeiten…"),
            (QStringList{"Bereich bearbeiten…", "-", "freien Text hier einfügen…"}));
  EXPECT_EQ(seen, 1);

  // Two clicks: the range insertions; on the free text's box: its list.
  view->Click(PointAt(*view, 600), Qt::NoModifier);
  view->Click(PointAt(*view, 800), Qt::NoModifier);
  // The long text makes the box wide enough to reach well past its station at 500.
  doc.FreeTexts()[0].text = "Schacht am rechten Fahrbahnrand, Deckel lose";
  view->viewport()->repaint();
  // The points of the viewport that offer the text, in a raster of 4 px.
  std::vector<QPoint> onBox;
  // Asks the view itself at raster points, so the test does not depend on where the box is drawn.
  for (int y = 0; y < view->viewport()->height(); y += 4)
    for (int x = 0; x < view->viewport()->width(); x += 4)
      for (const StripMenuEntry& e : view->ContextEntriesAt({x, y}))
        if (e.action == StripAction::EditText) onBox.push_back({x, y});
  ASSERT_FALSE(onBox.empty());
  const int anchor = PointAt(*view, 500).x();
  // The point on the box that lies farthest sideways from the station; a hit test that knew only
  // the station would not offer the text there.
  const auto farthest = *std::max_element(onBox.begin(), onBox.end(), [&](QPoint a, QPoint b) {
    return std::abs(a.x() - anchor) < std::abs(b.x() - anchor);
  });
  EXPECT_GT(std::abs(farthest.x() - anchor), 40);  // the box, not a band around its station
  WhenOpen<CTextListeDlg>([](CTextListeDlg& d) {
    EXPECT_EQ(d.windowTitle(), "Freie Texte bearbeiten");
    d.Row(0).text->setText("Schacht");
    ClickButton(d, QStringLiteral("OK"));
  });
  EXPECT_EQ(MenuAt(*view, farthest, "Text bearbeiten…"),
            (QStringList{"freien Text hier einfügen…", "Bereichstext einfügen…",
                         "Bereich aus der Auswertung nehmen", "-", "Text bearbeiten…"}));
  EXPECT_EQ(doc.FreeTexts()[0].text, "Schacht");

  WhenOpen<CExcludedRangeDlg>([](CExcludedRangeDlg& d) { ClickButton(d, QStringLiteral("OK")); });
  // The menu is opened at 900, outside the clicked stretch, yet the new range runs from 600 to
  // 800: it comes from the two clicks, not from the menu's position.
  MenuAt(*view, 900, "Bereich aus der Auswertung nehmen");
  ASSERT_EQ(doc.Excluded().Ranges().size(), 2u);
  EXPECT_EQ(doc.Excluded().Ranges()[1].start, 600);
  EXPECT_EQ(doc.Excluded().Ranges()[1].end, 800);
}

}  // namespace
}  // namespace rilvex
