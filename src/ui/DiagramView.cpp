/*
 * Shows the diagram pages of one document in a scroll area, turns keys, clicks and the context
 * menu into page changes and edits, and prints the diagram or the evaluation. An edit typically
 * runs a dialog on a logic object, puts the result into the document, stores the edit state and
 * calls Redraw(). Redraw() lays the pages out and schedules a paint, and the paint lays them out
 * once more before drawing. The renderer that draws the page also answers which station or text
 * lies under the pointer. Printing works on a copy of the view state but shares the printer, the
 * job and the window title with the screen, so these are set up and put back around each job.
 */
#include "DiagramView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "AllgEinstellungenDlg.h"
#include "ArchivalPdf.h"
#include "AuswertungDlg.h"
#include "BereichstextDlg.h"
#include "BreitenaendernDlg.h"
#include "Dialogs.h"
#include "EinstellungenDlg.h"
#include "ExportDlg.h"
#include "FreierTextDlg.h"
#include "KopfFussTexteDlg.h"
#include "MessstellenVonBisDlg.h"
#include "MessungskopfdatenDlg.h"
#include "MesswertkorrekturDlg.h"
#include "TextListeDlg.h"
#include "VergleichsKurven.h"
#include "document/ExportLogic.h"
#include "document/UeberschriftenLogic.h"
#include "evaluation/Detection.h"
#include "evaluation/ReportProgram.h"
#include "evaluation/SectionListLogic.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "qt/QPainterSurface.h"
#include "qt/QtText.h"
#include "text/Cp1252.h"
#include "text/Numbers.h"
#include "view/HeaderDialogs.h"
#include "view/HitMap.h"
#include "view/PrintedSheet.h"

namespace rilvex {

namespace {

using namespace literals;

constexpr double kUnitsPerInch = 2540.0;  // logical units of 0.01 mm

}  // namespace

CRilvexView::CRilvexView(std::shared_ptr<DocumentHolder> document, ApplicationContext& app,
                         Profile& profile, Prompts& prompts, QPrinter& printer, QWidget* parent)
    : QAbstractScrollArea(parent),
      document_(std::move(document)),
      app_(app),
      profile_(profile),
      prompts_(prompts),
      printer_(printer) {
  setFocusPolicy(Qt::StrongFocus);
  // Closing the view deletes it, so it has to be created with new, and a pointer to it is dead
  // after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  // paintEvent fills the whole viewport white itself, so Qt need not fill it before.
  viewport()->setAutoFillBackground(false);
  // OnInitialUpdate: the strips per page of the profile, then the scroll extent.
  view_.SetStripsPerPage(profile_values::DiagrammeProSeite(profile_));
  Relayout();
  UpdateScrollBars();
}

CRilvexView::~CRilvexView() {
  // Written back at the end of the view's life: of several views on one profile, the one destroyed
  // last decides the value the next view starts with.
  profile_values::SetDiagrammeProSeite(profile_, view_.StripsPerPage());
}

// Runs in every paint as well as after edits, so it must stay free of dialogs and must not
// schedule a repaint. The title is set and signalled when it differs from the last one; otherwise
// each paint would emit TitleChanged.
void CRilvexView::Relayout() {
  view_.Layout(Doc().Drive(), DrawnLengthScale(Doc().EditState()));
  if (view_.PagesCut() && !pagesCutTold_) {
    // Set before the timer fires, so that further layouts in the meantime do not queue a second
    // warning. With the view as the timer's context, the call is dropped if the view is destroyed
    // first.
    pagesCutTold_ = true;
    // Told after the paint or event that laid the pages out, never inside it.
    QTimer::singleShot(0, this, [this, needed = view_.NeededPageCount()] {
      prompts_.Warning(DiagramPagesCutText(needed));
    });
  }
  const QString title = TitleText();
  if (title != title_) {
    title_ = title;
    setWindowTitle(title);
    emit TitleChanged(title);
  }
}

QString CRilvexView::TitleText() {
  return QStringLiteral("%1   Seite %2 von %3")
      .arg(ToQString(Doc().Title()))
      .arg(view_.CurrentPage())
      .arg(view_.PageCount());
}

QString CRilvexView::ClickStatus() {
  const CFifo& clicks = Doc().Clicks();
  return ToQString(ClickStatusText(clicks.Entry(0), clicks.Entry(1)));
}

void CRilvexView::Redraw() {
  Relayout();
  viewport()->update();
}

// Converts the extent from units of 0.01 mm to pixels and lets the bars cover what does not fit.
// At 96 dpi an extent 29700 high gives 29700 * 96 / 2540 = 1122 pixels; in a viewport 800 high the
// bar runs from 0 to 322, with a page step of 561 and a single step of 56. If all of it fits, the
// range is 0 to 0.
void CRilvexView::UpdateScrollBars() {
  const Size extent = view_.ScrollExtent();
  const int width = static_cast<int>(extent.width * logicalDpiX() / kUnitsPerInch);
  const int height = static_cast<int>(extent.height * logicalDpiY() / kUnitsPerInch);
  const QSize area = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, width - area.width()));
  verticalScrollBar()->setRange(0, std::max(0, height - area.height()));
  horizontalScrollBar()->setPageStep(width / 2);
  verticalScrollBar()->setPageStep(height / 2);
  horizontalScrollBar()->setSingleStep(std::max(1, width / 20));
  verticalScrollBar()->setSingleStep(std::max(1, height / 20));
}

