// The evaluation report: the sums and price deductions of the sections, and the report
// program, the text lines from which the evaluation pages are printed (every exceedance
// and excluded range one line, grouped by section, cut into pages, each page closed by
// a line carrying everything the page prints).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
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

// The evaluation prints no more pages than the diagram does; beyond, its pages end
// there and EvaluationPagesCutText tells so.
inline constexpr int kMaxEvaluationPages = 10'000;
std::string EvaluationPagesCutText();

// What a page-end line of the report program carries: the sums and deduction of the
// page's section and the totals so far, and the section's figures as the page prints
// them. The defaults are those of a page-end line that names nothing.
struct ReportPageResult {
  // The section's last page, which carries the signatures.
  bool sectionEnd = false;
  // Σp² of the section up to the end of this page, of all sections up to here, and
  // carried over from the page before (-1: none).
  int sumP2 = -1;
  int totalSumP2 = -1;
  int carriedSumP2 = -1;
  // "%.2f": the section's deduction at its end, if it has one, and the sum of the
  // deductions so far once it is above 0.
  std::optional<std::string> deduction;
  std::optional<std::string> totalDeduction;
  bool evaluated = true;
  bool noLines = false;  // the section has no lines to list
  int sectionNumber = -1;
  bool onlySection = false;
  int pageInSection = -1;
  bool onlyPageInSection = false;
  // Stations in decimetres, width in cm, limit in tenths of a millimetre; price and k
  // as rounded for the page.
  double from = 0.0;
  double to = 0.0;
  double width = 0.0;
  double limit = 0.0;
  double factorK = 0.0;
  double unitPrice = 0.0;
  std::string surface;
  std::string meanSpeed;
  std::string varK = "-";
  friend bool operator==(const ReportPageResult&, const ReportPageResult&) = default;
};

// A section's figures for the evaluation: Σp² and its deduction, none without one.
struct SectionResult {
  int sumP2 = 0;
  std::optional<std::string> deduction;
};

class ReportProgram {
 public:
  // From the sections, the exceedance lines of the list in its order, and the
  // excluded ranges; the state answers the section numbers.
  static ReportProgram Build(const CBearbeitungsstand& state,
                             std::span<const std::string> exceedanceLines,
                             const ExcludedRanges& ranges);

  // A program as its lines, such as one read back; a page per "FF " line before "ENDE".
  static ReportProgram FromLines(std::vector<std::string> lines);

  int PageCount() const { return static_cast<int>(pageEnds_.size()); }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  // Line i, or the empty text past the end.
  const std::string& Line(int i) const;
  const std::vector<std::string>& Lines() const { return lines_; }
  // The lines of page k (1-based) without its page-end line, and that line; nothing
  // past the last page. Found through an index, so that printing every page of a long
  // report reads each line once.
  std::span<const std::string> PageLines(int k) const;
  const std::string* PageEnd(int k) const;

  // One result per page-end line, in order; page k (from 1) is PageResults()[k - 1].
  const std::vector<ReportPageResult>& PageResults() const { return pageResults_; }
  // Section i (from 0) of the evaluation, zero and no deduction past the last.
  SectionResult Section(int i) const;
  // The totals of the last page: Σp² (0 without pages) and the deductions, if any.
  int TotalSumP2() const;
  std::optional<std::string> TotalDeduction() const;
  // Whether the pages end at kMaxEvaluationPages with more to come. The figures above
  // still cover every section.
  bool PagesCut() const { return pagesCut_; }

 private:
  // Counts the pages and notes where each ends.
  void IndexPages();
  // Notes the last page of each section.
  void IndexSections();

  std::vector<std::string> lines_;
  std::vector<ReportPageResult> pageResults_;
  std::vector<std::size_t> pageEnds_;                 // the "FF " lines before "ENDE"
  std::unordered_map<int, std::size_t> sectionEnds_;  // section number: its last page
  bool pagesCut_ = false;
  // Only when the pages are cut: what the missing section ends would carry.
  std::vector<SectionResult> allSections_;
  int cutTotalSumP2_ = 0;
  std::optional<std::string> cutTotalDeduction_;
};

// The page parameters of a page-end line: the key=value items between its first "|"
// and a second one, each closed by 0xBF, up to the first empty one.
std::vector<std::pair<std::string, std::string>> ReadPageParameters(std::string_view pageEnd);
// The result a page-end line read back carries.
ReportPageResult ReadPageResult(std::string_view pageEnd);

}  // namespace rilvex
