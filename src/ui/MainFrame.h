// The main window: menu bar, toolbar, status bar, the file viewer and one child window
// per opened measurement file. Without a document it shows the short menu, with one the
// full menu, both built from the command table.
#pragma once

#include <QMainWindow>
#include <QPrinter>
#include <map>
#include <memory>
#include <vector>

#include "Commands.h"
#include "MessageBoxPrompts.h"
#include "platform/Profile.h"
#include "settings/ApplicationContext.h"

class QAction;
class QActionGroup;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace rilvex {

class CRilvexView;
class FileTextView;

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  CMainFrame(ApplicationContext& app, Profile& profile, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Opens a measurement file as a document in a new child window; null when it was
  // refused (the user has been told why).
  CRilvexView* OpenDocument(const QString& path);
  CRilvexView* ActiveView() const;
  QMdiArea* MdiArea() const { return mdi_; }
  QLabel* StationPane() const { return stationPane_; }
  QLabel* ResultPane() const { return resultPane_; }
  FileTextView* FileViewer() const { return fileText_; }
  QAction* Command(CommandId id) const;
  // Brings the window to the front, for a second start of the program.
  void Activate();

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Measurement files dropped on the window open as if chosen in the open dialog.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  static const std::vector<CommandRow>& CommandTable();
  static const std::vector<PopupRow>& PopupTable();
  void CreateCommands();
  void CreateToolBar();
  void CreateStatusBar();
  void ShowResult(const QString& text);
  void CreateFileViewer();
  void ShowMenus();  // the short or the full menu by the open documents
  void UpdateCommands();
  void UpdateRecentMenu();
  void RememberRecent(const QString& path);
  void OnOpen();
  // A file the user chose: the open dialog starts in its folder next time.
  void OpenChosen(const QString& path);
  void OnActiveViewChanged();
  // "Handbuch": the guide in the desktop's viewer for it.
  void ShowManual();
  // "Dateiinhalt anzeigen": the file viewer shown or hidden, as its check mark says.
  void ShowFileViewer(bool shown);
  void CloseActiveDocument();  // with all of its windows
  void NewWindow();            // another view of the active document
  // The settings dialog on the defaults for new drives, or on the active drive's settings.
  void EditNewDriveDefaults();
  void EditDriveSettings();
  // Shows the menu bar and docks it and the toolbar at the top again.
  void RepositionBars();
  // The open windows at the end of "Fenster", the active one checked.
  void UpdateWindowList();
  void ActivateWindow(QMdiSubWindow* window);

  ApplicationContext& app_;
  Profile& profile_;
  MessageBoxPrompts prompts_;
  QPrinter printer_;
  QMdiArea* mdi_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QLabel* promptPane_ = nullptr;
  QLabel* stationPane_ = nullptr;
  QLabel* resultPane_ = nullptr;
  QDockWidget* fileViewer_ = nullptr;
  FileTextView* fileText_ = nullptr;
  bool fileViewerShown_ = false;
  QMenu* recentMenu_ = nullptr;
  QActionGroup* scales_ = nullptr;
  std::map<CommandId, QAction*> commands_;
  bool hasDocumentMenu_ = false;
  QMenu* windowMenu_ = nullptr;
  QList<QAction*> windowEntries_;
};

}  // namespace rilvex
