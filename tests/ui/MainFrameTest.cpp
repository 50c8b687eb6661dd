#include "MainFrame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace rilvex {
namespace {

// Menu texts of the bar, each followed by its entries ("-" for a separator).
QStringList MenuTree(const QMainWindow& window) {
  QStringList tree;
  for (QAction* menu : window.menuBar()->actions()) {
    tree << menu->text();
    for (QAction* entry : menu->menu()->actions())
      tree << "  " + (entry->isSeparator() ? QStringLiteral("-") : entry->text());
  }
  return tree;
}

QAction* FindAction(const QMainWindow& window, const char* name) {
  return window.findChild<QAction*>(QString::fromLatin1(name));
}

TEST(MainFrame, MenuWithoutDocumentHoldsOnlyWorkingCommands) {
  CMainFrame frame;
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("Rilvex"));
  EXPECT_EQ(MenuTree(frame), (QStringList{"&Datei", "  &Beenden", "&Ansicht", "  &Symbolleiste",
                                          "  S&tatusleiste", "&?", "  Inf&o über Rilvex..."}));
}

TEST(MainFrame, BarsToggleFromTheViewMenu) {
  CMainFrame frame;
  frame.show();
  QToolBar* toolBar = frame.findChild<QToolBar*>();
  ASSERT_NE(toolBar, nullptr);
  QAction* toolBarToggle = FindAction(frame, "ID_VIEW_TOOLBAR");
  QAction* statusToggle = FindAction(frame, "ID_VIEW_STATUS_BAR");
  ASSERT_NE(toolBarToggle, nullptr);
  ASSERT_NE(statusToggle, nullptr);
  EXPECT_TRUE(toolBarToggle->isChecked());
  EXPECT_TRUE(statusToggle->isChecked());

  toolBarToggle->trigger();
  statusToggle->trigger();
  EXPECT_FALSE(toolBar->isVisible());
  EXPECT_FALSE(frame.statusBar()->isVisible());
  toolBarToggle->trigger();
  statusToggle->trigger();
  EXPECT_TRUE(toolBar->isVisible());
  EXPECT_TRUE(frame.statusBar()->isVisible());
}

TEST(MainFrame, ExitClosesTheWindow) {
  CMainFrame frame;
  frame.show();
  FindAction(frame, "ID_APP_EXIT")->trigger();
  EXPECT_FALSE(frame.isVisible());
}

}  // namespace
}  // namespace rilvex
