// The exceedance list and the remark editor, driven through the main window offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

#include "AuswertungDlg.h"
#include "DiagramView.h"
#include "DialogDriver.h"
#include "Dialogs.h"
#include "MainFrame.h"
#include "PersistentListCtrl.h"
#include "UeberschreitungBearbeitenDlg.h"
#include "evaluation/Abschnitte.h"
#include "qt/QtText.h"
#include "text/Cp1252.h"
#include "text/Numbers.h"

namespace rilvex {
namespace {

using namespace literals;
using namespace driver;

// These tests open the exceedance list from the main window and act inside it with keys, clicks
// and emitted signals. Each handler is registered with WhenOpen before the action that opens its
// dialog, so it runs while that action is still on the stack and may use the test's locals by
// reference. Detection comes first, since the list shows its result. A change is then looked for
// in the rows of the open dialog, in the document's exceedance list, and in what was written to
// the .zi4, the CSV or the profile. Reopening the document shows what survives.
class EvaluationDialogs : public driver::MainFrameTest {
 protected:
  // The sample has to be on disk before a test opens it. The document is left unopened here, so
  // every test calls OpenFirstTime itself and then Detect.
  void SetUp() override {
    WriteSample(UsualSample());
    ShowFrame({1400, 900});
  }
  // Accepts the detection dialog with whatever it presets. It can be run again on the same
  // document, which the first test uses to apply a newly excluded range.
  void Detect() {
    WhenOpen<CDetectionDlg>([](CDetectionDlg& d) { d.accept(); });
    frame_->Command(CommandId::DetectAll)->trigger();
  }
  // The exceedance list opened by its command; `act` runs inside it, then "Schließen".
  void InList(std::function<void(CAuswertungDlg&)> act) {
    // Guards against a silent pass: if the command opened no dialog, nothing in `act` would be
    // checked. The flag is set after `act` and the click.
    bool ran = false;
    WhenOpen<CAuswertungDlg>([&](CAuswertungDlg& d) {
      act(d);
      Button(d, QStringLiteral("Schließen"))->click();
      ran = true;
    });
    frame_->Command(CommandId::EvaluationDialog)->trigger();
    EXPECT_TRUE(ran);
  }
  // Finds an exceedance by its station, kept in s[8] as a plain decimal number rather than the
  // Metres text shown in the editor. Range rows are passed over. The index also serves for the
  // top-level items of the tree. When nothing matches, it records a failure and returns -1.
  static int RowOf(const CAuswertungDlg& d, int station) {
    const auto& rows = d.Logic().Rows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
      if (!rows[i].IsRange() && rows[i].s[8] == std::to_string(station)) return i;
    ADD_FAILURE() << "no row for " << station;
    return -1;
  }
  // F7 works on the current row, so that is set first. sendEvent delivers the key before it
  // returns, which lets callers check the row on the next line and lets the event live on the
  // stack.
  static void PressF7(CAuswertungDlg& d, int row) {
    d.List()->setCurrentItem(d.List()->topLevelItem(row));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    QApplication::sendEvent(d.List(), &press);
  }
};

// Takes one exceedance out by a range, one by F7, and gives a third a remark, then follows all
// three through the list, the files and a reopening.
TEST_F(EvaluationDialogs, RemarkAndConsideredFlagSurviveClosingAndReopening) {
  CRilvexView* view = OpenFirstTime();
  ASSERT_NE(view, nullptr);
  Detect();
  ExceedanceList& list = view->Doc().Exceedances();
  ASSERT_GT(list.Count(), 4);
  // Two neighbours in one section, and another exceedance for the remark.
  int first = 0;
  // Sections are not stored in the exceedance; the number is looked up from its station in the
  // edit state.
  const auto section = [&](int i) {
    return SectionNumberAt(view->Doc().EditState(), list.At(i).station).number;
  };
  while (first + 1 < list.Count() && section(first) != section(first + 1)) ++first;
  // Without two neighbours in one section the loop stops at the last index and this fails. With
  // sections 1, 2, 2 it stops at first = 1, so the pair is 1 and 2.
  ASSERT_LT(first + 1, list.Count());
  const int out = list.At(first).station;
  const int next = list.At(first + 1).station;
  // Must be neither of the pair, because it has to stay considered to the end. If first is 0 the
  // pair is 0 and 1, so 2 is free; otherwise 0 is free.
  const int remarked = list.At(first == 0 ? 2 : 0).station;
  // An exceedance taken out of the evaluation stays, not considered, after detection.
  view->Doc().Excluded().Add(out - 1, out + 1, "Baustelle");
  Detect();
  // Detection has rebuilt the list, so make sure the indexes still mean the same exceedances, and
  // that the range has not caught the neighbour as well.
  ASSERT_EQ(list.At(first).station, out);
  ASSERT_FALSE(list.At(first).considered);
  ASSERT_TRUE(list.At(first + 1).considered);

  // Gives "runter" an older remark to bring into the editor.
  profile_.SetString("Sonstiges", "recentUeberschBemerk", "alt");
  // The stored form of the remark typed below: in code page 1252, the line break written as
  // {{CRLF}}, outer blanks and the final break removed.
  const std::string remark = "Riss; \"tief\"{{CRLF}}Ölfleck"_cp1252;
  InList([&](CAuswertungDlg& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Auswertung Überschreitungen und Abzüge"));
    EXPECT_TRUE(d.List()->isColumnHidden(1));  // "Seite"
    const int outRow = RowOf(d, out);
    // The range row is expected directly above its exceedance, so there must be a row before
    // outRow to index.
    ASSERT_GT(outRow, 0);
    EXPECT_TRUE(d.Logic().Rows()[outRow - 1].IsRange());
    EXPECT_EQ(d.List()->topLevelItem(outRow - 1)->text(9), "Baustelle");

    // F7 on the row below the one left out: it no longer counts either.
    const int nextRow = RowOf(d, next);
    // F7 takes over from the row directly above, so no other row may stand between the two.
    ASSERT_EQ(nextRow, outRow + 1);
    PressF7(d, nextRow);
    EXPECT_FALSE(d.Logic().Rows()[nextRow].Considered());

    // A double-click opens the editor; "runter" brings the last remark, the new one
    // is typed over it.
    const int row = RowOf(d, remarked);
    WhenOpen<CUeberschreitungBearbeitenDlg>([&](CUeberschreitungBearbeitenDlg& e) {
      EXPECT_EQ(e.windowTitle(), QStringLiteral("Überschreitung"));
      EXPECT_EQ(e.findChild<QLineEdit*>("station")->text(), ToQString(Metres(remarked)));
      auto* text = e.findChild<QPlainTextEdit*>("remark");
      Button(e, QStringLiteral("runter"))->click();
      EXPECT_EQ(text->toPlainText(), "alt");
      // The blanks at both ends and the trailing line break are there to be trimmed on OK.
      text->setPlainText(QStringLiteral("  Riss; \"tief\"\nÖlfleck \n"));
      e.findChild<QCheckBox*>("printInDiagram")->setChecked(true);
      Button(e, QStringLiteral("OK"))->click();
    });
    // The signal is emitted directly instead of simulating a mouse. The editor has opened and
    // closed again by the time emit returns, so the row can be read at once.
    emit d.List()->itemDoubleClicked(d.List()->topLevelItem(row), 0);
    // The list shows the remark on one line, with a blank for the break.
    EXPECT_EQ(d.List()->topLevelItem(row)->text(9), QStringLiteral("Riss; \"tief\" Ölfleck"));
  });
  EXPECT_EQ(list.Remark(remarked), RemarkEntry(remark, true));
  // The diagram label takes the first line of the remark.
  EXPECT_EQ(list.DiagramLabel(remarked), "Riss; \"tief\"");
  // Recent remarks are kept newest first, separated by the byte BF.
  EXPECT_EQ(profile_.GetString("Sonstiges", "recentUeberschBemerk", ""), remark + '\xBF' + "alt");

  // A double-click on the range row edits the range.
  InList([&](CAuswertungDlg& d) {
    const int rangeRow = RowOf(d, out) - 1;
    WhenOpen<CExcludedRangeDlg>([&](CExcludedRangeDlg& r) {
      EXPECT_EQ(r.From(), ToQString(Metres(out - 1)));
      r.findChild<QPlainTextEdit*>("remark")->setPlainText(QStringLiteral("Baustelle Ost"));
      r.accept();
    });
    emit d.List()->itemDoubleClicked(d.List()->topLevelItem(rangeRow), 0);
    EXPECT_EQ(d.List()->topLevelItem(rangeRow)->text(9), QStringLiteral("Baustelle Ost"));
  });
  // Read while the document is still open, so the range edit must have been written without a
  // separate save. For out = 100 the line holds 99_101_Baustelle Ost.
  const std::string stored = ReadBytes(path_ + ".zi4");
  EXPECT_NE(stored.find("BEREICHOHNEERKENNUNGDATEN=" + std::to_string(out - 1) + "_" +
                        std::to_string(out + 1) + "_Baustelle Ost\r\n"),
            std::string::npos);

  // The tables: saved into a folder, refused for one that is missing.
  InList([&](CAuswertungDlg& d) {
    // One handler serves one message box, so a second is registered before the call that must
    // fail.
    WhenOpen<QMessageBox>([](QMessageBox& box) {
      EXPECT_EQ(box.icon(), QMessageBox::Information);
      box.accept();
    });
    EXPECT_TRUE(d.SaveTables(dir_.path()));
    WhenOpen<QMessageBox>([](QMessageBox& box) {
      EXPECT_EQ(box.icon(), QMessageBox::Critical);
      box.accept();
    });
    EXPECT_FALSE(d.SaveTables(dir_.filePath("fehlt")));
  });
  const std::string csv = ReadBytes(dir_.filePath("ueberschreitungen.csv"));
  // A row left out that has no remark, as F7 produced.
  EXPECT_NE(csv.find(";nein;\r\n"), std::string::npos) << csv;

  // The field holds a semicolon and quotes, so it is quoted and its quotes are doubled; the line
  // break becomes " / ". The escape \xD6 ends before the l, which is no hex digit.
  EXPECT_NE(csv.find(";ja;\"Riss; \"\"tief\"\" / \xD6lfleck\"\r\n"), std::string::npos);

  // `list` belongs to the document as it was before this, so from here on the rows are read
  // through the dialog.
  view = Reopen();
  ASSERT_NE(view, nullptr);
  InList([&](CAuswertungDlg& d) {
    const auto& rows = d.Logic().Rows();
    EXPECT_FALSE(rows[RowOf(d, out)].Considered());
    EXPECT_EQ(rows[RowOf(d, out) - 1].s[1], "Baustelle Ost");
    EXPECT_FALSE(rows[RowOf(d, next)].Considered());
    EXPECT_TRUE(rows[RowOf(d, remarked)].Considered());
    EXPECT_EQ(rows[RowOf(d, remarked)].s[1], remark);
    EXPECT_EQ(rows[RowOf(d, remarked)].s[2], "1");
  });
}

// Changes the considered flag in three ways: the space key, the check column and the context menu.
// After each one the .zi4 must already agree.
TEST_F(EvaluationDialogs, BeruecksichtigtFromTheListIsStoredAtOnceAndCounted) {
  CRilvexView* view = OpenFirstTime();
  ASSERT_NE(view, nullptr);
  Detect();
  CRilvexDoc& doc = view->Doc();
  ExceedanceList& list = doc.Exceedances();
  ASSERT_GT(list.Count(), 3);
  // What the .zi4 on disk says of a station.
  const auto storedConsidered = [&](int station) {
    // Loads the file into fresh objects, so the answer cannot come from the open document's
    // memory.
    CBearbeitungsstand stored;
    EXPECT_TRUE(stored.LoadFile(PathFromQString(path_ + ".zi4"), app_.defaults));
    ExceedanceList reread;
    reread.Load(stored, 0);
    for (const UEBERSCHREITUNG& e : reread.Items())
      if (e.station == station) return e.considered;
    ADD_FAILURE() << "not stored: " << station;
    return false;
  };
  const auto totalShown = [](CAuswertungDlg& d) {
    // Takes the text after the label up to the next blank: "∑ p² [mm]: 42 ..." gives "42". If the
    // label is missing the result is empty and the comparison fails.
    return d.Totals()->text().section(QStringLiteral("∑ p² [mm]: "), 1).section(' ', 0, 0);
  };
  const int a = list.At(0).station;
  const int b = list.At(1).station;
  InList([&](CAuswertungDlg& d) {
    doc.RebuildReport();
    // The total with everything counted, taken before any change; the later expectations are
    // worked out from it.
    const int total = doc.Report().TotalSumP2();
    EXPECT_EQ(totalShown(d), QString::number(total));
    EXPECT_TRUE(d.Totals()->text().contains(QStringLiteral("∑ Abzüge [EUR]")));
    // No section has k or a price: the note says so, once.
    EXPECT_FALSE(d.MissingPriceNote()->isHidden());
    EXPECT_TRUE(d.MissingPriceNote()->text().startsWith(
        QStringLiteral("Ohne Faktor k oder Einheitspreis, daher ohne Abzug: Abschnitt 1")));

    // Space on two selected rows leaves both out, in the file at once.
    d.List()->clearSelection();
    d.List()->topLevelItem(RowOf(d, a))->setSelected(true);
    d.List()->topLevelItem(RowOf(d, b))->setSelected(true);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(d.List(), &space);
    EXPECT_FALSE(d.Logic().Rows()[RowOf(d, a)].Considered());
    EXPECT_FALSE(storedConsidered(a));
    EXPECT_FALSE(storedConsidered(b));
    EXPECT_EQ(d.List()->topLevelItem(RowOf(d, a))->checkState(8), Qt::Unchecked);
    // With a total of 50 and p2 values of 4 and 6, the label must now show 40.
    EXPECT_EQ(totalShown(d), QString::number(total - list.At(0).p2 - list.At(1).p2));

    // The check column counts one again.
    d.List()->topLevelItem(RowOf(d, b))->setCheckState(8, Qt::Checked);
    EXPECT_TRUE(d.Logic().Rows()[RowOf(d, b)].Considered());
    EXPECT_TRUE(storedConsidered(b));

    // The context menu's "berücksichtigt" on the first row.
    d.List()->clearSelection();
    d.List()->topLevelItem(RowOf(d, a))->setSelected(true);
    // Stays false if the menu never opens or lacks the entry, so neither case can pass unnoticed.
    bool offered = false;
    WhenOpen<QMenu>([&](QMenu& menu) {
      for (QAction* action : menu.actions()) {
        if (action->text() != QStringLiteral("berücksichtigt")) continue;
        offered = true;
        EXPECT_TRUE(action->isCheckable());
        // The row was left out by the space key and not yet restored, so the entry must show it as
        // unchecked.
        EXPECT_FALSE(action->isChecked());
        action->trigger();
      }
      // The open menu has to be closed for the emit below to return.
      menu.close();
    });
    // The position is the middle of the row in viewport coordinates, as visualItemRect gives it.
    emit d.List()->customContextMenuRequested(
        d.List()->visualItemRect(d.List()->topLevelItem(RowOf(d, a))).center());
    EXPECT_TRUE(offered);
    EXPECT_TRUE(storedConsidered(a));
    EXPECT_EQ(totalShown(d), QString::number(total));
  });
}

// The row above the first exceedance of a later section is a separator, which has no remark or
// flag to take over. F7 must then leave the row as it was.
TEST_F(EvaluationDialogs, F7BelowASeparatorKeepsTheRemark) {
  CRilvexView* view = OpenFirstTime();
  ASSERT_NE(view, nullptr);
  Detect();
  ExceedanceList& list = view->Doc().Exceedances();
  // The first exceedance of a later section, with a remark.
  int station = -1;
  InList([&](CAuswertungDlg& d) {
    const auto& rows = d.Logic().Rows();
    // Starts at 1 because each row is compared with the one before it, and stops at the first
    // match.
    for (std::size_t i = 1; i < rows.size() && station < 0; ++i)
      if (rows[i - 1].IsSeparator() && rows[i].IsExceedance()) station = std::stoi(rows[i].s[8]);
  });
  ASSERT_GE(station, 0) << "the sample has one section";
  // Set on the document's list while the dialog is closed; the next opening has to show it.
  list.SetRemark(station, RemarkEntry("Fuge", false));
  InList([&](CAuswertungDlg& d) {
    const int row = RowOf(d, station);
    PressF7(d, row);
    EXPECT_EQ(d.Logic().Rows()[row].s[1], "Fuge");
    EXPECT_TRUE(d.Logic().Rows()[row].Considered());
  });
  EXPECT_EQ(list.Remark(station), RemarkEntry("Fuge", false));
  view = Reopen();
  ASSERT_NE(view, nullptr);
  // After the text the stored entry continues with the byte BF. The first five bytes are therefore
  // "Fuge" and that separator.
  EXPECT_EQ(view->Doc().Exceedances().Remark(station).substr(0, 5), "Fuge\xBF");
}

// Column widths start from built-in values, are kept in the profile when the list closes, and
// return to the built-in ones after the layout is reset.
TEST_F(EvaluationDialogs, ColumnWidthsFitTheirTitlesAndOutliveTheListUntilTheLayoutIsReset) {
  CRilvexView* view = OpenFirstTime();
  ASSERT_NE(view, nullptr);
  Detect();
  ASSERT_GT(view->Doc().Exceedances().Count(), 0);
  // The widths the list opens with, then the user widens the remark column.
  std::vector<int> builtIn;
  // Returns the widths found on opening, before its own change. Each call also leaves column 9 at
  // 333 for the next opening and refreshes builtIn.
  const auto widths = [&] {
    std::vector<int> seen;
    InList([&](CAuswertungDlg& d) {
      builtIn.clear();
      for (int c = 0; c < d.List()->columnCount(); ++c) {
        seen.push_back(d.List()->header()->sectionSize(c));
        builtIn.push_back(d.List()->BuiltInWidth(c));
      }
      EXPECT_TRUE(d.List()->isColumnHidden(1));  // "Seite"
      d.List()->header()->resizeSection(9, 333);
    });
    return seen;
  };
  const std::vector<int> opened = widths();
  EXPECT_EQ(opened, builtIn);
  // Scaled from the pixels of a smaller font, never below them, every title in full.
  const std::vector<int> design = {40, 0, 100, 40, 90, 50, 50, 100, 90, 270};
  ASSERT_EQ(opened.size(), design.size());
  InList([&](CAuswertungDlg& d) {
    for (int c = 0; c < d.List()->columnCount(); ++c) {
      // The hidden column has no width to compare.
      if (c == 1) continue;
      EXPECT_GE(builtIn[c], design[c]) << c;
      EXPECT_GE(builtIn[c], d.List()->TitleWidth(c))
          << d.List()->headerItem()->text(c).toStdString();
    }
  });
  // The opening above changed nothing, so the 333 from the first call must still be stored, with
  // the other columns at their built-in widths.
  std::vector<int> kept = builtIn;
  kept[9] = 333;
  QStringList stored;
  for (const int w : kept) stored << QString::number(w);
  EXPECT_EQ(profile_.GetString("Spaltenbreiten\\AuswertungDlg", "Breiten", ""),
            FromQString(stored.join(',')));
  EXPECT_EQ(widths(), kept);

  // The list is closed here, so the reset is seen in the profile first and then in the next
  // opening.
  frame_->Command(CommandId::ResetWindowLayout)->trigger();
  EXPECT_FALSE(profile_.Contains("Spaltenbreiten\\AuswertungDlg", "Breiten"));
  EXPECT_EQ(widths(), builtIn);
}

}  // namespace
}  // namespace rilvex
