/*
 * Drives the application's main window the way a user would, through its commands, menus, dialogs,
 * clicks and drops, and checks the result on screen, in the profile and in the files on disk. The
 * tests share the fixture's window, view, sample measurement file, temporary folder and profile. A
 * dialog is answered by a handler registered with WhenOpen; this has to happen before the command
 * is triggered, because a modal dialog does not let the triggering call return until it is closed.
 * Tests that work on a measurement open it first and stop if no view comes back. Output is judged
 * from its bytes: the .zi4 file beside the measurement, and the page objects of the written PDFs.
 */
#include "MainFrame.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QDockWidget>
#include <QApplication>
#include <QCheckBox>
#include <QAccessible>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <fstream>
#include <functional>

#include "DiagramView.h"
#include "DialogDriver.h"
#include "Dialogs.h"
#include "SampleGenerator.h"
#include "qt/QtText.h"

namespace rilvex {
namespace {

using namespace driver;

// Menu texts of the bar, each followed by its entries ("-" for a separator).
QStringList MenuTree(const QMainWindow& window) {
  // The walk goes one level deep: a submenu appears by its title, not by its contents. The two
  // blanks before an entry keep it distinct from a menu title, so a search for an entry has to
  // include them. Each action of the bar must own a menu, since menu->menu() is used without a
  // check.
  QStringList tree;
  for (QAction* menu : window.menuBar()->actions()) {
    tree << menu->text();
    for (QAction* entry : menu->menu()->actions())
      tree << "  " + (entry->isSeparator() ? QStringLiteral("-") : entry->text());
  }
  return tree;
}

// Takes the addresses the desktop would be asked to open.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  // QDesktopServices calls this by its name as a string, so it must stay a slot of a Q_OBJECT
  // class, and renaming it means changing the string given to setUrlHandler as well.
  void Open(const QUrl& url) { urls << url; }
};

class MainWindow : public driver::MainFrameTest {
 protected:
  // Opens the fixture's sample file and requires that exactly one first-open dialog was answered.
  // The count is checked with EXPECT because ASSERT cannot be used in a function that returns a
  // value; callers therefore test the returned view for null themselves.
  CRilvexView* OpenAcceptingFirstDialog() {
    int seen = 0;
    CRilvexView* view = OpenFirstTime(path_, &seen);
    EXPECT_EQ(seen, 1);
    return view;
  }
};

// Compares the whole menu tree, including order, mnemonics and separators, without a document and
// then with one, and finally checks that a document menu is gone after closing. A new or moved
// command has to be entered in both lists if it is visible in both states.
TEST_F(MainWindow, MenusFollowTheOpenDocuments) {
  EXPECT_EQ(MenuTree(*frame_),
            (QStringList{"&Datei",
                         "  Ö&ffnen...\tStrg+O",
                         "  -",
                         "  Drucker&einrichtung...",
                         "  -",
                         "  Vorgaben für neue Fahrten",
                         "  -",
                         "  Letzte Datei",
                         "  -",
                         "  &Beenden",
                         "&Ansicht",
                         "  &Symbolleiste",
                         "  S&tatusleiste",
                         "  Repositioniere Menüleisten",
                         "&?",
                         "  &Handbuch\tF1",
                         "  Inf&o über Rilvex..."}));
  ASSERT_NE(OpenAcceptingFirstDialog(), nullptr);
  const QStringList tree = MenuTree(*frame_);
  // The window list contributes the entry "&1 fahrt.csv   Seite 1 von 2", so this expectation also
  // depends on the length of the sample and on the default scale, not on the menus alone.
  EXPECT_EQ(tree, (QStringList{"&Datei",
                             "  Ö&ffnen...\tStrg+O",
                             "  &Schließen",
                             "  -",
                             "  Messdaten e&xportieren",
                             "  -",
                             "  &Drucken...\tStrg+P",
                             "  Sei&tenansicht",
                             "  Drucker&einrichtung...",
                             "  -",
                             "  Vorgaben für neue Fahrten",
                             "  -",
                             "  Bearbeitungsstand  auf Ursprung zurücksetzen ...",
                             "  -",
                             "  Letzte Datei",
                             "  -",
                             "  &Beenden",
                             "&Ansicht",
                             "  &Symbolleiste",
                             "  S&tatusleiste",
                             "  &Fensterlayout zurücksetzen",
                             "  Repositioniere Menüleisten",
                             "  -",
                             "  &Gehe zu...\tStrg+G",
                             "&Einstellungen",
                             "  Einstellungen für die Fahrt",
                             "  -",
                             "  &Vergleichsfahrten",
                             "  -",
                             "  Messungskommentare bearbeiten",
                             "  Messungskopfdaten bearbeiten",
                             "  -",
                             "  freien Text einfügen",
                             "  freie Texte bearbeiten",
                             "  -",
                             "  Bereichstext einfügen",
                             "  Bereichstexte bearbeiten",
                             "  -",
                             "  Überschriften bearbeiten",
                             "  -",
                             "  Fahrbahnoberfläche",
                             "  -",
                             "  darzustellende Messstellen",
                             "  Maßstab der Länge",
                             "  Korrekturwert für Messwerte",
                             "Ü&berschreitungen",
                             "  Streckenabschnitte bearbeiten",
                             "  Automatische Erkennung",
                             "  Auswertung anzeigen/bearbeiten",
                             "  -",
                             "  Kopf-/Fußtexte für den Ausdruck",
                             "  Seitenansicht Auswertung",
                             "  Auswertung drucken",
                             "&Fenster",
                             "  Neues &Fenster",
                             "  Über&lappend",
                             "  &Nebeneinander",
                             "  &Übereinander",
                             "  &Symbole anordnen",
                             "  -",
                             "  &1 fahrt.csv   Seite 1 von 2",
                             "&?",
                             "  &Handbuch\tF1",
                             "  Inf&o über Rilvex..."}));
  EXPECT_TRUE(tree.contains("Ü&berschreitungen"));
  EXPECT_TRUE(tree.contains("  Automatische Erkennung"));
  EXPECT_TRUE(tree.contains("  Maßstab der Länge"));
  EXPECT_TRUE(tree.contains("  &Schließen"));
  frame_->Command(CommandId::FileClose)->trigger();
  // Delivers the events posted by closing before the menu bar is read again.
  QApplication::processEvents();
  EXPECT_FALSE(MenuTree(*frame_).contains("Ü&berschreitungen"));
}

TEST_F(MainWindow, PagesClicksDetectionAndPreview) {
  CRilvexView* view = OpenAcceptingFirstDialog();
  ASSERT_NE(view, nullptr);
  QApplication::processEvents();
  // 350 m at 1 : 400: four strips of 100 m, two pages of three strips.
  EXPECT_EQ(view->State().PageCount(), 2);
  EXPECT_EQ(frame_->MdiArea()->activeSubWindow()->windowTitle(), "fahrt.csv   Seite 1 von 2");
  // Going to page 2 of 2 reaches the last page, so the command must disable itself there instead
  // of running past the end.
  frame_->Command(CommandId::PageForward)->trigger();
  EXPECT_EQ(frame_->MdiArea()->activeSubWindow()->windowTitle(), "fahrt.csv   Seite 2 von 2");
  EXPECT_FALSE(frame_->Command(CommandId::PageForward)->isEnabled());
  frame_->Command(CommandId::PageBack)->trigger();
  EXPECT_EQ(view->State().CurrentPage(), 1);

  // Clicks: the newest station first, with the distance.
  view->viewport()->repaint();
  EXPECT_EQ(frame_->StationPane()->text(), "[ ] [ ]");
  // PointAt takes the index of a measuring point, and the points lie 0.1 m apart: index 123 is
  // shown as station 12.3, index 200 as 20.0.
  view->Click(PointAt(*view, 123), Qt::NoModifier);
  EXPECT_EQ(frame_->StationPane()->text(), "[ 12.3 ] [ ]");
  view->Click(PointAt(*view, 200), Qt::ControlModifier);  // Ctrl: nothing
  EXPECT_EQ(frame_->StationPane()->text(), "[ 12.3 ] [ ]");
  view->Click(PointAt(*view, 200), Qt::NoModifier);
  // The second click moves the first station to the right-hand bracket. The distance is 20.0 -
  // 12.3 = 7.7 m, and with two stations picked a range can be excluded.
  EXPECT_EQ(frame_->StationPane()->text(), "[ 20.0 ] [ 12.3 ]  Distanz 7.7m");
  EXPECT_TRUE(frame_->Command(CommandId::ExcludeRange)->isEnabled());

  // Detection in the mode chosen in the dialog; the marks change the page.
  const QImage before = view->viewport()->grab().toImage();
  // The radio button "mode3" has to arrive in the document as Adjacent1mBins, which is checked
  // after the command returns.
  WhenOpen<CDetectionDlg>([](CDetectionDlg& d) {
    d.findChild<QRadioButton*>(QStringLiteral("mode3"))->click();
    d.accept();
  });
  frame_->Command(CommandId::DetectAll)->trigger();
  EXPECT_EQ(view->Doc().EditState().DetectionMode(), DetectionMode::Adjacent1mBins);
  EXPECT_GT(view->Doc().Exceedances().Count(), 0);
  // Stored at once, and told in the status bar.
  const std::string stored = ReadBytes(path_ + ".zi4");
  const std::size_t key = stored.find("UEBERSCHREITUNGSDATEN_1=");
  ASSERT_NE(key, std::string::npos) << stored;
  // The key including "=" is 24 characters long, so this looks at the first character of its
  // value. A carriage return there would mean that the line was written with no detection result.
  EXPECT_NE(stored.substr(key + 24, 1), "\r");
  // Comparing only the beginning lets the singular "Überschreitung" and the plural
  // "Überschreitungen" both match, whatever the count.
  EXPECT_TRUE(frame_->ResultPane()->text().startsWith(
      QStringLiteral("Automatische Erkennung: %1 Überschreitung")
          .arg(view->Doc().Exceedances().Count())))
      << frame_->ResultPane()->text().toStdString();
  // The image taken before the detection must differ from the one now, which shows that the view
  // repainted with the marks and did not merely store them.
  EXPECT_NE(view->viewport()->grab().toImage(), before);

  // The preview renders the two diagram pages, then the evaluation pages.
  int previewPages = -1;
  // The page count can only be read while the preview is open, so the handler copies it out before
  // rejecting the dialog. The starting value -1 cannot be mistaken for a real count if the handler
  // does not run.
  WhenOpen<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
    previewPages = d.findChild<QPrintPreviewWidget*>()->pageCount();
    d.reject();
  });
  frame_->Command(CommandId::PreviewDiagram)->trigger();
  EXPECT_EQ(previewPages, 2);
  EXPECT_EQ(view->State().CurrentPage(), 1);  // the screen stays on its page
  WhenOpen<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
    previewPages = d.findChild<QPrintPreviewWidget*>()->pageCount();
    d.reject();
  });
  frame_->Command(CommandId::PreviewEvaluation)->trigger();
  // The evaluation preview must have as many pages as the document's report computes, and at least
  // one, since two empty results would also be equal.
  EXPECT_EQ(previewPages, view->Doc().Report().PageCount());
  EXPECT_GT(previewPages, 0);
}

