// A report program read back from arbitrary lines, its page parameters, and its first
// pages drawn on the recording surface.
#include <algorithm>
#include <cstdint>

#include "FuzzSupport.h"
#include "evaluation/ReportProgram.h"
#include "support/RecordingSurface.h"
#include "text/TextLines.h"
#include "view/EvaluationPage.h"

using namespace rilvex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines = SplitTextLines(fuzz::AsText(data, size));
  const ReportProgram report = ReportProgram::FromLines(std::move(lines));
  for (const std::string& line : report.Lines())
    if (line.starts_with("FF ")) fuzz::Keep(ReadPageParameters(line).size());
  // Sections 0 to 2 are asked for whatever the lines contained, so Section must cope with an index
  // the report does not have.
  for (int i = 0; i < 3; ++i) fuzz::Keep(report.Section(i).deduction.has_value());
  CBearbeitungsstand state;
  ApplicationContext app;
  const EvaluationPageSource source{report, state, "EUR", (size & 1) != 0, app};
  testing::RecordingSurface surface;
  // The loop starts at page 0 and includes the upper bound: a report of 5 pages draws 0, 1, 2 and
  // 3, an empty one still draws page 0.
  for (int k = 0; k <= std::min(report.PageCount(), 3); ++k) {
    fuzz::Keep(LocateReportPage(report, k).lines.size());
    DrawEvaluationPage(surface, k, report.PageCount(), {0, 0, 20000, -28800}, source);
    // One surface serves every page; clearing it keeps the recorded calls from piling up.
    surface.Clear();
  }
  return 0;
}
