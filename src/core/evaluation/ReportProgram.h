// The evaluation report: the sums and price deductions of the sections, and the report
// program, the text lines from which the evaluation pages are printed (every exceedance
// and excluded range one line, grouped by section, cut into pages, each page closed by
// a line carrying everything the page prints).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editstate/Bearbeitungsstand.h"
#include "evaluation/Abschnitte.h"
#include "evaluation/Exceedances.h"

namespace rilvex {

// A deduction exists when k and the unit price are above 0.0001 and the section has
// lines to sum.
bool DeductionPresent(double factorK, double unitPrice, bool hasLines);
// Σp² × (b / 100) × k × EP, in exactly this order, as "%.2f".
std::string DeductionText(int sumP2, int widthCm, double factorK, double unitPrice);

// The height of a report line on the page (0.01 mm) by the lines of its remark: 500,
// 900 or 1300; a remark of more lines counts as three, all a page prints of it.
int ReportLineHeight(std::string_view line);
inline constexpr int kReportPageHeight = 8600;

class ReportProgram {
 public:
  // From the sections, the exceedance lines of the list in its order, and the
  // excluded ranges; the state answers the section numbers.
  static ReportProgram Build(const CBearbeitungsstand& state,
                             std::span<const std::string> exceedanceLines,
                             const ExcludedRanges& ranges);

  // A program as its lines, such as one read back; a page per "FF " line before "ENDE".
  static ReportProgram FromLines(std::vector<std::string> lines);

  int PageCount() const { return pages_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  // Line i, or the empty text past the end.
  const std::string& Line(int i) const;
  const std::vector<std::string>& Lines() const { return lines_; }
  // The lines of page k (1-based) without its page-end line, and that line; nothing
  // past the last page. Found through an index, so that printing every page of a long
  // report reads each line once.
  std::span<const std::string> PageLines(int k) const;
  const std::string* PageEnd(int k) const;

 private:
  // Counts the pages and notes where each ends.
  void IndexPages();

  std::vector<std::string> lines_;
  std::vector<std::size_t> pageEnds_;  // the "FF " lines before "ENDE"
  int pages_ = 0;
};

// The page parameters of a page-end line: the key=value items between its first "|"
// and a second one, each closed by 0xBF, up to the first empty one.
std::vector<std::pair<std::string, std::string>> ReadPageParameters(std::string_view pageEnd);

}  // namespace rilvex
