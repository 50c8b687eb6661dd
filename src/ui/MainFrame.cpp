#include "MainFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>

#include "AboutDlg.h"
#include "AppIcon.h"
#include "DiagramView.h"
#include "Dialogs.h"
#include "FileViewer.h"
#include "evaluation/Abschnitte.h"
#include "qt/QtText.h"
#include "settings/RoadSurfaceTable.h"
#include "text/Escapes.h"
#include "view/ViewState.h"

namespace rilvex {

namespace {

constexpr int kRecentFiles = 10;
constexpr int kLengthScaleCommands[] = {32803, 32804, 32805, 32831, 32833, 32834};
constexpr int kRoadSurfaceBase = 1500;
const char* const kRecentSection = "Recent File List";

// Toolbar pictures of our own: simple strokes on a 24-pixel square.
QIcon Picture(int id) {
  QPixmap pixmap(24, 24);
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
    case 57601:  // open: a folder
      p.setBrush(QColor(240, 200, 90));
      p.drawPolygon(QPolygonF({QPointF(3, 7), QPointF(9, 7), QPointF(11, 9), QPointF(21, 9),
                               QPointF(21, 19), QPointF(3, 19)}));
      break;
    case 32824:  // preview: a sheet under a lens
    case 32822:  // evaluation preview: a portrait sheet with a sum sign
      sheet(id == 32824 ? QRectF(3, 6, 16, 12) : QRectF(5, 3, 12, 17));
      if (id == 32822) p.drawText(QRectF(5, 3, 12, 12), Qt::AlignCenter, QStringLiteral("Σ"));
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(accent, 2));
      p.drawEllipse(QPointF(15, 14), 4, 4);
      p.drawLine(QPointF(18, 17), QPointF(22, 21));
      break;
    case 32823:  // print: a printer
      sheet(QRectF(7, 3, 10, 6));
      p.setBrush(QColor(200, 200, 200));
      p.drawRect(QRectF(3, 9, 18, 8));
      sheet(QRectF(7, 15, 10, 6));
      break;
    case 32789:  // file viewer: a text sheet
      sheet(QRectF(5, 3, 14, 18));
      for (int y = 7; y <= 17; y += 3) p.drawLine(QPointF(8, y), QPointF(16, y));
      break;
    case 32787:  // zoom: a lens with a plus
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(10, 10), 7, 7);
      p.drawLine(QPointF(15, 15), QPointF(21, 21));
      p.setPen(QPen(accent, 2));
      p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
      p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
      break;
    case 32785:  // page back
    case 32786:  // page forward
      p.setBrush(accent);
      p.setPen(Qt::NoPen);
      if (id == 32785)
        p.drawPolygon(QPolygonF({QPointF(17, 4), QPointF(17, 20), QPointF(6, 12)}));
      else
        p.drawPolygon(QPolygonF({QPointF(7, 4), QPointF(7, 20), QPointF(18, 12)}));
      break;
    case 32827:  // 2 m grid
      for (int x = 4; x <= 20; x += 4) p.drawLine(QPointF(x, 4), QPointF(x, 20));
      p.drawLine(QPointF(4, 4), QPointF(20, 4));
      p.drawLine(QPointF(4, 20), QPointF(20, 20));
      break;
    case 30001:  // two or three strips
      p.setBrush(QColor(210, 225, 245));
      for (int y : {3, 10, 17}) p.drawRect(QRectF(3, y, 18, 4));
      break;
    case 32830:  // range out of the evaluation: a hatched band
      p.setBrush(QBrush(QColor(40, 40, 40), Qt::BDiagPattern));
      p.drawRect(QRectF(4, 6, 16, 12));
      break;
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
  printer_.setPageOrientation(QPageLayout::Landscape);  // the default for diagram pages
  mdi_ = new QMdiArea(this);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  connect(mdi_, &QMdiArea::subWindowActivated, this, &CMainFrame::OnActiveViewChanged);
  toolBar_ = addToolBar(QStringLiteral("Symbolleiste"));
  toolBar_->setObjectName(QStringLiteral("toolBar"));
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
    window->disconnect(this);
    delete window;
  }
}

