// The dialogs that fill the printed forms, driven through the main window's commands:
// header and footer texts, the measurement's header data, the headings, and the
// recent lists behind their drop-downs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <fstream>
#include <functional>

#include "AuswahllisteDlg.h"
#include "BreiteAendernDlg.h"
#include "DatensatzAuswahlDlg.h"
#include "DiagramView.h"
#include "DialogDriver.h"
#include "Dialogs.h"
#include "EinstellungenDlg.h"
#include "KopfFussTexteDlg.h"
#include "MainFrame.h"
#include "MessungskopfdatenDlg.h"
#include "SampleGenerator.h"
#include "editstate/OtherMeasurementTexts.h"
#include "platform/ScriptedPrompts.h"
#include "qt/QtText.h"
#include "support/RecordingSurface.h"
#include "view/PrintedSheet.h"

namespace rilvex {
namespace {

using namespace driver;

// Fills in the form dialogs as a user would and checks that the texts reach the .zi4, the recent
// lists, a second opening of the dialog and the printed sheet. The fixture opens one document and
// keeps its view; reopening replaces that view, so later steps must go through view_. Sheets are
// drawn onto a recording surface, from which the drawn strings are read back. A dialog field may
// be a combo box or a line edit, and the small helpers here hide the difference. A dialog's
// handler is registered before the command that opens it.
void SetText(QWidget* field, const QString& text) {
  if (auto* combo = qobject_cast<QComboBox*>(field))
    combo->setEditText(text);
  else
    qobject_cast<QLineEdit*>(field)->setText(text);
}

// The counterpart of SetText. The field must be a combo box or a line edit, since anything that is
// not the first is treated as the second.
QString TextOf(QWidget* field) {
  if (auto* combo = qobject_cast<QComboBox*>(field)) return combo->currentText();
  return qobject_cast<QLineEdit*>(field)->text();
}

// The inputs of a dialog a screen reader would announce without a name, and the button
// names given twice.
QStringList UnnamedInputs(QWidget& dialog) {
  QStringList unnamed;
  QStringList buttons;
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    const bool input = qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                       qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w);
    // isHidden rather than isVisible, because some dialogs are examined without being shown, and
    // then no child counts as visible. Inputs that take no focus are left out.
    if (!input || w->isHidden() || w->focusPolicy() == Qt::NoFocus) continue;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    // An input without an accessible interface gets an empty name and is reported like one without
    // a name.
    const QString name = a ? a->text(QAccessible::Name).trimmed() : QString();
    const QString what = w->metaObject()->className() + QStringLiteral(" ") + w->objectName();
    if (name.isEmpty()) unnamed << what;
    if (qobject_cast<QAbstractButton*>(w)) {
      // The first button of a name passes and the next one is reported: two buttons "OK" give one
      // entry ending in "twice: OK".
      if (buttons.contains(name)) unnamed << what + QStringLiteral(" twice: ") + name;
      buttons << name;
    }
  }
  return unnamed;
}

// Keeps the order of the drop-down, so comparing the result also checks which entry comes first.
QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

