#include "DiagramView.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

#include "ArchivalPdf.h"
#include "Dialogs.h"
#include "evaluation/Detection.h"
#include "evaluation/ReportProgram.h"
#include "platform/Clock.h"
#include "qt/QPainterSurface.h"
#include "qt/QtText.h"
#include "text/Numbers.h"
#include "view/HitMap.h"
#include "view/PrintedSheet.h"

namespace rilvex {

namespace {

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
  setAttribute(Qt::WA_DeleteOnClose);
  viewport()->setAutoFillBackground(false);
  // OnInitialUpdate: the strips per page of the profile, then the scroll extent.
  view_.SetStripsPerPage(profile_values::DiagrammeProSeite(profile_));
  Relayout();
  UpdateScrollBars();
}

CRilvexView::~CRilvexView() {
  profile_values::SetDiagrammeProSeite(profile_, view_.StripsPerPage());
}

void CRilvexView::Relayout() {
  view_.Layout(Doc().Drive(), DrawnLengthScale(Doc().EditState()));
  if (view_.PagesCut() && !pagesCutTold_) {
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
  UpdateScrollBars();
}

void CRilvexView::scrollContentsBy(int, int) { viewport()->update(); }

void CRilvexView::paintEvent(QPaintEvent*) {
  Relayout();
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  QPainterSurface surface(painter, logicalDpiX(), logicalDpiY());
  // The page's top lies 5 mm below the top of the scroll area.
  if (view_.PageCount() == 0) return;
  PrepareDiagramPage(Doc(), view_, app_, view_.CurrentPage());
  renderer_.DrawPage(surface, Doc(), view_.CurrentPage(), {0, -500});
}

QPointF CRilvexView::LogicalFromViewport(QPoint pos) const {
  const double x = (pos.x() + horizontalScrollBar()->value()) * kUnitsPerInch / logicalDpiX();
  const double y = (pos.y() + verticalScrollBar()->value()) * kUnitsPerInch / logicalDpiY();
  return {x, -y};
}

std::optional<int> CRilvexView::StationAt(QPoint viewportPos) {
  const QPointF p = LogicalFromViewport(viewportPos);
  return renderer_.HitMap().HitTest(static_cast<int>(std::floor(p.x())),
                                    static_cast<int>(std::floor(p.y())));
}

void CRilvexView::Click(QPoint viewportPos, Qt::KeyboardModifiers keys) {
  const std::optional<int> station = StationAt(viewportPos);
  if (!station || (keys & Qt::ControlModifier)) return;
  CRilvexDoc& doc = Doc();
  if (keys & Qt::AltModifier) {
    ExcludedRanges& excluded = doc.Excluded();
    const int i = excluded.IndexAt(*station);
    if (i < 0) return;
    const auto index = static_cast<std::size_t>(i);
    CExcludedRangeDlg dialog(
        EditExcludedRangeTexts(excluded.Ranges()[index], doc.Drive().IsAscending()), true, this);
    if (dialog.exec() != QDialog::Accepted) return;
    if (dialog.Delete()) {
      excluded.Remove(index);
    } else {
      excluded.Replace(index, StationFieldDecimetres(FromQString(dialog.From())),
                       StationFieldDecimetres(FromQString(dialog.To())),
                       StoredRangeRemark(FromQString(dialog.Remark())));
    }
    Redraw();
    return;
  }
  const std::string text = std::to_string(*station);
  if (text == doc.Clicks().Entry(0)) return;
  doc.Clicks().Push(text);
  emit ClickStatusChanged(ClickStatus());
  Redraw();
}

void CRilvexView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Click(event->position().toPoint(), event->modifiers());
  QAbstractScrollArea::mousePressEvent(event);
}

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

void CRilvexView::ChangeZoom(int step) {
  view_.ChangeZoom(step);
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
  rilvex::DetectAll(doc.EditState(), doc.Drive(), doc.Exceedances(), doc.Excluded(), profile_,
                    prompts_, choose);
  Redraw();
}

void CRilvexView::NewExcludedRange() {
  CRilvexDoc& doc = Doc();
  const CFifo& clicks = doc.Clicks();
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
  Redraw();
}

void CRilvexView::ShowEditStateFile() {
  const QString path = QString::fromStdU16String(
      CRilvexDoc::EditStatePath(std::filesystem::path(Doc().Path())).u16string());
  // An argument list, never a shell line; a failure to start is ignored.
#ifdef Q_OS_WIN
  QProcess::startDetached(QStringLiteral("notepad.exe"), {path});
#else
  QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#endif
}

bool CRilvexView::Print(PrintKind kind, bool preview) {
  if (kind != PrintKind::Current) view_.SetEvaluationPrintMode(kind == PrintKind::Evaluation);
  const bool evaluation = view_.EvaluationPrintMode();
  // OnPreparePrinting.
  view_.SetZoomLevel(5);
  CRilvexDoc& doc = Doc();
  int pages = 0;
  if (evaluation) {
    doc.RebuildReport();
    pages = doc.Report().PageCount();
  } else {
    Relayout();
    pages = view_.PageCount();
  }
  job_.Prepare(pages, std::min(view_.CurrentPage(), std::max(pages, 1)), evaluation);
  printer_.setPageOrientation(job_.RequestedOrientation() == PrintJob::Orientation::Landscape
                                  ? QPageLayout::Landscape
                                  : QPageLayout::Portrait);
  printer_.setFromTo(0, 0);
  if (pages == 0) return false;
  bool printed = false;
  if (preview) {
    QPrintPreviewDialog dialog(&printer_, this);
    dialog.setWindowTitle(evaluation ? QStringLiteral("Seitenansicht Auswertung")
                                     : QStringLiteral("Seitenansicht"));
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { RenderJob(*printer); });
    dialog.exec();
    printed = true;
  } else {
    QPrintDialog dialog(&printer_, this);
    dialog.setMinMax(1, pages);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    const ArchivalPdfTab archival(printer_, &dialog);
    dialog.setOptionTabs({archival.Widget()});
    if (dialog.exec() == QDialog::Accepted) {
      SetArchivalPdf(printer_, archival.Chosen(), ToQString(doc.Title()),
                     ToQString(app_.versionText));
      RenderJob(printer_);
      printed = true;
    }
  }
  Redraw();  // the view draws its own page again after the job
  return printed;
}

void CRilvexView::RenderJob(QPrinter& printer) {
  const int screenPage = view_.CurrentPage();
  const int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
  const int last =
      printer.toPage() > 0 ? std::min(printer.toPage(), job_.MaxPage()) : job_.MaxPage();
  if (job_.MaxPage() == 0 || first > last) return;
  job_.Begin(last, app_.printJobRunning);
  if (QWidget* frame = parentWidget()) frame->setWindowTitle(ToQString(Doc().Title()));
  QPainter painter;
  if (painter.begin(&printer)) {
    const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    const Rect printable{0, 0, static_cast<int>(paint.width() * 100.0),
                         -static_cast<int>(paint.height() * 100.0)};
    const PrintedSheetContext context{Doc(), view_, renderer_, app_, job_, TodayText()};
    for (int page = first; page <= last; ++page) {
      if (page > first) printer.newPage();
      job_.SetCurrentPage(page);
      PreparePrintedSheet(Doc(), view_, app_, job_);
      QPainterSurface surface(painter, printer.resolution(), printer.resolution());
      DrawPrintedSheet(surface, context, printable);
    }
    painter.end();
  }
  job_.End(app_.printJobRunning);
  view_.SetCurrentPage(screenPage);
}

}  // namespace rilvex