// Follows one excluded range through its life: created from two picked stations, written to the
// .zi4, opened again by an Alt click and deleted there.
TEST_F(MainWindow, ExcludedRangeFromTwoClicksAndAltClickDeletesIt) {
  CRilvexView* view = OpenAcceptingFirstDialog();
  ASSERT_NE(view, nullptr);
  view->viewport()->repaint();
  // The later station is clicked first on purpose for the check below: the stored range must come
  // out as 100 to 300, in ascending order, whatever the order of the clicks.
  view->Click(PointAt(*view, 300), Qt::NoModifier);
  view->Click(PointAt(*view, 100), Qt::NoModifier);
  WhenOpen<CExcludedRangeDlg>([](CExcludedRangeDlg& d) {
    // A range that is only being created has nothing to delete, so the check box stays hidden; the
    // dialog for an existing range uses the same box further down.
    EXPECT_FALSE(d.findChild<QCheckBox*>(QStringLiteral("delete"))->isVisible());
    d.findChild<QPlainTextEdit*>(QStringLiteral("remark"))->setPlainText("Baustelle");
    d.accept();
  });
  frame_->Command(CommandId::ExcludeRange)->trigger();
  const auto& ranges = view->Doc().Excluded().Ranges();
  ASSERT_EQ(ranges.size(), 1u);
  // The limits are stored as point indices, not as metres. Index 100 is station 10.0 and index 300
  // is station 30.0, which is how the dialog shows them when it opens again.
  EXPECT_EQ(ranges[0], (BEREICH_OHNE_ERKENNUNG_DATEN{100, 300, "Baustelle"}));
  // In the .zi4 at OK, not only when the document closes.
  EXPECT_NE(ReadBytes(path_ + ".zi4").find("BEREICHOHNEERKENNUNGDATEN=100_300_Baustelle\r\n"),
            std::string::npos);

  view->viewport()->repaint();
  WhenOpen<CExcludedRangeDlg>([](CExcludedRangeDlg& d) {
    EXPECT_EQ(d.From(), "10.0");
    EXPECT_EQ(d.To(), "30.0");
    d.findChild<QCheckBox*>(QStringLiteral("delete"))->setChecked(true);
    d.accept();
  });
  // Index 200 lies between the limits 100 and 300, so the Alt click finds this range and opens its
  // dialog instead of picking a station.
  view->Click(PointAt(*view, 200), Qt::AltModifier);
  EXPECT_TRUE(view->Doc().Excluded().Ranges().empty());
  // The search includes the start of the value, "=100", so that the key may still stand in the
  // file without this range.
  EXPECT_EQ(ReadBytes(path_ + ".zi4").find("BEREICHOHNEERKENNUNGDATEN=100"), std::string::npos);
}

