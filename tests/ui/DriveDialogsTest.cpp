// The drive dialogs driven through their widgets in the main window: shown range,
// correction value, comparison drives, export; the print routes and the bars.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolBar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "DiagramView.h"
#include "DialogDriver.h"
#include "Dialogs.h"
#include "ExportDlg.h"
#include "MainFrame.h"
#include "MessstellenVonBisDlg.h"
#include "MesswertkorrekturDlg.h"
#include "SampleGenerator.h"
#include "VergleichsKurven.h"
#include "measurement/Export.h"
#include "platform/ScriptedPrompts.h"
#include "qt/QtText.h"
#include "settings/FahrtEinstellungen.h"
#include "support/RecordingSurface.h"

namespace rilvex {
namespace {

using namespace driver;

// Sets up its own sample instead of the base class's, because export and value correction are
// enabled for a PM01BS02 drive and not for the usual datum-column file. Stations count tenths of a
// metre: 3500 points run from station 0 to 3499, which is 349.9 m.
class DriveDialogs : public driver::MainFrameTest {
 protected:
  void SetUp() override {
    // 350 m at 0.1 m; at 1 : 400 four strips of 100 m, two pages.
    WriteSample(
        {.layout = samplegen::Layout::PM01BS02, .points = 3500, .seed = 7, .cleanDoubles = true},
        QStringLiteral("fahrt.PBS"));
    ShowFrame({1700, 1100});
  }
  // Opens a drive for the first time, accepting the first-open dialog. A null view is reported and
  // still returned, so callers assert on it before use. repaint() paints before it returns, so the
  // view has been drawn once when the test goes on.
  CRilvexView* Open(const QString& path) {
    CRilvexView* view = OpenFirstTime(path);
    EXPECT_NE(view, nullptr);
    if (view) view->viewport()->repaint();
    return view;
  }
  // A viewport point of the first strip that shows `station`, if any.
  static std::optional<QPoint> PointAt(CRilvexView& view, int station) {
    // Tries each pixel column on rows 20 pixels apart and takes the first hit.
    for (int y = 60; y < 200; y += 20)
      for (int x = 0; x < view.viewport()->width(); ++x)
        if (view.StationAt({x, y}) == station) return QPoint(x, y);
    // A miss is an ordinary result here, while the base class's version reports a failure: one
    // test expects a station to be gone.
    return std::nullopt;
  }
};

TEST_F(DriveDialogs, CommandsSitInTheirMenusAndFollowTheFormat) {
  ASSERT_NE(Open(path_), nullptr);
  QStringList settings;
  QStringList view;
  // Reads the entries from the live menu bar, so the test sees the menus as the user would.
  for (QAction* menu : frame_->menuBar()->actions()) {
    for (QAction* entry : menu->menu()->actions()) {
      if (menu->text() == "&Einstellungen") settings << entry->text();
      if (menu->text() == "&Ansicht") view << entry->text();
    }
  }
  EXPECT_TRUE(settings.contains("&Vergleichsfahrten"));
  // mid() takes the rest of the menu from the range entry on, so the comparison fixes the order of
  // these three and that nothing follows them.
  EXPECT_EQ(settings.mid(settings.indexOf("darzustellende Messstellen")),
            (QStringList{"darzustellende Messstellen", "Maßstab der Länge",
                         "Korrekturwert für Messwerte"}));
  EXPECT_TRUE(view.contains("Repositioniere Menüleisten"));

  // Export and correction need a PM01BS02 drive; range and comparison drives do not.
  const QString csv = dir_.filePath(QStringLiteral("fahrt.csv"));
  std::ofstream(csv.toStdString(), std::ios::binary) << samplegen::GenerateSample(
      {.layout = samplegen::Layout::DatumColumns, .points = 500, .seed = 3});
  ASSERT_NE(Open(csv), nullptr);
  const struct {
    CommandId id;
    bool onPm01bs02;
    bool onDatumColumns;
  } kCases[] = {{CommandId::ExportData, true, false},
                {CommandId::ValueCorrection, true, false},
                {CommandId::ShownRange, true, true},
                {CommandId::ComparisonDrives, true, true}};
  QMdiArea* mdi = frame_->MdiArea();
  for (const auto& c : kCases) {
    // subWindowList() gives the windows in order of creation: 1 is the datum-column file opened
    // second, 0 the PM01BS02 drive. Going from one to the other within each case shows that the
    // command's state follows the active window.
    mdi->setActiveSubWindow(mdi->subWindowList().at(1));
    EXPECT_EQ(Command(c.id)->isEnabled(), c.onDatumColumns) << static_cast<int>(c.id);
    mdi->setActiveSubWindow(mdi->subWindowList().at(0));
    EXPECT_EQ(Command(c.id)->isEnabled(), c.onPm01bs02) << static_cast<int>(c.id);
  }
}

TEST_F(DriveDialogs, FirstOpenDialogClosedWithoutOkKeepsOnlyTheReversal) {
  // Ticked by mistake, then Escape: no kilometrage; a ticked reversal still counts.
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse);
    // Without its .zi4 file the drive counts as new, so the first-open dialog comes up in the
    // second pass as well. In the first pass there is nothing to remove yet.
    QFile::remove(path_ + ".zi4");
    WhenOpen<CVorabanpassungenDlg>([reverse](CVorabanpassungenDlg& d) {
      Child<QCheckBox>(d, "check1139")->setChecked(true);
      // Type() also sends the focus-out, so the kilometrage field has been left, as with a real
      // user, before Escape arrives.
      Type(Child<QLineEdit>(d, "edit1145"), QStringLiteral("1000"));
      Child<QCheckBox>(d, "check1140")->setChecked(reverse);
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(&d, &escape);
      // sendEvent() delivers the key at once, so the dialog must already be closed here.
      EXPECT_FALSE(d.isVisible());
    });
    CRilvexView* view = frame_->OpenDocument(path_);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Doc().EditState().KilometrageText(), "");
    EXPECT_EQ(view->Doc().EditState().Mirrored(), reverse);
    // The document has to be closed before the next pass removes its state file and opens the same
    // path again.
    Command(CommandId::FileClose)->trigger();
    QApplication::processEvents();
  }
}