QAction* CMainFrame::AddCommand(int id, const QString& text, const QString& name) {
  auto* action = new QAction(text, this);
  action->setObjectName(name);
  action->setData(id);
  commands_[id] = action;
  return action;
}

QAction* CMainFrame::Command(int id) const {
  const auto it = commands_.find(id);
  return it == commands_.end() ? nullptr : it->second;
}

CRilvexView* CMainFrame::ActiveView() const {
  QMdiSubWindow* window = mdi_->activeSubWindow();
  if (!window && !mdi_->subWindowList().isEmpty()) window = mdi_->subWindowList().last();
  return window ? qobject_cast<CRilvexView*>(window->widget()) : nullptr;
}

template <typename F>
void CMainFrame::OnView(int id, F action) {
  connect(Command(id), &QAction::triggered, this, [this, action] {
    if (CRilvexView* view = ActiveView()) {
      action(*view);
      UpdateCommands();
    }
  });
}

void CMainFrame::CreateCommands() {
  // The text after the TAB is what the menu shows as the shortcut.
  QAction* open = AddCommand(57601, QStringLiteral("Ö&ffnen...\tStrg+O"), "ID_FILE_OPEN");
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  open->setToolTip(QStringLiteral("Öffnen"));
  open->setIcon(Picture(57601));
  connect(open, &QAction::triggered, this, &CMainFrame::OnOpen);

  QAction* close = AddCommand(57602, QStringLiteral("&Schließen"), "ID_FILE_CLOSE");
  connect(close, &QAction::triggered, this, [this] {
    if (CRilvexView* view = ActiveView()) {
      // Closing the document closes all of its windows.
      const auto document = view->Document();
      for (QMdiSubWindow* window : mdi_->subWindowList())
        if (auto* other = qobject_cast<CRilvexView*>(window->widget());
            other && other->Document() == document)
          window->close();
    }
  });

  QAction* print = AddCommand(32823, QStringLiteral("&Drucken...\tStrg+P"), "ID_DIAGRAMM_DRUCKEN");
  print->setToolTip(QStringLiteral("Drucken"));
  // Ctrl+P prints in the view's current mode, the last kind printed.
  QAction* printCurrent = AddCommand(57607, QStringLiteral("Drucken"), "ID_FILE_PRINT");
  printCurrent->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  addAction(printCurrent);
  OnView(57607, [](CRilvexView& v) { v.Print(CRilvexView::PrintKind::Current, false); });
  print->setIcon(Picture(32823));
  OnView(32823, [](CRilvexView& v) { v.Print(CRilvexView::PrintKind::Diagram, false); });
  QAction* preview = AddCommand(32824, QStringLiteral("Sei&tenansicht"), "ID_SEITENANSICHT");
  preview->setIcon(Picture(32824));
  OnView(32824, [](CRilvexView& v) { v.Print(CRilvexView::PrintKind::Diagram, true); });

  QAction* setup =
      AddCommand(57606, QStringLiteral("Drucker&einrichtung..."), "ID_FILE_PRINT_SETUP");
  connect(setup, &QAction::triggered, this, [this] {
    QPageSetupDialog dialog(&printer_, this);
    dialog.exec();
  });

  AddCommand(32826, QStringLiteral("Bearbeitungsstand  auf Ursprung zurücksetzen ..."),
             "ID_BEARBEITUNGSSTAND_ZURUECKSETZEN");
  connect(Command(32826), &QAction::triggered, this, [this] {
    CRilvexView* view = ActiveView();
    if (!view || !CRilvexDoc::ConfirmReset(prompts_)) return;
    view->Doc().DiscardEdits();
    Command(57602)->trigger();
  });

  recentMenu_ = new QMenu(QStringLiteral("Letzte Datei"), this);
  recentMenu_->setObjectName(QStringLiteral("ID_FILE_MRU_FILE1"));
  UpdateRecentMenu();

  QAction* exit = AddCommand(57665, QStringLiteral("&Beenden"), "ID_APP_EXIT");
  connect(exit, &QAction::triggered, this, &QWidget::close);

  QAction* toolBar = toolBar_->toggleViewAction();
  toolBar->setText(QStringLiteral("&Symbolleiste"));
  toolBar->setObjectName(QStringLiteral("ID_VIEW_TOOLBAR"));
  commands_[59392] = toolBar;
  QAction* statusBarToggle =
      AddCommand(59393, QStringLiteral("S&tatusleiste"), "ID_VIEW_STATUS_BAR");
  statusBarToggle->setCheckable(true);
  statusBarToggle->setChecked(true);
  connect(statusBarToggle, &QAction::toggled, this,
          [this](bool shown) { statusBar()->setVisible(shown); });

  AddCommand(30002, QStringLiteral("&Fensterlayout zurücksetzen"), "ID_FENSTERLAYOUT");
  connect(Command(30002), &QAction::triggered, this,
          [this] { profile_.RemoveSection("Spaltenbreiten"); });

  AddCommand(1500, QStringLiteral("---"), "ID_FAHRBAHN_0");
  for (std::size_t i = 1; i < kRoadSurfaces.size(); ++i)
    AddCommand(kRoadSurfaceBase + static_cast<int>(i), ToQString(kRoadSurfaces[i]),
               QStringLiteral("ID_FAHRBAHN_%1").arg(i));
  for (std::size_t i = 0; i < kRoadSurfaces.size(); ++i) {
    const int id = kRoadSurfaceBase + static_cast<int>(i);
    Command(id)->setCheckable(true);
    OnView(id,
           [i](CRilvexView& v) { v.Doc().EditState().SetRoadSurfaceIndex(static_cast<int>(i)); });
  }

  scales_ = new QActionGroup(this);
  for (std::size_t i = 0; i < LengthScales().size(); ++i) {
    const int n = LengthScales()[i].n;
    QAction* scale = AddCommand(kLengthScaleCommands[i], QStringLiteral("1 : %1").arg(n),
                                QStringLiteral("ID_MASSSTAB_%1").arg(n));
    scale->setCheckable(true);
    scales_->addAction(scale);
    OnView(kLengthScaleCommands[i], [n](CRilvexView& v) { v.SetLengthScale(n); });
  }

  AddCommand(32796, QStringLiteral("Automatische Erkennung"), "ID_AUTOMATISCHE_ERKENNUNG");
  OnView(32796, [](CRilvexView& v) { v.DetectAll(); });
  QAction* evaluationPreview =
      AddCommand(32822, QStringLiteral("Seitenansicht Auswertung"), "ID_SEITENANSICHT_AUSWERTUNG");
  evaluationPreview->setIcon(Picture(32822));
  OnView(32822, [](CRilvexView& v) { v.Print(CRilvexView::PrintKind::Evaluation, true); });
  AddCommand(32798, QStringLiteral("Auswertung drucken"), "ID_AUSWERTUNG_DRUCKEN");
  OnView(32798, [](CRilvexView& v) { v.Print(CRilvexView::PrintKind::Evaluation, false); });

  AddCommand(57648, QStringLiteral("Neues &Fenster"), "ID_WINDOW_NEW");
  connect(Command(57648), &QAction::triggered, this, [this] {
    CRilvexView* view = ActiveView();
    if (!view) return;
    auto* another = new CRilvexView(view->Document(), app_, profile_, prompts_, printer_);
    connect(another, &CRilvexView::ClickStatusChanged, stationPane_, &QLabel::setText);
    QMdiSubWindow* window = mdi_->addSubWindow(another);
    window->setWindowTitle(another->TitleText());
    connect(another, &CRilvexView::TitleChanged, window, &QWidget::setWindowTitle);
    connect(window, &QObject::destroyed, this, [this] { ShowMenus(); });
    window->show();
  });
  AddCommand(57650, QStringLiteral("Über&lappend"), "ID_WINDOW_CASCADE");
  connect(Command(57650), &QAction::triggered, mdi_, &QMdiArea::cascadeSubWindows);
  auto tile = [this](bool sideBySide) {
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    if (windows.isEmpty()) return;
    const QRect area = mdi_->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
      windows[i]->showNormal();
      if (sideBySide)
        windows[i]->setGeometry(area.width() * i / n, 0, area.width() / n, area.height());
      else
        windows[i]->setGeometry(0, area.height() * i / n, area.width(), area.height() / n);
    }
  };
  AddCommand(57652, QStringLiteral("&Nebeneinander"), "ID_WINDOW_TILE_VERT");
  connect(Command(57652), &QAction::triggered, this, [tile] { tile(true); });
  AddCommand(57651, QStringLiteral("&Übereinander"), "ID_WINDOW_TILE_HORZ");
  connect(Command(57651), &QAction::triggered, this, [tile] { tile(false); });
  AddCommand(57649, QStringLiteral("&Symbole anordnen"), "ID_WINDOW_ARRANGE");
  connect(Command(57649), &QAction::triggered, this, [this] {
    // The minimised windows in a row along the bottom.
    int x = 0;
    for (QMdiSubWindow* window : mdi_->subWindowList()) {
      if (!window->isMinimized()) continue;
      window->move(x, mdi_->viewport()->height() - window->height());
      x += window->width();
    }
  });

  QAction* about = AddCommand(57664, QStringLiteral("Inf&o über Rilvex..."), "ID_APP_ABOUT");
  connect(about, &QAction::triggered, this, [this] {
    CAboutDlg dialog(this);
    dialog.exec();
  });

  // Toolbar only.
  QAction* fileViewer =
      AddCommand(32789, QStringLiteral("Dateiinhalt anzeigen"), "ID_DATEIANZEIGE");
  fileViewer->setCheckable(true);
  fileViewer->setIcon(Picture(32789));
  connect(fileViewer, &QAction::triggered, this, &CMainFrame::ToggleFileViewer);
  AddCommand(32787, QStringLiteral("Zoomstufe weiter schalten"), "ID_ZOOM")
      ->setIcon(Picture(32787));
  OnView(32787, [](CRilvexView& v) { v.ChangeZoom(0); });
  AddCommand(32785, QStringLiteral("Eine Seite zurück"), "ID_SEITE_ZURUECK")
      ->setIcon(Picture(32785));
  OnView(32785, [](CRilvexView& v) { v.PageBack(); });
  AddCommand(32786, QStringLiteral("Eine Seite weiter"), "ID_SEITE_WEITER")
      ->setIcon(Picture(32786));
  OnView(32786, [](CRilvexView& v) { v.PageForward(); });
  QAction* grid = AddCommand(32827, QStringLiteral("2m-Raster ein-/ausblenden"), "ID_RASTER");
  grid->setCheckable(true);
  grid->setIcon(Picture(32827));
  OnView(32827, [](CRilvexView& v) { v.ToggleGrid2m(); });
  AddCommand(30001, QStringLiteral("Diagrammansicht mit 2 oder 3 Streifen umschalten"),
             "ID_STREIFEN")
      ->setIcon(Picture(30001));
  OnView(30001, [](CRilvexView& v) { v.ToggleStripsPerPage(); });
  AddCommand(32830,
             QStringLiteral("Bereich bestimmen, der aus der Auswertung rausgenommen werden soll"),
             "ID_BEREICH_OHNE_AUSWERTUNG")
      ->setIcon(Picture(32830));
  OnView(32830, [](CRilvexView& v) { v.NewExcludedRange(); });
}