class FormDialogs : public driver::MainFrameTest {
 protected:
  // The recent lists come from a file in the test's own folder and are loaded before the frame
  // exists. A fatal failure here keeps the test body from running.
  void SetUp() override {
    WriteSample(UsualSample());
    ScriptedPrompts quiet;
    ASSERT_TRUE(app_.recent.Load(FromQString(dir_.filePath("recent.txt")), quiet));
    ShowFrame({1500, 1000});
    view_ = OpenFirstTime();
    ASSERT_NE(view_, nullptr);
  }
  // Replaces view_, so nothing taken from the earlier view or its document may be used afterwards.
  void CloseAndReopen() {
    view_ = Reopen();  // known now: no first-open dialog
    ASSERT_NE(view_, nullptr);
  }
  // Every text drawn on the first printed sheet of the diagram or of the evaluation.
  QStringList SheetTexts(bool evaluation) {
    CRilvexDoc& doc = view_->Doc();
    ViewState& state = view_->State();
    // Set before the pages are counted and reset at the end, so the view is not left in evaluation
    // mode for the next step.
    state.SetEvaluationPrintMode(evaluation);
    int pages = state.PageCount();
    if (evaluation) {
      // The page count of the evaluation comes from the report, which must be rebuilt first to
      // hold the current texts.
      doc.RebuildReport();
      pages = doc.Report().PageCount();
    }
    EXPECT_GT(pages, 0);
    PrintJob job;
    // The job goes through its steps in order: prepared, begun, set to page 1, and ended after
    // drawing. The sheet is prepared once the current page is known.
    job.Prepare(pages, 1, evaluation);
    job.Begin(pages, app_.printJobRunning);
    job.SetCurrentPage(1);
    PreparePrintedSheet(doc, state, app_, job);
    testing::RecordingSurface surface;
    // A fixed date keeps the drawn texts independent of the day the test runs.
    const PrintedSheetContext context{doc, state, view_->Renderer(), app_, job, "21.12.2026"};
    // The same sheet size both times, upright for the evaluation and lying for the diagram.
    DrawPrintedSheet(surface, context,
                     evaluation ? Rect{0, 0, 19000, -27700} : Rect{0, 0, 27700, -19000});
    job.End(app_.printJobRunning);
    state.SetEvaluationPrintMode(false);
    QStringList texts;
    for (const testing::RecordedCall& call : surface.Calls()) {
      // Texts arrive in two encodings. Those from TextOutUtf8 are decoded as UTF-8, the others by
      // ToQString; mixing them up would spoil the umlauts.
      if (call.op == "TextOut" || call.op == "DrawTextInRect") texts << ToQString(call.text);
      if (call.op == "TextOutUtf8") texts << QString::fromStdString(call.text);
    }
    return texts;
  }

  CRilvexView* view_ = nullptr;
};

// Texts typed into the header and footer dialog are stored on OK and printed on the evaluation.
TEST_F(FormDialogs, HeaderFooterTextsReachTheEvaluationPages) {
  QString caption;
  bool speedEnabled = false;
  WhenOpen<CKopfFussTexteDlg>([&](CKopfFussTexteDlg& d) {
    caption = d.windowTitle();
    // The mean speed can be typed in just when the measurement has no speed values of its own, as
    // the comparison after the dialog shows.
    speedEnabled = d.FieldWidget(kMeanSpeed)->isEnabled();
    // The square brackets are deliberate: the stored and printed text has round ones instead.
    SetText(d.FieldWidget(kClient1), QStringLiteral("Landesamt [Nord]"));
    SetText(d.FieldWidget(kClient2), QStringLiteral("Straßenbau"));
    SetText(d.FieldWidget(kContractor1), QStringLiteral("Bau GmbH"));
    SetText(d.FieldWidget(kOrderNumber), QStringLiteral("A-17"));
    SetText(d.FieldWidget(kDevice), QStringLiteral("Planograph PG 4"));
    d.accept();
  });
  frame_->Command(CommandId::HeaderFooterTexts)->trigger();
  EXPECT_EQ(caption, QStringLiteral("Kopf- und Fußtexte "));
  EXPECT_EQ(speedEnabled, !view_->Doc().Drive().HasSpeedValues());

  // Stored at once, and shown again on reopening, with the recent lists filled.
  CBearbeitungsstand stored;
  // Read from disk while the document is open, so accepting the dialog must already have written
  // the file.
  ASSERT_TRUE(stored.LoadFile(FromQString(path_ + ".zi4"), FahrtEinstellungen()));
  EXPECT_EQ(stored.HeaderFooterFields()[kClient1], "Landesamt (Nord)");
  const QStringList evaluation = SheetTexts(true);
  for (const char* text : {"Landesamt (Nord)", "Straßenbau", "Bau GmbH", "A-17"})
    EXPECT_TRUE(evaluation.contains(QString::fromUtf8(text))) << text;

  CloseAndReopen();
  QStringList shown;
  QStringList deviceChoices;
  WhenOpen<CKopfFussTexteDlg>([&](CKopfFussTexteDlg& d) {
    shown << TextOf(d.FieldWidget(kClient1)) << TextOf(d.FieldWidget(kOrderNumber));
    deviceChoices = Items(qobject_cast<QComboBox*>(d.FieldWidget(kDevice)));
    EXPECT_EQ(UnnamedInputs(d), QStringList());
    // Leaves by cancelling, so this opening only reads the stored values.
    d.reject();
  });
  frame_->Command(CommandId::HeaderFooterTexts)->trigger();
  EXPECT_EQ(shown, (QStringList{"Landesamt (Nord)", "A-17"}));
  // The device typed before has become the one entry of its recent list.
  EXPECT_EQ(deviceChoices, QStringList{"Planograph PG 4"});
  EXPECT_TRUE(SheetTexts(true).contains("Bau GmbH"));
}