TEST_F(DriveDialogs, NarrowedRangeIsShownFromPageOne) {
  CRilvexView* view = Open(path_);
  ASSERT_NE(view, nullptr);
  // Starts from page 2; on page 1 the later check for the current page would pass even if
  // narrowing the range did not go back to the start.
  Command(CommandId::PageForward)->trigger();
  ASSERT_EQ(view->State().CurrentPage(), 2);
  WhenOpen<CMessstellenVonBisDlg>([](CMessstellenVonBisDlg& d) {
    auto* automatic = Child<QRadioButton>(d, "radio1301");
    auto* from = Child<QLineEdit>(d, "edit1008");
    EXPECT_TRUE(automatic->isChecked());  // the stored range is the full one
    EXPECT_FALSE(from->isEnabled());
    // click() acts like the user and emits clicked(), which setChecked() does not; the fields must
    // react to the switch.
    Child<QRadioButton>(d, "radio1302")->click();
    EXPECT_TRUE(from->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(d, "edit1040")->isEnabled());
    from->setText("120");
    // setText() alone does not count as leaving the field. The focus-out makes the dialog rewrite
    // 120 as 120.0 and carry it over to edit1010.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(from, &out);
    EXPECT_EQ(from->text(), "120.0");
    EXPECT_EQ(Child<QLineEdit>(d, "edit1010")->text(), "120.0");  // no kilometrage shift
    // No focus-out for this field: OK has to take the text as it stands. 210.5 m becomes station
    // 2105 below.
    Child<QLineEdit>(d, "edit1042")->setText("210.5");
    ClickButton(d, "OK");
  });
  Command(CommandId::ShownRange)->trigger();

  CRilvexDoc& doc = view->Doc();
  // Metres times ten: 120.0 m is station 1200 and 210.5 m is station 2105.
  EXPECT_EQ(doc.EditState().ShownRange(), (StationRange{1200, 2105}));
  EXPECT_NE(ReadBytes(path_ + ".zi4").find("MANUVONBIS=1200;2105\r\n"), std::string::npos);
  EXPECT_EQ(doc.Drive().StationAt(0), 1200);
  // Both ends belong to the range, so the last displayed point is 2105 itself.
  EXPECT_EQ(doc.Drive().StationAt(doc.Drive().DisplayedCount() - 1), 2105);
  // 90.5 m from 120 m: two strips of 100 m on one page, which is shown.
  view->viewport()->repaint();
  EXPECT_EQ(view->State().CurrentPage(), 1);
  EXPECT_EQ(view->State().PageCount(), 1);
  EXPECT_EQ(frame_->MdiArea()->activeSubWindow()->windowTitle(), "fahrt.PBS   Seite 1 von 1");
  EXPECT_TRUE(PointAt(*view, 1500).has_value());
  // 115.0 m lies before the new start at 120.0 m, so no pixel searched may report it, while 150.0
  // m is still found.
  EXPECT_FALSE(PointAt(*view, 1150).has_value());
}

