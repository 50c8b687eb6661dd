// The rows of the main window's commands, in menu order.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>

#include "AboutDlg.h"
#include "Commands.h"
#include "DiagramView.h"
#include "MainFrame.h"
#include "evaluation/Abschnitte.h"
#include "measurement/MessFahrtDaten.h"
#include "qt/QtText.h"
#include "settings/RoadSurfaceTable.h"
#include "view/HeaderDialogs.h"
#include "view/TextBoxes.h"
#include "view/ViewState.h"

namespace rilvex {

namespace {

// Builds the two constant tables that describe the menu bar, popups and commands of the main
// window. A command row is plain data plus small functions that receive the frame or the view when
// they are called, so the rows hold no window or document of their own. Rows stand in menu order:
// a fixed block comes first, then rows generated from the road surfaces and the length scales,
// then a second fixed block. Both tables are built on the first call and shared by later callers.
// The window arrangement commands do their work in the local helpers Tile and Cascade.
constexpr CommandId kLengthScaleCommands[] = {
    CommandId::LengthScale100,  CommandId::LengthScale200,  CommandId::LengthScale400,
    CommandId::LengthScale1000, CommandId::LengthScale2000, CommandId::LengthScale5000};

// The row has no id, text or action; the other fields keep the defaults of CommandRow. The menus
// value must fit the neighbouring rows, or one of the menu bars shows two lines in a row. In the
// File popup, the kBothMenus rows alone read: open, line, printer setup, line, defaults, line,
// recent files, line, exit. The lines around rows that are only in the document menu therefore
// carry kDocumentMenu.
CommandRow Separator(unsigned menus, Popup popup, QStringList submenu = {}) {
  return {.kind = RowKind::Separator, .menus = menus, .popup = popup, .submenu = submenu};
}

// Side by side or one above the other, each window the same share of the area.
void Tile(QMdiArea& mdi, bool sideBySide) {
  // The list comes in creation order, which is Qt's default, so the oldest window gets the first
  // place. Minimised windows are in it as well and take a share.
  const QList<QMdiSubWindow*> windows = mdi.subWindowList();
  if (windows.isEmpty()) return;
  // Subwindows are placed in viewport coordinates, so the area starts at 0, 0 and only its width
  // and height are needed below.
  const QRect area = mdi.viewport()->rect();
  const int n = static_cast<int>(windows.size());
  for (int i = 0; i < n; ++i) {
    // A maximised or minimised window has to be normal before it gets its place: restoring brings
    // back an older geometry, which would undo a setGeometry done earlier.
    windows[i]->showNormal();
    // The offset is multiplied before it is divided, so the rounding does not add up from window
    // to window. With a width of 1000 and three windows, the left edges are 0, 333 and 666 and
    // each window is 333 wide, which leaves one pixel free at the right. Because both divisions
    // round down, neighbours do not overlap and the last window stays inside the area. The other
    // branch does the same with the height.
    if (sideBySide)
      windows[i]->setGeometry(area.width() * i / n, 0, area.width() / n, area.height());
    else
      windows[i]->setGeometry(0, area.height() * i / n, area.width(), area.height() / n);
  }
}

// Each window two thirds of the area, one title bar lower and further right than the
// one before; Qt's own cascade shrinks views to their small size hint.
void Cascade(QMdiArea& mdi) {
  const QList<QMdiSubWindow*> windows = mdi.subWindowList();
  if (windows.isEmpty()) return;
  const QRect area = mdi.viewport()->rect();
  // The step leaves the title bar of the window below visible, with 4 pixels to spare, and is at
  // least 20. A title bar of 24 gives 28; one of 10 would give 14 and is raised to 20.
  const int step = std::max(20, mdi.style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4);
  // Two thirds of the area, but not below 300 wide and 200 high. An area 1200 by 900 gives windows
  // of 800 by 600; an area 390 wide would give 260, so 300 is used.
  const int width = std::max(area.width() * 2 / 3, 300);
  const int height = std::max(area.height() * 2 / 3, 200);
  int offset = 0;
  for (QMdiSubWindow* window : windows) {
    window->showNormal();
    // The cascade starts again at the top left as soon as the next window would pass the right or
    // bottom edge. In an area of 1200 by 900 with windows of 800 by 600 and a step of 28, offset
    // 280 still fits, since 880 is within 900. Offset 308 does not, so the twelfth window is back
    // at 0. In an area smaller than the minimum size even offset 0 fails the test, and all windows
    // end up at 0, 0.
    if (offset + width > area.width() || offset + height > area.height()) offset = 0;
    window->setGeometry(offset, offset, width, height);
    // Raising each window as it is placed makes the stacking follow the offsets, so a later window
    // lies over the earlier one and leaves its title bar free.
    window->raise();
    offset += step;
  }
  // The loop leaves the last placed window on top. The current window is raised once more so that
  // the user's window is not hidden after the arrangement; there may be none, hence the test.
  if (QMdiSubWindow* active = mdi.currentSubWindow()) active->raise();
}

}  // namespace

// Returns the popups in the order in which they stand in the menu bar. Popups marked kDocumentMenu
// hold only command rows that are marked kDocumentMenu too, so a new row for both menus belongs in
// a popup that is itself marked kBothMenus. The letters after the ampersands (D, A, E, B, F and ?)
// have to stay different, because each opens its popup from the keyboard.
const std::vector<PopupRow>& CMainFrame::PopupTable() {
  static const std::vector<PopupRow> kPopups = {
      {Popup::File, QStringLiteral("&Datei"), kBothMenus},
      {Popup::View, QStringLiteral("&Ansicht"), kBothMenus},
      {Popup::Settings, QStringLiteral("&Einstellungen"), kDocumentMenu},
      {Popup::Exceedances, QStringLiteral("Ü&berschreitungen"), kDocumentMenu},
      {Popup::Window, QStringLiteral("&Fenster"), kDocumentMenu},
      {Popup::Help, QStringLiteral("&?"), kBothMenus},
  };
  return kPopups;
}

// Returns the rows of all commands, menu entries and separators. The functions in the rows are
// written inside this member function and so have the access rights of CMainFrame; moved to a free
// function they could lose access to members such as printer_ or prompts_.
const std::vector<CommandRow>& CMainFrame::CommandTable() {
  // The lambda is called on the spot, once, when control first gets here, and its result becomes
  // the constant table. It allows the rows to be put together with loops although the finished
  // vector can no longer be changed.
  static const std::vector<CommandRow> kRows = [] {
    using enum CommandId;
    // Rows with an enabledIf condition also carry this value, because the condition takes the view
    // by reference and can only be asked when there is one. Keep the two together when adding a
    // row.
    const auto withView = Enabling::WithView;
    // Designated initialisers must name the fields in the order in which CommandRow declares them,
    // or the row does not compile. An ordinary command sets exactly one of onFrame and onView;
    // separators, the recent files row and the toolbar toggle set neither and are told apart by
    // their kind.
    std::vector<CommandRow> rows = {
        {.id = FileOpen,
         .text = QStringLiteral("Ö&ffnen...\tStrg+O"),
         .name = QStringLiteral("ID_FILE_OPEN"),
         .statusTip = QStringLiteral("Öffnet eine Messdatei"),
         .menus = kBothMenus,
         .popup = Popup::File,
         .toolbar = 10,
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_O),
         .toolTip = QStringLiteral("Öffnen"),
         .onFrame = [](CMainFrame& f) { f.OnOpen(); }},
        {.id = FileClose,
         .text = QStringLiteral("&Schließen"),
         .name = QStringLiteral("ID_FILE_CLOSE"),
         .statusTip = QStringLiteral("Schließt die aktive Messung mit allen ihren Fenstern"),
         .menus = kDocumentMenu,
         .popup = Popup::File,
         .enabling = withView,
         .onFrame = [](CMainFrame& f) { f.CloseActiveDocument(); }},
        Separator(kBothMenus, Popup::File),
        {.id = ExportData,
         .text = QStringLiteral("Messdaten e&xportieren"),
         .name = QStringLiteral("ID_MESSDATEN_EXPORTIEREN"),
         .statusTip = QStringLiteral(
             "Schreibt die Messpunkte als Text in eine Datei oder in die Zwischenablage"),
         .menus = kDocumentMenu,
         .popup = Popup::File,
         .enabling = withView,
         .enabledIf =
             [](CRilvexView& v) { return v.Doc().Drive().FormatType() == kFormatPM01BS02; },
         .onView = [](CRilvexView& v) { v.ExportData(); }},
        Separator(kDocumentMenu, Popup::File),
        {.id = PrintDiagram,
         .text = QStringLiteral("&Drucken...\tStrg+P"),
         .name = QStringLiteral("ID_DIAGRAMM_DRUCKEN"),
         .statusTip = QStringLiteral("Druckt die Diagrammseiten"),
         .menus = kDocumentMenu,
         .popup = Popup::File,
         .toolbar = 21,
         .toolTip = QStringLiteral("Drucken"),
         .enabling = withView,
         .onView =
             [](CRilvexView& v) {
               // The page kind is named outright here, so this entry prints the diagram even when
               // the evaluation was the last thing printed.
               v.Print(CRilvexView::PrintKind::Diagram, CRilvexView::PrintWay::Dialog);
             }},
        {.id = PreviewDiagram,
         .text = QStringLiteral("Sei&tenansicht"),
         .name = QStringLiteral("ID_SEITENANSICHT"),
         .statusTip = QStringLiteral("Zeigt die Diagrammseiten, wie sie gedruckt werden"),
         .menus = kDocumentMenu,
         .popup = Popup::File,
         .toolbar = 20,
         .enabling = withView,
         .onView =
             [](CRilvexView& v) {
               // Same pages as PrintDiagram; only the PrintWay differs.
               v.Print(CRilvexView::PrintKind::Diagram, CRilvexView::PrintWay::Preview);
             }},
        {.id = PrintCurrent,
         .text = QStringLiteral("Drucken"),
         .name = QStringLiteral("ID_FILE_PRINT"),
         .statusTip = QStringLiteral("Druckt die zuletzt gedruckte Art von Seiten"),
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_P),
         .enabling = withView,
         .onView =
             [](CRilvexView& v) {
               // Ctrl+P is set on this row, so the key hands PrintKind::Current to the view,
               // whereas the menu entry PrintDiagram asks for the diagram pages. This row and the
               // two after it name no menu, popup or toolbar place; they are there for the
               // shortcut and for callers that use the id.
               v.Print(CRilvexView::PrintKind::Current, CRilvexView::PrintWay::Dialog);
             }},
        {.id = PrintCurrentDirect,
         .text = QStringLiteral("Drucken"),
         .name = QStringLiteral("ID_FILE_PRINT_DIRECT"),
         .statusTip = QStringLiteral("Druckt die zuletzt gedruckte Art von Seiten ohne Dialog"),
         .enabling = withView,
         .onView =
             [](CRilvexView& v) {
               // Direct instead of Dialog is the only difference from PrintCurrent.
               v.Print(CRilvexView::PrintKind::Current, CRilvexView::PrintWay::Direct);
             }},
        {.id = PreviewCurrent,
         .text = QStringLiteral("Seitenansicht"),
         .name = QStringLiteral("ID_FILE_PRINT_PREVIEW"),
         .statusTip =
             QStringLiteral("Zeigt die zuletzt gedruckte Art von Seiten in der Seitenansicht"),
         .enabling = withView,
         .onView =
             [](CRilvexView& v) {
               v.Print(CRilvexView::PrintKind::Current, CRilvexView::PrintWay::Preview);
             }},
        {.id = PrintSetup,
         .text = QStringLiteral("Drucker&einrichtung..."),
         .name = QStringLiteral("ID_FILE_PRINT_SETUP"),
         .statusTip = QStringLiteral("Wählt Papier, Ausrichtung und Ränder für den Druck"),
         .menus = kBothMenus,
         .popup = Popup::File,
         .onFrame =
             [](CMainFrame& f) {
               // The dialog works on the frame's own printer_, so the accepted paper, orientation
               // and margins are still there for whatever uses that printer next. Cancelling
               // leaves the printer as it was.
               QPageSetupDialog dialog(&f.printer_, &f);
               // The return value is not needed: Qt has already written accepted settings to the
               // printer.
               dialog.exec();
             }},
        Separator(kBothMenus, Popup::File),
        {.id = NewDriveDefaults,
         .text = QStringLiteral("Vorgaben für neue Fahrten"),
         .name = QStringLiteral("ID_VORGABEN_NEUE_FAHRTEN"),
         .statusTip = QStringLiteral(
             "Legt Farben, Linien und Druckvorgaben für erstmals geöffnete Fahrten fest"),
         .menus = kBothMenus,
         .popup = Popup::File,
         .onFrame = [](CMainFrame& f) { f.EditNewDriveDefaults(); }},
        Separator(kBothMenus, Popup::File),
        {.id = ResetEditState,
         .text = QStringLiteral("Bearbeitungsstand  auf Ursprung zurücksetzen ..."),
         .name = QStringLiteral("ID_BEARBEITUNGSSTAND_ZURUECKSETZEN"),
         .statusTip = QStringLiteral("Verwirft alle Bearbeitungen der Messung und schließt sie"),
         .menus = kDocumentMenu,
         .popup = Popup::File,
         .enabling = withView,
         .onFrame =
             [](CMainFrame& f) {
               // There may be no active view, so the pointer is tested before use.
               CRilvexView* view = f.ActiveView();
               // The view is tested first, so the user is not asked for a confirmation when there
               // is nothing to reset. A refusal leaves before anything has been changed.
               if (!view || !CRilvexDoc::ConfirmReset(f.prompts_)) return;
               // The edits must be discarded while the document is still open; after the close
               // below, the view pointer must not be used any more.
               view->Doc().DiscardEdits();
               // Closing goes through the action of FileClose, so it takes the same path as the
               // menu entry. That row has the same enabling as this one, which matters because Qt
               // does not trigger a disabled action.
               f.Command(FileClose)->trigger();
             }},
        Separator(kDocumentMenu, Popup::File),
        {.kind = RowKind::RecentFiles,
         .id = RecentFiles,
         .text = QStringLiteral("Letzte Datei"),
         .name = QStringLiteral("ID_FILE_MRU_FILE1"),
         .statusTip = QStringLiteral("Öffnet eine der zuletzt geöffneten Dateien"),
         .menus = kBothMenus,
         .popup = Popup::File},
        Separator(kBothMenus, Popup::File),
        {.id = Exit,
         .text = QStringLiteral("&Beenden"),
         .name = QStringLiteral("ID_APP_EXIT"),
         .statusTip = QStringLiteral("Schließt alle Messungen und beendet Rilvex"),
         .menus = kBothMenus,
         .popup = Popup::File,
         .onFrame = [](CMainFrame& f) { f.close(); }},

        {.kind = RowKind::ToolBarToggle,
         .id = ToolBar,
         .text = QStringLiteral("&Symbolleiste"),
         .name = QStringLiteral("ID_VIEW_TOOLBAR"),
         .statusTip = QStringLiteral("Blendet die Symbolleiste ein oder aus"),
         .menus = kBothMenus,
         .popup = Popup::View},
        {.id = StatusBar,
         .text = QStringLiteral("S&tatusleiste"),
         .name = QStringLiteral("ID_VIEW_STATUS_BAR"),
         .statusTip = QStringLiteral("Blendet die Statusleiste ein oder aus"),
         .menus = kBothMenus,
         .popup = Popup::View,
         .checkable = true,
         .checked = true,
         .onFrame =
             [](CMainFrame& f) { f.statusBar()->setVisible(f.Command(StatusBar)->isChecked()); }},
        {.id = ResetWindowLayout,
         .text = QStringLiteral("&Fensterlayout zurücksetzen"),
         .name = QStringLiteral("ID_FENSTERLAYOUT"),
         .statusTip = QStringLiteral("Setzt Breite und Reihenfolge der Listenspalten zurück"),
         .menus = kDocumentMenu,
         .popup = Popup::View,
         .enabling = withView,
         .onFrame = [](CMainFrame& f) { f.profile_.RemoveSection("Spaltenbreiten"); }},
        // The bars back in place, for a user who lost them: a system menu of the window
        // is not there on every desktop.
        {.id = RepositionBars,
         .text = QStringLiteral("Repositioniere Menüleisten"),
         .name = QStringLiteral("ID_REPOSITION_MENUELEISTEN"),
         .statusTip = QStringLiteral("Holt Menüleiste und Symbolleiste an ihren Platz oben zurück"),
         .menus = kBothMenus,
         .popup = Popup::View,
         .onFrame = [](CMainFrame& f) { f.RepositionBars(); }},
        Separator(kDocumentMenu, Popup::View),
        {.id = GoTo,
         .text = QStringLiteral("&Gehe zu...\tStrg+G"),
         .name = QStringLiteral("ID_GEHE_ZU"),
         .statusTip = QStringLiteral("Zeigt eine Seite oder die Seite einer Station"),
         .menus = kDocumentMenu,
         .popup = Popup::View,
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_G),
         .enabling = withView,
         .onView = [](CRilvexView& v) { v.GoTo(); }},

