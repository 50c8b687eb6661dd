#include "MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "AboutDlg.h"
#include "AppIcon.h"

namespace rilvex {

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Rilvex"));
  setWindowIcon(AppIcon());
  toolBar_ = addToolBar(QStringLiteral("Symbolleiste"));
  toolBar_->setObjectName(QStringLiteral("toolBar"));
  CreateMenus();
  CreateStatusBar();
  resize(1024, 720);
}

void CMainFrame::CreateMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
  QAction* exit = file->addAction(QStringLiteral("&Beenden"));
  exit->setObjectName(QStringLiteral("ID_APP_EXIT"));
  // Closing the main window closes the documents first.
  connect(exit, &QAction::triggered, this, &QWidget::close);

  QMenu* view = menuBar()->addMenu(QStringLiteral("&Ansicht"));
  QAction* toolBar = toolBar_->toggleViewAction();
  toolBar->setText(QStringLiteral("&Symbolleiste"));
  toolBar->setObjectName(QStringLiteral("ID_VIEW_TOOLBAR"));
  view->addAction(toolBar);
  QAction* statusBarToggle = view->addAction(QStringLiteral("S&tatusleiste"));
  statusBarToggle->setObjectName(QStringLiteral("ID_VIEW_STATUS_BAR"));
  statusBarToggle->setCheckable(true);
  statusBarToggle->setChecked(true);
  connect(statusBarToggle, &QAction::toggled, this,
          [this](bool shown) { statusBar()->setVisible(shown); });

  QMenu* help = menuBar()->addMenu(QStringLiteral("&?"));
  QAction* about = help->addAction(QStringLiteral("Inf&o über Rilvex..."));
  about->setObjectName(QStringLiteral("ID_APP_ABOUT"));
  connect(about, &QAction::triggered, this, &CMainFrame::OnAppAbout);
}

void CMainFrame::CreateStatusBar() {
  promptPane_ = new QLabel(this);
  promptPane_->setFixedWidth(300);
  stationPane_ = new QLabel(this);
  stationPane_->setMinimumWidth(200);
  statusBar()->addWidget(promptPane_);
  statusBar()->addWidget(stationPane_, 1);
}

void CMainFrame::OnAppAbout() {
  CAboutDlg dialog(this);
  dialog.exec();
}

}  // namespace rilvex
