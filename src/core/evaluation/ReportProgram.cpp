/*
 * Turns the evaluated sections, their exceedances and the excluded ranges into a list of text
 * lines cut into pages, and reads such a list back. Build first collects and paginates the lines
 * of each section, then walks them once more to append sums, deductions and numbering to every
 * page-end line, keeping the same figures as page results. FromLines recovers those results from
 * finished text instead. Both then index page ends and sections, on which the page and section
 * queries rest. When the page ceiling cuts the list short, section figures and totals are computed
 * separately from the exceedances.
 */
#include "evaluation/ReportProgram.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <limits>

#include "text/Cp1252.h"
#include "text/Escapes.h"
#include "text/Fields.h"
#include "text/Numbers.h"

namespace rilvex {

using namespace literals;

namespace {

// Both kinds of page end begin with "FF ", by which they are recognised, and stop at the bar after
// which the parameters are appended.
constexpr std::string_view kSectionEnd = "FF ABSCH_ENDE |";
constexpr std::string_view kPageBreak = "FF ABSCH_UMBRUCH |";

// The station that follows the leading "<<<".
int LeadingStation(std::string_view line) { return ParseLeadingInt(line.substr(3)); }

// The fields of the first "<<<" ... ">>>" group.
std::vector<std::string_view> FirstGroupFields(std::string_view line) {
  // The fields are views into the line, so they must be used before the line is changed or
  // destroyed. No "<<<" gives no fields; without a closing ">>>" the group runs to the end of the
  // line.
  std::vector<std::string_view> fields;
  const std::size_t open = line.find("<<<");
  if (open == std::string_view::npos) return fields;
  const std::size_t close = line.find(">>>", open + 3);
  SplitFields(line.substr(open + 3, close == std::string_view::npos ? close : close - open - 3),
              '|', fields);
  return fields;
}

// Every pair is closed by the separator, also the last one; ReadPageParameters splits at the same
// character.
void AddParameter(std::string& line, std::string_view key, std::string_view value) {
  line += key;
  line += '=';
  line += value;
  line += '\xBF';
}

// Sums are kept in long long and clamped only when they go into an int field; the parameter text
// gets the unclamped number.
int SaturatedInt(long long n) {
  return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

// The value a number printed with `decimals` decimals reads back as.
double AsPrinted(double x, int decimals) { return ParsePlainDecimal(FormatDecimal(x, decimals)); }

}  // namespace

bool DeductionPresent(double factorK, double unitPrice, bool hasLines) {
  return factorK > 0.0001 && unitPrice > 0.0001 && hasLines;
}

std::string DeductionText(int sumP2, int widthCm, double factorK, double unitPrice) {
  const double deduction = ((sumP2 * (widthCm / 100.0)) * factorK) * unitPrice;
  return FormatDecimal(deduction, 2);
}

// The height depends only on how many lines the remark, the fourth field, takes: one or none 500,
// two 900, three or more 1300. Build fills its pages by these heights.
int ReportLineHeight(std::string_view line) {
  const auto fields = FirstGroupFields(line);
  const std::string_view remark = fields.size() > 3 ? fields[3] : std::string_view();
  const int parts = FieldCount(remark, kLineBreakMarker);
  return parts <= 1 ? 500 : parts == 2 ? 900 : 1300;
}

// The empty string is static because a reference to it is handed out for an index out of range.
const std::string& ReportProgram::Line(int i) const {
  static const std::string kNone;
  return i >= 0 && i < LineCount() ? lines_[static_cast<std::size_t>(i)] : kNone;
}

ReportProgram ReportProgram::Build(const CBearbeitungsstand& state,
                                   std::span<const std::string> exceedanceLines,
                                   const ExcludedRanges& ranges) {
  const std::vector<ABSCHNITT> sections = ParseSectionsForEvaluation(state);
  ReportProgram program;
  // Each exceedance line must open with its "<<<" and the station: LeadingStation drops three
  // characters unseen, and substr throws when the line is shorter than that.
  std::vector<int> stations;
  stations.reserve(exceedanceLines.size());
  for (const std::string& line : exceedanceLines) stations.push_back(LeadingStation(line));
  const SectionNumberLookup numbers(state);

  // Exceedances and ranges by station, so that each section finds its own by a binary
  // search instead of looking at all of them.
  using Keyed = std::pair<int, std::size_t>;  // station, index
  // Pairs compare by station and then by index, so equal stations stay in list order.
  std::vector<Keyed> byStation;
  byStation.reserve(stations.size());
  for (std::size_t j = 0; j < stations.size(); ++j) byStation.emplace_back(stations[j], j);
  std::sort(byStation.begin(), byStation.end());
  const auto& allRanges = ranges.Ranges();
  // Each range is entered twice, under its lower and under its upper end, so that either end can
  // place it in a section.
  std::vector<Keyed> byLow;
  std::vector<Keyed> byHigh;
  for (std::size_t k = 0; k < allRanges.size(); ++k) {
    byLow.emplace_back(std::min(allRanges[k].start, allRanges[k].end), k);
    byHigh.emplace_back(std::max(allRanges[k].start, allRanges[k].end), k);
  }
  std::sort(byLow.begin(), byLow.end());
  std::sort(byHigh.begin(), byHigh.end());
  // The indices whose key lies in [from, to] (inclusive ends as given), in index order.
  auto indicesIn = [](const std::vector<Keyed>& keyed, long long from, long long to,
                      std::vector<std::size_t>& out) {
    // A section too short to have anything inside gives an empty stretch. The bounds are long long
    // so that adding or subtracting one at the ends of the int range cannot overflow.
    if (from > to) return;
    auto first = std::lower_bound(keyed.begin(), keyed.end(), from,
                                  [](const Keyed& k, long long v) { return k.first < v; });
    for (; first != keyed.end() && first->first <= to; ++first) out.push_back(first->second);
  };

  // Collect per section, sorted in the section's direction (equal stations in order),
  // and cut into pages as it goes: a break goes in before a line that would overflow
  // the page, which is what inserting one break per pass until none is needed gives.
  // At the page ceiling the program ends; sections that overlap list their shared
  // exceedances each, so that its length is not bounded by the input's.
  std::vector<std::string> paged;
  std::vector<std::size_t> picked;
  int pages = 0;
  for (std::size_t si = 0; si < sections.size() && !program.pagesCut_; ++si) {
    const ABSCHNITT& s = sections[si];
    const int lo = std::min(s.start, s.end);
    const int hi = std::max(s.start, s.end);
    const bool ascending = s.start < s.end;
    std::vector<std::pair<int, std::string>> lines;
    picked.clear();
    // The upper end is left out so that neighbouring sections do not both list an exceedance on
    // their common boundary: with 0 to 1000 and 1000 to 2000, station 1000 belongs to the second.
    indicesIn(byStation, lo, static_cast<long long>(hi) - 1, picked);  // lo <= station < hi
    // Back to list order, which the stable sort below then keeps for equal stations.
    std::sort(picked.begin(), picked.end());
    for (const std::size_t j : picked) {
      const int station = stations[j];
      const SectionNumber number = numbers.At(station);
      // The section number, the width and the 1-based position in exceedanceLines follow as a
      // second group; the first group stays in front, as FirstGroupFields reads only that one.
      std::string line = exceedanceLines[j];
      for (const std::string& part :
           {std::string("<<<"), FormatInt(number.number), std::string("|"), FormatInt(number.width),
            std::string("|"), FormatInt(static_cast<long long>(j) + 1), std::string(">>>")})
        line += part;
      lines.emplace_back(station, std::move(line));
    }
    // A range with one end strictly inside the section.
    picked.clear();
    indicesIn(byLow, static_cast<long long>(lo) + 1, static_cast<long long>(hi) - 1, picked);
    indicesIn(byHigh, static_cast<long long>(lo) + 1, static_cast<long long>(hi) - 1, picked);
    // A range with both ends inside was found through both keys, so duplicates are dropped; unique
    // needs them side by side, hence the sort.
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    for (const std::size_t k : picked) {
      const BEREICH_OHNE_ERKENNUNG_DATEN& r = allRanges[k];
      const int a = std::min(r.start, r.end);
      const int z = std::max(r.start, r.end);
      // The end reached first in the section's direction leads and is also the sort key, even when
      // it lies outside the section.
      const int first = ascending ? a : z;
      const int second = ascending ? z : a;
      // The line has the field layout of an exceedance, with the considered flag at 1 but p
      // squared at 0, so it counts as a line and adds nothing to the sums.
      std::string line = "<<<";
      for (const std::string& part :
           {FormatInt(first), std::string("|0|0|"), EscapeReportText(r.remark), std::string("|1|"),
            FormatInt(second), std::string("||{{BOK}}>>><<<0|0|0>>>")})
        line += part;
      lines.emplace_back(first, std::move(line));
    }
    // Exceedances were added before ranges, so at equal stations a stable sort puts them first.
    std::stable_sort(lines.begin(), lines.end(), [ascending](const auto& x, const auto& y) {
      return ascending ? x.first < y.first : x.first > y.first;
    });
    // The height starts afresh for each section, as a section end also ends the page.
    int h = 0;
    for (auto& [station, line] : lines) {
      const int height = ReportLineHeight(line);
      if (h + height > kReportPageHeight) {
        paged.emplace_back(kPageBreak);
        h = 0;
        // The break just added completes the last permitted page; the line it was meant to make
        // room for and all that follow are dropped.
        if (++pages == kMaxEvaluationPages) {
          program.pagesCut_ = true;
          break;
        }
      }
      h += height;
      paged.push_back(std::move(line));
    }
    if (program.pagesCut_) break;
    paged.emplace_back(kSectionEnd);
    // Reaching the ceiling with the last section's end is no cut, since nothing is left to list.
    if (++pages == kMaxEvaluationPages && si + 1 < sections.size()) program.pagesCut_ = true;
  }

  // Page parameters.
  const int count = static_cast<int>(sections.size());
  // State of the second pass: m sections finished, c pages finished in the current one, r its sum
  // of p squared so far, g the sum over all sections, u the sum carried over from the previous
  // page, -1 for none.
  int m = 0;
  int c = 0;
  long long r = 0;
  long long g = 0;
  long long u = -1;
  double total = 0.0;
  bool hasLines = false;
  for (std::string& line : paged) {
    if (!line.starts_with("FF ")) {
      hasLines = true;
      const auto fields = FirstGroupFields(line);
      // Only exceedances flagged as considered enter the sums; the others are still printed.
      if (fields.size() > 4 && fields[4] == "1") {
        const int p2 = ParseLeadingInt(fields[2]);
        r += p2;
        g += p2;
      }
      continue;
    }
    // m moves on only at a section end, so page breaks take the figures of the section they
    // interrupt.
    const ABSCHNITT& s = sections[static_cast<std::size_t>(std::min(m, count - 1))];
    ReportPageResult& result = program.pageResults_.emplace_back();
    result.sumP2 = SaturatedInt(r);
    result.totalSumP2 = SaturatedInt(g);
    result.carriedSumP2 = SaturatedInt(u);
    result.from = s.start;
    result.to = s.end;
    // Price and factor are passed through their printed form so that they equal what
    // ReadPageResult gets from the same line.
    result.unitPrice = AsPrinted(s.unitPrice, 2);
    result.factorK = AsPrinted(s.factorK, 2);
    result.limit = s.limit;
    result.width = s.width;
    result.surface = s.surface;
    result.meanSpeed = s.meanSpeed;
    if (!s.varK.empty()) result.varK = s.varK;
    result.noLines = !hasLines;
    result.evaluated = s.evaluate;
    result.onlySection = count <= 1;
    // The sum runs on across page breaks: with 10 on the first page and 5 on the second, the pages
    // show 10 and 15, and the second also carries 10.
    AddParameter(line, "SUMMEPQ", FormatInt(r));
    AddParameter(line, "SUMMEPQGES", FormatInt(g));
    if (u >= 0) AddParameter(line, "SUMMEPQ_UEBERTRAG", FormatInt(u));
    AddParameter(line, "VON", FormatInt(s.start));
    AddParameter(line, "BIS", FormatInt(s.end));
    AddParameter(line, "PREIS", FormatDecimal(s.unitPrice, 2));
    AddParameter(line, "FAKTORK", FormatDecimal(s.factorK, 2));
    AddParameter(line, "GRENZWERT", FormatDecimal(s.limit, 1));
    AddParameter(line, "LAENGE", FormatInt(std::llabs(static_cast<long long>(s.end) - s.start)));
    AddParameter(line, "BREITE", FormatInt(s.width));
    AddParameter(line, "FAHRBAHNOB", s.surface);
    AddParameter(line, "MGESCHW", s.meanSpeed);
    if (!s.varK.empty()) AddParameter(line, "VARK", s.varK);
    AddParameter(line, "KEINE_UEBERSCHREITUNGSZEILEN", hasLines ? "0" : "1");
    AddParameter(line, "KEINE_AUSWERTUNG", s.evaluate ? "0" : "1");
    // A break means that the section goes on, so this page is not its only one, and its sum
    // becomes the next page's carry.
    if (line.starts_with(kPageBreak.substr(0, kPageBreak.size() - 2))) {
      AddParameter(line, "LFDNR_ABSCHNITT", FormatInt(m + 1));
      if (count <= 1) AddParameter(line, "NUR_EIN_ABSCHNITT", "1");
      AddParameter(line, "LFDNR_SEITE_IM_ABSCHNITT", FormatInt(++c));
      AddParameter(line, "NUR_EINE_SEITE_IM_ABSCHNITT", "0");
      result.sectionNumber = m + 1;
      result.pageInSection = c;
      u = r;
    } else {
      // Counting up here gives the section its 1-based number and moves the following lines on to
      // the next section.
      AddParameter(line, "LFDNR_ABSCHNITT", FormatInt(++m));
      if (count <= 1) AddParameter(line, "NUR_EIN_ABSCHNITT", "1");
      ++c;
      AddParameter(line, "LFDNR_SEITE_IM_ABSCHNITT", FormatInt(c));
      AddParameter(line, "NUR_EINE_SEITE_IM_ABSCHNITT", c < 2 ? "1" : "0");
      result.sectionNumber = m;
      result.pageInSection = c;
      result.onlyPageInSection = c < 2;
      c = 0;
      // hasLines covers only this page but holds for the whole section: a break is put in only
      // before a line, so a last page without lines means a section without any.
      if (DeductionPresent(s.factorK, s.unitPrice, hasLines)) {
        const std::string deduction = DeductionText(
            static_cast<int>(std::min<long long>(r, INT_MAX)), s.width, s.factorK, s.unitPrice);
        AddParameter(line, "ABZUG", deduction);
        total += ParseDecimal(deduction);  // the printed values add up to the total
        result.deduction = deduction;
      }
      // The total covers the sections up to this one, so the last section's end shows the grand
      // total; it is left out while it is zero.
      if (total > 0) {
        result.totalDeduction = FormatDecimal(total, 2);
        AddParameter(line, "ABZUGGES", *result.totalDeduction);
      }
      AddParameter(line, "UNTERSCHRIFT", "1");
      result.sectionEnd = true;
      // Only the section's sum and carry start again; g and total run on through the report.
      r = 0;
      u = -1;
    }
    hasLines = false;
  }
  // IndexPages stops at this line.
  paged.emplace_back("ENDE");
  program.lines_ = std::move(paged);
  // From here on the page ends are known by index; IndexSections works on the page results, which
  // the loop above has filled.
  program.IndexPages();
  program.IndexSections();
  if (!program.pagesCut_) return program;

  // The pages end early, the figures do not: each section's Σp² from sums over the
  // exceedances by station, as the lines it would list add up.
  std::vector<long long> sums(byStation.size() + 1, 0);
  for (std::size_t k = 0; k < byStation.size(); ++k) {
    const auto fields = FirstGroupFields(exceedanceLines[byStation[k].second]);
    const bool considered = fields.size() > 4 && fields[4] == "1";
    sums[k + 1] = sums[k] + (considered ? ParseLeadingInt(fields[2]) : 0);
  }
  // The number of entries with a key below v, which is also the position of the first key not
  // below it.
  const auto below = [](const std::vector<Keyed>& keyed, long long v) {
    return static_cast<std::size_t>(
        std::lower_bound(keyed.begin(), keyed.end(), v,
                         [](const Keyed& k, long long x) { return k.first < x; }) -
        keyed.begin());
  };
  const auto anyIn = [&](const std::vector<Keyed>& keyed, long long from, long long to) {
    return from <= to && below(keyed, from) < below(keyed, to + 1);
  };
  long long grand = 0;
  double totalDeduction = 0.0;
  for (const ABSCHNITT& s : sections) {
    const long long lo = std::min(s.start, s.end);
    const long long hi = std::max(s.start, s.end);
    // The same half-open stretch as in the listing: the lower end counts, the upper does not. Both
    // places must change together, or the figures would no longer match the lines.
    const std::size_t first = below(byStation, lo);
    const std::size_t end = std::max(first, below(byStation, hi));
    const long long r = sums[end] - sums[first];
    // A section also has lines when only a range has an end strictly inside it, which matters for
    // DeductionPresent even though the sum is then 0.
    const bool hasLines =
        end > first || anyIn(byLow, lo + 1, hi - 1) || anyIn(byHigh, lo + 1, hi - 1);
    // Sections that overlap each add their shared exceedances, as the listing would.
    grand += r;
    SectionResult& result = program.allSections_.emplace_back();
    result.sumP2 = SaturatedInt(r);
    if (DeductionPresent(s.factorK, s.unitPrice, hasLines)) {
      result.deduction = DeductionText(static_cast<int>(std::min<long long>(r, INT_MAX)), s.width,
                                       s.factorK, s.unitPrice);
      totalDeduction += ParseDecimal(*result.deduction);
    }
  }
  program.cutTotalSumP2_ = SaturatedInt(grand);
  if (totalDeduction > 0) program.cutTotalDeduction_ = FormatDecimal(totalDeduction, 2);
  return program;
}

// The suffix on the last of several adjacent literals applies to the whole joined text; the one
// piece without it is plain ASCII.
std::string EvaluationPagesCutText() {
  return "Achtung!\n\nDie Auswertung ergäbe mehr als "_cp1252 + FormatInt(kMaxEvaluationPages) +
         " Seiten. Angezeigt und gedruckt werden nur die ersten " + FormatInt(kMaxEvaluationPages) +
         " Seiten; die Summen und Abzüge gelten für alle Abschnitte.\nBitte prüfen Sie "
         "Streckenabschnitte, Überschreitungen und Bereiche ohne Erkennung im "
         "Bearbeitungsstand."_cp1252;
}

// Nothing is recalculated: the figures are those written in the page-end lines. IndexPages has to
// run before the loop, which asks for page ends, and IndexSections after it, as it needs the page
// results.
ReportProgram ReportProgram::FromLines(std::vector<std::string> lines) {
  ReportProgram program;
  program.lines_ = std::move(lines);
  program.IndexPages();
  for (int k = 1; k <= program.PageCount(); ++k)
    program.pageResults_.push_back(ReadPageResult(*program.PageEnd(k)));
  program.IndexSections();
  return program;
}

void ReportProgram::IndexSections() {
  // The last page-end line of a section is its end, which carries its figures.
  sectionEnds_.clear();
  // Pages come in order, so a later page of the same section overwrites the earlier one.
  for (std::size_t k = 0; k < pageResults_.size(); ++k)
    sectionEnds_[pageResults_[k].sectionNumber] = k;
}

SectionResult ReportProgram::Section(int i) const {
  // i is 0-based while sections are numbered from 1; the largest int is turned away because i + 1
  // would overflow.
  if (i == std::numeric_limits<int>::max()) return {};
  if (pagesCut_)
    return i >= 0 && static_cast<std::size_t>(i) < allSections_.size()
               ? allSections_[static_cast<std::size_t>(i)]
               : SectionResult();
  const auto it = sectionEnds_.find(i + 1);
  if (it == sectionEnds_.end()) return {};
  const ReportPageResult& end = pageResults_[it->second];
  return {end.sumP2, end.deduction};
}

int ReportProgram::TotalSumP2() const {
  // The last page normally holds the running total of the whole report, but after a cut it covers
  // only the pages listed.
  if (pagesCut_) return cutTotalSumP2_;
  return pageResults_.empty() ? 0 : pageResults_.back().totalSumP2;
}

std::optional<std::string> ReportProgram::TotalDeduction() const {
  // As for the sum, the separately computed total replaces the last page's after a cut; it is
  // empty when no deduction came about.
  if (pagesCut_) return cutTotalDeduction_;
  return pageResults_.empty() ? std::nullopt : pageResults_.back().totalDeduction;
}

// Stores the line index of each page end. Lines between the last page end and "ENDE" belong to no
// page.
void ReportProgram::IndexPages() {
  pageEnds_.clear();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i] == "ENDE") break;
    if (lines_[i].starts_with("FF ")) pageEnds_.push_back(i);
  }
}