// Covers two ways to a PDF: RenderJob on a printer set up here, and PrintPdf with a file name,
// including a name that leads to the open measurement file.
TEST_F(MainWindow, PrintsThroughQtsPdfOutput) {
  CRilvexView* view = OpenAcceptingFirstDialog();
  ASSERT_NE(view, nullptr);
  // The preview prepares the job; its pages then go to Qt's own PDF printer.
  WhenOpen<QPrintPreviewDialog>([](QPrintPreviewDialog& d) { d.reject(); });
  frame_->Command(CommandId::PreviewDiagram)->trigger();
  // Format, file name and orientation are set before RenderJob starts painting, because a QPrinter
  // that is already printing no longer takes such changes.
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(dir_.filePath(QStringLiteral("diagram.pdf")));
  pdf.setPageOrientation(QPageLayout::Landscape);
  view->RenderJob(pdf);
  QFile file(pdf.outputFileName());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The text "/Type /Page" is also the beginning of "/Type /Pages", the node that holds the page
  // tree, so those matches are subtracted. Two pages remain, as many as the view shows for this
  // drive.
  EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 2);

  // A PDF of the print dialog replaces the file of its name whole, and never the
  // measurement file, whatever link lies at the name.
  const QString old = dir_.filePath(QStringLiteral("alt.pdf"));
  // The stream is a temporary and closes at the end of the statement, so the old content is on
  // disk before PrintPdf replaces the file.
  std::ofstream(old.toStdString()) << "old";
  view->PrintPdf(old);
  QFile replaced(old);
  ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
  EXPECT_TRUE(replaced.readAll().startsWith("%PDF"));
#ifndef _WIN32  // QFile::link makes a shortcut there
  QFile measurement(path_);
  ASSERT_TRUE(measurement.open(QIODevice::ReadOnly));
  const QByteArray measured = measurement.readAll();
  const QString link = dir_.filePath(QStringLiteral("fahrt Diagramm.pdf"));
  // On these platforms QFile::link makes a symbolic link, so writing to the link's name would
  // reach the measurement file itself.
  ASSERT_TRUE(QFile::link(path_, link));
  QString told;
  // PrintPdf is expected to refuse with a message box. If no box appears, `told` stays empty and
  // the check of its text fails.
  WhenOpen<QMessageBox>([&](QMessageBox& box) {
    told = box.text();
    box.done(QMessageBox::Ok);
  });
  view->PrintPdf(link);
  EXPECT_TRUE(told.contains(QStringLiteral("gehört zur geöffneten Messfahrt")))
      << told.toStdString();
  // The earlier readAll left the position at the end of the file; without going back to the start
  // the comparison would see no bytes.
  measurement.seek(0);
  EXPECT_EQ(measurement.readAll(), measured);
#endif
}

// How many accessible objects lie under `top`, counted up to `cap`.
int AccessibleObjects(QAccessibleInterface* top, int cap) {
  // The counter is shared by all levels of the recursion, so `cap` limits the whole walk and not
  // the children of one object. `top` itself is not counted, and a child without an interface
  // counts but is not entered. With a cap of 1000, a viewer offering 20,000 items would end the
  // walk at 1000 and still fail a limit of 20. The lambda is held in a std::function so that it
  // can call itself by name.
  int count = 0;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* item) {
    for (int i = 0; i < item->childCount() && count < cap; ++i) {
      ++count;
      if (QAccessibleInterface* child = item->child(i)) walk(child);
    }
  };
  walk(top);
  return count;
}