TEST_F(DriveDialogs, CorrectionValueIsAddedToEveryValue) {
  CRilvexView* view = Open(path_);
  ASSERT_NE(view, nullptr);
  CMessFahrtDaten& drive = view->Doc().Drive();
  // The values are copied out first, since the correction changes what ValueAt() returns for this
  // same drive object.
  std::vector<int> before;
  for (int i = 0; i < drive.DisplayedCount(); ++i) before.push_back(drive.ValueAt(i));
  WhenOpen<CMesswertkorrekturDlg>([](CMesswertkorrekturDlg& d) {
    auto* values = Child<QComboBox>(d, "list1108");
    // 41 entries from -2.0 on fit steps of 0.1 up to 2.0: forty steps and the start.
    EXPECT_EQ(values->count(), 41);
    EXPECT_EQ(values->itemText(0), "-2.0");
    EXPECT_EQ(values->currentText(), "0.0");
    values->setCurrentIndex(values->findText("1.5"));
    ClickButton(d, "OK");
  });
  Command(CommandId::ValueCorrection)->trigger();
  // The correction is kept in tenths, as the values are: 1.5 is stored as 15, and each compared
  // value rises by 15.
  EXPECT_EQ(view->Doc().EditState().CalibrationValue(), 15);
  EXPECT_NE(ReadBytes(path_ + ".zi4").find("KALIBRIERWERT=15\r\n"), std::string::npos);
  // An equal count keeps the index into the saved values in range in the loop below.
  ASSERT_EQ(drive.DisplayedCount(), static_cast<int>(before.size()));
  // Every 97th point is enough of a sample: indexes 0, 97, 194 and so on up to 3492, 37 of the
  // 3500.
  for (int i = 0; i < drive.DisplayedCount(); i += 97) EXPECT_EQ(drive.ValueAt(i), before[i] + 15);

  // Shown again when the dialog opens next.
  WhenOpen<CMesswertkorrekturDlg>([](CMesswertkorrekturDlg& d) {
    EXPECT_EQ(Child<QComboBox>(d, "list1108")->currentText(), "1.5");
    ClickButton(d, "Abbrechen");
  });
  Command(CommandId::ValueCorrection)->trigger();
  // Cancel leaves the stored 15 in place.
  EXPECT_EQ(view->Doc().EditState().CalibrationValue(), 15);
}

