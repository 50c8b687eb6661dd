// A fuzzed document printed whole: detection in the mode the first byte's high bits
// choose, every diagram page as a printed sheet, every evaluation page, and the screen
// view paged through at every zoom level. Pages are capped, so that a long drive stays
// quick.
#include <algorithm>

#include "FuzzDocument.h"
#include "support/RecordingSurface.h"
#include "view/DiagramStrip.h"
#include "view/EvaluationPage.h"
#include "view/PrintedSheet.h"
#include "view/ViewState.h"

using namespace rilvex;

namespace {

constexpr int kMaxPages = 12;
// A4 less the margins a printer cannot reach, as the PDF writer has it.
constexpr Rect kLandscape{0, 0, 28853, -20153};
constexpr Rect kPortrait{0, 0, 20153, -28853};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::OpenedDocument f(data, size);
  if (!f.opened) return 0;
  CRilvexDoc& doc = f.doc;
  f.Detect((data[0] >> 4) % 7);
  doc.RebuildReport();

  ApplicationContext app;
  ViewState view;
  DiagramRenderer renderer(view, app);
  // A surface per page: a long drive's calls would pile up otherwise.
  std::size_t calls = 0;
  const auto draw = [&calls](const auto& drawPage) {
    testing::RecordingSurface surface;
    drawPage(surface);
    calls += surface.Calls().size();
  };
  view.SetStripsPerPage(data[0] & 0x80 ? 2 : 3);
  view.SetGrid2m(size % 2 == 1);
  view.Layout(doc.Drive(), DrawnLengthScale(doc.EditState()));

  // The printed diagram pages.
  PrintJob job;
  job.Prepare(view.PageCount(), 1, false);
  view.SetZoomLevel(5);
  const int last = std::min(view.PageCount(), kMaxPages);
  if (last > 0) {
    job.Begin(last, app.printJobRunning);
    for (int page = 1; page <= last; ++page) {
      job.SetCurrentPage(page);
      PreparePrintedSheet(doc, view, app, job);
      draw([&](DrawingSurface& surface) {
        DrawPrintedSheet(surface, {doc, view, renderer, app, job, "01.02.2003"}, kLandscape);
      });
    }
    job.End(app.printJobRunning);
  }

  // The evaluation pages.
  const int evaluationPages = std::min(doc.Report().PageCount(), kMaxPages);
  if (evaluationPages > 0) {
    const EvaluationPageSource source = EvaluationSourceOf(doc, app);
    for (int page = 1; page <= evaluationPages; ++page)
      draw([&](DrawingSurface& surface) {
        DrawEvaluationPage(surface, page, doc.Report().PageCount(), kPortrait, source);
      });
  }

  // The screen: forward through the pages, the other strip count, back again, zooming.
  view.SetCurrentPage(1);
  for (int level = 5, n = 0; n < kMaxPages; ++n) {
    view.SetZoomLevel(level);
    view.Layout(doc.Drive(), DrawnLengthScale(doc.EditState()));
    if (view.PageCount() > 0) {
      PrepareDiagramPage(doc, view, app, view.CurrentPage());
      draw([&](DrawingSurface& surface) {
        renderer.DrawPage(surface, doc, view.CurrentPage(), {0, 0});
      });
    }
    if (n == kMaxPages / 2) view.ToggleStripsPerPage();
    if (n < kMaxPages / 2 ? !view.PageForward() : !view.PageBack())
      level = level > -2 ? level - 1 : 5;
  }
  fuzz::Keep(calls);
  f.CheckMeasurementUnchanged();
  return 0;
}
