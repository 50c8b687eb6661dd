/*
 * Checks how a report program is built from a document state, a list of exceedance lines and a set
 * of excluded ranges. Build sorts lines and ranges into sections, closes each page with an FF line
 * of parameters and the program with ENDE. The fixtures are written as text, so sums and
 * deductions can be worked out by hand from p² and the section fields. Results are read in two
 * ways, from the parsed FF lines and through accessors such as Section and PageResults, and some
 * tests hold one against the other. Once the page ceiling is reached, the accessors still cover
 * what the pages no longer show.
 */
#include "evaluation/ReportProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "evaluation/Exceedances.h"
#include "text/Cp1252.h"
#include "text/Numbers.h"

namespace rilvex {
namespace {

using namespace literals;

// A duplicate key keeps its last value. Reading a missing key with [] inserts an empty string, so
// absence is tested with count or find.
std::map<std::string, std::string> Parameters(std::string_view line) {
  std::map<std::string, std::string> out;
  for (auto& [key, value] : ReadPageParameters(line)) out[key] = value;
  return out;
}

// Exceedance lines as the list writes them: station, p, p², remark, considered.
std::string Line(int station, int p, bool considered = true, std::string_view remark = "") {
  // The square is computed here, so a fixture cannot hold a p² that disagrees with p: Line(100, 3)
  // gives <<<100|3|9||1||4.5>>>. The remark goes in as it is, so a | in it would shift the fields
  // behind it.
  return "<<<" + std::to_string(station) + "|" + std::to_string(p) + "|" + std::to_string(p * p) +
         "|" + std::string(remark) + "|" + (considered ? "1" : "0") + "||4.5>>>";
}

// Section ends and breaks within a section both start with FF, so the result has one entry for
// each page, in page order. The closing ENDE line is left out.
std::vector<std::string> PageEnds(const ReportProgram& program) {
  std::vector<std::string> out;
  for (const std::string& line : program.Lines())
    if (line.starts_with("FF ")) out.push_back(line);
  return out;
}

TEST(Deduction, ValueAndTotal) {
  // The sum of p², the width in metres, the factor and the price are multiplied: 14 x 3.75 x 1 x
  // 0.6 = 31.50. A zero sum still gives a text; whether a deduction appears is a separate
  // question.
  EXPECT_EQ(DeductionText(14, 375, 1.0, 0.60), "31.50");
  EXPECT_EQ(DeductionText(0, 375, 1.0, 0.60), "0.00");
  // A zero in either number or a false flag is enough to leave the deduction out.
  EXPECT_FALSE(DeductionPresent(0.0, 0.6, true));
  EXPECT_FALSE(DeductionPresent(1.0, 0.0, true));
  EXPECT_FALSE(DeductionPresent(1.0, 0.6, false));
  EXPECT_TRUE(DeductionPresent(1.0, 0.6, true));
}

TEST(ReportProgram, SectionsSumsAndDeductions) {
  CBearbeitungsstand state;
  state.SetShownRange({0, 3000});
  // The first seven values are start, width, limit, a further value, factor, price and evaluation
  // flag. The second section's price has a decimal comma; the third has flag 0 and neither factor
  // nor price.
  state.Set("ABSCHNITTE",
            "[0|375|40|10|1.00|0.60|1|AC 11 D "
            "S|4.5|0.3|6.7][1000|300|40|10|1.00|0,3333|1||||][2000|300|40|10|||0||||]");
  ExcludedRanges ranges;
  // The text is split into two literals because a hex escape takes in every hex digit that
  // follows, and the c would be swallowed. Its | would act as a field separator in the line, so it
  // comes out below as \xA6.
  ranges.Add(500, 600,
             "Br\xFC"
             "cke|Nord");          // inside section 1
  ranges.Add(900, 1500, "quer");   // reaches into sections 1 and 2
  ranges.Add(2000, 3000, "ganz");  // the whole of section 3: not listed
  // The stations are out of order. The third number of each trailer below is the line's place in
  // this list, counted from 1: station 100 stands second and so ends in <<<1|375|2>>>.
  const std::vector<std::string> lines = {Line(800, 2),
                                          Line(100, 3, true,
                                               "Riss\xBF"
                                               "1\xBF"),
                                          Line(1000, 1),  // on the boundary: section 2
                                          Line(300, 3, false), Line(2500, 4)};
  const ReportProgram program = ReportProgram::Build(state, lines, ranges);
  ASSERT_EQ(program.PageCount(), 3);
  EXPECT_EQ(program.Line(0), Line(100, 3, true,
                                  "Riss\xBF"
                                  "1\xBF") +
                                 "<<<1|375|2>>>");
  EXPECT_EQ(program.Line(1), Line(300, 3, false) + "<<<1|375|4>>>");
  // A range is printed in the shape of an exceedance line, sorted in by its start, with its end in
  // the sixth field. Its trailer is zeros instead of section number, width and place.
  EXPECT_EQ(program.Line(2),
            "<<<500|0|0|Br\xFC"
            "cke\xA6Nord|1|600||{{BOK}}>>><<<0|0|0>>>");
  EXPECT_EQ(program.Line(3), Line(800, 2) + "<<<1|375|1>>>");
  EXPECT_EQ(program.Line(4), "<<<900|0|0|quer|1|1500||{{BOK}}>>><<<0|0|0>>>");
  EXPECT_EQ(program.Lines().back(), "ENDE");

  const auto ends = PageEnds(program);
  auto first = Parameters(ends[0]);
  // Station 300 is printed but not considered, so its 9 is missing from the 13.
  EXPECT_TRUE(
      ends[0].starts_with("FF ABSCH_ENDE |SUMMEPQ=13\xBFSUMMEPQGES=13\xBFVON=0\xBF"
                          "BIS=1000\xBF"));
  EXPECT_EQ(first["GRENZWERT"], "40.0");
  EXPECT_EQ(first["LAENGE"], "1000");
  EXPECT_EQ(first["FAHRBAHNOB"], "AC 11 D S");
  EXPECT_EQ(first["VARK"], "6.7");
  EXPECT_EQ(first["ABZUG"], "29.25");  // (9 + 4) x 3.75 x 1 x 0.6; the range lines add 0
  EXPECT_EQ(first["LFDNR_ABSCHNITT"], "1");
  EXPECT_EQ(first["NUR_EINE_SEITE_IM_ABSCHNITT"], "1");
  // The key is absent when the report has several sections; the pagination test sees it as 1 for a
  // single section.
  EXPECT_EQ(first.count("NUR_EIN_ABSCHNITT"), 0u);
  EXPECT_EQ(first["UNTERSCHRIFT"], "1");

  auto second = Parameters(ends[1]);
  // Station 1000 lies on the boundary and counts here alone, so the section sum is 1 and the
  // running total 13 + 1 = 14.
  EXPECT_EQ(second["SUMMEPQ"], "1");
  EXPECT_EQ(second["SUMMEPQGES"], "14");
  EXPECT_EQ(second.count("VARK"), 0u);
  EXPECT_EQ(second["ABZUG"], "1.00");  // 1 x 3 x 1 x 0.3333 = 0.9999
  auto third = Parameters(ends[2]);
  EXPECT_EQ(third["KEINE_AUSWERTUNG"], "1");
  // The stored limit is 40, but a section that is not evaluated reports 0.0.
  EXPECT_EQ(third["GRENZWERT"], "0.0");
  EXPECT_EQ(third["SUMMEPQ"], "16");  // counted though the section is not evaluated
  // The section has no deduction of its own, yet its page still prints the report total: 29.25 +
  // 1.00 = 30.25.
  EXPECT_EQ(third.count("ABZUG"), 0u);
  // The total adds the printed deductions.
  EXPECT_EQ(third["ABZUGGES"], "30.25");
}

TEST(ReportProgram, Pagination) {
  CBearbeitungsstand state;
  state.SetShownRange({0, 10000});
  state.SetSectionsText("[0|300|40|10|||1||||]");
  std::vector<std::string> lines;
  for (int i = 0; i < 18; ++i) lines.push_back(Line(10 * (i + 1), 2, i != 3));
  const ReportProgram eighteen = ReportProgram::Build(state, lines, {});
  const auto ends = PageEnds(eighteen);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_TRUE(ends[0].starts_with("FF ABSCH_UMBRUCH |"));
  EXPECT_EQ(eighteen.Line(17), ends[0]);            // 17 single lines fill 8500
  EXPECT_EQ(Parameters(ends[0])["SUMMEPQ"], "64");  // 16 considered x 4
  EXPECT_EQ(Parameters(ends[0])["LFDNR_SEITE_IM_ABSCHNITT"], "1");
  EXPECT_EQ(Parameters(ends[0])["NUR_EIN_ABSCHNITT"], "1");
  // The carried sum is the SUMMEPQ of the page before, and this page goes on from it: 64 + 4 = 68.
  // SUMMEPQ is therefore a running section sum, not the sum of one page.
  EXPECT_EQ(Parameters(ends[1])["SUMMEPQ_UEBERTRAG"], "64");
  EXPECT_EQ(Parameters(ends[1])["SUMMEPQ"], "68");
  EXPECT_EQ(Parameters(ends[1])["NUR_EINE_SEITE_IM_ABSCHNITT"], "0");
  EXPECT_EQ(Parameters(ends[1])["LFDNR_SEITE_IM_ABSCHNITT"], "2");

  // Without the eighteenth line the section ends together with the page, and no empty second page
  // may follow.
  lines.resize(17);
  EXPECT_EQ(ReportProgram::Build(state, lines, {}).PageCount(), 1);

  // Nine two-line remarks and one single line: 8600, exactly full.
  std::vector<std::string> remarks;
  for (int i = 0; i < 9; ++i) remarks.push_back(Line(10 * (i + 1), 1, true, "a{{CRLF}}b\xBF\xBF"));
  remarks.push_back(Line(100, 1));
  EXPECT_EQ(ReportProgram::Build(state, remarks, {}).PageCount(), 1);
  // Another single line would need 9100, so it opens a second page.
  remarks.push_back(Line(110, 1));
  EXPECT_EQ(ReportProgram::Build(state, remarks, {}).PageCount(), 2);
  // Four parts measure 1300, which is what three lines take in the steps 500, 900, 1300.
  EXPECT_EQ(ReportLineHeight(Line(1, 1, true, "a{{CRLF}}b{{CRLF}}c{{CRLF}}d")), 1300);
}

// The pages end at the ceiling; the figures of every section, those after the last page
// included, are what a program of all pages would carry.
TEST(ReportProgram, PagesEndAtTheCeilingAndTheFiguresDoNot) {
  CBearbeitungsstand state;
  state.SetShownRange({0, 400000});
  state.SetSectionsText(
      "[0|375|40|10|1.00|0.60|1||||][200000|375|40|10|1.00|0.60|1||||]"
      "[300000|375|40|10|1.00|0.60|1||||]");
  std::vector<std::string> lines;
  // Consecutive stations from 0 fill the allowed pages at 17 lines each, with five lines left
  // over. They stay in the first section only while 17 * kMaxEvaluationPages + 5 is at most
  // 200000, the start of the second.
  for (int i = 0; i < 17 * kMaxEvaluationPages + 5; ++i) lines.push_back(Line(i, 2));
  const std::vector<std::string> later = {Line(250000, 3), Line(250001, 4, false),
                                          Line(350000, 5)};
  lines.insert(lines.end(), later.begin(), later.end());
  ExcludedRanges ranges;
  ranges.Add(390000, 500000, "");  // a line of the last section without p²

  const ReportProgram program = ReportProgram::Build(state, lines, ranges);
  EXPECT_TRUE(program.PagesCut());
  ASSERT_EQ(program.PageCount(), kMaxEvaluationPages);
  // PageEnd counts pages from 1. The last page kept is a break, not a section end, because five
  // lines of the section are still to come; its sum stops before them.
  EXPECT_TRUE(program.PageEnd(kMaxEvaluationPages)->starts_with("FF ABSCH_UMBRUCH |"));
  EXPECT_EQ(program.PageResults().back().sumP2, 4 * 17 * kMaxEvaluationPages);

  // The later lines alone fit under the ceiling, so this program supplies the figures that the
  // second and third section must have in the cut one. Its own first section has no lines and adds
  // nothing.
  const ReportProgram reference = ReportProgram::Build(state, later, ranges);
  EXPECT_FALSE(reference.PagesCut());
  const int first = 4 * (17 * kMaxEvaluationPages + 5);
  EXPECT_EQ(program.Section(0).sumP2, first);
  EXPECT_EQ(program.Section(0).deduction, DeductionText(first, 375, 1.0, 0.6));
  for (int i : {1, 2}) {
    EXPECT_EQ(program.Section(i).sumP2, reference.Section(i).sumP2) << i;
    EXPECT_EQ(program.Section(i).deduction, reference.Section(i).deduction) << i;
  }
  // There is no fourth section; an index past the last gives a sum of 0.
  EXPECT_EQ(program.Section(3).sumP2, 0);
  // Station 250000 gives the 9 and 350000 the 25; 250001 is not considered.
  EXPECT_EQ(program.TotalSumP2(), first + 9 + 25);
  // The expectation adds printed amounts. The reference total is 9 x 3.75 x 0.6 = 20.25 plus 25 x
  // 3.75 x 0.6 = 56.25, so 76.50.
  EXPECT_EQ(program.TotalDeduction(),
            FormatDecimal(ParseDecimal(*program.Section(0).deduction) +
                              ParseDecimal(*reference.TotalDeduction()),
                          2));

  // Exactly at the ceiling nothing is cut.
  state.SetSectionsText("[0|375|40|10|1.00|0.60|1||||]");
  // This drops the five leftover lines as well as the later ones appended behind them.
  lines.resize(17 * kMaxEvaluationPages);
  const ReportProgram full = ReportProgram::Build(state, lines, {});
  EXPECT_FALSE(full.PagesCut());
  EXPECT_EQ(full.PageCount(), kMaxEvaluationPages);
  EXPECT_EQ(full.TotalSumP2(), 4 * 17 * kMaxEvaluationPages);
}

TEST(ReportProgram, OverlappingSectionsEachListTheirLinesAndRanges) {
  // Hand-edited starts 0, 600, 300: the second section runs backwards over the first
  // one's end, the third over both.
  CBearbeitungsstand state;
  state.Set("MANUVONBIS", "0;1000");
  state.Set("ABSCHNITTE", "[0|100|40|10|||1||||][600|200|40|10|||1||||][300|300|40|10|||1||||]");
  ExcludedRanges ranges;
  ranges.Add(250, 450, "Br");
  const ReportProgram program = ReportProgram::Build(
      state, std::vector<std::string>{Line(350, 1), Line(100, 1), Line(700, 1), Line(600, 1)},
      ranges);
  // Each line is cut down to its station and each page end to FF, so the order of lines and pages
  // can be compared in one go.
  std::vector<std::string> leads;
  for (const std::string& line : program.Lines())
    leads.push_back(line.starts_with("FF ") ? "FF" : line.substr(0, line.find('|')));
  // The second section runs from 600 down to 300, so it meets the range at its upper end 450
  // before it meets station 350. Station 600 appears under the third section alone, although the
  // second starts there.
  EXPECT_EQ(leads,
            (std::vector<std::string>{"<<<100", "<<<250", "<<<350", "FF", "<<<450", "<<<350", "FF",
                                      "<<<250", "<<<350", "<<<600", "<<<700", "FF", "ENDE"}));
  // Number and width from the stored starts, then the line's place in the list.
  EXPECT_TRUE(program.Line(10).ends_with("<<<3|300|3>>>")) << program.Line(10);
  // Station 600 is listed on the third section's page, yet its trailer names section 1 and that
  // section's width 100. The trailer need not match the page it stands on.
  EXPECT_TRUE(program.Line(9).ends_with("<<<1|100|4>>>")) << program.Line(9);
}

TEST(ReportProgram, DescendingSectionAndNoSections) {
  CBearbeitungsstand state;
  state.SetShownRange({1000, 0});
  state.SetSectionsText("[1000|300|40|10|||1||||]");
  const ReportProgram program = ReportProgram::Build(
      state, std::vector<std::string>{Line(100, 1), Line(900, 1), Line(500, 1)}, {});
  // The shown range runs from 1000 down to 0, so the highest station comes first.
  EXPECT_TRUE(program.Line(0).starts_with("<<<900|"));
  EXPECT_TRUE(program.Line(2).starts_with("<<<100|"));

  CBearbeitungsstand none;
  const ReportProgram empty = ReportProgram::Build(none, std::vector<std::string>{}, {});
  EXPECT_EQ(empty.PageCount(), 0);
  EXPECT_EQ(empty.Lines(), std::vector<std::string>{"ENDE"});

  // A section without lines: one page, no deduction.
  state.SetSectionsText("[1000|300|40|10|1|1|1||||]");
  auto params =
      Parameters(PageEnds(ReportProgram::Build(state, std::vector<std::string>{}, {}))[0]);
  EXPECT_EQ(params["KEINE_UEBERSCHREITUNGSZEILEN"], "1");
  // Factor, price and flag would allow a deduction here; it is the lack of lines that leaves it
  // out.
  EXPECT_EQ(params.count("ABZUG"), 0u);
}

// The results the program hands back are what its page-end lines say, for every kind
// of page: section ends with and without a deduction, page breaks with a carried sum,
// a section left out, a price that prints as 0.00, a descending section.
TEST(ReportProgram, ResultsAreWhatThePageEndLinesCarry) {
  struct Case {
    const char* sections;
    StationRange range;
    int lines;
  };
  // In the second case 23 of the 45 lines fall in the first section and 22 in the second. Both are
  // more than the 17 a page holds, so both sections break, as does the third case with 20 lines in
  // one section.
  const Case cases[] = {
      {"[0|375|40|10|1.00|0.60|1|AC 11 D S|4.5|0.3|6.7][1000|300|40|10|1.00|0,3333|1||||]"
       "[2000|300|40|10|||0||||]",
       {0, 3000},
       30},
      {"[0|300|40|10|2.5|0.004|1||||][500|300|40|10|1|1|1||||]", {0, 1000}, 45},
      {"[1000|300|40|10|1|1|1||||]", {1000, 0}, 20},
      {"[0|300|40|10|1|1|1||||]", {0, 1000}, 0},
  };
  int breaks = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sections);
    CBearbeitungsstand state;
    state.SetShownRange(c.range);
    state.SetSectionsText(c.sections);
    std::vector<std::string> lines;
    const int lo = std::min(c.range.from, c.range.to);
    const int span = std::abs(c.range.to - c.range.from);
    // The stations start one above the lower end and stay inside the range: 20 lines over 1000
    // give 1, 48, 96 and so on. p runs through 1 to 4, and the third line of every five is not
    // considered.
    for (int i = 0; i < c.lines; ++i)
      lines.push_back(Line(lo + 1 + i * span / (c.lines + 1), 1 + i % 4, i % 5 != 2));
    const ReportProgram program = ReportProgram::Build(state, lines, {});
    const auto ends = PageEnds(program);
    ASSERT_EQ(program.PageResults().size(), ends.size());
    std::map<int, std::map<std::string, std::string>> sectionEnds;
    for (std::size_t i = 0; i < ends.size(); ++i) {
      EXPECT_EQ(program.PageResults()[i], ReadPageResult(ends[i])) << ends[i];
      if (program.PageResults()[i].carriedSumP2 >= 0) ++breaks;
      const auto parameters = Parameters(ends[i]);
      // Pages come in order, so a later page of a section overwrites the earlier one. What remains
      // is the section's last page, whose SUMMEPQ covers the whole section.
      sectionEnds[ParseLeadingInt(parameters.at("LFDNR_ABSCHNITT"))] = parameters;
    }
    // The page results must survive a round trip through the printed lines, which are all that
    // FromLines is given.
    EXPECT_EQ(ReportProgram::FromLines(program.Lines()).PageResults(), program.PageResults());
    for (const auto& [number, parameters] : sectionEnds) {
      // LFDNR_ABSCHNITT counts from 1, Section from 0.
      const SectionResult section = program.Section(number - 1);
      EXPECT_EQ(section.sumP2, ParseLeadingInt(parameters.at("SUMMEPQ")));
      // find tells an absent key from an empty value; an absent one must match nullopt.
      const auto deduction = parameters.find("ABZUG");
      EXPECT_EQ(section.deduction, deduction == parameters.end()
                                       ? std::nullopt
                                       : std::optional<std::string>(deduction->second));
    }
    // The totals run on from page to page, so the last page has those of the whole report. Even
    // the case without lines makes one page, so back() has an element.
    const auto last = Parameters(ends.back());
    EXPECT_EQ(program.TotalSumP2(), ParseLeadingInt(last.at("SUMMEPQGES")));
    const auto total = last.find("ABZUGGES");
    EXPECT_EQ(program.TotalDeduction(),
              total == last.end() ? std::nullopt : std::optional<std::string>(total->second));
  }
  EXPECT_GT(breaks, 0);  // the cases reach a page that carries a sum