TEST_F(MainWindow, FileViewerOffersItsTextButNoItemPerLine) {
  // The large sample must be written before the document is opened. With 20,000 points, one
  // accessible object per line would go far beyond the limit of 20 used below.
  WriteSample({.layout = samplegen::Layout::DatumColumns, .points = 20000, .seed = 3});
  CRilvexView* view = OpenAcceptingFirstDialog();
  ASSERT_NE(view, nullptr);
  QApplication::processEvents();
  auto* dock = frame_->findChild<QDockWidget*>(QStringLiteral("fileViewer"));
  ASSERT_NE(dock, nullptr);
  QAccessibleInterface* viewer = QAccessible::queryAccessibleInterface(dock);
  ASSERT_NE(viewer, nullptr);
  // Asks for the interface anew on each call, so the same lambda serves before showing, while
  // shown and after hiding. A sheet without an interface or without a text interface gives an
  // empty string.
  auto text = [&] {
    QAccessibleInterface* sheet = QAccessible::queryAccessibleInterface(dock->widget());
    QAccessibleTextInterface* content = sheet ? sheet->textInterface() : nullptr;
    return content ? content->text(0, content->characterCount()) : QString();
  };
  EXPECT_FALSE(dock->isVisible());
  // The limit is checked with the viewer hidden and again with it shown, while the full text is
  // expected only when it is shown.
  EXPECT_LT(AccessibleObjects(viewer, 1000), 20);
  EXPECT_TRUE(text().isEmpty());

  // The toolbar button toggled as a screen reader does it shows and hides the viewer.
  QAction* command = frame_->Command(CommandId::FileViewer);
  // The tool bar makes the button for an action itself, so it is found through the action. The
  // cast gives null if the action is not represented by a QToolButton.
  auto* button = qobject_cast<QToolButton*>(
      frame_->findChild<QToolBar*>()->widgetForAction(command));
  ASSERT_NE(button, nullptr);
  QAccessibleInterface* pressable = QAccessible::queryAccessibleInterface(button);
  ASSERT_NE(pressable->actionInterface(), nullptr);
  // The toggle goes to the button, not to the action. The command must still run, which is why
  // both the checked state of the command and the visibility of the dock are checked afterwards.
  pressable->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  QApplication::processEvents();
  EXPECT_TRUE(command->isChecked());
  EXPECT_TRUE(dock->isVisible());
  EXPECT_LT(AccessibleObjects(viewer, 1000), 20);
  const QString shown = text();
  EXPECT_TRUE(shown.startsWith(ToQString(std::string(view->Doc().Drive().FileLines()[0]))));
  // Line feeds separate the lines and do not end the last one: three lines would hold two line
  // feeds, hence the + 1.
  EXPECT_EQ(shown.count(QLatin1Char('\n')) + 1,
            static_cast<int>(view->Doc().Drive().FileLines().size()));
  pressable->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  QApplication::processEvents();
  EXPECT_FALSE(command->isChecked());
  EXPECT_FALSE(dock->isVisible());
  EXPECT_TRUE(text().isEmpty());
  // The menu-less command by a click, too.
  command->trigger();
  EXPECT_TRUE(dock->isVisible());
  command->trigger();
  EXPECT_FALSE(dock->isVisible());
}

