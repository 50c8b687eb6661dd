// A fuzzed document drawn: detection in the mode the first byte's high bits choose,
// then the first diagram page and the first evaluation page on the recording surface.
#include "FuzzDocument.h"
#include "support/RecordingSurface.h"
#include "view/DiagramStrip.h"
#include "view/EvaluationPage.h"
#include "view/ViewState.h"

using namespace rilvex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::OpenedDocument f(data, size);
  if (!f.opened) return 0;
  CRilvexDoc& doc = f.doc;
  f.Detect((data[0] >> 4) % 7);
  doc.RebuildReport();

  ApplicationContext app;
  ViewState view;
  view.SetStripsPerPage(data[0] & 0x80 ? 2 : 3);
  view.SetZoomLevel(5);
  view.Layout(doc.Drive(), DrawnLengthScale(doc.EditState()));
  testing::RecordingSurface surface;
  if (view.PageCount() > 0) {
    view.SetCurrentPage(1);
    PrepareDiagramPage(doc, view, app, 1);
    DiagramRenderer renderer(view, app);
    renderer.DrawPage(surface, doc, 1, {0, 0});
  }
  if (doc.Report().PageCount() > 0) {
    const EvaluationPageSource source = EvaluationSourceOf(doc, app);
    DrawEvaluationPage(surface, 1, doc.Report().PageCount(), {0, 0, 20000, -28800}, source);
  }
  fuzz::Keep(surface.Calls().size());
  f.CheckMeasurementUnchanged();
  return 0;
}
