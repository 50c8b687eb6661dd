#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QToolBar>

#include "MainFrame.h"
#include "platform/MemoryProfile.h"

namespace rilvex {
namespace {

// Every toolbar button shows a picture of its own: a blank one reads as a gap in the
// bar, and two alike cannot be told apart.
TEST(ToolbarPictures, EveryButtonHasItsOwnVisiblePicture) {
  ApplicationContext app;
  MemoryProfile profile;
  CMainFrame frame(app, profile);
  QToolBar* bar = frame.findChild<QToolBar*>();
  ASSERT_NE(bar, nullptr);
  std::vector<std::pair<QString, QImage>> pictures;
  for (QAction* action : bar->actions()) {
    if (action->isSeparator()) continue;
    const QImage image =
        action->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 0;
    EXPECT_GT(inked, 20) << action->objectName().toStdString();
    for (const auto& [name, other] : pictures)
      EXPECT_NE(image, other) << action->objectName().toStdString() << " looks like "
                              << name.toStdString();
    pictures.emplace_back(action->objectName(), image);
  }
  EXPECT_GE(pictures.size(), 16u);
}

}  // namespace
}  // namespace rilvex