TEST_F(MainWindow, PagesBeyondTheCeilingAreToldOnce) {
  // Two points 100,000 km apart, opened before: 333,334 pages at 1:400.
  const QString far = dir_.filePath(QStringLiteral("far.exp"));
  // 100,000 km are 100,000,000 m. Strips of 100 m give 1,000,000 of them, and three to a page make
  // 333,333.3, rounded up to 333,334 pages. The second column holds the station in kilometres.
  std::ofstream(far.toStdString(), std::ios::binary)
      << "IMEXPORT001 FELDTRENNER=;\r\n***\r\n1.0;0.0000;3.5;\r\n2.0;100000.0000;3.5;\r\n"
         "***\r\n";
  // The .zi4 file beside it makes the measurement count as opened before. Without it the
  // first-open dialog would appear, and nothing here answers that one.
  std::ofstream((far + ".zi4").toStdString(), std::ios::binary) << "MANUVONBIS=-1;-1\r\n";
  QString told;
  int seen = 0;
  WhenOpen<QMessageBox>(
      [&](QMessageBox& box) {
        told = box.text();
        box.done(QMessageBox::Ok);
      },
      &seen);
  CRilvexView* view = frame_->OpenDocument(far);
  ASSERT_NE(view, nullptr);
  // The message may come only after OpenDocument has returned, so events are processed until it
  // has been seen. The limit of 200 rounds lets the test fail instead of waiting for ever.
  for (int i = 0; i < 200 && seen == 0; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(told.contains(QStringLiteral("ergäbe 333334 Diagrammseiten"))) << told.toStdString();
  // The document still opens; its page count is held at the ceiling instead of the computed
  // 333,334.
  EXPECT_EQ(view->State().PageCount(), kMaxDiagramPages);
  view->viewport()->repaint();
  frame_->Command(CommandId::PageForward)->trigger();
  // Gives a repeated message the chance to appear before the counter is compared, since the first
  // one could also come with a delay.
  for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(seen, 1);  // not again at the next layout
}

TEST_F(MainWindow, ReopeningShowsNoFirstOpenDialog) {
  ASSERT_NE(OpenAcceptingFirstDialog(), nullptr);
  frame_->Command(CommandId::FileClose)->trigger();
  QApplication::processEvents();
  // The .zi4 file must be there after closing, as it is what the next opening of the same
  // measurement finds.
  EXPECT_TRUE(QFile::exists(path_ + ".zi4"));
  CRilvexView* again = frame_->OpenDocument(path_);  // a dialog now would block the test
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(ToQString(profile_.GetString("Recent File List", "File1", "")), path_);
}

TEST_F(MainWindow, OpeningAnOpenFileAgainShowsItsWindow) {
  CRilvexView* first = OpenAcceptingFirstDialog();
  ASSERT_NE(first, nullptr);
  QMdiArea* mdi = frame_->MdiArea();
  ASSERT_NE(mdi, nullptr);
  // QDir::filePath does not clean the path, so "./" stays in it. The text differs from the path
  // used before although it names the same file; comparing the strings alone would open a second
  // window.
  const QString sameFile = QFileInfo(path_).dir().filePath(QStringLiteral("./fahrt.csv"));
  EXPECT_EQ(frame_->OpenDocument(sameFile), first);
  EXPECT_EQ(mdi->subWindowList().size(), 1);
}

// Checks the order of the tool bar by the object names of the actions, then the two submenus of
// the settings menu that exist only with a document.
TEST_F(MainWindow, ToolbarGroupsAndSubmenus) {
  QStringList buttons;
  for (QAction* a : frame_->findChild<QToolBar*>()->actions())
    buttons << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
  EXPECT_EQ(buttons, (QStringList{"ID_FILE_OPEN",
                                "-",
                                "ID_SEITENANSICHT",
                                "ID_DIAGRAMM_DRUCKEN",
                                "ID_SEITENANSICHT_AUSWERTUNG",
                                "-",
                                "ID_MESSUNGSKOMMENTARE",
                                "ID_MESSUNGSKOPFDATEN",
                                "-",
                                "ID_FREIER_TEXT_EINFUEGEN",
                                "ID_FREIE_TEXTE",
                                "-",
                                "ID_BEREICHSTEXT_EINFUEGEN",
                                "ID_BEREICHSTEXTE",
                                "-",
                                "ID_DATEIANZEIGE",
                                "-",
                                "ID_ZOOM",
                                "-",
                                "ID_SEITE_ZURUECK",
                                "ID_SEITE_WEITER",
                                "-",
                                "ID_RASTER",
                                "-",
                                "ID_STREIFEN",
                                "-",
                                "ID_BEREICH_OHNE_AUSWERTUNG"}));
  ASSERT_NE(OpenAcceptingFirstDialog(), nullptr);
  // The road surfaces: "---", then one submenu per kind; the scales with the current one
  // checked.
  QMenu* settings = nullptr;
  for (QAction* menu : frame_->menuBar()->actions())
    if (menu->text() == "&Einstellungen") settings = menu->menu();
  ASSERT_NE(settings, nullptr);
  // Returns null both when no entry has this title and when the entry has no submenu; the
  // assertion after the two lookups catches either case.
  auto submenu = [settings](const QString& title) -> QMenu* {
    for (QAction* a : settings->actions())
      if (a->text() == title) return a->menu();
    return nullptr;
  };
  QMenu* surfaces = submenu(QStringLiteral("Fahrbahnoberfläche"));
  QMenu* scales = submenu(QStringLiteral("Maßstab der Länge"));
  ASSERT_TRUE(surfaces && scales);
  QStringList kinds;
  for (QAction* a : surfaces->actions()) kinds << a->text();
  EXPECT_EQ(kinds, (QStringList{"---", "AC", "MA", "PA", "SMA", "Sonstige"}));
  EXPECT_TRUE(surfaces->actions()[0]->isChecked());
  // Index 0 is "---" and index 1 is "AC", so index 2 is "MA". The numbers 37 to 43 inclusive make
  // seven entries.
  EXPECT_EQ(surfaces->actions()[2]->menu()->actions().size(), 7);  // MA: 37 to 43
  QStringList checked;
  for (QAction* a : scales->actions())
    if (a->isChecked()) checked << a->text();
  // Collecting the checked entries into a list also shows that no second scale is checked beside
  // the current one.
  EXPECT_EQ(checked, QStringList{"1 : 400"});
  // Choosing a scale has three effects that must agree: the new entry is checked, the former one
  // is unchecked, and the document's edit state holds the new value.
  frame_->Command(CommandId::LengthScale1000)->trigger();
  EXPECT_TRUE(frame_->Command(CommandId::LengthScale1000)->isChecked());
  EXPECT_FALSE(frame_->Command(CommandId::LengthScale400)->isChecked());
  EXPECT_EQ(frame_->ActiveView()->Doc().EditState().LengthScale(), 1000);
}

TEST_F(MainWindow, BarsToggleFromTheViewMenu) {
  QToolBar* toolBar = frame_->findChild<QToolBar*>();
  ASSERT_NE(toolBar, nullptr);
  QAction* toolBarToggle = frame_->Command(CommandId::ToolBar);
  QAction* statusToggle = frame_->Command(CommandId::StatusBar);
  EXPECT_TRUE(toolBarToggle->isChecked());
  toolBarToggle->trigger();
  statusToggle->trigger();
  // isVisible is true only when the window around the bar is shown too, so this test needs the
  // frame on screen, though no document.
  EXPECT_FALSE(toolBar->isVisible());
  EXPECT_FALSE(frame_->statusBar()->isVisible());
  toolBarToggle->trigger();
  statusToggle->trigger();
  EXPECT_TRUE(toolBar->isVisible());
  EXPECT_TRUE(frame_->statusBar()->isVisible());
}

TEST_F(MainWindow, EveryCommandHasItsPromptInPaneZero) {
  ASSERT_NE(OpenAcceptingFirstDialog(), nullptr);
  int commands = 0;
  for (QAction* action : frame_->findChildren<QAction*>()) {
    // findChildren searches the whole window and also returns actions that Qt creates for its own
    // widgets. The prefix of the object name picks out the application's commands.
    if (!action->objectName().startsWith(QLatin1String("ID_"))) continue;
    ++commands;
    EXPECT_FALSE(action->statusTip().isEmpty()) << action->objectName().toStdString();
  }
  // Without a lower limit, the loop above would pass even if it had found no command.
  EXPECT_GT(commands, 100);  // the road surfaces among them
  auto* prompt = frame_->findChild<QLabel*>(QStringLiteral("promptPane"));
  ASSERT_NE(prompt, nullptr);
  QAction* detect = frame_->Command(CommandId::DetectAll);
  // Sends the frame the same status tip event that pointing at a menu entry does, so the normal
  // way into the prompt pane is used.
  detect->showStatusText(frame_.get());
  EXPECT_EQ(prompt->text(), detect->statusTip());
  // What a screen reader reads of the pane.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(prompt)->text(QAccessible::Name),
            detect->statusTip());
  EXPECT_TRUE(frame_->StationPane()->isVisible());  // not covered by the prompt
  // An event with an empty tip is what Qt sends when the pointer leaves an entry; it has to clear
  // the pane. The braces are needed, as round brackets would declare a function here.
  QStatusTipEvent away{QString()};
  QApplication::sendEvent(frame_.get(), &away);
  EXPECT_EQ(prompt->text(), QString());
}