// Goes four dialogs deep: header texts, selection of a stored block, editing of the list, editing
// of one entry. The handlers are nested in the same way, each registered just before the click
// that needs it.
TEST_F(FormDialogs, StoredBlocksAreChosenEditedAndDeleted) {
  // An entry is one block whose fields are separated by tabs. The first has three, one for each
  // client line; the second has two and is the one deleted.
  app_.recent.Remember("UEB_AUFTRAGGEBER", "",
                       std::vector<std::string>{"Land\tBauamt\tNord", "Stadt\tTiefbau"});
  QStringList rows;
  QStringList filled;
  WhenOpen<CKopfFussTexteDlg>([&](CKopfFussTexteDlg& d) {
    // Text already in the field, to show that choosing a block overwrites it.
    SetText(d.FieldWidget(kClient3), QStringLiteral("typed"));
    WhenOpen<CDatensatzAuswahlDlg>([&](CDatensatzAuswahlDlg& pick) {
      // From the selection to the list editing: the first entry edited, the second deleted.
      WhenOpen<CAuswahllisteDlg>([&](CAuswahllisteDlg& edit) {
        auto* editButton = edit.findChild<QPushButton*>(QStringLiteral("button1074"));
        auto* deleteButton = edit.findChild<QPushButton*>(QStringLiteral("button1075"));
        EXPECT_FALSE(editButton->isEnabled());
        EXPECT_FALSE(edit.findChild<QPushButton*>(QStringLiteral("button1072"))->isVisible());
        edit.List()->topLevelItem(0)->setSelected(true);
        EXPECT_TRUE(editButton->isEnabled());
        WhenOpen<CEintragBearbeitenDlg>([](CEintragBearbeitenDlg& entry) {
          EXPECT_EQ(entry.windowTitle(), QStringLiteral("Bearbeiten"));
          // This input holds the second field: "Land, Bauamt, Nord" becomes "Land, Hochbau, Nord".
          entry.findChild<QLineEdit*>(QStringLiteral("edit1039"))->setText("Hochbau");
          EXPECT_FALSE(entry.findChild<QLineEdit*>(QStringLiteral("edit1043"))->isEnabled());
          entry.accept();
        });
        editButton->click();
        // Drops the edited entry from the selection, so that the delete button acts on the second
        // one alone.
        edit.List()->clearSelection();
        edit.List()->topLevelItem(1)->setSelected(true);
        EXPECT_TRUE(deleteButton->isEnabled());
        deleteButton->click();
        edit.accept();
      });
      for (QPushButton* b : pick.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Auswahlliste bearbeiten ...")) b->click();
      for (int i = 0; i < pick.List()->count(); ++i) rows << pick.List()->item(i)->text();
      // One entry is left after the deletion; accepting it fills the three client lines.
      pick.List()->setCurrentRow(0);
      pick.accept();
    });
    d.findChild<QPushButton*>(QStringLiteral("button1104"))->click();
    for (const int f : {kClient1, kClient2, kClient3}) filled << TextOf(d.FieldWidget(f));
    d.reject();
  });
  frame_->Command(CommandId::HeaderFooterTexts)->trigger();
  EXPECT_EQ(rows, QStringList{"Land | Hochbau | Nord"});
  EXPECT_EQ(filled, (QStringList{"Land", "Hochbau", "Nord"}));
  // The edited list was saved although the dialog was cancelled.
  CRecentVerwaltung reread;
  ScriptedPrompts quiet;
  ASSERT_TRUE(reread.Load(FromQString(dir_.filePath("recent.txt")), quiet));
  EXPECT_EQ(reread.Fill("UEB_AUFTRAGGEBER"), std::vector<std::string>{"Land\tHochbau\tNord"});
  // Cancelling keeps the chosen block out of the document, although the edit to the list itself
  // stays.
  EXPECT_EQ(view_->Doc().EditState().HeaderFooterFields()[kClient1], "");
}

// Builds the dialogs directly, without the main window and without showing them, and looks for
// inputs that have no name.
TEST_F(FormDialogs, EveryInputHasAName) {
  VorabanpassungenLogic adjustments(0, 3500);
  CVorabanpassungenDlg first(adjustments);
  // Ticked first, so the inputs are examined in the state that goes with the tick.
  first.findChild<QCheckBox*>(QStringLiteral("check1139"))->setChecked(true);
  EXPECT_EQ(UnnamedInputs(first), QStringList());
  CExcludedRangeDlg range(NewExcludedRangeTexts(100, 300), true);
  EXPECT_EQ(UnnamedInputs(range), QStringList());
  BreiteAendernLogic::Setup setup;
  setup.sectionFields = "100|350|40|10|||1||||";
  setup.upperBound = 3000;
  BreiteAendernLogic section(setup);
  ScriptedPrompts prompts;
  CBreiteAendernDlg editor(section, {"200", "150"}, prompts);
  EXPECT_EQ(UnnamedInputs(editor), QStringList());
}

// Header data typed into the dialog comes back after reopening and is printed on the diagram. A
// file without header items must not offer the command.
TEST_F(FormDialogs, HeaderDataReachesTheDiagramPages) {
  QAction* command = frame_->Command(CommandId::EditHeaderData);
  ASSERT_TRUE(command->isEnabled());  // a "Datum:" column file has header items
  bool opened = false;
  WhenOpen<CMessungskopfdatenDlg>([&](CMessungskopfdatenDlg& d) {
    opened = true;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Messungskopfdaten bearbeiten"));
    // The names and the last two rows take no input: shown as text, never as an edit
    // field that takes the focus or says it is editable.
    const auto isText = [](QWidget* w) {
      // A missing widget gives a null interface and so counts as not being text; the null check
      // comes before the widget is used.
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
      return w && w->focusPolicy() == Qt::NoFocus && a && a->role() != QAccessible::EditableText &&
             !a->state().editable && !a->text(QAccessible::Name).isEmpty();
    };
    EXPECT_TRUE(isText(d.findChild<QLabel*>(QStringLiteral("text1069"))));
    for (const int row : {6, 7}) {
      // These rows have no edit field, so Value gives null and the shown text comes from
      // ReadOnlyValue.
      EXPECT_EQ(d.Value(row), nullptr) << row;
      EXPECT_TRUE(isText(d.ReadOnlyValue(row))) << row;
    }
    // Every edit field there is takes input and has a name.
    const QList<QLineEdit*> edits = d.findChildren<QLineEdit*>();
    // Rows 0 to 5; the two rows checked above add none.
    EXPECT_EQ(edits.size(), 6);
    for (QLineEdit* edit : edits) {
      EXPECT_FALSE(edit->isReadOnly()) << edit->objectName().toStdString();
      EXPECT_FALSE(edit->accessibleName().isEmpty()) << edit->objectName().toStdString();
    }
    d.Value(1)->setText(QStringLiteral("Straßenbauamt Süd"));
    d.Value(3)->setText(QStringLiteral("K. Haller"));
    d.accept();
  });
  command->trigger();
  // Without this, a command that opened nothing would skip the checks inside the handler.
  EXPECT_TRUE(opened);

  CloseAndReopen();
  QStringList shown;
  WhenOpen<CMessungskopfdatenDlg>([&](CMessungskopfdatenDlg& d) {
    shown << d.Value(1)->text() << d.Value(3)->text();
    d.reject();
  });
  frame_->Command(CommandId::EditHeaderData)->trigger();
  EXPECT_EQ(shown, (QStringList{"Straßenbauamt Süd", "K. Haller"}));
  const QStringList diagram = SheetTexts(false);
  EXPECT_TRUE(diagram.contains("Straßenbauamt Süd")) << diagram.join('|').toStdString();
  EXPECT_TRUE(diagram.contains("K. Haller"));

  // A printed protocol has no header items to edit.
  const QString printout = dir_.filePath(QStringLiteral("protokoll.txt"));
  // A fixed seed gives the same printout on each run.
  std::ofstream(printout.toStdString(), std::ios::binary) << samplegen::GenerateSample(
      {.layout = samplegen::Layout::Printout, .points = 500, .seed = 2});
  // A file opened for the first time asks for its adjustments, so the answer must be ready before
  // OpenDocument.
  WhenOpen<CVorabanpassungenDlg>([](CVorabanpassungenDlg& d) { d.accept(); });
  ASSERT_NE(frame_->OpenDocument(printout), nullptr);
  EXPECT_FALSE(frame_->Command(CommandId::EditHeaderData)->isEnabled());
}

// Headings can be taken from the .zi4 of another measurement. Taking them fills empty lines and
// leaves typed ones alone.
TEST_F(FormDialogs, HeadingsTakenFromAnotherMeasurementReachTheDiagramPages) {
  const QString other = dir_.filePath(QStringLiteral("andere.pbs.zi4"));
  // Holds two headings: the first must lose against the typed line, the second must fill the empty
  // one.
  std::ofstream(other.toStdString(), std::ios::binary)
      << "UBERSCHRIFT_ZEILE_1=Nicht genommen\r\nUBERSCHRIFT_ZEILE_2=Los 3\r\n";
  app_.recent.Remember("UEBERSCHRIFT_1", "", std::vector<std::string>{"Alt"});
  QStringList choices;
  WhenOpen<CEinstellungenDlg>([&](CEinstellungenDlg& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Überschriften bearbeiten"));
    choices = Items(d.Line(0));
    d.Line(0)->setEditText(QStringLiteral("Ebenheitsmessung B 7"));
    d.TakeFrom(other);
    EXPECT_EQ(d.Line(0)->currentText(), QStringLiteral("Ebenheitsmessung B 7"));
    EXPECT_EQ(d.Line(1)->currentText(), QStringLiteral("Los 3"));
    d.accept();
  });
  frame_->Command(CommandId::EditHeadings)->trigger();
  EXPECT_EQ(choices, QStringList{"Alt"});
  // The folder of the other file is remembered, with a slash at its end.
  EXPECT_EQ(profile_.GetString("Sonstiges", "letzterImportPfad", ""),
            FromQString(dir_.path() + "/"));

  CloseAndReopen();
  QStringList shown;
  WhenOpen<CEinstellungenDlg>([&](CEinstellungenDlg& d) {
    shown << d.Line(0)->currentText() << d.Line(1)->currentText() << d.Line(2)->currentText();
    choices = Items(d.Line(0));
    d.reject();
  });
  frame_->Command(CommandId::EditHeadings)->trigger();
  // The third line was neither typed nor present in the other file, so it stays empty.
  EXPECT_EQ(shown, (QStringList{"Ebenheitsmessung B 7", "Los 3", ""}));
  // The accepted heading is placed ahead of the older entry.
  EXPECT_EQ(choices, (QStringList{"Ebenheitsmessung B 7", "Alt"}));
  const QStringList diagram = SheetTexts(false);
  EXPECT_TRUE(diagram.contains("Ebenheitsmessung B 7"));
  EXPECT_TRUE(diagram.contains("Los 3"));
}

}  // namespace
}  // namespace rilvex
