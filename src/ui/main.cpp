// Rilvex, the desktop program.
#include <QApplication>

#include "AppIcon.h"
#include "MainFrame.h"
#include "MessageBoxPrompts.h"
#include "platform/ProgramVersion.h"
#include "platform/QtText.h"
#include "platform/SettingsProfile.h"
#include "settings/ApplicationContext.h"

namespace {

// Start-up: the per-user state the program holds for the whole run.
void LoadApplicationState(rilvex::ApplicationContext& context, rilvex::Prompts& prompts) {
  const rilvex::SettingsProfile profile;
  const std::filesystem::path data = rilvex::RoamingApplicationData();
  if (!data.empty()) context.recent.Load(rilvex::PrepareRecentFile(data), prompts);
  context.language.Load("lang.txt");  // beside the working directory; optional
  context.defaults.LoadProfile(profile);
  context.versionText = rilvex::DottedVersionText(rilvex::RunningProgramVersion());
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Quarvo GmbH"));
  QApplication::setApplicationName(QStringLiteral("Rilvex"));
  QApplication::setApplicationVersion(
      rilvex::ToQString(rilvex::DottedVersionText(rilvex::RunningProgramVersion())));
  QApplication::setWindowIcon(rilvex::AppIcon());

  rilvex::ApplicationContext context;
  rilvex::MessageBoxPrompts prompts(nullptr);
  LoadApplicationState(context, prompts);

  rilvex::CMainFrame mainFrame;
  mainFrame.show();
  return QApplication::exec();
}
