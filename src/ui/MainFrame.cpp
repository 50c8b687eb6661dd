/*
 * Runs the main window: an MDI area of views on measurement files, with menus, toolbar, status bar
 * and a docked file text around it. One command table drives it: CreateCommands() makes the
 * actions, CreateToolBar() and ShowMenus() place those same actions, and UpdateCommands() sets
 * their enabled and checked states from the active view. Several views may share one document. A
 * change of the active window goes through OnActiveViewChanged(), which brings menus, commands,
 * window list, file text and status panes into line.
 */
#include "MainFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <functional>

#include "AllgEinstellungenDlg.h"
#include "AppIcon.h"
#include "DiagramView.h"
#include "Dialogs.h"
#include "FileViewer.h"
#include "PersistentListCtrl.h"
#include "platform/Files.h"
#include "qt/QtText.h"

namespace rilvex {

namespace {

// The paths are stored under the keys File1 to File10, the newest first.
constexpr int kRecentFiles = 10;
const char* const kRecentSection = "Recent File List";

// Toolbar pictures of our own: simple strokes on a 24-pixel square.
QIcon Picture(CommandId id) {
  QPixmap pixmap(24, 24);
  // A new pixmap has undefined contents, so it must be cleared before anything is drawn.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 1.6));
  const QColor accent(30, 90, 170);
  auto sheet = [&](QRectF r) {
    p.setBrush(Qt::white);
    p.drawRect(r);
  };
  switch (id) {
    case CommandId::FileOpen:  // open: a folder
      p.setBrush(QColor(240, 200, 90));
      p.drawPolygon(QPolygonF({QPointF(3, 7), QPointF(9, 7), QPointF(11, 9), QPointF(21, 9),
                               QPointF(21, 19), QPointF(3, 19)}));
      break;
    case CommandId::PreviewDiagram:     // preview: a sheet under a lens
    case CommandId::PreviewEvaluation:  // evaluation preview: a portrait sheet with a sum sign
      sheet(id == CommandId::PreviewDiagram ? QRectF(3, 6, 16, 12) : QRectF(5, 3, 12, 17));
      if (id == CommandId::PreviewEvaluation)
        p.drawText(QRectF(5, 3, 12, 12), Qt::AlignCenter, QStringLiteral("Σ"));
      p.setBrush(Qt::NoBrush);
      // The pen need not be set back: each call has its own painter and draws a single picture.
      p.setPen(QPen(accent, 2));
      p.drawEllipse(QPointF(15, 14), 4, 4);
      p.drawLine(QPointF(18, 17), QPointF(22, 21));
      break;
    case CommandId::PrintDiagram:  // print: a printer
      sheet(QRectF(7, 3, 10, 6));
      p.setBrush(QColor(200, 200, 200));
      p.drawRect(QRectF(3, 9, 18, 8));
      sheet(QRectF(7, 15, 10, 6));
      break;
    case CommandId::FileViewer:  // file viewer: a text sheet
      sheet(QRectF(5, 3, 14, 18));
      for (int y = 7; y <= 17; y += 3) p.drawLine(QPointF(8, y), QPointF(16, y));
      break;
    case CommandId::EditHeaderData:  // header data: a card of labels and values
      sheet(QRectF(2, 5, 20, 14));
      for (int y = 9; y <= 15; y += 3) {
        // Set anew in each round, since the accent pen of the row before would otherwise colour
        // this row's label.
        p.setPen(QPen(QColor(40, 40, 40), 1.6));
        p.drawLine(QPointF(5, y), QPointF(9, y));
        p.setPen(QPen(accent, 1.6));
        p.drawLine(QPointF(11, y), QPointF(19, y));
      }
      break;
    case CommandId::Zoom:  // zoom: a lens with a plus
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(10, 10), 7, 7);
      p.drawLine(QPointF(15, 15), QPointF(21, 21));
      p.setPen(QPen(accent, 2));
      p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
      p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
      break;
    case CommandId::PageBack:
    case CommandId::PageForward:
      p.setBrush(accent);
      p.setPen(Qt::NoPen);
      if (id == CommandId::PageBack)
        p.drawPolygon(QPolygonF({QPointF(17, 4), QPointF(17, 20), QPointF(6, 12)}));
      else
        p.drawPolygon(QPolygonF({QPointF(7, 4), QPointF(7, 20), QPointF(18, 12)}));
      break;
    case CommandId::Grid2m:
      for (int x = 4; x <= 20; x += 4) p.drawLine(QPointF(x, 4), QPointF(x, 20));
      p.drawLine(QPointF(4, 4), QPointF(20, 4));
      p.drawLine(QPointF(4, 20), QPointF(20, 20));
      break;
    case CommandId::StripsPerPage:
      p.setBrush(QColor(210, 225, 245));
      for (int y : {3, 10, 17}) p.drawRect(QRectF(3, y, 18, 4));
      break;
    case CommandId::ExcludeRange:  // a hatched band
      p.setBrush(QBrush(QColor(40, 40, 40), Qt::BDiagPattern));
      p.drawRect(QRectF(4, 6, 16, 12));
      break;
    case CommandId::InsertFreeText:   // a text box with its pointer
    case CommandId::InsertRangeText:  // a bar with end flags under a box
      p.setBrush(Qt::white);
      if (id == CommandId::InsertFreeText) {
        p.drawPolygon(QPolygonF({QPointF(3, 4), QPointF(21, 4), QPointF(21, 14), QPointF(14, 14),
                                 QPointF(10, 20), QPointF(10, 14), QPointF(3, 14)}));
      } else {
        p.drawRect(QRectF(6, 3, 12, 8));
        p.drawLine(QPointF(3, 17), QPointF(21, 17));
        p.drawLine(QPointF(3, 14), QPointF(3, 20));
        p.drawLine(QPointF(21, 14), QPointF(21, 20));
      }
      p.setPen(QPen(accent, 2));
      p.drawLine(QPointF(17, 19), QPointF(23, 19));
      p.drawLine(QPointF(20, 16), QPointF(20, 22));
      break;
    case CommandId::EditFreeTexts:   // a list of text boxes
    case CommandId::EditRangeTexts:  // a list of bars
    case CommandId::EditComments:    // a list of starred points
      sheet(QRectF(3, 3, 18, 18));
      // y takes the values 7, 12 and 17, which gives three rows, each with a mark at the left and
      // a text line beside it.
      for (int y = 7; y <= 17; y += 5) {
        if (id == CommandId::EditComments) {
          p.drawText(QRectF(4, y - 4, 6, 8), Qt::AlignCenter, QStringLiteral("*"));
        } else if (id == CommandId::EditRangeTexts) {
          p.drawLine(QPointF(5, y - 2), QPointF(5, y + 2));
          p.drawLine(QPointF(5, y), QPointF(9, y));
          p.drawLine(QPointF(9, y - 2), QPointF(9, y + 2));
        } else {
          p.drawRect(QRectF(5, y - 2, 4, 4));
        }
        p.drawLine(QPointF(11, y), QPointF(18, y));
      }
      break;
    // An id without a picture gives a fully transparent icon.
    default:
      break;
  }
  return QIcon(pixmap);
}

}  // namespace

