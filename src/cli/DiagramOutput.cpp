/*
 * Draws a range of a drive's diagram pages into one PDF and, when a folder is given, each page
 * also as a PNG. WriteDiagramPages lays out the view, settles the page range and the printable
 * area, then calls Sheets::Draw once per page and target, so both outputs share the same drawing
 * code and differ only in painter and resolution. The layout, the print job and the printable area
 * must be set before the first Draw. The result is the number of pages, or -1 with `error` filled.
 */
#include "DiagramOutput.h"

#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <memory>

#include "platform/Clock.h"
#include "platform/ProgramVersion.h"
#include "platform/QPainterSurface.h"
#include "platform/QtText.h"
#include "view/DiagramStrip.h"
#include "view/SheetBlocks.h"

namespace rilvex {

namespace {

// What a usual laser printer cannot reach (1/6 inch); the sheet's blocks are placed for
// a printable height of about 201 mm, and wider margins let the header data touch the
// last strip's station labels.
constexpr double kMarginMm = 25.4 / 6.0;
constexpr int kPngDpi = 150;
constexpr int kPdfDpi = 600;

// Everything a sheet is drawn from, for the PDF and the images alike.
struct Sheets {
  CRilvexDoc& doc;
  ApplicationContext app;
  ViewState view;
  PrintJob job;
  // Built from `view` and `app`, so it must stay declared below them: members are initialised in
  // the order of declaration.
  DiagramRenderer renderer{view, app};
  Rect printable;
  // Taken once, so that all sheets of a run carry the same date even past midnight.
  std::string today = TodayText();
  int lengthScale = 400;

  explicit Sheets(CRilvexDoc& d) : doc(d) {}

  void Draw(QPainter& painter, double dpi, int page) {
    QPainterSurface surface(painter, dpi, dpi);
    job.SetCurrentPage(page);
    view.SetCurrentPage(page);  // exceedances carry the page they are printed on
    const FahrtEinstellungen& settings = doc.EditState().Settings();
    const SheetLayout sheet =
        DiagramSheetLayout(printable, doc.Drive().FormatType(), page,
                           settings.MetadatenAufFolgeseiten(), settings.LinkerRand());
    DrawLetterhead(surface, sheet.letterhead);
    DrawHeadline(surface, sheet.headline, app.language, doc.EditState());
    if (sheet.headerData) {
      const HeaderDataTexts texts{doc.Drive(), doc.EditState(), app.language,
                                  doc.Title(), today,           lengthScale};
      DrawHeaderData(surface, sheet.variant, sheet.headerData->left, sheet.headerData->top, texts);
    }
    DrawEnclosureLabel(surface, page, job.MaxPage(), sheet.enclosure, app.language, settings);
    renderer.DrawPage(surface, doc, page, sheet.stripsOrigin);
  }
};

}  // namespace

int WriteDiagramPages(CRilvexDoc& doc, const DiagramOutput& output, QString& error) {
  auto sheets = std::make_unique<Sheets>(doc);
  sheets->app.versionText = DottedVersionText(RunningProgramVersion());
  ViewState& view = sheets->view;
  view.SetStripsPerPage(output.stripsPerPage);
  const int scale = doc.EditState().LengthScale();
  // An invalid stored scale leaves the default of 400. This has to be settled before Layout, which
  // takes the scale.
  if (IsValidLengthScale(scale)) sheets->lengthScale = scale;
  view.Layout(doc.Drive(), sheets->lengthScale);
  sheets->job.Prepare(view.PageCount(), 1, false);
  view.SetZoomLevel(5);  // the printed size
  const int first = std::max(1, output.firstPage);
  // With 5 pages, a request for 3 to 99 becomes 3 to 5, while 7 to 9 becomes 7 to 5 and is refused
  // below.
  const int last = std::min(output.lastPage, view.PageCount());
  // Tested before the range, which would otherwise be refused with "pages 1 to 0".
  if (view.PageCount() == 0) {
    error = QStringLiteral("the drive has no measured points to draw");
    return -1;
  }
  if (first > last) {
    error = QStringLiteral("--pages: the diagram has pages 1 to %1").arg(view.PageCount());
    return -1;
  }
  sheets->job.Begin(last, sheets->app.printJobRunning);

  const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                           QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                           QPageLayout::Millimeter);
  const QRectF paintMm = layout.paintRect(QPageLayout::Millimeter);
  // Hundredths of a millimetre, with y negative downwards: A4 landscape less the margins is about
  // 28853 by -20153.
  sheets->printable = {0, 0, static_cast<int>(paintMm.width() * 100.0),
                       -static_cast<int>(paintMm.height() * 100.0)};

  QPdfWriter writer(output.pdf);
  // Layout and resolution are set before the painter begins, so that they already hold for the
  // first page.
  writer.setPageLayout(layout);
  writer.setResolution(kPdfDpi);
  writer.setCreator(QStringLiteral("Rilvex"));
  writer.setTitle(ToQString(doc.Title()));
  // Declared after the writer, so an early return destroys the painter first, while its device
  // still exists.
  QPainter painter;
  if (!painter.begin(&writer)) {
    error = output.pdf + QStringLiteral(": cannot be written");
    return -1;
  }
  if (!output.pngDir.isEmpty() && !QDir().mkpath(output.pngDir)) {
    error = output.pngDir + QStringLiteral(": cannot be made");
    return -1;
  }
  const QRectF fullMm = layout.fullRect(QPageLayout::Millimeter);
  for (int page = first; page <= last; ++page) {
    // Beginning to paint opens the first page by itself; a newPage there would leave a blank sheet
    // in front.
    if (page > first) writer.newPage();
    sheets->Draw(painter, kPdfDpi, page);
    if (output.pngDir.isEmpty()) continue;
    // Millimetres to the nearest pixel: 297 mm gives 1754 and 210 mm gives 1240 at 150 dpi.
    auto px = [](double mm) { return static_cast<int>(mm / 25.4 * kPngDpi + 0.5); };
    QImage image(px(fullMm.width()), px(fullMm.height()), QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(kPngDpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(kPngDpi / 0.0254 + 0.5));
    // A new QImage holds undefined pixels, so the paper has to be painted first.
    image.fill(Qt::white);
    QPainter imagePainter(&image);
    imagePainter.setRenderHint(QPainter::Antialiasing);
    // The image covers the whole sheet, whereas the PDF painter's origin is already inside the
    // margins; the shift of 25 pixels puts both drawings in the same place.
    imagePainter.translate(px(kMarginMm), px(kMarginMm));
    sheets->Draw(imagePainter, kPngDpi, page);
    imagePainter.end();
    // Padded to three digits, so page 7 is "page-007.png" and the files sort in page order up to
    // 999.
    const QString file =
        QDir(output.pngDir)
            .filePath(QStringLiteral("page-%1.png").arg(page, 3, 10, QLatin1Char('0')));
    if (!image.save(file)) {
      error = file + QStringLiteral(": cannot be written");
      return -1;
    }
  }
  sheets->job.End(sheets->app.printJobRunning);
  if (!painter.end()) {
    error = output.pdf + QStringLiteral(": cannot be written");
    return -1;
  }
  // Both ends count: pages 3 to 5 give 3.
  return last - first + 1;
}

}  // namespace rilvex
