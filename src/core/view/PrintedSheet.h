// One printed sheet of a print job, for printer, preview and PDF alike: a diagram
// sheet with its blocks and strips, or in evaluation print mode an evaluation page.
#pragma once

#include <string>

#include "document/RilvexDoc.h"
#include "platform/DrawingSurface.h"
#include "settings/ApplicationContext.h"
#include "view/DiagramStrip.h"
#include "view/ViewState.h"

namespace rilvex {

struct PrintedSheetContext {
  const CRilvexDoc& doc;
  const ViewState& view;
  DiagramRenderer& renderer;
  const ApplicationContext& app;
  const PrintJob& job;
  std::string today;  // "%d.%m.%Y", for the header data
};

// Before the job's current page is drawn: a diagram sheet becomes the view's current
// page, so that its exceedances carry the page they are printed on (PrepareDiagramPage).
void PreparePrintedSheet(CRilvexDoc& doc, ViewState& view, ApplicationContext& app,
                         const PrintJob& job);

// The job's current page into the printable rectangle R (top-left corner of the
// printable area at R.left, R.top; R.bottom below it).
void DrawPrintedSheet(DrawingSurface& surface, const PrintedSheetContext& context,
                      const Rect& printable);

}  // namespace rilvex
