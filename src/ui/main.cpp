// Rilvex, the desktop program.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "AppIcon.h"
#include "MainFrame.h"
#include "MessageBoxPrompts.h"
#include "SingleInstance.h"
#include "platform/ProgramVersion.h"
#include "qt/QtText.h"
#include "qt/SettingsProfile.h"
#include "settings/ApplicationContext.h"

namespace {

// Start-up: the per-user state the program holds for the whole run.
void LoadApplicationState(rilvex::ApplicationContext& context, const rilvex::Profile& profile,
                          rilvex::Prompts& prompts) {
  const std::filesystem::path data = rilvex::RoamingApplicationData();
  if (!data.empty()) context.recent.Load(rilvex::PrepareRecentFile(data), prompts);
  context.language.Load("lang.txt");  // beside the working directory; optional
  context.defaults.LoadProfile(profile);
  context.sectionDefaults.LoadProfile(profile);
  context.versionText = rilvex::DottedVersionText(rilvex::RunningProgramVersion());
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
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
