// The commands of the main window as one table: a row per command says where it shows
// (the menu without a document, the menu with one, the toolbar), its shortcut, when it
// is enabled and what it does. The menus and the toolbar are built from the rows; a new
// command is a new row.
#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace rilvex {

class CMainFrame;
class CRilvexView;

enum class CommandId : int {
  None = 0,
  // Datei
  FileOpen = 57601,
  FileClose = 57602,
  ExportData = 32818,
  PrintDiagram = 32823,
  PreviewDiagram = 32824,
  PrintCurrent = 57607,  // Ctrl+P: the kind printed last
  // Print and preview, in the kind printed last.
  PrintCurrentDirect = 57608,
  PreviewCurrent = 57609,
  PrintSetup = 57606,
  NewDriveDefaults = 32791,
  ResetEditState = 32826,
  RecentFiles = 57616,
  Exit = 57665,
  // Ansicht
  ToolBar = 59392,
  StatusBar = 59393,
  ResetWindowLayout = 30002,
  RepositionBars = 4000,
  GoTo = 32900,  // a page or a station, Ctrl+G
  // Einstellungen
  DriveSettings = 32898,
  ComparisonDrives = 32837,
  EditComments = 32780,
  EditHeaderData = 32813,
  InsertFreeText = 32807,
  EditFreeTexts = 32799,
  InsertRangeText = 32808,
  EditRangeTexts = 32809,
  EditHeadings = 32788,
  RoadSurface = 1500,  // 1500 + index of the road surface
  ShownRange = 32790,
  LengthScale100 = 32803,
  LengthScale200 = 32804,
  LengthScale400 = 32805,
  LengthScale1000 = 32831,
  LengthScale2000 = 32833,
  LengthScale5000 = 32834,
  ValueCorrection = 32821,
  // Überschreitungen
  EditSections = 32815,
  DetectAll = 32796,
  EvaluationDialog = 32838,
  HeaderFooterTexts = 32816,
  PreviewEvaluation = 32822,
  PrintEvaluation = 32798,
  // Fenster
  WindowNew = 57648,
  WindowCascade = 57650,
  WindowTileVertical = 57652,
  WindowTileHorizontal = 57651,
  WindowArrange = 57649,
  // ?
  Manual = 57670,  // F1
  About = 57664,
  // toolbar only
  FileViewer = 32789,
  Zoom = 32787,
  PageBack = 32785,
  PageForward = 32786,
  Grid2m = 32827,
  StripsPerPage = 30001,
  ExcludeRange = 32830,
};

constexpr CommandId RoadSurfaceCommand(int index) {
  return static_cast<CommandId>(static_cast<int>(CommandId::RoadSurface) + index);
}

// The two menu bars: 128 while no document is open, 129 while one is.
enum MenuSet : unsigned { kNoDocumentMenu = 1, kDocumentMenu = 2, kBothMenus = 3 };

// The popups of the bar, in bar order.
enum class Popup { None, File, View, Settings, Exceedances, Window, Help };

struct PopupRow {
  Popup popup;
  QString title;
  unsigned menus;
};

enum class RowKind {
  Command,
  Separator,      // between the rows around it, when both are shown
  RecentFiles,    // the submenu of the last opened files
  ToolBarToggle,  // the toolbar's own show/hide action
};

enum class Enabling {
  Always,
  WithView,  // an active view, and `enabledIf` when given
};

struct CommandRow {
  RowKind kind = RowKind::Command;
  CommandId id = CommandId::None;
  QString text{};  // the menu text; after a TAB the shortcut it shows
  QString name{};  // object name
  // The one line pane 0 of the status bar shows while the pointer is on the command, and
  // what a screen reader tells of it.
  QString statusTip{};
  unsigned menus = 0;
  Popup popup = Popup::None;
  QStringList submenu{};  // the submenus inside the popup, outermost first
  // Toolbar position, left to right; a new group starts with each new ten. 0: none.
  int toolbar = 0;
  QKeySequence shortcut{};
  QString toolTip{};
  Enabling enabling = Enabling::Always;
  std::function<bool(CRilvexView&)> enabledIf{};
  bool checkable = false;
  bool checked = false;                           // at start
  std::function<bool(CRilvexView&)> checkedIf{};  // with an active view
  bool exclusive = false;                         // one of a group, as the length scales
  std::function<void(CMainFrame&)> onFrame{};
  // On the active view, if there is one; the commands are updated afterwards.
  std::function<void(CRilvexView&)> onView{};

  // A command without a handler is not built yet: it stays out of menus and toolbar.
  bool Built() const { return kind != RowKind::Command || onFrame || onView; }
};

}  // namespace rilvex
