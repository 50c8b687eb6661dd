/*
 * Drives the section list and its edit dialog through the main frame's commands and checks what
 * arrives in the document, the reopened file, the report and the profile. A handler is registered
 * with WhenOpen before the click or command that opens its dialog, so the handlers nest the way
 * the dialogs do and the code after the trigger sees the finished result. The dialogs show metres
 * with one decimal while the parsed sections hold tenths: 150.0 in the list is 1500 in ABSCHNITT,
 * and a limit of 4.0 is 40. The tests build on state left by their earlier steps, so the order
 * within a test matters.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <functional>

#include "AllgEinstellungenDlg.h"
#include "BreiteAendernDlg.h"
#include "BreitenaendernDlg.h"
#include "DiagramView.h"
#include "DialogDriver.h"
#include "Dialogs.h"
#include "MainFrame.h"
#include "PersistentListCtrl.h"
#include "evaluation/Abschnitte.h"
#include "qt/QtText.h"

namespace rilvex {
namespace {

using namespace driver;

// Adds to the main frame fixture what the section tests share: opening the sample, finding a point
// for a station and reading a list row as texts. The frame, the file path and the profile come
// from the base class, so a second Open(false) in a test reaches the same file and its saved
// state.
class SectionDialogs : public driver::MainFrameTest {
 protected:
  // With firstTime the opening goes through OpenFirstTime, otherwise straight to OpenDocument for
  // a file opened before. repaint() paints at once instead of queueing, so the view has been drawn
  // before PointAt asks it for stations. A failed opening comes back as null, which the tests
  // assert on before using the view.
  CRilvexView* Open(bool firstTime) {
    CRilvexView* view = firstTime ? OpenFirstTime() : frame_->OpenDocument(path_);
    if (view) view->viewport()->repaint();
    return view;
  }
  // A viewport point whose station is `station`.
  static QPoint PointAt(CRilvexView& view, int station) {
    // Scans rows ten pixels apart from y = 20 and each x in them, and takes the first exact match.
    // A station that falls between two pixel columns is therefore not found, so tests need one the
    // current zoom really shows.
    for (int y = 20; y < view.viewport()->height(); y += 10)
      for (int x = 0; x < view.viewport()->width(); ++x)
        if (view.StationAt({x, y}) == station) return {x, y};
    // ADD_FAILURE records the failure but does not stop the test; the caller goes on with the
    // point (0, 0).
    ADD_FAILURE() << "no point shows station " << station;
    return {};
  }
  // topLevelItem gives null for a row outside the list, which ends the loop at once and returns an
  // empty list. Indexing that result would be out of range, so the row must exist where a cell is
  // picked from it.
  static QStringList Row(CBreitenaendernDlg& d, int row) {
    QStringList texts;
    QTreeWidgetItem* item = d.List()->topLevelItem(row);
    for (int c = 0; item && c < item->columnCount(); ++c) texts << item->text(c);
    return texts;
  }
};

TEST_F(SectionDialogs, EditAddDeleteReachTheFileAndTheDeduction) {
  CRilvexView* view = Open(true);
  ASSERT_NE(view, nullptr);
  QAction* command = frame_->Command(CommandId::EditSections);
  ASSERT_TRUE(command->isVisible());
  EXPECT_EQ(command->text(), QStringLiteral("Streckenabschnitte bearbeiten"));
  // Kept as text so that any change by the cancelled dialog, down to a single field, shows up in
  // the comparison.
  const std::string before = view->Doc().EditState().SectionsText();
  // Three sections, starting at 0, 80.2 and 267.8 m.
  ASSERT_EQ(SectionCount(view->Doc().EditState()), 3);

  // Abbrechen leaves the sections alone, whatever happened in the list.
  WhenOpen<CBreitenaendernDlg>([](CBreitenaendernDlg& d) {
    // Edit() works on the selected row, so the selection comes first, and the handler for the
    // inner dialog has to be waiting before Edit() opens it.
    d.List()->SelectRow(0);
    WhenOpen<CBreiteAendernDlg>([](CBreiteAendernDlg& e) {
      e.findChild<QCheckBox*>(QStringLiteral("evaluate"))->setChecked(false);
      e.accept();
    });
    d.Edit();
    // The accepted inner dialog has already changed the list here. That makes the Abbrechen below
    // meaningful: it must throw away a real change, not an untouched list.
    EXPECT_EQ(Row(d, 0)[2], QStringLiteral("nein"));
    Button(d, QStringLiteral("Abbrechen"))->click();
  });
  command->trigger();
  EXPECT_EQ(view->Doc().EditState().SectionsText(), before);

  // Station 1500 is 150.0 m. This click is what the dialog for a new section later offers on its
  // first quick-fill button.
  view->Click(PointAt(*view, 1500), Qt::NoModifier);
  // Handed to three handlers: the list dialog and the two edit dialogs opened from it. The message
  // boxes do not count, hence the 3 expected at the end, which also proves that none of the nested
  // checks was skipped.
  int seen = 0;
  WhenOpen<CBreitenaendernDlg>(
      [&seen](CBreitenaendernDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Streckenabschnitte bearbeiten"));
        EXPECT_EQ(d.List()->headerItem()->text(0), QStringLiteral("von [m]"));
        EXPECT_EQ(d.List()->header()->sectionSize(3), d.List()->BuiltInWidth(3));
        EXPECT_GE(d.List()->BuiltInWidth(3), 70);
        // The mask drops the vertical alignment bits, which may be set as well, so that the
        // horizontal part can be compared alone.
        EXPECT_EQ(d.List()->topLevelItem(0)->textAlignment(0) & Qt::AlignHorizontal_Mask,
                  Qt::AlignRight);
        EXPECT_EQ(Row(d, 0)[0], QStringLiteral("0.0"));
        EXPECT_EQ(Row(d, 0)[1], QStringLiteral("80.2"));

        // The first section: evaluated, with lane width, limit, k and unit price.
        WhenOpen<CBreiteAendernDlg>(
            [](CBreiteAendernDlg& e) {
              EXPECT_EQ(e.windowTitle(), QStringLiteral("Streckenabschnitt bearbeiten"));
              EXPECT_TRUE(e.Field(BreiteAendernLogic::kPosition)->isReadOnly());
              EXPECT_FALSE(e.findChild<QPushButton*>(QStringLiteral("quickFill0"))->isVisible());
              auto* evaluate = e.findChild<QCheckBox*>(QStringLiteral("evaluate"));
              // Off and on again: the value fields follow the check box, and it must end checked
              // so that the fields below can be typed into and the section is evaluated.
              evaluate->setChecked(false);
              EXPECT_FALSE(e.Field(BreiteAendernLogic::kFactorK)->isEnabled());
              evaluate->setChecked(true);
              EXPECT_TRUE(e.Field(BreiteAendernLogic::kFactorK)->isEnabled());
              Type(e.Field(BreiteAendernLogic::kWidth), QStringLiteral("350"));
              Type(e.Field(BreiteAendernLogic::kLimit), QStringLiteral("4"));
              // Typed with a decimal comma, shown with a point and two decimals: "1,5" becomes
              // "1.50", just as the limit "4" becomes "4.0".
              Type(e.Field(BreiteAendernLogic::kFactorK), QStringLiteral("1,5"));
              Type(e.Field(BreiteAendernLogic::kUnitPrice), QStringLiteral("20"));
              EXPECT_EQ(e.Field(BreiteAendernLogic::kFactorK)->text(), QStringLiteral("1.50"));
              EXPECT_EQ(e.Field(BreiteAendernLogic::kLimit)->text(), QStringLiteral("4.0"));
              auto* surfaces = e.findChild<QComboBox*>(QStringLiteral("surfaces"));
              surfaces->setCurrentIndex(59);
              // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user.
              // The signal is emitted by hand so that the surface field takes over the entry.
              emit surfaces->activated(59);
              EXPECT_EQ(e.Field(BreiteAendernLogic::kSurface)->text(), QStringLiteral("Beton"));
              Button(e, QStringLiteral("OK"))->click();
            },
            &seen);
        d.List()->SelectRow(0);
        Button(d, QStringLiteral("Bearbeiten"))->click();
        // The last two cells are compared with themselves, so the row must have ten cells but only
        // the first eight are pinned to values.
        EXPECT_EQ(Row(d, 0), (QStringList{"0.0", "80.2", "ja", "350", "4.0", "1.50", "20.00",
                                          "Beton", Row(d, 0)[8], Row(d, 0)[9]}));

        // A new section from the clicked station, not evaluated; a position outside the
        // range is refused first.
        WhenOpen<CBreiteAendernDlg>(
            [](CBreiteAendernDlg& e) {
              EXPECT_TRUE(e.Field(BreiteAendernLogic::kPosition)->text().isEmpty());
              auto* quick = e.findChild<QPushButton*>(QStringLiteral("quickFill0"));
              EXPECT_EQ(quick->text(), QStringLiteral("<   150.0"));
              EXPECT_FALSE(e.findChild<QPushButton*>(QStringLiteral("quickFill1"))->isEnabled());
              // 400 lies beyond the end of the drive at 350.0 m, so OK has to bring up the message
              // and leave the dialog open for a correction.
              Type(e.Field(BreiteAendernLogic::kPosition), QStringLiteral("400"));
              QString message;
              WhenOpen<QMessageBox>([&message](QMessageBox& box) {
                message = box.text();
                box.buttons().first()->click();
              });
              Button(e, QStringLiteral("OK"))->click();
              EXPECT_EQ(message,
                        QStringLiteral(
                            "Der Wert für die Position muss zwischen 0.0 m und 350.0 m liegen!"));
              EXPECT_TRUE(e.isVisible());
              quick->click();
              EXPECT_EQ(e.Field(BreiteAendernLogic::kPosition)->text(), QStringLiteral("150.0"));
              e.findChild<QCheckBox*>(QStringLiteral("evaluate"))->setChecked(false);
              Button(e, QStringLiteral("OK"))->click();
            },
            &seen);
        // The row starting at 80.2 m is selected, but the place of the new row follows from its
        // position: 150.0 sorts behind 80.2 and lands at index 2.
        d.List()->SelectRow(1);
        Button(d, QStringLiteral("Neu"))->click();
        // It goes between the sections starting at 80.2 m and 267.8 m.
        ASSERT_EQ(d.List()->topLevelItemCount(), 4);
        EXPECT_EQ(d.List()->SelectedRow(), 2);
        // A section ends where the next one starts. Inserting 150.0 cuts the old 80.2 to 267.8
        // section in two, so row 1 now ends at 150.0 and the new row takes over the end 267.8.
        EXPECT_EQ(Row(d, 1)[1], QStringLiteral("150.0"));
        EXPECT_EQ(Row(d, 2), (QStringList{"150.0", "267.8", "nein", "", "", "", "", "", "", ""}));

        // The first row stays; another goes after the question, unless the answer is No.
        auto remove = [&d](int row, const QString& answer) {
          // Filled by the message box handler through a reference. The box is answered before
          // click() returns, so the text is complete when it is returned.
          QString text;
          WhenOpen<QMessageBox>([&text, answer](QMessageBox& box) {
            text = box.text();
            Button(box, answer)->click();
          });
          d.List()->SelectRow(row);
          Button(d, QStringLiteral("Löschen"))->click();
          return text;
        };
        EXPECT_EQ(remove(0, QStringLiteral("OK")),
                  QStringLiteral("Der 1. Eintrag kann nicht gelöscht werden!"));
        EXPECT_EQ(remove(3, QStringLiteral("&Nein")),
                  QStringLiteral("Soll der gewählte Eintrag wirklich gelöscht werden?"));
        EXPECT_EQ(d.List()->topLevelItemCount(), 4);
        // Removing the section from 80.2 to 150.0 m leaves no gap: the first section grows to
        // 150.0 m, and three sections remain.
        remove(1, QStringLiteral("&Ja"));
        ASSERT_EQ(d.List()->topLevelItemCount(), 3);
        EXPECT_EQ(Row(d, 0)[1], QStringLiteral("150.0"));
        Button(d, QStringLiteral("OK"))->click();
      },
      &seen);
  command->trigger();
  EXPECT_EQ(seen, 3);

  // Used before and after reopening, so both states are held to the same values. ASSERT_EQ returns
  // from this lambda alone, which protects the indexing below but lets the test go on.
  const auto check = [](const CBearbeitungsstand& state) {
    const std::vector<ABSCHNITT> sections = ParseSectionsForEvaluation(state);
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].end, 1500);
    EXPECT_EQ(sections[0].width, 350);
    EXPECT_EQ(sections[0].limit, 40);
    EXPECT_DOUBLE_EQ(sections[0].factorK, 1.5);
    EXPECT_DOUBLE_EQ(sections[0].unitPrice, 20.0);
    EXPECT_EQ(sections[0].surface, "Beton");
    EXPECT_FALSE(sections[1].evaluate);
    EXPECT_EQ(sections[2].start, 2678);
    EXPECT_TRUE(sections[2].evaluate);
  };
  check(view->Doc().EditState());

  // The ".zi4" holds the sections: they come back with the document.
  frame_->Command(CommandId::FileClose)->trigger();
  // Lets the events left over from closing run before the same file is opened again. The old view
  // pointer must not be used after the close; it is replaced by the next line.
  QApplication::processEvents();
  view = Open(false);
  ASSERT_NE(view, nullptr);
  check(view->Doc().EditState());

  // Detection over the evaluated section, and the report has a deduction.
  WhenOpen<CDetectionDlg>([](CDetectionDlg& d) { d.accept(); });
  frame_->Command(CommandId::DetectAll)->trigger();
  ASSERT_GT(view->Doc().Exceedances().Count(), 0);
  // The section's sum and deduction are read from the report, so it is rebuilt after the detection
  // has added exceedances.
  view->Doc().RebuildReport();
  const SectionResult first = view->Doc().Report().Section(0);
  EXPECT_GT(first.sumP2, 0);
  ASSERT_TRUE(first.deduction.has_value());
  // The expected text is computed from the section's own sum with the width, k and unit price
  // typed above, so the check does not depend on how many exceedances the sample yields.
  EXPECT_EQ(*first.deduction, DeductionText(first.sumP2, 350, 1.5, 20.0));
  EXPECT_TRUE(view->Doc().Report().TotalDeduction().has_value());
}

// Sets the defaults before the first opening, because the sections proposed then take k and unit
// price from them. The second half edits two rows together and checks that the untouched row, the
// positions and the widths survive.
TEST_F(SectionDialogs, DefaultsForNewDrivesAndSeveralSectionsAtOnce) {
  // "Vorgaben für neue Fahrten" before the file is first opened.
  WhenOpen<CAllgEinstellungenDlg>([](CAllgEinstellungenDlg& d) {
    Type(Child<QLineEdit>(d, "defaultLimit"), QStringLiteral("4"));
    Type(Child<QLineEdit>(d, "defaultFactorK"), QStringLiteral("1,5"));
    Type(Child<QLineEdit>(d, "defaultUnitPrice"), QStringLiteral("20"));
    ClickButton(d, QStringLiteral("OK"));
  });
  frame_->Command(CommandId::NewDriveDefaults)->trigger();
  EXPECT_EQ(profile_.GetString("Vorgaben", "Grenzwert", ""), "4.0");
  EXPECT_EQ(profile_.GetString("Vorgaben", "FaktorK", ""), "1.50");

  CRilvexView* view = Open(true);
  ASSERT_NE(view, nullptr);
  const std::vector<ABSCHNITT> proposed = ParseSectionsForEvaluation(view->Doc().EditState());
  ASSERT_EQ(proposed.size(), 3u);
  for (const ABSCHNITT& s : proposed) {
    EXPECT_TRUE(s.evaluate);
    EXPECT_GE(s.limit, 1);
    EXPECT_EQ(s.factorK, 1.5);
    EXPECT_EQ(s.unitPrice, 20.0);
  }

  // Rows 2 and 3 selected (Ctrl), edited at once.
  WhenOpen<CBreitenaendernDlg>([&](CBreitenaendernDlg& d) {
    EXPECT_EQ(d.List()->selectionMode(), QAbstractItemView::ExtendedSelection);
    d.List()->SelectRow(1);
    // SelectRow picks one row; setSelected then adds the next one without clearing the first, as a
    // Ctrl click does.
    d.List()->topLevelItem(2)->setSelected(true);
    const QStringList first = Row(d, 0);
    WhenOpen<CBreiteAendernDlg>([](CBreiteAendernDlg& e) {
      EXPECT_TRUE(e.findChild<QLabel*>(QStringLiteral("severalNote"))->isVisible());
      // Position and width belong to a single section, so they are locked while several are
      // edited; limit, k and unit price go to each selected row.
      EXPECT_TRUE(e.Field(BreiteAendernLogic::kPosition)->isReadOnly());
      EXPECT_TRUE(e.Field(BreiteAendernLogic::kWidth)->isReadOnly());
      Type(e.Field(BreiteAendernLogic::kLimit), QStringLiteral("5"));
      Type(e.Field(BreiteAendernLogic::kFactorK), QStringLiteral("2"));
      Type(e.Field(BreiteAendernLogic::kUnitPrice), QStringLiteral("7,5"));
      ClickButton(e, QStringLiteral("OK"));
    });
    d.Edit();
    EXPECT_EQ(Row(d, 0), first);
    for (const int row : {1, 2}) {
      EXPECT_EQ(Row(d, row)[4], QStringLiteral("5.0")) << row;
      EXPECT_EQ(Row(d, row)[5], QStringLiteral("2.00")) << row;
      EXPECT_EQ(Row(d, row)[6], QStringLiteral("7.50")) << row;
    }
    ClickButton(d, QStringLiteral("OK"));
  });
  frame_->Command(CommandId::EditSections)->trigger();
  const std::vector<ABSCHNITT> edited = ParseSectionsForEvaluation(view->Doc().EditState());
  ASSERT_EQ(edited.size(), 3u);
  EXPECT_EQ(edited[0].limit, proposed[0].limit);
  EXPECT_EQ(edited[0].factorK, 1.5);
  EXPECT_EQ(edited[1].start, proposed[1].start);
  EXPECT_EQ(edited[1].width, proposed[1].width);
  // The limit typed as 5 is shown as 5.0 and stored in tenths as 50.
  EXPECT_EQ(edited[2].limit, 50);
  EXPECT_EQ(edited[2].factorK, 2.0);
}

// Each opening of the list shows what the previous one left behind, so the calls of widths() build
// on one another: built-in first, then the changed layout, then built-in again after the reset.
TEST_F(SectionDialogs, ColumnWidthsOutliveTheListUntilTheLayoutIsReset) {
  ASSERT_NE(Open(true), nullptr);
  QAction* command = frame_->Command(CommandId::EditSections);
  std::vector<int> builtIn;
  // Opens the dialog, returns the widths found on opening and refills builtIn. Only afterwards
  // does it resize column 0 and move column 9 to the front, so the changes show in the next call.
  // Rejecting the dialog does not discard them.
  auto widths = [&] {
    std::vector<int> seen;
    WhenOpen<CBreitenaendernDlg>([&](CBreitenaendernDlg& d) {
      builtIn.clear();
      for (int c = 0; c < d.List()->columnCount(); ++c) {
        seen.push_back(d.List()->header()->sectionSize(c));
        builtIn.push_back(d.List()->BuiltInWidth(c));
        // Every title in full, and a station of a 20 km drive.
        EXPECT_GE(builtIn.back(), d.List()->TitleWidth(c)) << c;
      }
      EXPECT_GE(builtIn[0], d.List()->fontMetrics().horizontalAdvance("20000.0") + 6);
      d.List()->header()->resizeSection(0, 77);
      d.List()->header()->moveSection(9, 0);
      d.reject();
    });
    command->trigger();
    return seen;
  };
  // EXPECT_EQ takes builtIn by reference, so the comparison sees the values that widths() has just
  // filled in, not the empty vector.
  EXPECT_EQ(widths(), builtIn);
  const std::vector<int> design = {50, 50, 50, 70, 80, 60, 70, 80, 80, 80};
  for (std::size_t c = 0; c < design.size(); ++c) EXPECT_GE(builtIn[c], design[c]) << c;
  // The entry lists the visual place of each column in logical order. With column 9 moved to the
  // front, column 0 stands at place 1, column 8 at place 9 and column 9 at place 0.
  EXPECT_EQ(profile_.GetString("Spaltenbreiten\\BreitenaendernDlg", "Reihenfolge", ""),
            "1,2,3,4,5,6,7,8,9,0");
  std::vector<int> kept = builtIn;
  // Sizes are read by logical column, so moving column 9 does not shift them and column 0 alone
  // differs.
  kept[0] = 77;
  EXPECT_EQ(widths(), kept);

  frame_->Command(CommandId::ResetWindowLayout)->trigger();
  EXPECT_FALSE(profile_.Contains("Spaltenbreiten\\BreitenaendernDlg", "Breiten"));
  EXPECT_EQ(widths(), builtIn);

  // A damaged entry gives the built-in widths.
  profile_.SetString("Spaltenbreiten\\BreitenaendernDlg", "Breiten", "1,x,3");
  // No valid order, since place 0 is given three times; column 0 must stay at its own place.
  profile_.SetString("Spaltenbreiten\\BreitenaendernDlg", "Reihenfolge", "0,0,0");
  // The same name as the dialog's list makes this one read the damaged entries. Three columns
  // match the three values in each entry, so it is their content that is rejected, not their
  // number.
  CPersistentListCtrl list(QStringLiteral("BreitenaendernDlg"), nullptr, &profile_);
  list.SetColumns({{"a", Qt::AlignLeft, 30}, {"b", Qt::AlignRight, 40}, {"c", Qt::AlignLeft, 0}});
  EXPECT_EQ(list.header()->sectionSize(1), list.BuiltInWidth(1));
  // A column declared with width 0 stays hidden instead of being widened to its title.
  EXPECT_EQ(list.header()->sectionSize(2), 0);
  EXPECT_EQ(list.header()->visualIndex(0), 0);
}

}  // namespace
}  // namespace rilvex