CMainFrame::CMainFrame(ApplicationContext& app, Profile& profile, QWidget* parent)
    : QMainWindow(parent), app_(app), profile_(profile), prompts_(this) {
  setWindowTitle(QStringLiteral("Rilvex"));
  setWindowIcon(AppIcon());
  setAcceptDrops(true);
  // A static setting shared by the list controls; the destructor sets it back to null, as the
  // profile is only borrowed.
  CPersistentListCtrl::SetApplicationProfile(&profile_);
  printer_.setPageOrientation(QPageLayout::Landscape);  // the default for diagram pages
  mdi_ = new QMdiArea(this);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  connect(mdi_, &QMdiArea::subWindowActivated, this, &CMainFrame::OnActiveViewChanged);
  toolBar_ = addToolBar(QStringLiteral("Symbolleiste"));
  toolBar_->setObjectName(QStringLiteral("toolBar"));
  // The order counts. CreateCommands() needs toolBar_ for its toggle action, and the toolbar and
  // the menus look up their actions with Command(), which gives null until CreateCommands() has
  // run. UpdateCommands() comes last to set the states for a start without a view.
  CreateCommands();
  CreateToolBar();
  CreateStatusBar();
  CreateFileViewer();
  ShowMenus();
  UpdateCommands();
  resize(1280, 860);
}

