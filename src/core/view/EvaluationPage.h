// One printed evaluation page: the portrait test-report form with the order and
// measurement data, the section's parameters, the table of its exceedances and
// excluded ranges, the sums and deduction, the totals on the last page and the
// signatures. Everything section-specific comes from the page's lines and page-end line
// in the report program; the form's texts are German whatever the language table says.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/RilvexDoc.h"
#include "evaluation/ReportProgram.h"
#include "platform/DrawingSurface.h"
#include "settings/ApplicationContext.h"

namespace rilvex {

// What a page is drawn from besides the report program.
struct EvaluationPageSource {
  const ReportProgram& report;
  const CBearbeitungsstand& state;  // header and footer texts, mode, scale, range, statistics
  std::string currency;             // of the evaluation settings row
  bool driveHasSpeeds = false;      // more than five displayed measurements with a speed
  const ApplicationContext& app;
};
EvaluationPageSource EvaluationSourceOf(const CRilvexDoc& doc, const ApplicationContext& app);

// Page k of a report program: its lines and the result of its page-end line. No
// page-end line for k gives no lines and the defaults.
struct ReportPage {
  std::span<const std::string> lines;
  ReportPageResult result;
};
ReportPage LocateReportPage(const ReportProgram& report, int k);

// Page k of K into the printable rectangle R (top above bottom).
void DrawEvaluationPage(DrawingSurface& surface, int k, int pageCount, const Rect& printable,
                        const EvaluationPageSource& source);

}  // namespace rilvex