void CRilvexView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The ranges depend on the viewport's size, so they are worked out anew although the page itself
  // is unchanged.
  UpdateScrollBars();
}

// Nothing is shifted on screen: the whole viewport is painted again, and paintEvent reads the new
// bar positions.
void CRilvexView::scrollContentsBy(int, int) { viewport()->update(); }

void CRilvexView::paintEvent(QPaintEvent*) {
  Relayout();
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  // Moves the page against the bars; LogicalFromViewport adds the same values back, and the two
  // must stay in step or clicks miss what is drawn.
  painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  QPainterSurface surface(painter, logicalDpiX(), logicalDpiY());
  // The page's top lies 5 mm below the top of the scroll area.
  if (view_.PageCount() == 0) return;
  PrepareDiagramPage(Doc(), view_, app_, view_.CurrentPage());
  // The origin is in units of 0.01 mm with y growing upwards, so 5 mm down is -500.
  renderer_.DrawPage(surface, Doc(), view_.CurrentPage(), {0, -500});
}

// The reverse of the painting: adds the scroll position, scales pixels to 0.01 mm and turns y
// round. At 96 dpi and unscrolled, the pixel (96, 48) becomes (2540, -1270).
QPointF CRilvexView::LogicalFromViewport(QPoint pos) const {
  const double x = (pos.x() + horizontalScrollBar()->value()) * kUnitsPerInch / logicalDpiX();
  const double y = (pos.y() + verticalScrollBar()->value()) * kUnitsPerInch / logicalDpiY();
  return {x, -y};
}

std::optional<int> CRilvexView::StationAt(QPoint viewportPos) {
  const QPointF p = LogicalFromViewport(viewportPos);
  // floor rather than a plain cast, because y is negative below the top edge: -26.46 has to become
  // -27, where a cast would give -26 and round the other way than for positive x.
  return renderer_.HitMap().HitTest(static_cast<int>(std::floor(p.x())),
                                    static_cast<int>(std::floor(p.y())));
}

// A plain click records the station, Alt+click edits the excluded range at it, and a click with
// Ctrl does nothing, even together with Alt. Outside the stations of the hit map every click is
// ignored.
void CRilvexView::Click(QPoint viewportPos, Qt::KeyboardModifiers keys) {
  const std::optional<int> station = StationAt(viewportPos);
  if (!station || (keys & Qt::ControlModifier)) return;
  CRilvexDoc& doc = Doc();
  if (keys & Qt::AltModifier) {
    const int i = doc.Excluded().IndexAt(*station);
    if (i >= 0) EditExcludedRange(static_cast<std::size_t>(i));
    return;
  }
  const std::string text = std::to_string(*station);
  // The station already at entry 0 is not pushed again; NewExcludedRange takes entries 0 and 1 as
  // the two ends of its range.
  if (text == doc.Clicks().Entry(0)) return;
  doc.Clicks().Push(text);
  emit ClickStatusChanged(ClickStatus());
  Redraw();
}

