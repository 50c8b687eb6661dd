// Rilvex, the desktop program.
#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "AppIcon.h"
#include "MainFrame.h"
#include "MessageBoxPrompts.h"
#include "SingleInstance.h"
#include "platform/OverlayProfile.h"
#include "platform/ProgramVersion.h"
#include "qt/QtText.h"
#include "qt/SettingsProfile.h"
#include "settings/ApplicationContext.h"
#include "text/Cp1252.h"

namespace {

// An allocation that fails in a command ends that command, not the program: what it
// held is freed on the way out (a document being opened releases its lock), and the
// user is told.
class Application : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
      QMessageBox::critical(activeWindow(), QStringLiteral("Rilvex"),
                            QStringLiteral("Nicht genug Arbeitsspeicher: Der Befehl wurde "
                                           "abgebrochen."));
      return false;
    }
  }
};

// Start-up: the per-user state the program holds for the whole run.
void LoadApplicationState(rilvex::ApplicationContext& context, const rilvex::Profile& profile,
                          rilvex::Prompts& prompts) {
  const std::filesystem::path data = rilvex::RoamingApplicationData();
  if (!data.empty()) context.recent.Load(rilvex::PrepareRecentFile(data), prompts);
  // In the working directory; optional.
  if (std::string failure; !context.language.Load("lang.txt", &failure) && !failure.empty())
    prompts.Warning("lang.txt kann nicht gelesen werden: " + rilvex::Utf8ToCp1252(failure) +
                    "\nDie Beschriftungen bleiben deutsch.");
  context.defaults.LoadProfile(profile);
  context.sectionDefaults.LoadProfile(profile);
  context.versionText = rilvex::DottedVersionText(rilvex::RunningProgramVersion());
}

// What the terminal is told for --help and --version: the program opens no file named
// on its command line, so these are all it answers there.
bool AnsweredOnTheTerminal(int argc, char* argv[], const rilvex::ProgramVersion& version) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (!std::strcmp(a, "--version") || !std::strcmp(a, "-v")) {
      std::printf("rilvex %s\n", rilvex::DottedVersionText(version).c_str());
      return true;
    }
    if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h") || !std::strcmp(a, "-?")) {
      std::printf(
          "Usage: rilvex [--help] [--version]\n"
          "Displays and evaluates Planograph road-evenness measurements in a window.\n\n"
          "Files are opened inside the program (\"Datei -> \xC3\x96"
          "ffnen\", or dropped on its\n"
          "window); a file named here opens nothing. A second start brings the running\n"
          "window to the front. rilvex-batch evaluates and prints without a window.\n\n"
          "Options:\n"
          "  -h, --help     Show this help.\n"
          "  -v, --version  Show the version.\n");
      return true;
    }
  }
  return false;
}

// While Qt looks for the window system: its complaints are held back, and when no window
// can be opened at all the user reads one line instead of Qt's abort. Held messages are
// told after all when the start succeeds.
QtMessageHandler qtHandler = nullptr;
QList<std::pair<QtMsgType, QString>> heldMessages;

void StartUpMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const bool windowSystem = context.category && std::strncmp(context.category, "qt.qpa", 6) == 0;
  if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
    QString reason;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      reason = QStringLiteral("no display (DISPLAY and WAYLAND_DISPLAY are unset)");
    else if (!heldMessages.isEmpty())
      reason = heldMessages.first().second.trimmed();
    else
      reason = QStringLiteral("no window system");
    std::fprintf(stderr, "rilvex: cannot open a window: %s; rilvex-batch works without one.\n",
                 reason.toLocal8Bit().constData());
    std::_Exit(EXIT_FAILURE);
  }
  if (windowSystem && type != QtFatalMsg) {
    heldMessages.append({type, QString::fromUtf8(context.category) + QStringLiteral(": ") + text});
    return;
  }
  qtHandler(type, context, text);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (AnsweredOnTheTerminal(argc, argv, rilvex::RunningProgramVersion())) return 0;
  qtHandler = qInstallMessageHandler(StartUpMessage);
  Application app(argc, argv);
  qInstallMessageHandler(qtHandler);
  for (const auto& [type, text] : std::as_const(heldMessages))
    qtHandler(type, QMessageLogContext(), text);
  QApplication::setOrganizationName(QStringLiteral("Quarvo GmbH"));
  QApplication::setApplicationName(QStringLiteral("Rilvex"));
  const rilvex::ProgramVersion version = rilvex::RunningProgramVersion();
  QApplication::setApplicationVersion(rilvex::ToQString(rilvex::DottedVersionText(version)));
  QApplication::setWindowIcon(rilvex::AppIcon());
  // The program speaks German, Qt's own dialogs and buttons too.
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);

  // A second start brings the first window to the front and ends.
  rilvex::SingleInstance instance(rilvex::ToQString(rilvex::ProductNameText(version)) +
                                  QStringLiteral(" Class"));
  if (instance.AskRunningCopy()) return 0;
  instance.Listen();

  rilvex::SettingsProfile settings;
  rilvex::ApplicationContext context;
  rilvex::MessageBoxPrompts prompts(nullptr);
  // A profile file that is not the user's own plain file is read, and never written.
  rilvex::OverlayProfile unsaved(settings);
  const bool saves = settings.MayWrite();
  rilvex::Profile& profile = saves ? static_cast<rilvex::Profile&>(settings) : unsaved;
  if (!saves)
    prompts.Warning(rilvex::FromQString(
        QStringLiteral("Die Einstellungsdatei\n") + settings.FileName() +
        QStringLiteral("\nist keine gewöhnliche Datei des Benutzers. Einstellungen werden in "
                       "dieser Sitzung nicht gespeichert.")));
  LoadApplicationState(context, profile, prompts);

  // A file named on the command line opens nothing.
  rilvex::CMainFrame mainFrame(context, profile);
  QObject::connect(&instance, &rilvex::SingleInstance::ActivationRequested, &mainFrame,
                   &rilvex::CMainFrame::Activate);
  mainFrame.show();
  return QApplication::exec();
}
