/*
 * Draws a job's current page along one of two routes, chosen by the view's evaluation print mode.
 * For a diagram sheet PreparePrintedSheet has to run first, as it moves the view to the page and
 * prepares it. DrawPrintedSheet then computes the sheet layout once and gives each block its place
 * from it, with the renderer drawing the strips last.
 */
#include "view/PrintedSheet.h"

#include "view/EvaluationPage.h"
#include "view/SheetBlocks.h"

namespace rilvex {

void PreparePrintedSheet(CRilvexDoc& doc, ViewState& view, ApplicationContext& app,
                         const PrintJob& job) {
  // An evaluation page is drawn from the report program, so the view's current diagram page is
  // left alone.
  if (view.EvaluationPrintMode()) return;
  view.SetCurrentPage(job.CurrentPage());
  PrepareDiagramPage(doc, view, app, job.CurrentPage());
}

void DrawPrintedSheet(DrawingSurface& surface, const PrintedSheetContext& context,
                      const Rect& printable) {
  const CRilvexDoc& doc = context.doc;
  const int page = context.job.CurrentPage();
  if (context.view.EvaluationPrintMode()) {
    // The totals belong on the report's last page, not on the last page of a range.
    DrawEvaluationPage(surface, page, doc.Report().PageCount(), printable,
                       EvaluationSourceOf(doc, context.app));
    return;
  }
  const FahrtEinstellungen& settings = doc.EditState().Settings();
  const SheetLayout sheet =
      DiagramSheetLayout(printable, doc.Drive().FormatType(), page,
                         settings.MetadatenAufFolgeseiten(), settings.LinkerRand());
  DrawLetterhead(surface, sheet.letterhead);
  DrawHeadline(surface, sheet.headline, context.app.language, doc.EditState());
  // The layout decides, from the page number and the settings, whether this sheet carries the
  // header data block.
  if (sheet.headerData) {
    const HeaderDataTexts texts{doc.Drive(),          doc.EditState(),
                                context.app.language, doc.Title(),
                                context.today,        DrawnLengthScale(doc.EditState()),
                                // clear of the enclosure label, upward at the right edge
                                sheet.enclosure.right - 1000};
    DrawHeaderData(surface, sheet.variant, sheet.headerData->left, sheet.headerData->top, texts);
  }
  DrawEnclosureLabel(surface, page, context.job.MaxPage(), sheet.enclosure, context.app.language,
                     settings);
  context.renderer.DrawPage(surface, doc, page, sheet.stripsOrigin);
}

}  // namespace rilvex