void CMainFrame::CreateToolBar() {
  const std::vector<std::vector<int>> groups = {
      {57601}, {32824, 32823, 32822}, {32789}, {32787}, {32785, 32786}, {32827}, {30001}, {32830}};
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (g > 0) toolBar_->addSeparator();
    for (const int id : groups[g]) toolBar_->addAction(Command(id));
  }
}

void CMainFrame::ShowMenus() {
  const bool document = !mdi_->subWindowList().isEmpty();
  if (menuBar()->actions().size() > 0 && document == hasDocumentMenu_) return;
  hasDocumentMenu_ = document;
  menuBar()->clear();
  auto add = [](QMenu* menu, std::initializer_list<int> ids, const CMainFrame& frame) {
    for (const int id : ids) {
      if (id == 0)
        menu->addSeparator();
      else if (QAction* a = frame.Command(id))
        menu->addAction(a);
    }
  };
  QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
  file->setSeparatorsCollapsible(true);
  if (!document) {
    add(file, {57601, 0, 57606, 0}, *this);
  } else {
    add(file, {57601, 57602, 0, 32823, 32824, 57606, 0, 32826, 0}, *this);
  }
  file->addMenu(recentMenu_);
  add(file, {0, 57665}, *this);
  QMenu* view = menuBar()->addMenu(QStringLiteral("&Ansicht"));
  add(view, {59392, 59393}, *this);
  if (document) {
    add(view, {30002}, *this);
    QMenu* settings = menuBar()->addMenu(QStringLiteral("&Einstellungen"));
    QMenu* surfaces = settings->addMenu(QStringLiteral("Fahrbahnoberfläche"));
    add(surfaces, {kRoadSurfaceBase}, *this);
    for (const RoadSurfaceGroup& group : RoadSurfaceMenuGroups()) {
      QMenu* sub = surfaces->addMenu(ToQString(group.name));
      for (int i = group.first; i <= group.last; ++i) sub->addAction(Command(kRoadSurfaceBase + i));
    }
    settings->addSeparator();
    QMenu* scales = settings->addMenu(QStringLiteral("Maßstab der Länge"));
    for (const int id : kLengthScaleCommands) scales->addAction(Command(id));
    QMenu* exceedances = menuBar()->addMenu(QStringLiteral("Ü&berschreitungen"));
    exceedances->setSeparatorsCollapsible(true);
    add(exceedances, {32796, 0, 32822, 32798}, *this);
    QMenu* windows = menuBar()->addMenu(QStringLiteral("&Fenster"));
    add(windows, {57648, 57650, 57652, 57651, 57649}, *this);
  }
  QMenu* help = menuBar()->addMenu(QStringLiteral("&?"));
  add(help, {57664}, *this);
}