CMainFrame::~CMainFrame() {
  // The documents close while the window and its prompts are still whole.
  // Closed windows wait for their deletion outside the list; they go too.
  for (QMdiSubWindow* window : mdi_->findChildren<QMdiSubWindow*>()) {
    // Deleting a window emits destroyed, whose handlers would run ShowMenus() and
    // OnActiveViewChanged() on a frame that is being taken down.
    window->disconnect(this);
    delete window;
  }
  CPersistentListCtrl::SetApplicationProfile(nullptr);
}

// Gives null for an id that has no action, for example because its row is not built.
QAction* CMainFrame::Command(CommandId id) const {
  const auto it = commands_.find(id);
  return it == commands_.end() ? nullptr : it->second;
}

CRilvexView* CMainFrame::ActiveView() const {
  // The current window stays current while a menu, a dialog or another program has the
  // focus; the active one is then none.
  QMdiSubWindow* window = mdi_->currentSubWindow();
  // With windows open but none current, the last of the list stands in, so commands still have a
  // view to work on. A window holding some other widget gives null, like no window at all.
  if (!window && !mdi_->subWindowList().isEmpty()) window = mdi_->subWindowList().last();
  return window ? qobject_cast<CRilvexView*>(window->widget()) : nullptr;
}

void CMainFrame::CreateCommands() {
  recentMenu_ = new QMenu(QStringLiteral("Letzte Datei"), this);
  UpdateRecentMenu();
  // An action group is exclusive by default: checking one scale unchecks the others.
  scales_ = new QActionGroup(this);
  for (const CommandRow& row : CommandTable()) {
    if (!row.Built() || row.kind == RowKind::Separator) continue;
    // This row stands for a whole submenu and gets no action; it only lends its name and status
    // tip to recentMenu_.
    if (row.kind == RowKind::RecentFiles) {
      recentMenu_->setObjectName(row.name);
      recentMenu_->menuAction()->setStatusTip(row.statusTip);
      continue;
    }
    QAction* action = nullptr;
    // Qt's own action already shows and hides the toolbar and follows its visibility, so it is
    // taken in place of a new one.
    if (row.kind == RowKind::ToolBarToggle) {
      action = toolBar_->toggleViewAction();
      action->setText(row.text);
    } else {
      action = new QAction(row.text, this);
    }
    action->setObjectName(row.name);
    commands_[row.id] = action;
    if (!row.shortcut.isEmpty()) action->setShortcut(row.shortcut);
    if (!row.toolTip.isEmpty()) action->setToolTip(row.toolTip);
    action->setStatusTip(row.statusTip);
    if (row.toolbar > 0) action->setIcon(Picture(row.id));
    // The first check mark is set before toggled is connected below, so building the commands runs
    // none of them.
    if (row.checkable) {
      action->setCheckable(true);
      action->setChecked(row.checked);
    }
    if (row.exclusive) scales_->addAction(action);
    // Reached by its shortcut alone.
    if (row.menus == 0 && row.toolbar == 0) addAction(action);
    // The handlers below keep a reference to row, so the command table must live as long as the
    // actions.
    if (row.onFrame && row.checkable) {
      // A state shown by the check mark: whoever changes it (a click, a screen reader
      // toggling the button) runs the command, which follows the mark.
      connect(action, &QAction::toggled, this, [this, &row] { row.onFrame(*this); });
    } else if (row.onFrame) {
      connect(action, &QAction::triggered, this, [this, &row] { row.onFrame(*this); });
    } else if (row.onView && row.checkedIf && !row.exclusive) {
      // A state shown by the command: whoever changes the check mark (a click, a
      // screen reader toggling the button) runs it, unless the view is there already.
      connect(action, &QAction::toggled, this, [this, &row](bool checked) {
        CRilvexView* view = ActiveView();
        // UpdateCommands() sets check marks too and so comes through here; the comparison stops it
        // from running the command. With the view at true, a mark set to true does nothing, while
        // a click that clears the mark finds true against false and runs onView.
        if (!view || row.checkedIf(*view) == checked) return;
        row.onView(*view);
        UpdateCommands();
      });
    } else if (row.onView) {
      // Exclusive rows come here as well: the group also toggles the scale that loses its mark,
      // and that one must not run its command.
      connect(action, &QAction::triggered, this, [this, &row] {
        if (CRilvexView* view = ActiveView()) {
          row.onView(*view);
          // The command may have changed what other commands depend on, so all states are read
          // again.
          UpdateCommands();
        }
      });
    }
  }
}