TEST_F(DriveDialogs, ComparisonDriveIsDrawnWithItsOffset) {
  CRilvexView* view = Open(path_);
  ASSERT_NE(view, nullptr);
  // An earlier measurement of the road: the same points, recorded in another file.
  const QString other = dir_.filePath(QStringLiteral("vorher.pbs"));
  // The file holds the same bytes as the main drive, so a difference between the two curves can
  // come only from the offset.
  std::ofstream(other.toStdString(), std::ios::binary) << sample_;
  // A marker that the chooser overwrites, so the check after the dialog also shows that the
  // chooser was called.
  QString initial = "unset";
  WhenOpen<CVergleichsKurven>([&](CVergleichsKurven& d) {
    // The chooser returns the path directly, so no file dialog opens inside this handler, and it
    // records the start path it was given.
    d.SetFileChooser([&](const QString& start, const QString& filter) {
      initial = start;
      EXPECT_EQ(filter, "Alle Dateien (*.*);;Rilvex Dateien (*.txt *.pgm)");
      return other;
    });
    Child<QPushButton>(d, "choose1")->click();
    EXPECT_EQ(Child<QLineEdit>(d, "path1")->text(), other);
    EXPECT_EQ(Child<QLabel>(d, "from1")->text(), "0,0000 km");
    // The last station, 3499 tenths of a metre, is 349.9 m or 0,3499 km.
    EXPECT_EQ(Child<QLabel>(d, "to1")->text(), "0,3499 km");
    EXPECT_EQ(Child<QLabel>(d, "mainRange")->text(), "Hauptfahrt: 0,0000 bis 0,3499 km");
    EXPECT_EQ(Child<QLabel>(d, "diagram1")->text(), "im Diagramm: 0,0000 bis 0,3499 km");
    Type(Child<QLineEdit>(d, "offset1"), "0,01");  // km
    // The offset moves both ends: 0,0000 + 0,01 and 0,3499 + 0,01 km.
    EXPECT_EQ(Child<QLabel>(d, "diagram1")->text(), "im Diagramm: 0,0100 bis 0,3599 km");
    // With 5 km the drive would run from 5,0000 to 5,3499 km, wholly past the main drive's end at
    // 0,3499 km, so the label says that the curve does not appear.
    Type(Child<QLineEdit>(d, "offset1"), "5");
    EXPECT_TRUE(Child<QLabel>(d, "diagram1")->text().endsWith("die Kurve erscheint nicht"));
    // Back to the usable offset before OK, since the checks below expect this one.
    Type(Child<QLineEdit>(d, "offset1"), "0,01");
    ClickButton(d, "OK");
  });
  Command(CommandId::ComparisonDrives)->trigger();
  EXPECT_EQ(initial, "");
  // The chosen path is also remembered in the program's profile, apart from the drive's own state
  // file.
  EXPECT_EQ(ToQString(profile_values::OldVPath(profile_, 1)), other);

  CRilvexDoc& doc = view->Doc();
  // The state numbers the slots from 1 and Comparisons() from 0, so entry 1 belongs to index 0.
  // The dialog takes kilometres, while the state keeps metres: 0,01 km becomes 10,0.
  const ComparisonDriveEntry stored = doc.EditState().ComparisonDrive(1);
  EXPECT_EQ(ToQString(stored.path), other);
  EXPECT_EQ(stored.offset, "10,0");
  EXPECT_FALSE(stored.mirror);
  ASSERT_TRUE(doc.Comparisons()[0].IsLoaded());
  EXPECT_DOUBLE_EQ(doc.Comparisons()[0].ComparisonOffset(), 10.0);
  // Written at once.
  EXPECT_NE(ReadBytes(path_ + ".zi4").find("VGL_OFF_1=10,0"), std::string::npos);

  // On the first strip the comparison curve is the main curve 10 m further on.
  testing::RecordingSurface surface;
  // The surface records the drawing calls, so the curves can be compared point by point instead of
  // by pixels.
  view->Renderer().DrawPage(surface, doc, 1, {0, -500});
  const FahrtEinstellungen& settings = doc.EditState().Settings();
  // Gives the first polyline drawn in the colour, which is the curve on the first strip. Without a
  // match the result is empty, and the size checks below stop the test before any point is read.
  // Telling the curves apart relies on colours 3 and 4 being different.
  auto firstCurve = [&](Colour colour) {
    for (const testing::RecordedCall& call : surface.CallsOf("Polyline"))
      if (call.state.pen.colour == colour) return call.points;
    return std::vector<Point>{};
  };
  const std::vector<Point> main = firstCurve(settings.Farbe(3));
  const std::vector<Point> comparison = firstCurve(settings.Farbe(4));
  ASSERT_GT(main.size(), 100u);
  ASSERT_GT(comparison.size(), 100u);
  // The comparison curve starts 10 m into the strip, so fewer of its points fit there.
  ASSERT_LT(comparison.size(), main.size());
  // Point k of the comparison drive stands where the main drive's point 10 m further
  // on does, with its own value.
  const CMessFahrtDaten& drive = doc.Drive();
  // For k = 0 the search starts at station 0 and stops at station 100, 10 m on. The first
  // comparison point must then have the x of that main point and the y of main point 0, because
  // the offset shifts the place and not the value.
  for (std::size_t k = 0; k < comparison.size(); k += 50) {
    int further = 0;
    while (drive.StationAt(further) < drive.StationAt(static_cast<int>(k)) + 100) ++further;
    // The search stops at the first station at least 100 further on; this makes sure that it is
    // exactly 100, without which the x positions could not be equal.
    ASSERT_EQ(drive.StationAt(further), drive.StationAt(static_cast<int>(k)) + 100);
    EXPECT_EQ(comparison[k], (Point{main[static_cast<std::size_t>(further)].x, main[k].y})) << k;
  }

  // Deleted, the slot is empty after OK.
  WhenOpen<CVergleichsKurven>([](CVergleichsKurven& d) {
    // The stored 10,0 m comes back as kilometres with four decimals.
    EXPECT_EQ(Child<QLineEdit>(d, "offset1")->text(), "0,0100");
    Child<QPushButton>(d, "delete1")->click();
    EXPECT_EQ(Child<QLineEdit>(d, "path1")->text(), "");
    ClickButton(d, "OK");
  });
  Command(CommandId::ComparisonDrives)->trigger();
  EXPECT_EQ(doc.EditState().ComparisonDrive(1).path, "");
  // The loaded drive has to go together with the stored entry.
  EXPECT_FALSE(doc.Comparisons()[0].IsLoaded());
}

