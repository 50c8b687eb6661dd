// Rilvex, the desktop program.
#include <QApplication>

#include "AppIcon.h"
#include "MainFrame.h"
#include "platform/ProgramVersion.h"
#include "platform/QtText.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Quarvo GmbH"));
  QApplication::setApplicationName(QStringLiteral("Rilvex"));
  QApplication::setApplicationVersion(
      rilvex::ToQString(rilvex::DottedVersionText(rilvex::RunningProgramVersion())));
  QApplication::setWindowIcon(rilvex::AppIcon());

  rilvex::CMainFrame mainFrame;
  mainFrame.show();
  return QApplication::exec();
}