void CMainFrame::UpdateCommands() {
  CRilvexView* view = ActiveView();
  for (const int id : {57602, 57607, 32823, 32824, 32826, 30002, 32796, 32822, 32798, 57648,
                       57650, 57652, 57651, 57649, 32787, 32785, 32786, 32827, 30001, 32830})
    Command(id)->setEnabled(view != nullptr);
  if (!view) return;
  ViewState& state = view->State();
  Command(32785)->setEnabled(state.CurrentPage() > 1);
  Command(32786)->setEnabled(state.CurrentPage() < state.PageCount());
  Command(32827)->setChecked(state.Grid2m());
  Command(32830)->setEnabled(!view->Doc().Clicks().Entry(1).empty());
  const int scale = view->Doc().EditState().LengthScale();
  for (std::size_t i = 0; i < LengthScales().size(); ++i)
    Command(kLengthScaleCommands[i])->setChecked(LengthScales()[i].n == scale);
  const int surface = view->Doc().EditState().RoadSurfaceIndex();
  for (std::size_t i = 0; i < kRoadSurfaces.size(); ++i)
    Command(kRoadSurfaceBase + static_cast<int>(i))->setChecked(static_cast<int>(i) == surface);
}

void CMainFrame::CreateStatusBar() {
  promptPane_ = new QLabel(this);
  promptPane_->setFixedWidth(300);
  stationPane_ = new QLabel(this);
  stationPane_->setObjectName(QStringLiteral("stationPane"));
  stationPane_->setMinimumWidth(200);
  statusBar()->addWidget(promptPane_);
  statusBar()->addWidget(stationPane_, 1);
  // Fly-by help of the commands goes to the prompt pane.
  connect(statusBar(), &QStatusBar::messageChanged, promptPane_, &QLabel::setText);
}