TEST_F(DriveDialogs, ExportToFileAndClipboardReadsBack) {
  CRilvexView* view = Open(path_);
  ASSERT_NE(view, nullptr);
  const QString target = dir_.filePath(QStringLiteral("fahrt.exp"));
  QString proposed;
  QString saved;
  QString copied;
  WhenOpen<CExportDlg>([&](CExportDlg& d) {
    // Keeps the proposed name and returns the target, so no save dialog opens.
    d.SetSaveChooser([&](const QString& name) {
      proposed = name;
      return target;
    });
    EXPECT_TRUE(Child<QRadioButton>(d, "decimal0")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(d, "separator0")->isChecked());
    EXPECT_FALSE(Child<QLineEdit>(d, "edit1121")->isEnabled());
    // These two choices differ from the defaults checked above, so the settings kept later must
    // come from this export. They match the arguments false and ";" given to BuildExportText()
    // below.
    Child<QRadioButton>(d, "decimal1")->click();
    Child<QRadioButton>(d, "separator1")->click();
    // Queued before the click, because the click opens the message box and returns only after it
    // is closed. Each call answers one box, so the second export needs its own. The search is for
    // a QMessageBox, so it passes over the open export dialog.
    AnswerNextBox(&saved);
    Child<QPushButton>(d, "button1116")->click();
    AnswerNextBox(&copied);
    Child<QPushButton>(d, "button1117")->click();
    ClickButton(d, "Schließen");
  });
  Command(CommandId::ExportData)->trigger();
  EXPECT_EQ(proposed, "fahrt.exp");
  EXPECT_EQ(saved, "Daten wurden erfolgreich gespeichert!");
  EXPECT_EQ(copied, "Daten befinden sich jetzt in der Windows-Zwischenablage!");
  // The fallback -1 is no valid choice, so a setting that was not written cannot be taken for a
  // stored one.
  EXPECT_EQ(profile_.GetInt("Export", "radioDezimalzeichen", -1), 1);
  EXPECT_EQ(profile_.GetInt("Export", "radioSeperator", -1), 1);

  const std::string text = BuildExportText(view->Doc().Drive(), false, ";");
  // File and clipboard are held against the same text, built straight from the displayed drive:
  // the file byte by byte, the clipboard after conversion to Unicode.
  EXPECT_EQ(ReadBytes(target), text);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), ToQString(text));

  // The exported file reads back to the records of the measurement file.
  ScriptedPrompts quiet;
  CMessFahrtDaten original;
  CMessFahrtDaten exported;
  // Both files are loaded outside the main window, so the records compared come from the files and
  // not from the open document.
  ASSERT_TRUE(original.LoadFromFile(path_.toStdString(), quiet).read);
  ASSERT_TRUE(exported.LoadFromFile(target.toStdString(), quiet).read);
  ASSERT_TRUE(exported.IsLoaded());
  // Equal sizes first, since the loop uses one index for both lists.
  ASSERT_EQ(exported.Raw().size(), original.Raw().size());
  for (std::size_t i = 0; i < original.Raw().size(); ++i) {
    const MESSUNG& a = original.Raw()[i];
    const MESSUNG& b = exported.Raw()[i];
    ASSERT_EQ(std::tie(a.value, a.station, a.width, a.marked),
              std::tie(b.value, b.station, b.width, b.marked))
        << i;
  }
}