void CRilvexView::EditExcludedRange(std::size_t index) {
  CRilvexDoc& doc = Doc();
  ExcludedRanges& excluded = doc.Excluded();
  // Checked here for all callers: the index comes from a lookup by station or from a context menu
  // entry.
  if (index >= excluded.Ranges().size()) return;
  CExcludedRangeDlg dialog(
      EditExcludedRangeTexts(excluded.Ranges()[index], doc.Drive().IsAscending()), true, this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (dialog.Delete()) {
    excluded.Remove(index);
  } else {
    // The dialog works on texts, so both stations and the remark are converted back the same way
    // as for a new range.
    excluded.Replace(index, StationFieldDecimetres(FromQString(dialog.From())),
                     StationFieldDecimetres(FromQString(dialog.To())),
                     StoredRangeRemark(FromQString(dialog.Remark())));
  }
  doc.StoreEditState(prompts_);
  Redraw();
}

void CRilvexView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Click(event->position().toPoint(), event->modifiers());
  QAbstractScrollArea::mousePressEvent(event);
}

// Page Up, Page Down, Home and End turn diagram pages instead of scrolling within one. Keys not
// named here, such as the arrows, go on to the base class, which scrolls.
void CRilvexView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Plus:
      ChangeZoom(+1);
      return;
    case Qt::Key_Minus:
      ChangeZoom(-1);
      return;
    case Qt::Key_PageUp:
      PageBack();
      return;
    case Qt::Key_PageDown:
      PageForward();
      return;
    case Qt::Key_Home:
      ShowPage(1);
      return;
    case Qt::Key_End:
      ShowPage(view_.PageCount());
      return;
    case Qt::Key_ScrollLock:
      ShowEditStateFile();
      return;
    default:
      QAbstractScrollArea::keyPressEvent(event);
  }
}

void CRilvexView::PageBack() {
  if (view_.PageBack()) Redraw();
}

void CRilvexView::PageForward() {
  if (view_.PageForward()) Redraw();
}

void CRilvexView::ShowPage(int page) {
  // Also catches the End key when there are no pages: the page count 0 arrives here as the page
  // and is refused by the lower bound.
  if (page < 1 || page > view_.PageCount() || page == view_.CurrentPage()) return;
  view_.SetCurrentPage(page);
  Redraw();
}

void CRilvexView::GoTo() {
  QString text;
  const int direction = Doc().Drive().IsAscending() ? 1 : -1;
  // Asks again until the input leads to a page or the user cancels. The text is kept outside the
  // loop, so after a warning the dialog reopens with what was typed.
  for (;;) {
    QInputDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Gehe zu"));
    dialog.setLabelText(
        QStringLiteral("Seite (1 bis %1) oder Station [km]:").arg(view_.PageCount()));
    dialog.setTextValue(text);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    if (dialog.exec() != QDialog::Accepted) return;
    text = dialog.textValue();
    const GoToResult result = GoToPage(FromQString(text), view_, direction);
    if (result.page) {
      ShowPage(*result.page);
      return;
    }
    prompts_.Warning(result.message);
  }
}

void CRilvexView::ChangeZoom(int step) {
  view_.ChangeZoom(step);
  // The bars get their new ranges before the repaint is scheduled, as setRange also pulls a
  // position that is now too large back into the range, and paintEvent reads that position.
  UpdateScrollBars();
  Redraw();
}

void CRilvexView::SetLengthScale(int n) {
  CRilvexDoc& doc = Doc();
  view_.SetLengthScale(n, doc.EditState(), doc.Drive(), doc.Exceedances());
  Redraw();
}

void CRilvexView::ToggleStripsPerPage() {
  view_.ToggleStripsPerPage();
  Redraw();
}

void CRilvexView::ToggleGrid2m() {
  view_.SetGrid2m(!view_.Grid2m());
  Redraw();
}

void CRilvexView::DetectAll() {
  CRilvexDoc& doc = Doc();
  const auto choose = [this](const DetectionChoice& initial) -> std::optional<DetectionChoice> {
    CDetectionDlg dialog(initial, this);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Choice();
  };
  // The qualifier is needed: inside the class the plain name would find this member and not the
  // function of the namespace. The function runs the detection and calls `choose` when it needs
  // the user's choice; an empty optional tells it that the dialog was cancelled.
  if (rilvex::DetectAll(doc.EditState(), doc.Drive(), doc.Exceedances(), doc.Excluded(), profile_,
                        prompts_, choose)) {
    doc.StoreEditState(prompts_);
    emit StatusMessage(
        ToQString(DetectionSummaryText(SummariseExceedances(doc.EditState(), doc.Exceedances()))));
  }
  Redraw();
}