void CMainFrame::CloseActiveDocument() {
  CRilvexView* view = ActiveView();
  if (!view) return;
  // Closing the document closes all of its windows.
  const auto document = view->Document();
  // The loop walks a copy of the window list, so closing windows does not disturb it. The local
  // pointer keeps the document alive until each of its windows has been asked to close.
  for (QMdiSubWindow* window : mdi_->subWindowList())
    if (auto* other = qobject_cast<CRilvexView*>(window->widget());
        other && other->Document() == document)
      window->close();
}

void CMainFrame::NewWindow() {
  CRilvexView* view = ActiveView();
  if (!view) return;
  auto* another = new CRilvexView(view->Document(), app_, profile_, prompts_, printer_);
  connect(another, &CRilvexView::ClickStatusChanged, stationPane_, &QLabel::setText);
  connect(another, &CRilvexView::StatusMessage, this, &CMainFrame::ShowResult);
  connect(another, &CRilvexView::ListsChanged, this, [this] { UpdateCommands(); });
  // The sub-window takes the view as its child, so the view is deleted with it.
  QMdiSubWindow* window = mdi_->addSubWindow(another);
  window->setWindowTitle(another->TitleText());
  connect(another, &CRilvexView::TitleChanged, window, &QWidget::setWindowTitle);
  // Once the last window is gone, this brings back the menus for no document.
  connect(window, &QObject::destroyed, this, [this] { ShowMenus(); });
  window->show();
  ActivateWindow(window);
}

void CMainFrame::ActivateWindow(QMdiSubWindow* window) {
  mdi_->setActiveSubWindow(window);
  // While a menu or a dialog has the focus the area makes the window current without
  // telling; the commands follow it all the same.
  OnActiveViewChanged();
}

void CMainFrame::EditNewDriveDefaults() {
  AllgEinstellungenLogic logic(app_.defaults, SettingsDialogMode::NewDriveDefaults, app_.defaults,
                               app_.sectionDefaults);
  CAllgEinstellungenDlg dialog(logic, prompts_, this);
  // A cancel leaves the defaults as they were. After OK the results go into app_, where documents
  // opened later take them from, and into the profile.
  if (dialog.exec() != QDialog::Accepted) return;
  app_.defaults = logic.Result();
  app_.defaults.SaveProfile(profile_);
  app_.sectionDefaults = logic.SectionsResult();
  app_.sectionDefaults.SaveProfile(profile_);
  if (CRilvexView* view = ActiveView()) view->RedrawPage();
}

void CMainFrame::EditDriveSettings() {
  CRilvexView* view = ActiveView();
  if (!view || !view->EditDriveSettings()) return;
  // Every window of the drive shows the new colours and widths.
  for (QMdiSubWindow* window : mdi_->subWindowList())
    if (auto* other = qobject_cast<CRilvexView*>(window->widget());
        other && other != view && other->Document() == view->Document())
      other->RedrawPage();
}

void CMainFrame::RepositionBars() {
  menuBar()->show();
  // The menu bar of a Qt window is never docked elsewhere; the toolbar may float or
  // stand at another side.
  const bool shown = toolBar_->isVisible();
  addToolBar(Qt::TopToolBarArea, toolBar_);
  // Puts the earlier visibility back after the move, so a toolbar the user has hidden stays
  // hidden.
  toolBar_->setVisible(shown);
}

void CMainFrame::CreateToolBar() {
  std::vector<const CommandRow*> buttons;
  for (const CommandRow& row : CommandTable())
    if (row.toolbar > 0 && row.Built()) buttons.push_back(&row);
  // Stable, so that rows with the same number keep their order in the table.
  std::stable_sort(buttons.begin(), buttons.end(), [](const CommandRow* a, const CommandRow* b) {
    return a->toolbar < b->toolbar;
  });
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // The number divided by ten is the button's group: 12 and 15 stand together, while between 15
    // and 21 a separator is added. The test of i keeps the bar from starting with one.
    if (i > 0 && buttons[i]->toolbar / 10 != buttons[i - 1]->toolbar / 10) toolBar_->addSeparator();
    toolBar_->addAction(Command(buttons[i]->id));
  }
}

