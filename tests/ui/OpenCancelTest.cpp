// The wait window of an open: it shows the progress, and its "Abbrechen" stops the open
// with no document, no window and no ".zi4".
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <functional>
#include <vector>

#include "Dialogs.h"
#include "MainFrame.h"
#include "SampleGenerator.h"
#include "platform/MemoryProfile.h"

namespace rilvex {
namespace {

TEST(OpenCancel, AbbrechenInTheWaitWindowOpensNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("große Fahrt.csv"));
  std::ofstream(path.toStdString(), std::ios::binary) << samplegen::GenerateSample(
      {.layout = samplegen::Layout::DatumColumns, .points = 20000, .seed = 3});
  ApplicationContext app;
  MemoryProfile profile;
  CMainFrame frame(app, profile);
  frame.show();

  int pressed = 0;
  // Pressed as soon as the wait window lets events through.
  std::function<void(int)> press = [&](int tries) {
    QTimer::singleShot(0, [&, tries] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* splash = qobject_cast<CSplashDlg*>(w);
        if (!splash || !splash->isVisible()) continue;
        for (QPushButton* b : splash->findChildren<QPushButton*>()) {
          if (b->text() == QStringLiteral("Abbrechen")) {
            b->click();
            ++pressed;
            return;
          }
        }
      }
      if (tries > 0) press(tries - 1);
    });
  };
  press(1000);
  EXPECT_EQ(frame.OpenDocument(path), nullptr);
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(frame.MdiArea()->subWindowList().isEmpty());
  EXPECT_FALSE(QFile::exists(path + QStringLiteral(".zi4")));
  EXPECT_FALSE(QFile::exists(path + QStringLiteral(".zi4.lock")));

  // Without the button the same file opens, the first-open question answered, and the
  // bar has moved on meanwhile.
  std::vector<int> shown;
  bool opening = true;
  // The look still queued when the test ends goes with this, not into the next test.
  const QObject looks;
  std::function<void()> watch = [&] {
    QTimer::singleShot(0, &looks, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* splash = qobject_cast<CSplashDlg*>(w); splash && splash->isVisible())
          shown.push_back(splash->findChild<QProgressBar*>()->value());
      if (opening) watch();
    });
  };
  watch();
  std::function<void(int)> accept = [&](int tries) {
    QTimer::singleShot(10, [&, tries] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<CVorabanpassungenDlg*>(w); d && d->isVisible()) {
          d->accept();
          return;
        }
      }
      if (tries > 0) accept(tries - 1);
    });
  };
  accept(300);
  EXPECT_NE(frame.OpenDocument(path), nullptr);
  opening = false;
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](int v) { return v > 0 && v <= 100; }))
      << shown.size() << " looks";
  EXPECT_EQ(frame.MdiArea()->subWindowList().size(), 1);
}

}  // namespace
}  // namespace rilvex