void CRilvexView::NewExcludedRange() {
  CRilvexDoc& doc = Doc();
  const CFifo& clicks = doc.Clicks();
  // A range needs two clicked stations; with an empty entry 1 there is no second end to offer.
  if (clicks.Entry(1).empty()) {
    prompts_.Information(kNoSecondStationMessage);
    return;
  }
  CExcludedRangeDlg dialog(
      NewExcludedRangeTexts(ParseLeadingInt(clicks.Entry(0)), ParseLeadingInt(clicks.Entry(1))),
      false, this);
  if (dialog.exec() != QDialog::Accepted) return;
  doc.Excluded().Add(StationFieldDecimetres(FromQString(dialog.From())),
                     StationFieldDecimetres(FromQString(dialog.To())),
                     StoredRangeRemark(FromQString(dialog.Remark())));
  doc.StoreEditState(prompts_);
  Redraw();
}

void CRilvexView::InsertFreeText() {
  // The function of the namespace runs the whole insertion and gets the dialog as a callback that
  // returns true on OK. Its own result decides whether a redraw is needed. The other text, heading
  // and header edits here are built the same way.
  if (rilvex::InsertFreeText(Doc(), prompts_, [this](FreierTextLogic& logic) {
        CFreierTextDlg dialog(logic, this);
        return dialog.exec() == QDialog::Accepted;
      }))
    Redraw();
}

void CRilvexView::InsertRangeText() {
  if (rilvex::InsertRangeText(Doc(), prompts_, [this](BereichstextLogic& logic) {
        CBereichstextDlg dialog(logic, this);
        return dialog.exec() == QDialog::Accepted;
      }))
    Redraw();
}

void CRilvexView::EditTexts(TextListLogic::Kind kind, int showRecord) {
  const FahrtEinstellungen& settings = Doc().EditState().Settings();
  if (EditTextList(
          Doc(), kind, prompts_,
          [&](TextListLogic& logic) {
            CTextListeDlg dialog(logic, settings, this);
            return dialog.exec() == QDialog::Accepted;
          },
          showRecord))
    Redraw();
}

std::optional<int> CRilvexView::FreeTextAt(QPoint viewportPos) const {
  const QPointF p = LogicalFromViewport(viewportPos);
  return renderer_.FreeTextAt(static_cast<int>(std::floor(p.x())),
                              static_cast<int>(std::floor(p.y())));
}

// The station under the pointer comes first, and the text box is asked only where there is none.
// The index from FreeTextAt counts in Doc().FreeTexts(), so the renderer's boxes and that list
// have to belong together.
std::optional<int> CRilvexView::MenuStationAt(QPoint viewportPos) {
  if (const std::optional<int> station = StationAt(viewportPos)) return station;
  // A box may reach beyond the plot area: it stands for its own station there.
  if (const std::optional<int> text = FreeTextAt(viewportPos))
    return Doc().FreeTexts()[static_cast<std::size_t>(*text)].station;
  return std::nullopt;
}

std::vector<StripMenuEntry> CRilvexView::ContextEntriesAt(QPoint viewportPos) {
  const std::optional<int> station = MenuStationAt(viewportPos);
  if (!station) return {};
  return StripContextMenu(Doc(), *station, FreeTextAt(viewportPos));
}

// What entry.index means depends on the action: an excluded range for EditExcludedRange, a record
// of the text list for EditText. The station matters for InsertFreeTextHere alone; the new
// excluded range is built from the clicked stations instead.
void CRilvexView::RunContextEntry(const StripMenuEntry& entry, int station) {
  switch (entry.action) {
    case StripAction::EditExcludedRange:
      EditExcludedRange(static_cast<std::size_t>(entry.index));
      break;
    case StripAction::InsertFreeTextHere:
      if (InsertFreeTextAt(Doc(), station, prompts_, [this](FreierTextLogic& logic) {
            CFreierTextDlg dialog(logic, this);
            return dialog.exec() == QDialog::Accepted;
          }))
        Redraw();
      break;
    case StripAction::InsertRangeText:
      InsertRangeText();
      break;
    case StripAction::ExcludeRange:
      NewExcludedRange();
      break;
    case StripAction::EditText:
      EditTexts(entry.rangeText ? TextListLogic::Kind::RangeTexts : TextListLogic::Kind::FreeTexts,
                entry.index);
      break;
  }
  // Emitted after every action, even when its dialog was cancelled, so a receiver must cope with
  // lists that did not change.
  emit ListsChanged();
}

