// The main window: menu bar, toolbar and status bar. Its menus hold only commands
// that have a handler; the others join as they are built.
#pragma once

#include <QMainWindow>

class QLabel;
class QToolBar;

namespace rilvex {

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  explicit CMainFrame(QWidget* parent = nullptr);

 private:
  void CreateMenus();
  void CreateStatusBar();
  void OnAppAbout();

  QToolBar* toolBar_ = nullptr;
  QLabel* promptPane_ = nullptr;   // command prompts
  QLabel* stationPane_ = nullptr;  // the click stations of the active view
};

}  // namespace rilvex