        {.id = DriveSettings,
         .text = QStringLiteral("Einstellungen für die Fahrt"),
         .name = QStringLiteral("ID_EINSTELLUNGEN_FAHRT"),
         .statusTip = QStringLiteral(
             "Legt Farben, Linien, Druckschalter, Anlagen und Währung dieser Fahrt fest"),
         .menus = kDocumentMenu,
         .popup = Popup::Settings,
         .enabling = withView,
         .onFrame = [](CMainFrame& f) { f.EditDriveSettings(); }},
        Separator(kDocumentMenu, Popup::Settings),
        {.id = ComparisonDrives,
         .text = QStringLiteral("&Vergleichsfahrten"),
         .name = QStringLiteral("ID_VERGLEICHSFAHRTEN"),
         .statusTip = QStringLiteral("Lädt bis zu vier Vergleichsfahrten in das Diagramm"),
         .menus = kDocumentMenu,
         .popup = Popup::Settings,
         .enabling = withView,
         .onView = [](CRilvexView& v) { v.EditComparisonDrives(); }},
        Separator(kDocumentMenu, Popup::Settings),
        {.id = EditComments,
         .text = QStringLiteral("Messungskommentare bearbeiten"),
         .name = QStringLiteral("ID_MESSUNGSKOMMENTARE"),
         .statusTip = QStringLiteral("Bearbeitet die Kommentare der Messung"),
         .menus = kDocumentMenu,
         .popup = Popup::Settings,
         .toolbar = 30,
         .enabling = withView,
         .enabledIf =
             [](CRilvexView& v) { return CanEditTextList(v.Doc(), TextListLogic::Kind::Comments); },
         .onView = [](CRilvexView& v) { v.EditTexts(TextListLogic::Kind::Comments); }},
        {.id = EditHeaderData,
         .text = QStringLiteral("Messungskopfdaten bearbeiten"),
         .name = QStringLiteral("ID_MESSUNGSKOPFDATEN"),
         .statusTip = QStringLiteral("Bearbeitet die Kopfdaten der Messdatei"),
         .menus = kDocumentMenu,
         .popup = Popup::Settings,
         .toolbar = 31,
         .enabling = withView,
         .enabledIf =
             [](CRilvexView& v) { return CanEditHeaderData(v.Doc().Drive().FormatType()); },
         .onView = [](CRilvexView& v) { v.EditHeaderData(); }},
        Separator(kDocumentMenu, Popup::Settings),
        {.id = InsertFreeText,
         .text = QStringLiteral("freien Text einfügen"),
         .name = QStringLiteral("ID_FREIER_TEXT_EINFUEGEN"),
         .statusTip = QStringLiteral("Setzt einen Text an die zuletzt angeklickte Station"),
         .menus = kDocumentMenu,
         .popup = Popup::Settings,
         .toolbar = 40,
         .enabling = withView,
         .enabledIf = [](CRilvexView& v) { return CanInsertFreeText(v.Doc().Clicks()); },
         .onView = [](CRilvexView& v) { v.InsertFreeText(); }},
        {.id = EditFreeTexts,
         .text = QStringLiteral("freie Texte bearbeiten"),
         .name = QStringLiteral("ID_FREIE_TEXTE"),
         .statusTip =
             QStringLiteral("Listet die freien Texte zum Ändern, Verschieben oder Löschen"),
         .menus = kDocumentMenu,
         .popup = Popup::Settings,
         .toolbar = 41,
         .enabling = withView,
         .enabledIf =
             [](CRilvexView& v) {
               // The kind asked about here must be the kind that onView passes to EditTexts, or
               // the entry would be enabled for one list and open another. The comments and range
               // text rows are paired in the same way.
               return CanEditTextList(v.Doc(), TextListLogic::Kind::FreeTexts);
             },
         .onView = [](CRilvexView& v) { v.EditTexts(TextListLogic::Kind::FreeTexts); }},
        Separator(kDocumentMenu, Popup::Settings),
        {.id = InsertRangeText,
         .text = QStringLiteral("Bereichstext einfügen"),
         .name = QStringLiteral("ID_BEREICHSTEXT_EINFUEGEN"),
         .statusTip =
             QStringLiteral("Setzt einen Text über den Bereich zwischen den beiden letzten Klicks"),
         .menus = kDocumentMenu,
         .popup = Popup::Settings,
         .toolbar = 50,
         .enabling = withView,
         .enabledIf = [](CRilvexView& v) { return CanInsertRangeText(v.Doc().Clicks()); },
         .onView = [](CRilvexView& v) { v.InsertRangeText(); }},
        {.id = EditRangeTexts,
         .text = QStringLiteral("Bereichstexte bearbeiten"),
         .name = QStringLiteral("ID_BEREICHSTEXTE"),
         .statusTip =
             QStringLiteral("Listet die Bereichstexte zum Ändern, Verschieben oder Löschen"),
         .menus = kDocumentMenu,
         .popup = Popup::Settings,
         .toolbar = 51,
         .enabling = withView,
         .enabledIf =
             [](CRilvexView& v) {
               // Editing depends on the list of range texts, while InsertRangeText above depends
               // on the clicks; the two entries can therefore be enabled independently of each
               // other.
               return CanEditTextList(v.Doc(), TextListLogic::Kind::RangeTexts);
             },
         .onView = [](CRilvexView& v) { v.EditTexts(TextListLogic::Kind::RangeTexts); }},
        Separator(kDocumentMenu, Popup::Settings),
        {.id = EditHeadings,
         .text = QStringLiteral("Überschriften bearbeiten"),
         .name = QStringLiteral("ID_UEBERSCHRIFTEN"),
         .statusTip = QStringLiteral("Bearbeitet die drei Überschriftzeilen der Diagrammseiten"),
         .menus = kDocumentMenu,
         .popup = Popup::Settings,
         .enabling = withView,
         .onView = [](CRilvexView& v) { v.EditHeadings(); }},
        Separator(kDocumentMenu, Popup::Settings),
    };

    // The road surfaces: "---" first, the others in submenus by their kind.
    const QString surfaces = QStringLiteral("Fahrbahnoberfläche");
    // Adds one checkable row for a road surface. This helper may capture by reference because it
    // is used only while the table is being built. The functions it stores in the row live on with
    // the table, so they capture the index by value.
    auto surface = [&](int index, QString text, QStringList submenu) {
      // The tip has to be made before the row, since it reads the text that is moved into the row
      // below. Index 0 gets a sentence of its own, because its text is only "---".
      QString tip = index == 0 ? QStringLiteral("Die Fahrt ohne Angabe der Fahrbahnoberfläche")
                               : QStringLiteral("Fahrbahnoberfläche der Fahrt: %1").arg(text);
      // The index ties the parts of a row together: index 7 gives the name ID_FAHRBAHN_7, is
      // checked while the edit state of the document holds 7, and stores 7 when chosen. The
      // current choice is thus kept in the document and not in the row.
      rows.push_back(
          {.id = RoadSurfaceCommand(index),
           .text = std::move(text),
           .name = QStringLiteral("ID_FAHRBAHN_%1").arg(index),
           .statusTip = std::move(tip),
           .menus = kDocumentMenu,
           .popup = Popup::Settings,
           .submenu = std::move(submenu),
           .checkable = true,
           .checkedIf =
               [index](CRilvexView& v) { return v.Doc().EditState().RoadSurfaceIndex() == index; },
           .onView = [index](CRilvexView& v) { v.Doc().EditState().SetRoadSurfaceIndex(index); }});
    };
    // With a single submenu name this row lies directly in the surfaces submenu; the rows of the
    // loop below name two and lie one level deeper, under their group.
    surface(0, QStringLiteral("---"), {surfaces});
    // The groups give first and last as inclusive indexes into kRoadSurfaces: a group from 3 to 5
    // makes three rows. Nothing is checked here, so the groups must stay within the table. They
    // must also leave out index 0 and not overlap, because a repeated index would add a second row
    // with the same id and name.
    for (const RoadSurfaceGroup& group : RoadSurfaceMenuGroups())
      for (int i = group.first; i <= group.last; ++i)
        surface(i, ToQString(kRoadSurfaces[static_cast<std::size_t>(i)]),
                {surfaces, ToQString(group.name)});
    // No submenu is given, so the line stands in the Settings popup itself, below the surfaces
    // submenu, and not inside it.
    rows.push_back(Separator(kDocumentMenu, Popup::Settings));
    // Added here and not in the first block because the position in the vector is the position in
    // the menu: after the surfaces and before the scales.
    rows.push_back(
        {.id = ShownRange,
         .text = QStringLiteral("darzustellende Messstellen"),
         .name = QStringLiteral("ID_MESSSTELLEN"),
         .statusTip = QStringLiteral("Wählt die Stationen, die gezeigt und ausgewertet werden"),
         .menus = kDocumentMenu,
         .popup = Popup::Settings,
         .enabling = withView,
         .onView = [](CRilvexView& v) { v.EditShownRange(); }});
    // The position i links a scale to its command id in kLengthScaleCommands. LengthScales() must
    // therefore have the same order as that array and no more than its six entries; an extra scale
    // would read past the end of the array, and a different order would give a scale the id of
    // another. Add a new scale in both places.
    for (std::size_t i = 0; i < LengthScales().size(); ++i) {
      // The number is copied out so that the functions below can keep it by value; they run long
      // after i is gone.
      const int n = LengthScales()[i].n;
      // For n = 200 the row reads "1 : 200", has the name ID_MASSSTAB_200 and is checked while the
      // document's length scale is 200. The mark comes from the document, but the change goes
      // through the view's SetLengthScale.
      rows.push_back(
          {.id = kLengthScaleCommands[i],
           .text = QStringLiteral("1 : %1").arg(n),
           .name = QStringLiteral("ID_MASSSTAB_%1").arg(n),
           .statusTip = QStringLiteral("Zeichnet die Diagramme im Maßstab 1 : %1").arg(n),
           .menus = kDocumentMenu,
           .popup = Popup::Settings,
           .submenu = {QStringLiteral("Maßstab der Länge")},
           .checkable = true,
           .checkedIf = [n](CRilvexView& v) { return v.Doc().EditState().LengthScale() == n; },
           .exclusive = true,
           .onView = [n](CRilvexView& v) { v.SetLengthScale(n); }});
    }

    // These rows follow the generated ones in the menus, so they wait in a list of their own.
    // ValueCorrection still belongs to Settings and ends that popup. From FileViewer on, the rows
    // have a toolbar place but no menu or popup. The page buttons show how enabledIf narrows a
    // command: on page 1 of 1 both are off, on page 1 of 3 only the forward one is on, on page 2
    // of 3 both are.
    const std::vector<CommandRow> rest = {
        {.id = ValueCorrection,
         .text = QStringLiteral("Korrekturwert für Messwerte"),
         .name = QStringLiteral("ID_KORREKTURWERT"),
         .statusTip = QStringLiteral("Verschiebt alle Messwerte um einen Korrekturwert"),
         .menus = kDocumentMenu,
         .popup = Popup::Settings,
         .enabling = withView,
         .enabledIf =
             [](CRilvexView& v) { return v.Doc().Drive().FormatType() == kFormatPM01BS02; },
         .onView = [](CRilvexView& v) { v.EditValueCorrection(); }},

        {.id = EditSections,
         .text = QStringLiteral("Streckenabschnitte bearbeiten"),
         .name = QStringLiteral("ID_STRECKENABSCHNITTE"),
         .statusTip = QStringLiteral(
             "Bearbeitet die Abschnitte mit Breite, Grenzwert, Faktor k und Einheitspreis"),
         .menus = kDocumentMenu,
         .popup = Popup::Exceedances,
         .enabling = withView,
         .onView = [](CRilvexView& v) { v.EditSections(); }},
        {.id = DetectAll,
         .text = QStringLiteral("Automatische Erkennung"),
         .name = QStringLiteral("ID_AUTOMATISCHE_ERKENNUNG"),
         .statusTip =
             QStringLiteral("Sucht die Überschreitungen des Grenzwerts in den Abschnitten"),
         .menus = kDocumentMenu,
         .popup = Popup::Exceedances,
         .enabling = withView,
         .onView = [](CRilvexView& v) { v.DetectAll(); }},
        {.id = EvaluationDialog,
         .text = QStringLiteral("Auswertung anzeigen/bearbeiten"),
         .name = QStringLiteral("ID_AUSWERTUNG_BEARBEITEN"),
         .statusTip = QStringLiteral(
             "Listet die Überschreitungen mit Σp² und Abzügen und nimmt Bemerkungen auf"),
         .menus = kDocumentMenu,
         .popup = Popup::Exceedances,
         .enabling = withView,
         .onView = [](CRilvexView& v) { v.ShowEvaluation(); }},
        Separator(kDocumentMenu, Popup::Exceedances),
        {.id = HeaderFooterTexts,
         .text = QStringLiteral("Kopf-/Fußtexte für den Ausdruck"),
         .name = QStringLiteral("ID_KOPF_FUSSTEXTE"),
         .statusTip = QStringLiteral(
             "Bearbeitet Auftraggeber, Auftragnehmer, Projekt und die übrigen Texte des Ausdrucks"),
         .menus = kDocumentMenu,
         .popup = Popup::Exceedances,
         .enabling = withView,
         .onView = [](CRilvexView& v) { v.EditHeaderFooterTexts(); }},
        {.id = PreviewEvaluation,
         .text = QStringLiteral("Seitenansicht Auswertung"),
         .name = QStringLiteral("ID_SEITENANSICHT_AUSWERTUNG"),
         .statusTip = QStringLiteral("Zeigt die Auswertungsseiten, wie sie gedruckt werden"),
         .menus = kDocumentMenu,
         .popup = Popup::Exceedances,
         .toolbar = 22,
         .enabling = withView,
         .onView =
             [](CRilvexView& v) {
               // The evaluation pages are named outright, as the diagram pages are in the File
               // popup, so the result does not depend on what was printed before.
               v.Print(CRilvexView::PrintKind::Evaluation, CRilvexView::PrintWay::Preview);
             }},
        {.id = PrintEvaluation,
         .text = QStringLiteral("Auswertung drucken"),
         .name = QStringLiteral("ID_AUSWERTUNG_DRUCKEN"),
         .statusTip = QStringLiteral("Druckt die Auswertungsseiten"),
         .menus = kDocumentMenu,
         .popup = Popup::Exceedances,
         .enabling = withView,
         .onView =
             [](CRilvexView& v) {
               // Same kind as the preview above, but by way of the print dialog.
               v.Print(CRilvexView::PrintKind::Evaluation, CRilvexView::PrintWay::Dialog);
             }},

        {.id = WindowNew,
         .text = QStringLiteral("Neues &Fenster"),
         .name = QStringLiteral("ID_WINDOW_NEW"),
         .statusTip = QStringLiteral("Öffnet ein weiteres Fenster auf die aktive Messung"),
         .menus = kDocumentMenu,
         .popup = Popup::Window,
         .enabling = withView,
         .onFrame = [](CMainFrame& f) { f.NewWindow(); }},
        {.id = WindowCascade,
         .text = QStringLiteral("Über&lappend"),
         .name = QStringLiteral("ID_WINDOW_CASCADE"),
         .statusTip = QStringLiteral("Ordnet die Fenster überlappend an"),
         .menus = kDocumentMenu,
         .popup = Popup::Window,
         .enabling = withView,
         .onFrame = [](CMainFrame& f) { Cascade(*f.mdi_); }},
        {.id = WindowTileVertical,
         .text = QStringLiteral("&Nebeneinander"),
         .name = QStringLiteral("ID_WINDOW_TILE_VERT"),
         .statusTip = QStringLiteral("Ordnet die Fenster nebeneinander an"),
         .menus = kDocumentMenu,
         .popup = Popup::Window,
         .enabling = withView,
         .onFrame = [](CMainFrame& f) { Tile(*f.mdi_, true); }},
        {.id = WindowTileHorizontal,
         .text = QStringLiteral("&Übereinander"),
         .name = QStringLiteral("ID_WINDOW_TILE_HORZ"),
         .statusTip = QStringLiteral("Ordnet die Fenster übereinander an"),
         .menus = kDocumentMenu,
         .popup = Popup::Window,
         .enabling = withView,
         .onFrame = [](CMainFrame& f) { Tile(*f.mdi_, false); }},
        {.id = WindowArrange,
         .text = QStringLiteral("&Symbole anordnen"),
         .name = QStringLiteral("ID_WINDOW_ARRANGE"),
         .statusTip = QStringLiteral("Reiht die minimierten Fenster unten auf"),
         .menus = kDocumentMenu,
         .popup = Popup::Window,
         .enabling = withView,
         .onFrame =
             [](CMainFrame& f) {
               // The minimised windows in a row along the bottom.
               int x = 0;
               // Windows are lined up in creation order, each starting where the one before ends.
               // With a viewport 600 high and two minimised windows of 160 by 30, the places are
               // 0, 570 and 160, 570.
               for (QMdiSubWindow* window : f.mdi_->subWindowList()) {
                 // A window that is not minimised keeps its place and does not move x on, so it
                 // leaves no gap in the row.
                 if (!window->isMinimized()) continue;
                 // Subtracting each window's own height puts all the bottom edges on the lower
                 // edge of the viewport, even if the heights differ.
                 window->move(x, f.mdi_->viewport()->height() - window->height());
                 x += window->width();
               }
             }},

        {.id = Manual,
         .text = QStringLiteral("&Handbuch\tF1"),
         .name = QStringLiteral("ID_HELP"),
         .statusTip = QStringLiteral("Öffnet das Handbuch von Rilvex"),
         .menus = kBothMenus,
         .popup = Popup::Help,
         .shortcut = QKeySequence(Qt::Key_F1),
         .onFrame = [](CMainFrame& f) { f.ShowManual(); }},
        {.id = About,
         .text = QStringLiteral("Inf&o über Rilvex..."),
         .name = QStringLiteral("ID_APP_ABOUT"),
         .statusTip = QStringLiteral("Zeigt Version und Zweck des Programms"),
         .menus = kBothMenus,
         .popup = Popup::Help,
         .onFrame =
             [](CMainFrame& f) {
               // The dialog lives on the stack with the frame as parent. That works because exec
               // returns only after it is closed, and its destructor then takes it out of the
               // frame's children.
               CAboutDlg dialog(&f);
               dialog.exec();
             }},

        {.id = FileViewer,
         .text = QStringLiteral("Dateiinhalt anzeigen"),
         .name = QStringLiteral("ID_DATEIANZEIGE"),
         .statusTip = QStringLiteral("Zeigt den Text der Messdatei unter den Diagrammen"),
         .toolbar = 60,
         .checkable = true,
         .onFrame = [](CMainFrame& f) { f.ShowFileViewer(f.Command(FileViewer)->isChecked()); }},
        {.id = Zoom,
         .text = QStringLiteral("Zoomstufe weiter schalten"),
         .name = QStringLiteral("ID_ZOOM"),
         .statusTip = QStringLiteral("Schaltet die Zoomstufe der Diagramme weiter"),
         .toolbar = 70,
         .enabling = withView,
         .onView = [](CRilvexView& v) { v.ChangeZoom(0); }},
        {.id = PageBack,
         .text = QStringLiteral("Eine Seite zurück"),
         .name = QStringLiteral("ID_SEITE_ZURUECK"),
         .statusTip = QStringLiteral("Zeigt die vorige Seite"),
         .toolbar = 80,
         .enabling = withView,
         .enabledIf = [](CRilvexView& v) { return v.State().CurrentPage() > 1; },
         .onView = [](CRilvexView& v) { v.PageBack(); }},
        {.id = PageForward,
         .text = QStringLiteral("Eine Seite weiter"),
         .name = QStringLiteral("ID_SEITE_WEITER"),
         .statusTip = QStringLiteral("Zeigt die nächste Seite"),
         .toolbar = 81,
         .enabling = withView,
         .enabledIf =
             [](CRilvexView& v) { return v.State().CurrentPage() < v.State().PageCount(); },
         .onView = [](CRilvexView& v) { v.PageForward(); }},
        {.id = Grid2m,
         .text = QStringLiteral("2m-Raster ein-/ausblenden"),
         .name = QStringLiteral("ID_RASTER"),
         .statusTip = QStringLiteral("Blendet das Raster im Abstand von 2 m ein oder aus"),
         .toolbar = 90,
         .enabling = withView,
         .checkable = true,
         .checkedIf = [](CRilvexView& v) { return v.State().Grid2m(); },
         .onView = [](CRilvexView& v) { v.ToggleGrid2m(); }},
        {.id = StripsPerPage,
         .text = QStringLiteral("Diagrammansicht mit 2 oder 3 Streifen umschalten"),
         .name = QStringLiteral("ID_STREIFEN"),
         .statusTip = QStringLiteral("Zeigt zwei oder drei Diagrammstreifen je Seite"),
         .toolbar = 100,
         .enabling = withView,
         .onView = [](CRilvexView& v) { v.ToggleStripsPerPage(); }},
        {.id = ExcludeRange,
         .text =
             QStringLiteral("Bereich bestimmen, der aus der Auswertung rausgenommen werden soll"),
         .name = QStringLiteral("ID_BEREICH_OHNE_AUSWERTUNG"),
         .statusTip = QStringLiteral(
             "Nimmt den Bereich zwischen den beiden letzten Klicks aus der Auswertung"),
         .toolbar = 110,
         .enabling = withView,
         .enabledIf = [](CRilvexView& v) { return !v.Doc().Clicks().Entry(1).empty(); },
         .onView = [](CRilvexView& v) { v.NewExcludedRange(); }},
    };
    // Appending at the very end keeps the menu order. The rows are copied, since rest is constant.
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
  }();
  // The vector does not change after it is built, so references to its rows stay valid for as long
  // as the table exists.
  return kRows;
}

}  // namespace rilvex