void CMainFrame::CreateFileViewer() {
  fileViewer_ = new QDockWidget(QStringLiteral("keine Datei geladen"), this);
  fileViewer_->setObjectName(QStringLiteral("fileViewer"));
  fileModel_ = new FileTextModel(this);
  fileText_ = new QListView(fileViewer_);
  fileText_->setModel(fileModel_);
  fileText_->setUniformItemSizes(true);
  fileText_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  fileText_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QFont font(QStringLiteral("Courier New"));
  font.setPointSize(9);
  fileText_->setFont(font);
  fileText_->setStyleSheet(QStringLiteral("background-color: rgb(191, 191, 191);"));
  fileViewer_->setWidget(fileText_);
  addDockWidget(Qt::BottomDockWidgetArea, fileViewer_);
  fileViewer_->hide();
  connect(fileViewer_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (!isMinimized()) {
      fileViewerShown_ = visible;
      Command(32789)->setChecked(visible);
    }
  });
}

void CMainFrame::ToggleFileViewer() {
  fileViewerShown_ = !fileViewerShown_;
  fileViewer_->setVisible(fileViewerShown_);
  Command(32789)->setChecked(fileViewerShown_);
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  const bool shown = fileViewerShown_;
  if (isMinimized()) {
    fileViewer_->hide();
  } else if (shown) {
    fileViewer_->show();
  }
  fileViewerShown_ = shown;
}

