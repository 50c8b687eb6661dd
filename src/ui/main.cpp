// Rilvex, the desktop program.
#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <new>

#include "AppIcon.h"
#include "MainFrame.h"
#include "MessageBoxPrompts.h"
#include "SingleInstance.h"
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
  context.versionText = rilvex::DottedVersionText(rilvex::RunningProgramVersion());
}

}  // namespace

int main(int argc, char* argv[]) {
  Application app(argc, argv);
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

  rilvex::SettingsProfile profile;
  rilvex::ApplicationContext context;
  rilvex::MessageBoxPrompts prompts(nullptr);
  LoadApplicationState(context, profile, prompts);

  // A file named on the command line opens nothing.
  rilvex::CMainFrame mainFrame(context, profile);
  QObject::connect(&instance, &rilvex::SingleInstance::ActivationRequested, &mainFrame,
                   &rilvex::CMainFrame::Activate);
  mainFrame.show();
  return QApplication::exec();
}
