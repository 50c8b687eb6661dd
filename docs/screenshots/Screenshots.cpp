// Takes the pictures of the guide from the real windows: opens a generated drive in the
// main window, runs the commands the guide shows and saves each window that opens as a
// PNG, then closes it. A command that this build lacks is left out with a note, so the
// run goes on with whatever the program has.
//   rilvex-screenshots OUTDIR
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <fstream>
#include <functional>

#include "AppIcon.h"
#include "Commands.h"
#include "Dialogs.h"
#include "DiagramView.h"
#include "MainFrame.h"
#include "SampleGenerator.h"
#include "VergleichsKurven.h"
#include "platform/MemoryProfile.h"
#include "platform/ProgramVersion.h"

namespace {

using rilvex::CommandId;

QDir out;
int failures = 0;

void Save(QWidget& widget, const QString& name) {
  if (widget.grab().save(out.filePath(name + QStringLiteral(".png"))))
    std::printf("%s.png\n", qPrintable(name));
  else
    ++failures;
}

// The window that opened above the main window, if any. The wait window of a long
// reading ("Moment bitte ...") is not one: on a busy machine it is still open when the
// dialog after it is awaited.
QWidget* OpenWindow(QWidget* frame) {
  const auto waiting = [](QWidget* w) { return w->findChild<QProgressBar*>() != nullptr; };
  if (QWidget* modal = QApplication::activeModalWidget();
      modal && modal != frame && !waiting(modal))
    return modal;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != frame && w->isVisible() && qobject_cast<QDialog*>(w) && !waiting(w)) return w;
  return nullptr;
}

// Confirms (OK, Yes) or closes the window.
void Finish(QWidget* window, bool confirm) {
  if (auto* box = window->findChild<QDialogButtonBox*>()) {
    for (auto role : {QDialogButtonBox::Ok, QDialogButtonBox::Yes, QDialogButtonBox::Close}) {
      if (QAbstractButton* b = box->button(static_cast<QDialogButtonBox::StandardButton>(role));
          b && (confirm || role == QDialogButtonBox::Close)) {
        b->click();
        return;
      }
    }
  }
  if (auto* message = qobject_cast<QMessageBox*>(window)) {
    message->done(confirm ? QMessageBox::Ok : QMessageBox::Cancel);
    return;
  }
  if (auto* dialog = qobject_cast<QDialog*>(window); dialog && confirm)
    dialog->accept();
  else
    window->close();
}

// Once `window` has opened (inside the exec that opens it): saved as `name` when one is
// given, and confirmed or closed; message boxes that follow are confirmed unpictured.
using Prepare = std::function<void(QWidget&)>;

void WhenOpen(QWidget* frame, const QString& name, bool confirm, const Prepare& prepare = {},
              int tries = 300) {
  QTimer::singleShot(20, [=] {
    QWidget* window = OpenWindow(frame);
    if (!window) {
      if (tries > 0) WhenOpen(frame, name, confirm, prepare, tries - 1);
      return;
    }
    if (prepare) prepare(*window);
    QApplication::processEvents();
    if (!name.isEmpty()) Save(*window, name);
    Finish(window, confirm);
    QTimer::singleShot(50, [=] {  // what the window's OK led to
      if (QWidget* next = OpenWindow(frame); next && qobject_cast<QMessageBox*>(next))
        Finish(next, true);
    });
  });
}