void CMainFrame::OnActiveViewChanged() {
  ShowMenus();
  UpdateCommands();
  CRilvexView* view = ActiveView();
  if (!view) {
    fileViewer_->setWindowTitle(QStringLiteral("keine Datei geladen"));
    fileModel_->Show(nullptr);
    stationPane_->setText(QString());
    return;
  }
  if (!app_.printJobRunning) {
    fileViewer_->setWindowTitle(ToQString(view->Doc().Title()));
    fileModel_->Show(view->Document());
  }
  stationPane_->setText(view->ClickStatus());
}

void CMainFrame::OnOpen() {
  const QString start = ToQString(profile_values::LastFileOpen(profile_));
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Öffnen"), start,
                                                    QStringLiteral("Planografendaten (*.*)"));
  if (path.isEmpty()) return;
  profile_values::SetLastFileOpen(profile_, FromQString(path));
  OpenDocument(path);
}

CRilvexView* CMainFrame::OpenDocument(const QString& path) {
  auto doc = std::make_unique<CRilvexDoc>();
  DocumentHost host{prompts_, app_.defaults, [this](VorabanpassungenLogic& logic) {
                      CVorabanpassungenDlg dialog(logic, this);
                      dialog.exec();
                      return logic.Ok();
                    }};
  CSplashDlg splash(this);
  splash.show();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  const bool opened = doc->Open(std::filesystem::path(path.toStdU16String()), host);
  splash.close();
  if (!opened) return nullptr;
  RememberRecent(path);
  auto document = std::make_shared<DocumentHolder>(std::move(doc), prompts_);
  auto* view = new CRilvexView(document, app_, profile_, prompts_, printer_);
  connect(view, &CRilvexView::ClickStatusChanged, stationPane_, &QLabel::setText);
  connect(view, &CRilvexView::ClickStatusChanged, this, [this] { UpdateCommands(); });
  QMdiSubWindow* window = mdi_->addSubWindow(view);
  window->setWindowTitle(view->TitleText());
  connect(view, &CRilvexView::TitleChanged, window, &QWidget::setWindowTitle);
  connect(view, &CRilvexView::TitleChanged, this, [this] { UpdateCommands(); });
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
    QAction* entry = recentMenu_->addAction(
        QStringLiteral("&%1 %2").arg(i % 10).arg(QFileInfo(path).fileName()));
    entry->setToolTip(path);
    connect(entry, &QAction::triggered, this, [this, path] { OpenDocument(path); });
  }
  if (recentMenu_->isEmpty()) recentMenu_->addAction(QStringLiteral("(leer)"))->setEnabled(false);
}

void CMainFrame::RememberRecent(const QString& path) {
  QStringList paths{path};
  for (int i = 1; i <= kRecentFiles; ++i) {
    const QString old =
        ToQString(profile_.GetString(kRecentSection, "File" + std::to_string(i), ""));
    if (!old.isEmpty() && old != path) paths << old;
  }
  for (int i = 1; i <= kRecentFiles; ++i)
    profile_.SetString(kRecentSection, "File" + std::to_string(i),
                       i <= paths.size() ? FromQString(paths[i - 1]) : std::string());
  UpdateRecentMenu();
}

void CMainFrame::Activate() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Each document writes its edit state as its last window closes.
  mdi_->closeAllSubWindows();
  if (!mdi_->subWindowList().isEmpty()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

}  // namespace rilvex