TEST_F(MainWindow, ManualOpensTheGuideOfTheRepositoryInTheDesktopsViewer) {
  UrlCatcher catcher;
  // Takes over the opening of file addresses so that no outside viewer starts during the test. The
  // registration is global to the process and keeps a pointer to the local catcher.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
  QAction* manual = frame_->Command(CommandId::Manual);
  ASSERT_NE(manual, nullptr);
  EXPECT_EQ(manual->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_TRUE(MenuTree(*frame_).contains(QStringLiteral("  &Handbuch\tF1")));
  manual->trigger();
  // Withdrawn before the next ASSERT, which could leave the test early and destroy the catcher
  // while it was still registered.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(catcher.urls.size(), 1);
  // The test program runs in the build tree, below the repository.
  const QString page = catcher.urls.first().toLocalFile();
  EXPECT_TRUE(page.endsWith(QLatin1String("/docs/guide/README.md"))) << page.toStdString();
  EXPECT_TRUE(QFileInfo(page).isFile());
}

TEST_F(MainWindow, ExitClosesTheWindow) {
  frame_->Command(CommandId::Exit)->trigger();
  EXPECT_FALSE(frame_->isVisible());
}


// A second drive beside the first, for the tests with two documents.
QString WriteSecondDrive(const QTemporaryDir& dir) {
  // Writes the same file each time it is called, replacing the former content, and returns the
  // same path. The drive is short enough to fit on one page at the default scale, which the window
  // titles "Seite 1 von 1" rely on. The stream is a temporary, so the file is closed before the
  // path is returned.
  const QString path = dir.filePath(QStringLiteral("zweite.pbs"));
  std::ofstream(path.toStdString(), std::ios::binary)
      << samplegen::GenerateSample({.layout = samplegen::Layout::PM01BS02, .points = 2000});
  return path;
}

int PdfPages(const QString& path) {
  QFile file(path);
  // A missing file gives -1, which no real page count equals. For a readable one the page tree
  // node is taken out of the matches: with five pages and one "/Type /Pages" node, 6 - 1 = 5.
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = file.readAll();
  return static_cast<int>(bytes.count("/Type /Page") - bytes.count("/Type /Pages"));
}

TEST_F(MainWindow, PreviewsPrintWritesItsPdfAsThePrintDialogDoes) {
  CRilvexView* view = OpenAcceptingFirstDialog();
  ASSERT_NE(view, nullptr);
  QFile measurement(path_);
  ASSERT_TRUE(measurement.open(QIODevice::ReadOnly));
  const QByteArray measured = measurement.readAll();
  const QString link = dir_.filePath(QStringLiteral("vorschau.pdf"));
  ASSERT_TRUE(QFile::link(path_, link));
  // The preview's print button, then its print dialog naming a link to the measurement file.
  auto printFromPreview = [&](const QString& target) {
    // The print dialog opens while the preview is still running, so its handler is registered from
    // inside the preview's handler, before the print action is triggered. There is no reject at
    // the end: the accepted print has to end the preview, otherwise the trigger of the command
    // below would not return.
    WhenOpen<QPrintPreviewDialog>([target](QPrintPreviewDialog& d) {
      WhenOpen<QPrintDialog>([target](QPrintDialog& p) {
        p.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(target);
        p.accept();
      });
      QAction* print = nullptr;
      // The action is found by its caption, passed through the translation of Qt's own dialog so
      // that the search also works when that caption is not in English.
      for (QAction* action : d.findChildren<QAction*>())
        if (action->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print"))
          print = action;
      // Inside a handler ASSERT leaves only the handler and not the test.
      ASSERT_NE(print, nullptr);
      print->trigger();
    });
    frame_->Command(CommandId::PreviewDiagram)->trigger();
  };
  QString told;
  WhenOpen<QMessageBox>([&](QMessageBox& box) {
    told = box.text();
    box.done(QMessageBox::Ok);
  });
  printFromPreview(link);
  EXPECT_TRUE(told.contains(QStringLiteral("gehört zur geöffneten Messfahrt")))
      << told.toStdString();
  measurement.seek(0);
  EXPECT_EQ(measurement.readAll(), measured);

  const QString pdf = dir_.filePath(QStringLiteral("vorschau-echt.pdf"));
  // The same path through preview and print dialog, now with an ordinary name, must write the
  // complete diagram.
  printFromPreview(pdf);
  EXPECT_EQ(PdfPages(pdf), view->State().PageCount());
}

TEST_F(MainWindow, EachPrintJobStartsWithAllItsPagesAndItsOwnFile) {
  CRilvexView* view = OpenAcceptingFirstDialog();
  ASSERT_NE(view, nullptr);
  // At 1 : 100 a strip holds 25 m: 350 / 25 = 14 strips, and three to a page round up to five
  // pages. At least three are required because the range below ends at page 3.
  frame_->Command(CommandId::LengthScale100)->trigger();  // 14 strips: five pages
  ASSERT_GE(view->State().PageCount(), 3);
  WhenOpen<CDetectionDlg>([](CDetectionDlg& d) { d.accept(); });
  frame_->Command(CommandId::DetectAll)->trigger();

  const QString diagram = dir_.filePath(QStringLiteral("seiten.pdf"));
  WhenOpen<QPrintDialog>([&](QPrintDialog& d) {
    EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("printAll"))->isChecked());
    d.findChild<QRadioButton*>(QStringLiteral("printRange"))->setChecked(true);
    // The upper end is set first, so that raising the lower end to 2 does not put it above the
    // upper one in between.
    d.findChild<QSpinBox*>(QStringLiteral("to"))->setValue(3);
    d.findChild<QSpinBox*>(QStringLiteral("from"))->setValue(2);
    d.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(diagram);
    d.accept();
  });
  frame_->Command(CommandId::PrintDiagram)->trigger();
  // Pages 2 to 3 inclusive are two pages.
  EXPECT_EQ(PdfPages(diagram), 2);

  QString evaluation;
  WhenOpen<QPrintDialog>([&](QPrintDialog& d) {
    // The range chosen for the diagram must not carry over: this job starts with all pages
    // selected and with a file name of its own, which is taken as proposed.
    EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("printAll"))->isChecked());
    evaluation = d.findChild<QLineEdit*>(QStringLiteral("filename"))->text();
    d.accept();
  });
  frame_->Command(CommandId::PrintEvaluation)->trigger();
  EXPECT_NE(evaluation, diagram);
  ASSERT_GE(view->Doc().Report().PageCount(), 2);
  EXPECT_EQ(PdfPages(evaluation), view->Doc().Report().PageCount());  // the totals sheet too
  // Counting the diagram again shows that the evaluation did not overwrite it.
  EXPECT_EQ(PdfPages(diagram), 2);

  // The next diagram job proposes its own file again, with all pages.
  WhenOpen<QPrintDialog>([&](QPrintDialog& d) {
    EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("printAll"))->isChecked());
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("filename"))->text(), diagram);
    d.reject();
  });
  frame_->Command(CommandId::PrintDiagram)->trigger();
}