void Run(rilvex::CMainFrame& frame, CommandId id, const QString& name, bool confirm,
         const Prepare& prepare = {}) {
  QAction* action = frame.Command(id);
  if (!action || !action->isVisible() || !action->isEnabled()) {
    std::printf("%s.png: left out, the command %d is not there\n", qPrintable(name),
                static_cast<int>(id));
    return;
  }
  WhenOpen(&frame, name, confirm, prepare);
  action->trigger();
  QApplication::processEvents();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("usage: rilvex-screenshots OUTDIR\n", stderr);
    return 2;
  }
  QApplication::setApplicationName(QStringLiteral("Rilvex"));
  QApplication::setWindowIcon(rilvex::AppIcon());
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);
  out = QDir(QString::fromLocal8Bit(argv[1]));
  out.mkpath(QStringLiteral("."));

  // A drive of a few pages with comments, in a folder of its own.
  QTemporaryDir dir;
  const QString drive = dir.filePath(QStringLiteral("A7 km 12,4 Fahrstreifen 1.csv"));
  std::ofstream(drive.toStdString(), std::ios::binary) << rilvex::samplegen::GenerateSample(
      {.layout = rilvex::samplegen::Layout::DatumColumns, .points = 4000, .seed = 7});

  rilvex::ApplicationContext context;
  context.versionText = rilvex::DottedVersionText(rilvex::RunningProgramVersion());
  rilvex::MemoryProfile profile;
  rilvex::CMainFrame frame(context, profile);
  frame.resize(1280, 860);
  frame.show();
  QApplication::processEvents();
  Save(frame, QStringLiteral("hauptfenster"));

  // The wait window while the file is read, then the first opening's question.
  std::function<void(int)> watchSplash = [&](int tries) {
    QTimer::singleShot(1, [&, tries] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* splash = qobject_cast<rilvex::CSplashDlg*>(w);
        auto* bar = splash ? splash->findChild<QProgressBar*>() : nullptr;
        if (bar && splash->isVisible() && bar->value() > 0) {
          Save(*splash, QStringLiteral("moment-bitte"));
          return;
        }
      }
      if (tries > 0) watchSplash(tries - 1);
    });
  };
  watchSplash(500);
  WhenOpen(&frame, QStringLiteral("datenanpassungen"), true);
  if (!frame.OpenDocument(drive)) {
    std::fputs("rilvex-screenshots: the drive did not open\n", stderr);
    return 1;
  }
  QApplication::processEvents();
  Save(frame, QStringLiteral("diagramm"));

  Run(frame, CommandId::EditSections, QStringLiteral("abschnitte"), true);
  Run(frame, CommandId::DetectAll, QStringLiteral("erkennung"), true);
  QApplication::processEvents();
  Save(frame, QStringLiteral("diagramm-ueberschreitungen"));
  Run(frame, CommandId::EvaluationDialog, QStringLiteral("auswertung"), false);
  // A range text and a free text, so that their lists have something to show.
  if (rilvex::CRilvexView* view = frame.ActiveView()) {
    view->Doc().Clicks().Push("1200");
    view->Doc().Clicks().Push("1650");
    emit view->ClickStatusChanged(view->ClickStatus());  // as two clicks would
  }
  const auto typed = [](const QString& text) {
    return [text](QWidget& dialog) {
      const QString field = QStringLiteral("edit1040");
      if (auto* edit = dialog.findChild<QPlainTextEdit*>(field)) edit->setPlainText(text);
      if (auto* line = dialog.findChild<QLineEdit*>(field)) line->setText(text);
    };
  };
  Run(frame, CommandId::InsertRangeText, QString(), true, typed(QStringLiteral("Baustelle")));
  Run(frame, CommandId::InsertFreeText, QString(), true, typed(QStringLiteral("Riss quer")));
  Run(frame, CommandId::EditRangeTexts, QStringLiteral("texte"), false);
  Run(frame, CommandId::EditFreeTexts, QStringLiteral("freie-texte"), false);
  // The drive itself as two comparison drives, the second moved off the road.
  Run(frame, CommandId::ComparisonDrives, QStringLiteral("vergleichsfahrten"), false,
      [&drive](QWidget& dialog) {
        auto* comparisons = qobject_cast<rilvex::CVergleichsKurven*>(&dialog);
        if (!comparisons) return;
        comparisons->SetFileChooser([&drive](const QString&, const QString&) { return drive; });
        for (const char* button : {"choose1", "choose2"})
          if (auto* choose = dialog.findChild<QPushButton*>(QLatin1String(button))) choose->click();
        if (auto* offset = dialog.findChild<QLineEdit*>(QStringLiteral("offset2")))
          offset->setText(QStringLiteral("5,0000"));
      });
  Run(frame, CommandId::HeaderFooterTexts, QStringLiteral("kopf-fusstexte"), false);
  // The print dialog with its options open at the PDF tab.
  Run(frame, CommandId::PrintDiagram, QStringLiteral("drucken"), false, [](QWidget& dialog) {
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
      if (b->text().contains(QStringLiteral(">>"))) b->click();
    for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>())
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("PDF")) tabs->setCurrentIndex(i);
  });
  Run(frame, CommandId::PreviewDiagram, QStringLiteral("seitenansicht"), false);
  Run(frame, CommandId::PreviewEvaluation, QStringLiteral("seitenansicht-auswertung"), false);
  Run(frame, CommandId::About, QStringLiteral("info"), false);
  frame.close();
  return failures == 0 ? 0 : 1;
}