  // The figures of the first fixture of the sums test, typed.
  CBearbeitungsstand state;
  state.SetShownRange({0, 3000});
  state.SetSectionsText(
      "[0|375|40|10|1.00|0.60|1||||][1000|300|40|10|1.00|0,3333|1||||][2000|300|40|10|||0||||]");
  const ReportProgram program = ReportProgram::Build(
      state, std::vector<std::string>{Line(100, 3), Line(800, 2), Line(1000, 1), Line(2500, 4)},
      {});
  EXPECT_EQ(program.Section(0).sumP2, 13);
  EXPECT_EQ(program.Section(0).deduction, "29.25");
  EXPECT_EQ(program.Section(1).deduction, "1.00");
  // A section that is not evaluated still adds its 16 to the sum, 13 + 1 + 16 = 30, but nothing to
  // the deduction.
  EXPECT_EQ(program.Section(2).sumP2, 16);
  EXPECT_EQ(program.Section(2).deduction, std::nullopt);
  EXPECT_EQ(program.Section(3).sumP2, 0);
  EXPECT_EQ(program.TotalSumP2(), 30);
  EXPECT_EQ(program.TotalDeduction(), "30.25");
  // Without sections the total deduction is absent, not 0.00.
  const ReportProgram none = ReportProgram::Build({}, std::vector<std::string>{}, {});
  EXPECT_EQ(none.TotalSumP2(), 0);
  EXPECT_EQ(none.TotalDeduction(), std::nullopt);
}

}  // namespace
}  // namespace rilvex