void CMainFrame::ShowMenus() {
  const bool document = !mdi_->subWindowList().isEmpty();
  // The menus are built anew only when the first window comes or the last one goes. An empty bar
  // is filled in any case, as hasDocumentMenu_ does not yet describe anything then.
  if (menuBar()->actions().size() > 0 && document == hasDocumentMenu_) return;
  hasDocumentMenu_ = document;
  menuBar()->clear();
  // Stays null if the menus shown have no window popup; UpdateWindowList() then returns at once.
  windowMenu_ = nullptr;
  windowEntries_.clear();  // they went with the menus
  const unsigned shown = document ? kDocumentMenu : kNoDocumentMenu;
  std::map<Popup, QMenu*> popups;
  for (const PopupRow& popup : PopupTable()) {
    // menus is a bit mask, so one row can belong to the menus with a document, to those without,
    // or to both.
    if (!(popup.menus & shown)) continue;
    popups[popup.popup] = menuBar()->addMenu(popup.title);
    popups[popup.popup]->setSeparatorsCollapsible(true);
  }
  if (popups.count(Popup::Window)) {
    windowMenu_ = popups[Popup::Window];
    connect(windowMenu_, &QMenu::aboutToShow, this, &CMainFrame::UpdateWindowList);
  }
  // Submenus by their path, made when their first entry comes; a separator only
  // between two entries that are shown.
  std::map<QStringList, QMenu*> submenus;
  std::map<QMenu*, bool> separatorDue;
  // Called right before an entry is added, and only here does a separator that is due become real.
  // One before the first entry is dropped, one after the last is never added, and two in a row
  // count as one.
  auto entryPlace = [&](QMenu* menu) {
    if (separatorDue[menu] && !menu->isEmpty()) menu->addSeparator();
    separatorDue[menu] = false;
    return menu;
  };
  // Finds or makes the menu for the first depth parts of the row's path. For a path of two parts,
  // depth 2 first asks for depth 1, which makes the outer submenu in the popup, and then adds the
  // inner one to it. The next row with the same path finds both in submenus.
  std::function<QMenu*(const CommandRow&, qsizetype)> menuOf = [&](const CommandRow& row,
                                                                   qsizetype depth) {
    QMenu* menu = popups[row.popup];
    if (depth == 0) return menu;
    const QStringList path = row.submenu.first(depth);
    // The reference stays valid while the recursion below adds further submenus, because std::map
    // does not move its elements.
    QMenu*& sub = submenus[path];
    if (!sub) sub = entryPlace(menuOf(row, depth - 1))->addMenu(path.last());
    return sub;
  };
  for (const CommandRow& row : CommandTable()) {
    if (!(row.menus & shown) || !row.Built() || !popups.count(row.popup)) continue;
    if (row.kind == RowKind::Separator) {
      // A separator makes no submenu: if its submenu has no entry so far, the row has no effect.
      const auto sub = submenus.find(row.submenu);
      QMenu* menu = row.submenu.isEmpty()   ? popups[row.popup]
                    : sub != submenus.end() ? sub->second
                                            : nullptr;
      if (menu) separatorDue[menu] = true;
      continue;
    }
    QMenu* menu = entryPlace(menuOf(row, row.submenu.size()));
    if (row.kind == RowKind::RecentFiles)
      menu->addMenu(recentMenu_);
    else
      menu->addAction(Command(row.id));
  }
  UpdateWindowList();
}

void CMainFrame::UpdateWindowList() {
  if (!windowMenu_) return;
  // Taken out of the menu at once but deleted later, because this can run inside the triggered
  // signal of one of these entries, by way of ActivateWindow().
  for (QAction* entry : windowEntries_) {
    windowMenu_->removeAction(entry);
    entry->deleteLater();
  }
  windowEntries_.clear();
  const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
  if (windows.isEmpty()) return;
  windowEntries_ << windowMenu_->addSeparator();
  QMdiSubWindow* active = mdi_->currentSubWindow();
  for (int i = 0; i < windows.size(); ++i) {
    QMdiSubWindow* window = windows[i];
    // "&1 name   Seite 2 von 7"; beyond nine without a key.
    const QString text = (i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QStringLiteral("%1 ").arg(i + 1)) +
                         window->windowTitle().replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Ampersands of the title are doubled, since a menu reads a single one as the mark of a key:
    // "A&B" is passed as "A&&B" and shown as "A&B".
    QAction* entry = windowMenu_->addAction(text);
    entry->setCheckable(true);
    entry->setChecked(window == active);
    // The guarded pointer becomes null when the window is deleted, so an entry that outlives its
    // window does nothing.
    connect(entry, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(window)] {
      if (!window) return;
      if (window->isMinimized()) window->showNormal();
      ActivateWindow(window);
    });
    windowEntries_ << entry;
  }
}