std::span<const std::string> ReportProgram::PageLines(int k) const {
  if (k < 1 || k > PageCount()) return {};
  const std::size_t end = pageEnds_[static_cast<std::size_t>(k - 1)];
  const std::size_t first = k == 1 ? 0 : pageEnds_[static_cast<std::size_t>(k - 2)] + 1;
  return std::span<const std::string>(lines_).subspan(first, end - first);
}

const std::string* ReportProgram::PageEnd(int k) const {
  if (k < 1 || k > PageCount()) return nullptr;
  // The pointer leads into lines_, so it must not outlive the program or a change of its lines.
  return &lines_[pageEnds_[static_cast<std::size_t>(k - 1)]];
}

std::vector<std::pair<std::string, std::string>> ReadPageParameters(std::string_view pageEnd) {
  std::vector<std::pair<std::string, std::string>> parameters;
  const std::size_t bar = pageEnd.find('|');
  if (bar == std::string_view::npos) return parameters;
  std::string_view items = pageEnd.substr(bar + 1);
  items = items.substr(0, items.find('|'));  // up to a second "|", if any
  for (int i = 0;; ++i) {
    const std::string item = FieldAt(items, '\xBF', i);
    // The separator after the last pair leaves an empty item, which ends the loop; an empty item
    // in between would end it too.
    if (item.empty()) break;
    const std::size_t equals = item.find('=');
    // An item without "=" becomes a key with an empty value.
    parameters.emplace_back(item.substr(0, equals),
                            equals == std::string::npos ? std::string() : item.substr(equals + 1));
  }
  return parameters;
}