TEST_F(DriveDialogs, ExportRefusalsKeepTheDialogAndTheSettings) {
  ASSERT_NE(Open(path_), nullptr);
  const struct {
    const char* decimal;
    const char* separator;
    QString other;
    QString told;
  } kCases[] = {
      {"decimal0", "separator3", "   ",
       "Bitte Feldtrenner eingeben!\r\nLeerzeichen sind nicht zulässig."},
      {"decimal0", "separator2", "", "Dezimalzeichen und Feldtrenner müssen sich unterscheiden."},
      {"decimal1", "separator3", " . ",
       "Dezimalzeichen und Feldtrenner müssen sich unterscheiden."},
  };
  // The first case shows that a separator of blanks counts as missing. In the third the blanks
  // around the typed separator do not hide the clash: " . " is taken as the point that decimal1
  // stands for.
  for (const auto& c : kCases) {
    bool asked = false;
    QString told;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenOpen<CExportDlg>([&](CExportDlg& d) {
      // Notes whether a file name was asked for. The empty name it returns would stop the export,
      // should a refusal fail to come.
      d.SetSaveChooser([&](const QString&) {
        asked = true;
        return QString();
      });
      Child<QRadioButton>(d, c.decimal)->click();
      Child<QRadioButton>(d, c.separator)->click();
      EXPECT_EQ(Child<QLineEdit>(d, "edit1121")->isEnabled(),
                std::string(c.separator) == "separator3");
      // The field is disabled in the separator2 case, but setText() works on a disabled field too,
      // so one path serves each case.
      Child<QLineEdit>(d, "edit1121")->setText(c.other);
      AnswerNextBox(&told, &icon);
      Child<QPushButton>(d, "button1116")->click();
      // The refusal closes the message box and leaves the export dialog open, so the user can
      // correct the choice.
      EXPECT_TRUE(d.isVisible());
      ClickButton(d, "Schließen");
    });
    Command(CommandId::ExportData)->trigger();
    // The separators are checked before a file name is asked for.
    EXPECT_FALSE(asked);
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(icon, QMessageBox::Critical);
  }
  // A file that cannot be written is not reported as saved.
  QString told;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  WhenOpen<CExportDlg>([&](CExportDlg& d) {
    // The folder fehlt does not exist in the temporary directory, so the file cannot be created
    // there.
    d.SetSaveChooser(
        [&](const QString&) { return dir_.filePath(QStringLiteral("fehlt/fahrt.exp")); });
    // A valid choice, so this time the chooser is reached and the failure comes from writing the
    // file.
    Child<QRadioButton>(d, "separator0")->click();
    AnswerNextBox(&told, &icon);
    Child<QPushButton>(d, "button1116")->click();
    ClickButton(d, "Schließen");
  });
  Command(CommandId::ExportData)->trigger();
  // The message must name the file that could not be written.
  EXPECT_TRUE(told.contains("fehlt/fahrt.exp")) << told.toStdString();
  EXPECT_FALSE(told.contains("erfolgreich"));
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(profile_.GetInt("Export", "radioSeperator", -1), -1);  // kept only after an export
}