void CMainFrame::UpdateCommands() {
  CRilvexView* view = ActiveView();
  for (const CommandRow& row : CommandTable()) {
    QAction* action = Command(row.id);
    if (!action || !row.Built()) continue;
    // Without a view these commands are off; with one, a row that has no enabledIf is on.
    if (row.enabling == Enabling::WithView)
      action->setEnabled(view && (!row.enabledIf || row.enabledIf(*view)));
    // A changed mark fires toggled, and the handler made in CreateCommands() then sees that the
    // view already agrees. Without a view the mark stays as it was.
    if (view && row.checkedIf) action->setChecked(row.checkedIf(*view));
  }
}

void CMainFrame::ShowResult(const QString& text) {
  // A long result does not fit the bar: the whole of it as the tool tip.
  resultPane_->setText(text);
  resultPane_->setToolTip(text);
}

void CMainFrame::CreateStatusBar() {
  promptPane_ = new QLabel(this);
  promptPane_->setObjectName(QStringLiteral("promptPane"));
  // Its text is its accessible name, so that a screen reader tells the prompt.
  promptPane_->setAccessibleDescription(QStringLiteral("Hinweis zum Befehl"));
  promptPane_->setFixedWidth(300);
  stationPane_ = new QLabel(this);
  stationPane_->setObjectName(QStringLiteral("stationPane"));
  stationPane_->setMinimumWidth(200);
  // The outcome of the last action that changed a lot, such as a detection.
  resultPane_ = new QLabel(this);
  resultPane_->setObjectName(QStringLiteral("resultPane"));
  resultPane_->setAccessibleName(QStringLiteral("Ergebnis"));
  statusBar()->addWidget(promptPane_);
  // The last numbers are stretch factors: the width left over by the prompt pane is shared about 1
  // to 3 between the stations and the result.
  statusBar()->addWidget(stationPane_, 1);
  statusBar()->addWidget(resultPane_, 3);
  // Fly-by help of the commands goes to the prompt pane.
  connect(statusBar(), &QStatusBar::messageChanged, promptPane_, &QLabel::setText);
}

void CMainFrame::CreateFileViewer() {
  fileViewer_ = new QDockWidget(QStringLiteral("keine Datei geladen"), this);
  fileViewer_->setObjectName(QStringLiteral("fileViewer"));
  fileText_ = new FileTextView(fileViewer_);
  QFont font(QStringLiteral("Courier New"));
  font.setPointSize(9);
  fileText_->setFont(font);
  fileText_->setStyleSheet(QStringLiteral("background-color: rgb(191, 191, 191);"));
  fileViewer_->setWidget(fileText_);
  addDockWidget(Qt::BottomDockWidgetArea, fileViewer_);
  // Hidden before the handler below is connected, so this first hiding does not reach it.
  fileViewer_->hide();
  connect(fileViewer_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    // Minimising hides the viewer too. That must not count as the user's wish, or the viewer would
    // stay away when the window is restored.
    if (!isMinimized()) {
      fileViewerShown_ = visible;
      Command(CommandId::FileViewer)->setChecked(visible);
    }
  });
}