// The counterpart of the parameters Build writes. Keys not named here, such as LAENGE, are passed
// over, and a key that the line lacks leaves the field at its default.
ReportPageResult ReadPageResult(std::string_view pageEnd) {
  ReportPageResult result;
  for (const auto& [key, value] : ReadPageParameters(pageEnd)) {
    if (key == "SUMMEPQ") {
      result.sumP2 = ParseLeadingInt(value);
    } else if (key == "SUMMEPQGES") {
      result.totalSumP2 = ParseLeadingInt(value);
    } else if (key == "SUMMEPQ_UEBERTRAG") {
      result.carriedSumP2 = ParseLeadingInt(value);
    } else if (key == "ABZUG") {
      result.deduction = value;
    } else if (key == "ABZUGGES") {
      result.totalDeduction = value;
    } else if (key == "UNTERSCHRIFT") {
      result.sectionEnd = value == "1";
    } else if (key == "KEINE_AUSWERTUNG") {
      // The parameter states the negative, so the flag is turned round.
      result.evaluated = value != "1";
    } else if (key == "KEINE_UEBERSCHREITUNGSZEILEN") {
      result.noLines = value == "1";
    } else if (key == "LFDNR_ABSCHNITT") {
      result.sectionNumber = ParseLeadingInt(value);
    } else if (key == "NUR_EIN_ABSCHNITT") {
      result.onlySection = value == "1";
    } else if (key == "LFDNR_SEITE_IM_ABSCHNITT") {
      result.pageInSection = ParseLeadingInt(value);
    } else if (key == "NUR_EINE_SEITE_IM_ABSCHNITT") {
      result.onlyPageInSection = value == "1";
    } else if (key == "VON") {
      result.from = ParsePlainDecimal(value);
    } else if (key == "BIS") {
      result.to = ParsePlainDecimal(value);
    } else if (key == "BREITE") {
      result.width = ParsePlainDecimal(value);
    } else if (key == "GRENZWERT") {
      result.limit = ParsePlainDecimal(value);
    } else if (key == "FAKTORK") {
      result.factorK = ParsePlainDecimal(value);
    } else if (key == "PREIS") {
      result.unitPrice = ParsePlainDecimal(value);
    } else if (key == "FAHRBAHNOB") {
      result.surface = value;
    } else if (key == "MGESCHW") {
      result.meanSpeed = value;
    } else if (key == "VARK") {
      result.varK = value;
    }
  }
  return result;
}

}  // namespace rilvex