TEST_F(MainWindow, DroppedFilesOpenAsFromTheOpenDialog) {
  const QString second = WriteSecondDrive(dir_);
  // The drag and drop events only keep a pointer to the mime data, so the returned object has to
  // be held in a local variable for as long as the events are in use.
  auto dragged = [](const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
  };
  // A folder alone is nothing to open.
  const auto folder = dragged({dir_.path()});
  QDragEnterEvent refused(QPoint(200, 200), Qt::CopyAction, folder.get(), Qt::LeftButton,
                          Qt::NoModifier);
  QApplication::sendEvent(frame_.get(), &refused);
  EXPECT_FALSE(refused.isAccepted());

  // The folder stands between two files: the drag is accepted because of the files, and the drop
  // must pass over the folder and still open the file after it.
  const auto files = dragged({path_, dir_.path(), second});
  QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, files.get(), Qt::LeftButton,
                        Qt::NoModifier);
  QApplication::sendEvent(frame_.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  int firstDialogs = 0;
  // Both files are new, so one drop brings two first-open dialogs in succession. The counter
  // already stands at 1 when the first is handled, and the handler then registers itself for the
  // second before accepting. At 2 it registers nothing more, so it does not go on waiting.
  const std::function<void(CVorabanpassungenDlg&)> accept = [&](CVorabanpassungenDlg& d) {
    if (firstDialogs == 1) WhenOpen<CVorabanpassungenDlg>(accept, &firstDialogs);
    d.accept();
  };
  WhenOpen<CVorabanpassungenDlg>(accept, &firstDialogs);
  QDropEvent drop(QPointF(200, 200), Qt::CopyAction, files.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame_.get(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  QApplication::processEvents();
  EXPECT_EQ(firstDialogs, 2);
  EXPECT_EQ(frame_->MdiArea()->subWindowList().size(), 2);
  // The list of recent files has the newest first: the file opened last takes File1 and moves the
  // other one to File2.
  EXPECT_EQ(profile_.GetString("Recent File List", "File1", ""), FromQString(second));
  EXPECT_EQ(profile_.GetString("Recent File List", "File2", ""), FromQString(path_));
  EXPECT_EQ(ToQString(profile_values::LastFileOpen(profile_)), second);
}

TEST_F(MainWindow, PrintingWithoutDialogRepeatsTheLastJobStraightAway) {
  CRilvexView* view = OpenAcceptingFirstDialog();
  ASSERT_NE(view, nullptr);
  frame_->Command(CommandId::LengthScale100)->trigger();  // five pages
  const QString diagram = dir_.filePath(QStringLiteral("direkt.pdf"));
  WhenOpen<QPrintDialog>([&](QPrintDialog& d) {
    d.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(diagram);
    d.accept();
  });
  frame_->Command(CommandId::PrintDiagram)->trigger();
  ASSERT_EQ(PdfPages(diagram), view->State().PageCount());
  // The file of the first job is removed, so a PDF found under this name later can only come from
  // the direct print.
  ASSERT_TRUE(QFile::remove(diagram));

  // A dialog that opens all the same is closed, and told.
  bool dialogOpened = false;
  // An unexpected print dialog would hold the trigger call in its own event loop. The timer keeps
  // firing in that loop, so it can note the dialog and close it, and the test fails instead of
  // hanging.
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QPrintDialog*>(widget); dialog && dialog->isVisible()) {
        dialogOpened = true;
        dialog->reject();
      }
  });
  watch.start();
  frame_->Command(CommandId::PrintCurrentDirect)->trigger();
  watch.stop();
  EXPECT_FALSE(dialogOpened);
  EXPECT_EQ(PdfPages(diagram), view->State().PageCount());
}

TEST_F(MainWindow, PreviewOpensAtThePageOnScreenAndTheTitleKeepsIt) {
  CRilvexView* view = OpenAcceptingFirstDialog();
  ASSERT_NE(view, nullptr);
  frame_->Command(CommandId::PageForward)->trigger();
  int opened = -1;
  WhenOpen<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
    // Lets the open preview finish its pending events before its current page is read.
    QApplication::processEvents();
    opened = d.findChild<QPrintPreviewWidget*>()->currentPage();
    d.reject();
  });
  frame_->Command(CommandId::PreviewDiagram)->trigger();
  // The preview counts pages from 1, like the view. It opens at page 2 because that is the page on
  // screen, and the window title must still show it after the preview has closed.
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(frame_->MdiArea()->activeSubWindow()->windowTitle(), "fahrt.csv   Seite 2 von 2");
}

TEST_F(MainWindow, GoToPageOrStationAndHomeEnd) {
  CRilvexView* view = OpenAcceptingFirstDialog();
  ASSERT_NE(view, nullptr);
  frame_->Command(CommandId::LengthScale100)->trigger();  // strips of 25 m, five pages
  const int last = view->State().PageCount();
  // Sends the key straight to the view, so the result does not depend on which widget has the
  // focus.
  const auto press = [view](int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
  };
  press(Qt::Key_End);
  EXPECT_EQ(view->State().CurrentPage(), last);
  press(Qt::Key_Home);
  EXPECT_EQ(view->State().CurrentPage(), 1);

  // A station first that lies on no page: told, and asked again with the text kept.
  int asked = 0;
  // Held in a std::function because it registers itself again for the second question; `asked`
  // tells the two rounds apart.
  std::function<void(QInputDialog&)> answer = [&](QInputDialog& d) {
    ++asked;
    if (asked == 1) {
      // The message box comes from accepting a station outside the drive, 9.5 km on a drive of 350
      // m, so its handler must be in place before the accept. The handler for the repeated
      // question is registered afterwards, when this input dialog is already finished.
      WhenOpen<QMessageBox>([](QMessageBox& box) { box.accept(); });
      d.setTextValue(QStringLiteral("9,5 km"));
      d.accept();
      WhenOpen<QInputDialog>(answer);
      return;
    }
    EXPECT_EQ(d.textValue(), "9,5 km");
    // Without a unit the value with a decimal comma is read as kilometres. 200 m / 25 m is 8 full
    // strips, so the station lies at the start of the ninth, and strips 7 to 9 are on page 3.
    d.setTextValue(QStringLiteral("0,2"));  // 200 m: strip 9 of three a page
    d.accept();
  };
  WhenOpen<QInputDialog>(answer);
  frame_->Command(CommandId::GoTo)->trigger();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(view->State().CurrentPage(), 3);
  EXPECT_EQ(frame_->MdiArea()->activeSubWindow()->windowTitle(),
            QStringLiteral("fahrt.csv   Seite 3 von %1").arg(last));
}