TEST_F(DriveDialogs, CancelChangesNothing) {
  CRilvexView* view = Open(path_);
  ASSERT_NE(view, nullptr);
  CRilvexDoc& doc = view->Doc();
  // The whole state as one text: comparing it covers each setting stored there, not just those the
  // dialogs change here.
  const std::string stateBefore = doc.EditState().FileText();
  const std::string fileBefore = ReadBytes(path_ + ".zi4");
  const int firstValue = doc.Drive().ValueAt(0);
  const int count = doc.Drive().DisplayedCount();
  const QString other = dir_.filePath(QStringLiteral("vorher.pbs"));
  std::ofstream(other.toStdString(), std::ios::binary) << sample_;

  // Each entry pairs a command with a function that only queues the dialog's handler. The dialog
  // itself opens when the loop triggers the command, so the function must be called first.
  const struct {
    CommandId id;
    std::function<void()> changeAndCancel;
  } kCases[] = {
      {CommandId::ShownRange,
       [] {
         WhenOpen<CMessstellenVonBisDlg>([](CMessstellenVonBisDlg& d) {
           Child<QRadioButton>(d, "radio1302")->click();
           Child<QLineEdit>(d, "edit1008")->setText("50");
           ClickButton(d, "Abbrechen");
         });
       }},
      {CommandId::ValueCorrection,
       [] {
         WhenOpen<CMesswertkorrekturDlg>([](CMesswertkorrekturDlg& d) {
           // Index 0 is -2.0 while the current value is 0.0, so there is a real change for Cancel
           // to drop.
           Child<QComboBox>(d, "list1108")->setCurrentIndex(0);
           ClickButton(d, "Abbrechen");
         });
       }},
      {CommandId::ComparisonDrives,
       [other] {
         // The path is captured by value, since the handler runs from a timer after the function
         // that queued it has returned.
         WhenOpen<CVergleichsKurven>([other](CVergleichsKurven& d) {
           // Slot 2 here is index 1 in the check that its comparison drive was not loaded.
           Child<QLineEdit>(d, "path2")->setText(other);
           Child<QCheckBox>(d, "mirror2")->setChecked(true);
           ClickButton(d, "Abbrechen");
         });
       }},
      {CommandId::ExportData,
       [] {
         WhenOpen<CExportDlg>([](CExportDlg& d) {
           Child<QRadioButton>(d, "decimal1")->click();
           d.reject();  // the window's close control
         });
       }},
  };
  for (const auto& c : kCases) {
    c.changeAndCancel();
    Command(c.id)->trigger();
    EXPECT_EQ(doc.EditState().FileText(), stateBefore) << static_cast<int>(c.id);
    // The state text alone would not show a drive that had been corrected or cut down in memory,
    // so the value and the count are checked as well.
    EXPECT_EQ(doc.Drive().ValueAt(0), firstValue);
    EXPECT_EQ(doc.Drive().DisplayedCount(), count);
    EXPECT_FALSE(doc.Comparisons()[1].IsLoaded());
  }
  // The changed decimal choice was not kept either: the fallback still comes back.
  EXPECT_EQ(profile_.GetInt("Export", "radioDezimalzeichen", -1), -1);
  EXPECT_EQ(ReadBytes(path_ + ".zi4"), fileBefore);
}

