// Comparison drives through the ".zi4": the fuzzed ".zi4" names up to four fuzzed files
// of the scratch folder. The open loads them, the dialog's logic previews them and
// stores its slots, and the reload and the first pages draw them beside the main drive.
#include <algorithm>

#include "FuzzDocument.h"
#include "support/RecordingSurface.h"
#include "view/DiagramStrip.h"
#include "view/ViewState.h"

using namespace rilvex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::OpenedDocument f(data, size);
  if (!f.opened) return 0;
  CRilvexDoc& doc = f.doc;
  for (const CMessFahrtDaten& drive : doc.Comparisons()) fuzz::Keep(drive.DisplayedCount());

  // The dialog as OK leaves it, with the first slot mirrored and the last one deleted.
  VergleichsKurvenLogic dialog(doc.EditState(), f.prompts);
  for (int i = 0; i < 4; ++i) fuzz::Keep(dialog.SlotAt(i).preview.from.size());
  dialog.SlotAt(0).mirror = !dialog.SlotAt(0).mirror;
  dialog.ChooseFile(1, fuzz::ComparisonFileName(1 + data[0] % 4), f.profile);
  fuzz::Keep(VergleichsKurvenLogic::InitialFileName(f.profile, 1).size());
  dialog.Delete(3);
  dialog.Ok(doc.EditState());
  LoadComparisonDrives(doc.EditState(), doc.Comparisons(), f.prompts);

  ApplicationContext app;
  ViewState view;
  DiagramRenderer renderer(view, app);
  view.SetStripsPerPage(data[0] & 0x80 ? 2 : 3);
  view.SetZoomLevel(5);
  view.Layout(doc.Drive(), DrawnLengthScale(doc.EditState()));
  for (int page = 1; page <= std::min(view.PageCount(), 3); ++page) {
    testing::RecordingSurface surface;
    view.SetCurrentPage(page);
    PrepareDiagramPage(doc, view, app, page);
    renderer.DrawPage(surface, doc, page, {0, 0});
    fuzz::Keep(surface.Calls().size());
  }
  doc.Close(f.prompts);
  f.CheckMeasurementUnchanged();
  return 0;
}