bool CMainFrame::event(QEvent* event) {
  // A command's prompt goes to pane 0 only; Qt's own way would cover the click stations
  // of pane 1 with it.
  if (event->type() == QEvent::StatusTip) {
    // Qt sends an empty tip when the pointer leaves a command, and that clears the pane.
    promptPane_->setText(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

void CMainFrame::ShowManual() {
  const std::filesystem::path guide =
      FindGuide(PathFromQString(QCoreApplication::applicationDirPath()));
  if (guide.empty()) {
    prompts_.Error(FromQString(QStringLiteral("Das Handbuch wurde nicht gefunden.")));
    return;
  }
  const QString page = QStringFromPath(guide);
  // The second way to fail: a guide was found but the system could not open it, so the message
  // shows its path.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(page)))
    prompts_.Error(
        FromQString(QStringLiteral("Das Handbuch konnte nicht geöffnet werden:\n") + page));
}

void CMainFrame::ShowFileViewer(bool shown) {
  // The wish and the real visibility can differ, for instance while the window is minimised, so
  // the call is skipped only if both already match.
  if (shown == fileViewerShown_ && shown == fileViewer_->isVisible()) return;
  fileViewerShown_ = shown;
  fileViewer_->setVisible(shown);
  Command(CommandId::FileViewer)->setChecked(shown);
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  // Hiding and showing the dock can change fileViewerShown_ through its visibility handler. The
  // wish is copied first and put back last, so a viewer that was open returns after restoring and
  // a closed one stays closed.
  const bool shown = fileViewerShown_;
  if (isMinimized()) {
    fileViewer_->hide();
  } else if (shown) {
    fileViewer_->show();
  }
  fileViewerShown_ = shown;
}

void CMainFrame::OnActiveViewChanged() {
  // Comes first because it may replace the window menu that UpdateWindowList() fills.
  ShowMenus();
  UpdateCommands();
  UpdateWindowList();
  CRilvexView* view = ActiveView();
  if (!view) {
    fileViewer_->setWindowTitle(QStringLiteral("keine Datei geladen"));
    // With no document the viewer shows its one line "keine Datei geladen" if it is visible, and
    // nothing while hidden.
    fileText_->Show(nullptr);
    stationPane_->setText(QString());
    resultPane_->setText(QString());
    return;
  }
  // During a print job the file viewer keeps its title and text; menus, commands and the station
  // pane still follow the view.
  if (!app_.printJobRunning) {
    fileViewer_->setWindowTitle(ToQString(view->Doc().Title()));
    fileText_->Show(view->Document());
  }
  stationPane_->setText(view->ClickStatus());
}

void CMainFrame::OnOpen() {
  const QString start = ToQString(profile_values::LastFileOpen(profile_));
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Öffnen"), start,
                                                    QStringLiteral("Planografendaten (*.*)"));
  if (path.isEmpty()) return;
  OpenChosen(path);
}

void CMainFrame::OpenChosen(const QString& path) {
  // Stored before the opening, so the next file dialog starts at this path even if the file cannot
  // be opened. The recent files menu calls OpenDocument() directly and leaves this value alone.
  profile_values::SetLastFileOpen(profile_, FromQString(path));
  OpenDocument(path);
}

namespace {

// The local files among dropped things; folders and remote addresses are no
// measurement files.
QStringList DroppedFiles(const QMimeData* data) {
  QStringList files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) files << url.toLocalFile();
  return files;
}

}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // One usable file among the dragged things is enough; dropEvent() sorts out the rest again.
  if (!DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QStringList files = DroppedFiles(event->mimeData());
  if (files.isEmpty()) return;
  event->acceptProposedAction();
  // After the drop has ended: the source of the drag waits for its answer meanwhile,
  // and the first opening of a file asks in a dialog of its own.
  QMetaObject::invokeMethod(
      this,
      [this, files] {
        // Works on a copy of the list, since the drop event and its data are gone when the queued
        // call runs. The files open one after another.
        for (const QString& path : files) OpenChosen(path);
      },
      Qt::QueuedConnection);
}

// Gives the view of the file, whether new or already open, or null if the document did not open.
CRilvexView* CMainFrame::OpenDocument(const QString& path) {
  // A file that is open already comes to the front: a second document on it would be a
  // second writer of its .zi4.
  const std::filesystem::path wanted = PathFromQString(path);
  for (QMdiSubWindow* window : mdi_->subWindowList()) {
    auto* view = qobject_cast<CRilvexView*>(window->widget());
    if (view && IsSameFile(view->Document()->Doc().Path(), wanted)) {
      ActivateWindow(window);
      RememberRecent(path);
      return view;
    }
  }
  auto doc = std::make_unique<CRilvexDoc>();
  DocumentHost host{prompts_, app_.defaults, [this](VorabanpassungenLogic& logic) {
                      CVorabanpassungenDlg dialog(logic, this);
                      // Escape or the close control: no adjustment, a ticked reversal kept.
                      return dialog.exec() == QDialog::Accepted ? logic.Ok() : logic.Closed();
                    }};
  CSplashDlg splash(this);
  splash.show();
  // Lets the splash window paint itself before the loading keeps the event loop waiting. User
  // input is held back, so a click cannot start another opening in between.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // The handler refers to the local splash, which outlives the Open() call below that host is made
  // for.
  host.progress = [&splash](int percent) { return splash.Step(percent); };
  host.sectionDefaults = app_.sectionDefaults;
  const bool opened = doc->Open(wanted, host);
  splash.close();
  // No window has been added and the recent list is unchanged at this point; the unfinished
  // document goes with its unique_ptr.
  if (!opened) return nullptr;
  RememberRecent(path);
  // From here on the document belongs to a shared holder, which NewWindow() passes on to further
  // views and of which the file viewer keeps a weak pointer.
  auto document = std::make_shared<DocumentHolder>(std::move(doc), prompts_);
  auto* view = new CRilvexView(document, app_, profile_, prompts_, printer_);
  connect(view, &CRilvexView::ClickStatusChanged, stationPane_, &QLabel::setText);
  connect(view, &CRilvexView::StatusMessage, this, &CMainFrame::ShowResult);
  // A click changes more than the station pane: enabledIf and checkedIf may give other answers
  // afterwards, so the commands are refreshed too.
  connect(view, &CRilvexView::ClickStatusChanged, this, [this] { UpdateCommands(); });
  connect(view, &CRilvexView::ListsChanged, this, [this] { UpdateCommands(); });
  QMdiSubWindow* window = mdi_->addSubWindow(view);
  window->setWindowTitle(view->TitleText());
  connect(view, &CRilvexView::TitleChanged, window, &QWidget::setWindowTitle);
  connect(view, &CRilvexView::TitleChanged, this, [this] { UpdateCommands(); });
  // If another window is left, the frame turns to it; if none is, the menus change and the file
  // text and panes are emptied.
  connect(window, &QObject::destroyed, this, [this] {
    ShowMenus();
    OnActiveViewChanged();
  });
  window->showMaximized();
  mdi_->setActiveSubWindow(window);
  OnActiveViewChanged();
  return view;
}

void CMainFrame::UpdateRecentMenu() {
  recentMenu_->clear();
  for (int i = 1; i <= kRecentFiles; ++i) {
    const QString path =
        ToQString(profile_.GetString(kRecentSection, "File" + std::to_string(i), ""));
    if (path.isEmpty()) continue;
    // The key is the last digit of the place: entries 1 to 9 get their own number and the tenth
    // gets 0.
    QAction* entry = recentMenu_->addAction(
        QStringLiteral("&%1 %2").arg(i % 10).arg(QFileInfo(path).fileName()));
    entry->setToolTip(path);
    connect(entry, &QAction::triggered, this, [this, path] { OpenDocument(path); });
  }
  // A disabled entry stands in for an empty list, so the submenu still has something to show.
  if (recentMenu_->isEmpty()) recentMenu_->addAction(QStringLiteral("(leer)"))->setEnabled(false);
}

void CMainFrame::RememberRecent(const QString& path) {
  // The new path goes to the front and its old place is skipped, so it is listed once: with A, B
  // and C stored, opening C gives C, A, B.
  QStringList paths{path};
  for (int i = 1; i <= kRecentFiles; ++i) {
    const QString old =
        ToQString(profile_.GetString(kRecentSection, "File" + std::to_string(i), ""));
    if (!old.isEmpty() && old != path) paths << old;
  }
  // Writes only after the loop above has read all the old values, as both use the same keys. Ten
  // old paths and a new one make eleven, of which the last is dropped; unused places are written
  // empty and skipped by UpdateRecentMenu().
  for (int i = 1; i <= kRecentFiles; ++i)
    profile_.SetString(kRecentSection, "File" + std::to_string(i),
                       i <= paths.size() ? FromQString(paths[i - 1]) : std::string());
  UpdateRecentMenu();
}

void CMainFrame::Activate() {
  // Restored first, because raising a minimised window does not bring it back to the screen.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Each document writes its edit state as its last window closes.
  mdi_->closeAllSubWindows();
  // A window that refused to close is still in the list; the whole program then stays open.
  if (!mdi_->subWindowList().isEmpty()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

}  // namespace rilvex