TEST_F(DriveDialogs, PrintRoutesFollowTheKindPrintedLast) {
  CRilvexView* view = Open(path_);
  ASSERT_NE(view, nullptr);
  // Opens a preview, reads its page count from inside the modal dialog and closes it. trigger()
  // returns after the dialog is closed, so the handler may write to the local by reference. A
  // count of -1 means that no preview opened.
  auto previewPages = [&](CommandId id) {
    int pages = -1;
    WhenOpen<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
      pages = d.findChild<QPrintPreviewWidget*>()->pageCount();
      d.reject();
    });
    Command(id)->trigger();
    return pages;
  };
  // 350 m at 1 : 100: fourteen strips of 25 m, five pages; the evaluation has fewer.
  Command(CommandId::LengthScale100)->trigger();
  const int evaluationPages = previewPages(CommandId::PreviewEvaluation);
  EXPECT_EQ(evaluationPages, view->Doc().Report().PageCount());
  // The page count is how the test tells the two kinds apart, so with equal counts the checks
  // below would prove nothing.
  ASSERT_NE(evaluationPages, 5);
  // PreviewCurrent repeats the kind shown last: the evaluation here, and the diagram once that has
  // been previewed.
  EXPECT_EQ(previewPages(CommandId::PreviewCurrent), evaluationPages);
  EXPECT_EQ(previewPages(CommandId::PreviewDiagram), 5);
  EXPECT_EQ(previewPages(CommandId::PreviewCurrent), 5);
  EXPECT_TRUE(Command(CommandId::PrintCurrentDirect)->isEnabled());
}

TEST_F(DriveDialogs, PrintingLeavesTheScreenAsItWas) {
  CRilvexView* view = Open(path_);
  ASSERT_NE(view, nullptr);
  // Page 2 is not where a view starts, so a print route that set the page back would be noticed.
  frame_->Command(CommandId::PageForward)->trigger();
  QApplication::processEvents();  // the scroll bars settle
  view->viewport()->repaint();
  const QImage before = view->viewport()->grab().toImage();
  const int zoom = view->State().ZoomLevel();
  const int scrollWidth = view->horizontalScrollBar()->maximum();
  // Run after each print route, whose name it adds to the failure messages. Pending events are
  // handled first, so a late resize or scroll change counts before the comparison with the picture
  // taken at the start.
  auto unchanged = [&](const char* after) {
    QApplication::processEvents();
    view->viewport()->repaint();
    EXPECT_EQ(view->State().ZoomLevel(), zoom) << after;
    EXPECT_EQ(view->State().CurrentPage(), 2) << after;
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), scrollWidth) << after;
    EXPECT_TRUE(view->viewport()->grab().toImage() == before) << after;
    // A click still finds the station under the pointer on screen.
    EXPECT_TRUE(PointAt(*view, 3200).has_value()) << after;
  };
  // The screen repaints while the preview renders its pages.
  WhenOpen<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
    view->viewport()->repaint();
    d.reject();
  });
  Command(CommandId::PreviewDiagram)->trigger();
  unchanged("Seitenansicht");
  WhenOpen<QPrintPreviewDialog>([](QPrintPreviewDialog& d) { d.reject(); });
  Command(CommandId::PreviewEvaluation)->trigger();
  unchanged("Seitenansicht Auswertung");
  const QString pdf = dir_.filePath(QStringLiteral("seiten.pdf"));
  WhenOpen<QPrintDialog>([&](QPrintDialog& d) {
    // The lookup relies on Qt's own print dialog, whose file field has this object name. With a
    // file name set there, accept() prints into the PDF.
    d.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(pdf);
    d.accept();
  });
  Command(CommandId::PrintDiagram)->trigger();
  EXPECT_TRUE(QFileInfo::exists(pdf));
  unchanged("Drucken");
}

TEST_F(DriveDialogs, RepositioningBringsTheBarsBack) {
  auto* toolBar = frame_->findChild<QToolBar*>();
  ASSERT_NE(toolBar, nullptr);
  // addToolBar() moves a bar that is already in the window, so together with the hidden menu bar
  // both bars are out of place before the command runs.
  frame_->addToolBar(Qt::LeftToolBarArea, toolBar);
  frame_->menuBar()->hide();
  Command(CommandId::RepositionBars)->trigger();
  EXPECT_TRUE(frame_->menuBar()->isVisible());
  EXPECT_EQ(frame_->toolBarArea(toolBar), Qt::TopToolBarArea);
  // isVisible() is true only if the parent windows are shown too, which ShowFrame() in SetUp has
  // seen to.
  EXPECT_TRUE(toolBar->isVisible());
}

}  // namespace
}  // namespace rilvex