void CRilvexView::contextMenuEvent(QContextMenuEvent* event) {
  const std::optional<int> station = MenuStationAt(event->pos());
  // `chosen` will point into this vector, so it must stay alive and unchanged until
  // RunContextEntry has returned.
  const std::vector<StripMenuEntry> entries = ContextEntriesAt(event->pos());
  if (!station || entries.empty()) return;
  QMenu menu(this);
  const StripMenuEntry* chosen = nullptr;
  // The range, the insertions and the text under the pointer, each a group of its own.
  const auto group = [](StripAction a) {
    return a == StripAction::EditExcludedRange ? 0 : a == StripAction::EditText ? 2 : 1;
  };
  for (const StripMenuEntry& entry : entries) {
    // Looks at the entry before in the vector's contiguous storage, which the first entry does not
    // have. Groups 0, 1, 1, 2 get a separator before the second and the fourth entry.
    if (&entry != &entries.front() && group(entry.action) != group((&entry - 1)->action))
      menu.addSeparator();
    QAction* action = menu.addAction(ToQString(entry.text));
    connect(action, &QAction::triggered, &menu, [&chosen, &entry] { chosen = &entry; });
  }
  menu.exec(event->globalPos());
  // Run after the menu has closed, so that its dialog is not opened over the menu.
  if (chosen) RunContextEntry(*chosen, *station);
}

void CRilvexView::ShowEditStateFile() {
  const QString path = QStringFromPath(CRilvexDoc::EditStatePath(Doc().FilePath()));
  // An argument list, never a shell line; a failure to start is ignored.
  // The program the user has for it; on Windows, where a .zi4 rarely has one, Notepad.
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return;
#ifdef Q_OS_WIN
  QProcess::startDetached(QStringLiteral("notepad.exe"), {QDir::toNativeSeparators(path)});
#endif
}