// The 2 m grid belongs to the window's state, while there is just one button for it. The test
// switches, closes, reopens and duplicates windows and checks each time that button and window
// menu show the active one.
TEST_F(MainWindow, TheRasterButtonAndTheWindowMenuFollowTheActiveWindow) {
  CRilvexView* first = OpenAcceptingFirstDialog();
  ASSERT_NE(first, nullptr);
  QAction* raster = frame_->Command(CommandId::Grid2m);
  raster->trigger();
  EXPECT_TRUE(first->State().Grid2m());
  EXPECT_TRUE(raster->isChecked());
  WhenOpen<CVorabanpassungenDlg>([](CVorabanpassungenDlg& d) { d.accept(); });
  CRilvexView* second = frame_->OpenDocument(WriteSecondDrive(dir_));
  ASSERT_NE(second, nullptr);
  QApplication::processEvents();
  // The grid is on in the first window, but a newly opened document starts without it, and the
  // button must follow.
  EXPECT_FALSE(second->State().Grid2m());
  EXPECT_FALSE(raster->isChecked());

  // Closed and opened again: the button follows the new window.
  frame_->Command(CommandId::FileClose)->trigger();
  QApplication::processEvents();
  frame_->Command(CommandId::FileClose)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(frame_->ActiveView(), nullptr);
  // Opening again needs no first-open dialog. The grid that was on when this window closed is not
  // restored, so the button comes up unchecked.
  first = frame_->OpenDocument(path_);
  ASSERT_NE(first, nullptr);
  QApplication::processEvents();
  EXPECT_FALSE(raster->isChecked());
  EXPECT_TRUE(raster->isEnabled());
  raster->trigger();
  EXPECT_TRUE(raster->isChecked());
  second = frame_->OpenDocument(WriteSecondDrive(dir_));
  ASSERT_NE(second, nullptr);
  QApplication::processEvents();
  EXPECT_FALSE(raster->isChecked());

  // Toggled as a screen reader does it, the button itself: the command runs, and the
  // next document shows its own state.
  auto* button = qobject_cast<QToolButton*>(
      frame_->findChild<QToolBar*>()->widgetForAction(raster));
  ASSERT_NE(button, nullptr);
  // Changes the button itself and not the action, as an accessibility tool would. Both the state
  // of the view and the action have to follow.
  button->toggle();
  EXPECT_TRUE(second->State().Grid2m());
  EXPECT_TRUE(raster->isChecked());
  button->toggle();
  EXPECT_FALSE(second->State().Grid2m());
  EXPECT_FALSE(button->isChecked());
  button->toggle();
  // subWindowList gives the windows in the order of their creation, so index 0 is the first file
  // and index 1 the second.
  frame_->MdiArea()->setActiveSubWindow(frame_->MdiArea()->subWindowList()[0]);
  QApplication::processEvents();
  EXPECT_EQ(button->isChecked(), first->State().Grid2m());
  frame_->MdiArea()->setActiveSubWindow(frame_->MdiArea()->subWindowList()[1]);
  QApplication::processEvents();
  EXPECT_TRUE(button->isChecked());
  // From here the grid is on in the first document and off in the second, so the state of the
  // button shows which of the two is active.
  button->toggle();  // off again for what follows

  // Lists the checkable entries of the window menu, which are the windows; commands such as
  // cascading are not checkable and drop out. A "*" marks the active window.
  const auto entries = [&] {
    QStringList out;
    for (QAction* menu : frame_->menuBar()->actions()) {
      if (menu->text() != "&Fenster") continue;
      // Stands for opening the menu, so that whatever is refreshed on showing is up to date
      // without a popup appearing.
      emit menu->menu()->aboutToShow();
      for (QAction* entry : menu->menu()->actions())
        if (entry->isCheckable()) out << (entry->isChecked() ? "* " : "  ") + entry->text();
    }
    return out;
  };
  EXPECT_EQ(entries(), (QStringList{"  &1 fahrt.csv   Seite 1 von 2", "* &2 zweite.pbs   Seite 1 von 1"}));
  // Chooses the first window through its menu entry, which must make it active and bring the
  // button back to that window's grid.
  for (QAction* menu : frame_->menuBar()->actions())
    if (menu->text() == "&Fenster")
      for (QAction* entry : menu->menu()->actions())
        if (entry->text().startsWith("&1")) entry->trigger();
  QApplication::processEvents();
  EXPECT_EQ(frame_->ActiveView(), first);
  EXPECT_TRUE(raster->isChecked());
  EXPECT_EQ(entries(), (QStringList{"* &1 fahrt.csv   Seite 1 von 2", "  &2 zweite.pbs   Seite 1 von 1"}));

  // A second window of the second document, then the first file opened again.
  ASSERT_TRUE(first->State().Grid2m());
  frame_->MdiArea()->setActiveSubWindow(frame_->MdiArea()->subWindowList()[1]);
  QApplication::processEvents();
  // Adds a third window, again without the grid. Opening the first file now has to do more than
  // return its view: its window must become active too, and the button change with it.
  frame_->Command(CommandId::WindowNew)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(frame_->MdiArea()->subWindowList().size(), 3);
  EXPECT_FALSE(raster->isChecked());
  EXPECT_EQ(frame_->OpenDocument(path_), first);
  QApplication::processEvents();
  EXPECT_EQ(frame_->ActiveView(), first);
  EXPECT_TRUE(raster->isChecked());

  // Cascading keeps the windows large enough to work in.
  frame_->Command(CommandId::WindowCascade)->trigger();
  const QSize area = frame_->MdiArea()->viewport()->size();
  for (QMdiSubWindow* window : frame_->MdiArea()->subWindowList()) {
    // Half the width and height of the area is the least size accepted for each of the three
    // windows.
    EXPECT_GE(window->width(), area.width() / 2);
    EXPECT_GE(window->height(), area.height() / 2);
  }
  const auto windows = frame_->MdiArea()->subWindowList();
  // The second window must start lower than the first, which tells a cascade from windows lying
  // exactly on top of each other.
  EXPECT_GT(windows[1]->y(), windows[0]->y());
}

}  // namespace
}  // namespace rilvex

#include "MainFrameTest.moc"