void CRilvexView::EditShownRange() {
  CRilvexDoc& doc = Doc();
  int fullStart = 0;
  int fullEnd = 0;
  doc.Drive().FullRange(fullStart, fullEnd);
  const StationRange stored = doc.EditState().ShownRange();
  MessstellenVonBisLogic logic({fullStart, fullEnd}, {stored.from, stored.to},
                               doc.Drive().KilometrageShift());
  CMessstellenVonBisDlg dialog(logic, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const MessstellenVonBisLogic::Range range = logic.Ok();
  // The range is kept twice: in the edit state, which is stored, and in the drive, which the
  // layout is made from. Setting just one would make the screen and the stored state disagree.
  doc.EditState().SetShownRange({range.from, range.to});
  doc.Drive().SetRange(range.from, range.to);
  doc.StoreEditState(prompts_);
  // A page number of the old range may not exist in the new one, so the view starts again at page
  // 1.
  view_.SetCurrentPage(1);
  Redraw();
}

void CRilvexView::EditValueCorrection() {
  CRilvexDoc& doc = Doc();
  CMesswertkorrekturDlg dialog(doc.EditState().CalibrationValue(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  const int value = dialog.Value();
  // As with the shown range, the edit state's value is the one stored and the drive gets its own
  // copy for the current session.
  doc.EditState().SetCalibrationValue(value);
  doc.Drive().SetCalibrationValue(value);
  doc.StoreEditState(prompts_);
  Redraw();
}

void CRilvexView::EditComparisonDrives() {
  CRilvexDoc& doc = Doc();
  VergleichsKurvenLogic logic(doc.EditState(), doc.Drive(), prompts_);
  CVergleichsKurven dialog(logic, profile_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The order matters: Ok() puts the selection into the edit state, and LoadComparisonDrives reads
  // it from there.
  logic.Ok(doc.EditState());
  doc.StoreEditState(prompts_);
  LoadComparisonDrives(doc.EditState(), doc.Comparisons(), prompts_);
  Redraw();
}

void CRilvexView::ExportData() {
  ExportLogic logic(Doc(), profile_, prompts_);
  CExportDlg dialog(logic, this);
  dialog.exec();
}

// Prepares the shared job and printer, then previews, prints directly or asks through the print
// dialog. The result is false when there are no pages or the print dialog was cancelled; a preview
// counts as printed however it was closed.
bool CRilvexView::Print(PrintKind kind, PrintWay way) {
  // PrintKind::Current leaves the mode as the last job set it, which is how the kind printed last
  // is remembered.
  if (kind != PrintKind::Current) view_.SetEvaluationPrintMode(kind == PrintKind::Evaluation);
  const bool evaluation = view_.EvaluationPrintMode();
  CRilvexDoc& doc = Doc();
  int pages = 0;
  if (evaluation) {
    // Rebuilt before its pages are counted, so that the report matches the latest edits.
    doc.RebuildReport();
    pages = doc.Report().PageCount();
    if (doc.Report().PagesCut()) prompts_.Warning(EvaluationPagesCutText());
  } else {
    Relayout();
    pages = view_.PageCount();
  }
  // The page on screen may lie beyond the job's end: page 7 with an evaluation of 3 pages starts
  // at 3. Without pages the start is 1.
  job_.Prepare(pages, std::min(view_.CurrentPage(), std::max(pages, 1)), evaluation);
  printer_.setPageOrientation(job_.RequestedOrientation() == PrintJob::Orientation::Landscape
                                  ? QPageLayout::Landscape
                                  : QPageLayout::Portrait);
  // Every job starts with all its pages: the printer is shared, and a range chosen for
  // diagram pages would otherwise cut the evaluation short.
  printer_.setPrintRange(QPrinter::AllPages);
  // A from and to of 0 is how RenderJob recognises that no range was chosen.
  printer_.setFromTo(0, 0);
  // A reference to the slot of this kind: a name chosen in the print dialog is written back
  // through it, so diagram and evaluation each keep their own target.
  QString& pdfFile = pdfFile_[evaluation ? 1 : 0];
  if (printer_.outputFormat() == QPrinter::PdfFormat) {
    if (pdfFile.isEmpty()) {
      const QFileInfo measurement(QStringFromPath(Doc().FilePath()));
      // completeBaseName cuts off the last suffix only: "Fahrt.2.abc" gives "Fahrt.2 Diagramm.pdf"
      // in the measurement's folder.
      pdfFile = measurement.absoluteDir().filePath(
          measurement.completeBaseName() +
          (evaluation ? QStringLiteral(" Auswertung.pdf") : QStringLiteral(" Diagramm.pdf")));
    }
    printer_.setOutputFileName(pdfFile);
  }
  if (pages == 0) return false;
  bool printed = false;
  if (way == PrintWay::Preview) {
    QPrintPreviewDialog dialog(&printer_, this);
    dialog.setWindowTitle(evaluation ? QStringLiteral("Seitenansicht Auswertung")
                                     : QStringLiteral("Seitenansicht"));
    // The preview may ask for its pages repeatedly, for example after a change of the page layout,
    // so RenderJob has to be repeatable within one job.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { RenderJob(*printer); });
    // The preview opens at the page of the job, the one on screen.
    if (auto* pagesWidget = dialog.findChild<QPrintPreviewWidget*>()) {
      const int start = job_.CurrentPage();
      connect(pagesWidget, &QPrintPreviewWidget::previewChanged, &dialog,
              [pagesWidget, start, shown = false]() mutable {
                // previewChanged comes more than once. The jump waits until the start page exists
                // and is then made a single time, or the user would be thrown back to it after
                // each update.
                if (shown || pagesWidget->pageCount() < start) return;
                shown = true;
                pagesWidget->setCurrentPage(start);
              });
    }
    // Qt's own print of the preview writes a PDF by the name typed, through any link:
    // it goes the print dialog's way instead. The action is known by Qt's own text.
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : dialog.findChildren<QAction*>()) {
      if (action->text() != printText) continue;
      // Drops Qt's connections from this action to the dialog first; otherwise one click would run
      // both Qt's printing and the one connected below.
      action->disconnect(&dialog);
      connect(action, &QAction::triggered, &dialog, [this, &dialog, pages, &pdfFile] {
        if (PrintThroughDialog(pages, pdfFile, &dialog)) dialog.accept();
      });
    }
    dialog.exec();
    printed = true;
  } else if (way == PrintWay::Direct) {
    // All pages on the printer as it was set, as the print dialog's OK would.
    RenderJob(printer_);
    printed = true;
  } else {
    printed = PrintThroughDialog(pages, pdfFile, this);
  }
  // The view draws its own page again after the job, under its full title.
  title_.clear();
  // RenderJob has put the bare document title on the frame. With title_ empty, Relayout sees a
  // difference and sets and emits the full title again.
  Redraw();
  return printed;
}

bool CRilvexView::PrintThroughDialog(int pages, QString& pdfFile, QWidget* parent) {
  QPrintDialog dialog(&printer_, parent);
  dialog.setMinMax(1, pages);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange);
  const ArchivalPdfTab archival(printer_, &dialog);
  dialog.setOptionTabs({archival.Widget()});
  if (dialog.exec() != QDialog::Accepted) return false;
  SetArchivalPdf(printer_, archival.Chosen(), ToQString(Doc().Title()),
                 ToQString(app_.versionText));
  if (printer_.outputFormat() == QPrinter::PdfFormat) {
    // Remembered before PrintPdf, which points the printer at a temporary file for a while.
    pdfFile = printer_.outputFileName();
    PrintPdf(pdfFile);
  } else {
    RenderJob(printer_);
  }
  return true;
}

void CRilvexView::PrintPdf(const QString& target) {
  // Qt's printer writes a PDF by its name, through any link at it and into whatever file
  // has it: so into a temporary of a folder only the user may enter.
  const QTemporaryDir own;
  // The folder is declared before the file read from it, so it is destroyed after that file has
  // been closed and can then be removed.
  const QString temporary = own.filePath(QStringLiteral("seiten.pdf"));
  printer_.setOutputFileName(temporary);
  RenderJob(printer_);
  // The printer is shared, so the next dialog must find the user's target in it and not the
  // temporary name.
  printer_.setOutputFileName(target);
  const std::filesystem::path path = PathFromQString(target);
  const std::string shown = Utf8ToCp1252(path.string());
  if (CRilvexDoc::IsFileOf(Doc().FilePath(), path)) {
    prompts_.Error("Die Datei\n"_cp1252 + shown +
                   "\ngehört zur geöffneten Messfahrt und wird nicht überschrieben."_cp1252);
    return;
  }
  QFile printed(temporary);
  AtomicFile file(path, CRilvexDoc::OwnFiles(Doc().FilePath()));
  bool read = own.isValid() && printed.open(QIODevice::ReadOnly);
  // Copies in blocks of 64 KiB until the end or the first error. An empty block before the end
  // counts as a failed read.
  while (read && file.Error().number == 0 && !printed.atEnd()) {
    const QByteArray block = printed.read(1 << 16);
    read = !block.isEmpty();
    file.Write(std::string_view(block.constData(), static_cast<std::size_t>(block.size())));
  }
  // Commit is reached only if reading did not fail, so a partly read PDF is not committed. An
  // unusable temporary folder ends up here too and is reported as a read error.
  const WriteError error = read ? file.Commit() : WriteError{EIO, "read error"};
  if (error.number != 0)
    prompts_.Error("Die Datei\n"_cp1252 + shown + "\nkonnte nicht geschrieben werden (Fehler " +
                   FormatInt(error.number) + ": " + Utf8ToCp1252(error.reason) + ").");
}

void CRilvexView::RenderJob(QPrinter& printer) {
  // 0 stands for no limit on either side. With 12 pages, a choice of 3 to 20 prints 3 to 12, and
  // one starting at 14 leaves first greater than last and prints nothing.
  const int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
  const int last =
      printer.toPage() > 0 ? std::min(printer.toPage(), job_.MaxPage()) : job_.MaxPage();
  if (job_.MaxPage() == 0 || first > last) return;
  job_.Begin(last, app_.printJobRunning);
  if (QWidget* frame = parentWidget()) frame->setWindowTitle(ToQString(Doc().Title()));
  // The job draws through its own view state and renderer at the true printed size
  // (zoom level 5): the screen keeps its zoom, page, hit map and text placement, and a
  // repaint of the screen during a preview never draws at the printer's scale.
  ViewState printView = view_;
  printView.SetZoomLevel(5);
  DiagramRenderer printRenderer(printView, app_);
  QPainter painter;
  // begin() may fail, for instance when the output cannot be opened. Then no page is drawn, but
  // job_.End below still has to run to match Begin.
  if (painter.begin(&printer)) {
    const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    // Millimetres to units of 0.01 mm, with y downwards negative: a paint area of 287 by 200 mm
    // becomes 28700 and -20000.
    const Rect printable{0, 0, static_cast<int>(paint.width() * 100.0),
                         -static_cast<int>(paint.height() * 100.0)};
    // Made once before the loop, so all sheets carry the same date even if the job runs past
    // midnight.
    const PrintedSheetContext context{Doc(), printView, printRenderer, app_, job_, TodayText()};
    for (int page = first; page <= last; ++page) {
      // begin() has already opened the first page; a newPage() there as well would put an empty
      // sheet in front.
      if (page > first) printer.newPage();
      job_.SetCurrentPage(page);
      PreparePrintedSheet(Doc(), printView, app_, job_);
      QPainterSurface surface(painter, printer.resolution(), printer.resolution());
      DrawPrintedSheet(surface, context, printable);
    }
    // Finishes the output before the job is reported as ended; PrintPdf reads the file right after
    // this method returns.
    painter.end();
  }
  job_.End(app_.printJobRunning);
}

bool CRilvexView::EditDriveSettings() {
  CBearbeitungsstand& state = Doc().EditState();
  AllgEinstellungenLogic logic(state.Settings(), SettingsDialogMode::Drive, app_.defaults);
  CAllgEinstellungenDlg dialog(logic, prompts_, this);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The settings in use and their form in the edit state are both replaced; StoreEditState then
  // saves the latter.
  state.MutableSettings() = logic.Result();
  state.WriteSettings(logic.Result());
  Doc().StoreEditState(prompts_);
  Redraw();
  return true;
}

void CRilvexView::EditSections() {
  CRilvexDoc& doc = Doc();
  BreitenaendernLogic logic(doc.EditState(), doc.Drive());
  // The two clicked stations are handed over as texts, and the sections come back as one text,
  // which SetSections applies to the edit state.
  CBreitenaendernDlg dialog(logic, {doc.Clicks().Entry(0), doc.Clicks().Entry(1)}, prompts_,
                            &profile_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  SetSections(doc.EditState(), dialog.Text(), doc.Drive());
  doc.StoreEditState(prompts_);
  Redraw();
}

void CRilvexView::ShowEvaluation() {
  CAuswertungDlg dialog(Doc(), profile_, prompts_, this);
  dialog.exec();
  // Redrawn whatever the dialog returned, as it was given the document itself to work on.
  Redraw();
}

void CRilvexView::EditHeaderFooterTexts() {
  const auto dialog = [this](KopfFussTexteLogic& logic) {
    CKopfFussTexteDlg window(logic, app_.recent, profile_, prompts_, this);
    return window.exec() == QDialog::Accepted;
  };
  if (rilvex::EditHeaderFooterTexts(Doc(), app_.recent, prompts_, dialog)) Redraw();
}

void CRilvexView::EditHeaderData() {
  const auto dialog = [this](MessungskopfdatenLogic& logic) {
    CMessungskopfdatenDlg window(logic, this);
    return window.exec() == QDialog::Accepted;
  };
  // This function gets just the edit state, so storing is left to the view; the ones for headings
  // and for header and footer texts get the document and the prompts.
  if (!rilvex::EditHeaderData(Doc().EditState(), dialog)) return;
  Doc().StoreEditState(prompts_);
  Redraw();
}

void CRilvexView::EditHeadings() {
  const auto dialog = [this](UeberschriftenLogic& logic) {
    CEinstellungenDlg window(logic, app_.recent, profile_, prompts_, this);
    return window.exec() == QDialog::Accepted;
  };
  if (rilvex::EditHeadings(Doc(), app_.recent, prompts_, dialog)) Redraw();
}

}  // namespace rilvex
