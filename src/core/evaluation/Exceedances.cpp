/*
 * Keeps the exceedances with their remarks and the excluded ranges in memory between loading them
 * from the edit state and storing them there. Changes to the exceedances only mark the list as
 * unsorted; the sort runs when a method that needs the order is called. Remarks are kept apart
 * from the exceedances, keyed by station, so sorting does not affect them. The excluded ranges
 * build a search index and merged spans on demand, and every change to the ranges must drop both.
 * The functions at the end convert between ranges and the texts of their edit fields.
 */
#include "evaluation/Exceedances.h"

#include <algorithm>
#include <utility>

#include "editstate/EditStateValues.h"
#include "text/Escapes.h"
#include "text/Fields.h"
#include "text/Numbers.h"
#include "text/StringUtil.h"

namespace rilvex {

namespace {

constexpr std::string_view kSeparator = "\xBF";

}  // namespace

// Multiplied as double, so the product itself cannot overflow int. The small addition guards the
// truncation: 7 gives 49.00001 and then 49.
int PSquared(int p) {
  const double square = static_cast<double>(p) * p + 0.00001;
  return TruncateToInt(square);
}

// Gives "Text¿1¿" or "Text¿¿", so the result is never empty. To delete a remark, pass SetRemark an
// empty string instead.
std::string RemarkEntry(std::string_view text, bool printInDiagram) {
  return std::string(text) + std::string(kSeparator) + (printInDiagram ? "1" : "") +
         std::string(kSeparator);
}

// Returns a copy, and a default exceedance when i is out of range. The index refers to the sorted
// order, so it may mean another exceedance after an Add.
UEBERSCHREITUNG ExceedanceList::At(int i) {
  if (needsSorting_) Sort();
  if (i < 0 || i >= Count()) return {};
  return items_[static_cast<std::size_t>(i)];
}

void ExceedanceList::Add(int station, int value, int p, double speed, int page, bool considered) {
  UEBERSCHREITUNG e;
  e.page = page;
  e.station = station;
  e.value = value;
  e.p = p;
  e.p2 = PSquared(p);
  e.considered = considered;
  e.speed = speed;
  items_.push_back(e);
  // The running number is not set here; Sort assigns it, so it is valid only after sorting.
  needsSorting_ = true;
}

void ExceedanceList::SetPage(int i, int page) {
  // Sorted first so that i means the same exceedance as in At.
  if (needsSorting_) Sort();
  if (i >= 0 && i < Count()) items_[static_cast<std::size_t>(i)].page = page;
}

// Searches by station and therefore works unsorted as well. The flag does not influence the order,
// so no new sort is needed.
bool ExceedanceList::SetConsideredAt(int station, bool considered) {
  for (UEBERSCHREITUNG& e : items_) {
    if (e.station != station) continue;
    e.considered = considered;
    return true;
  }
  return false;
}

void ExceedanceList::Sort() {
  // Stable: equal stations keep their order, as the step-by-step exchange sort keeps it.
  if (ascending_) {
    std::stable_sort(items_.begin(), items_.end(),
                     [](const auto& a, const auto& b) { return a.station < b.station; });
  } else {
    std::stable_sort(items_.begin(), items_.end(),
                     [](const auto& a, const auto& b) { return a.station > b.station; });
  }
  // Numbers follow the current direction: in descending order the highest station gets number 1.
  for (std::size_t i = 0; i < items_.size(); ++i) items_[i].number = static_cast<int>(i) + 1;
  needsSorting_ = false;
}

std::pair<int, int> ExceedanceList::PositionsBetween(int lo, int hi) {
  if (needsSorting_) Sort();
  // as_const selects the const overload; without it this method would call itself endlessly.
  return std::as_const(*this).PositionsBetween(lo, hi);
}

// Returns a half-open pair, first position and one past the last. Stations 100, 200, 200, 300 with
// lo 150 and hi 200 give 1 and 3, and so does the same list in descending order.
std::pair<int, int> ExceedanceList::PositionsBetween(int lo, int hi) const {
  // Unsorted, the stations are not together: every position, for the caller to test.
  if (needsSorting_) return {0, Count()};
  if (lo > hi) return {0, 0};
  const auto begin = items_.begin();
  const auto end = items_.end();
  // Ascending: from the first at or above lo to the first above hi; descending from the
  // first at or below hi to the first below lo.
  const auto first =
      ascending_
          ? std::lower_bound(begin, end, lo, [](const auto& e, int s) { return e.station < s; })
          : std::lower_bound(begin, end, hi, [](const auto& e, int s) { return e.station > s; });
  // Searching from first onwards means the end can never lie before the beginning.
  const auto last =
      ascending_
          ? std::upper_bound(first, end, hi, [](int s, const auto& e) { return s < e.station; })
          : std::upper_bound(first, end, lo, [](int s, const auto& e) { return s > e.station; });
  return {static_cast<int>(first - begin), static_cast<int>(last - begin)};
}

void ExceedanceList::SetAscending(bool ascending) {
  ascending_ = ascending;
  needsSorting_ = true;
}

std::string ExceedanceList::Remark(int station) const {
  const auto it = remarks_.find(FormatInt(station));
  return it == remarks_.end() ? std::string() : it->second;
}

void ExceedanceList::SetRemark(int station, std::string_view entry) {
  // Trimmed before the test for empty, so an entry of blanks alone deletes the remark.
  std::string value = BracketsAsParentheses(std::string(TrimRightCSpace(entry)));
  if (value.empty()) {
    remarks_.erase(FormatInt(station));
  } else {
    remarks_[FormatInt(station)] = std::move(value);
  }
}

std::string ExceedanceList::DiagramLabel(int station) const {
  const std::string entry = Remark(station);
  if (FieldAt(entry, '\xBF', 1) != "1") return {};
  const std::string text = FieldAt(entry, '\xBF', 0);
  // Cuts at the first line break, but after 15 characters at the latest. Without a marker find
  // returns npos, the largest value, so the minimum is 15.
  return text.substr(0, std::min(text.find(kLineBreakMarker), std::size_t{15}));
}

int ExceedanceList::DipThreshold() const { return ParseLeadingInt(FieldAt(settingsRow_, ';', 6)); }

// The list is sorted first, so the lines come in station order. The remark is free text and is
// escaped before it goes between the field separators; the field before the speed is always empty.
std::vector<std::string> ExceedanceList::ReportLines() {
  if (needsSorting_) Sort();
  std::vector<std::string> lines;
  lines.reserve(items_.size());
  for (const UEBERSCHREITUNG& e : items_) {
    lines.push_back("<<<" + FormatInt(e.station) + "|" + FormatInt(e.p) + "|" + FormatInt(e.p2) +
                    "|" + EscapeReportText(Remark(e.station)) + "|" + (e.considered ? "1" : "0") +
                    "||" + FormatDecimal(e.speed, 1) + ">>>");
  }
  return lines;
}

void ExceedanceList::Load(const CBearbeitungsstand& state, int currency) {
  items_.clear();
  // Going through Add works out p² again and marks the list for sorting. The stored page is not
  // taken over; each exceedance starts with kNoPage until SetPage gives it one.
  for (const StoredExceedance& s : state.StoredExceedances())
    Add(s.station, s.value, s.p, s.speed, kNoPage, s.considered);
  remarks_.clear();
  for (const auto& [key, value] : state.Remarks()) remarks_[key] = value;
  settingsRow_ = state.EvaluationSettingsRow();
  // An edit state without a settings row gets the defaults for the currency, so that DipThreshold
  // has a row to read.
  if (settingsRow_.empty()) settingsRow_ = DefaultEvaluationRow(currency);
}

void ExceedanceList::Store(CBearbeitungsstand& state) {
  // Sorting also assigns the numbers that are stored below.
  if (needsSorting_) Sort();
  std::vector<StoredExceedance> stored;
  stored.reserve(items_.size());
  for (const UEBERSCHREITUNG& e : items_)
    stored.push_back({e.station, e.value, e.p, e.number, e.page, e.considered, e.speed});
  state.SetStoredExceedances(stored);
  state.SetEvaluationSettingsRow(settingsRow_);
  const std::vector<RemarkGroup> groups(remarks_.begin(), remarks_.end());
  state.SetRemarks(groups);
}

void ExcludedRanges::Sort() {
  // The index refers to positions in ranges_, which the sort may change.
  index_.reset();
  merged_.reset();
  if (ascending_) {
    std::stable_sort(ranges_.begin(), ranges_.end(),
                     [](const auto& a, const auto& b) { return a.start < b.start; });
  } else {
    std::stable_sort(ranges_.begin(), ranges_.end(),
                     [](const auto& a, const auto& b) { return a.start > b.start; });
  }
}

void ExcludedRanges::Add(int start, int end, std::string remark) {
  // The start is the end met first in the current direction: in descending order 100 and 300 are
  // stored as start 300 and end 100.
  if (ascending_ ? start > end : start < end) std::swap(start, end);
  ranges_.push_back({start, end, std::move(remark)});
  Sort();
}

// Neither swaps the ends nor sorts, so the other ranges and this one keep their positions.
void ExcludedRanges::Replace(std::size_t i, int start, int end, std::string remark) {
  index_.reset();
  merged_.reset();
  if (i < ranges_.size()) ranges_[i] = {start, end, std::move(remark)};
}

// Ranges behind the removed one move down by one position; an index past the end changes nothing.
void ExcludedRanges::Remove(std::size_t i) {
  index_.reset();
  merged_.reset();
  if (i < ranges_.size()) ranges_.erase(ranges_.begin() + static_cast<std::ptrdiff_t>(i));
}

bool ExcludedRanges::Contains(int station) const { return IndexAt(station) >= 0; }

int ExcludedRanges::IndexAt(int station) const { return Indexed().FirstHolding(station); }

// Built at the first query and reused until a change resets it. The intervals go in by position in
// ranges_, so a hit is directly an index into the ranges.
const IntervalIndex& ExcludedRanges::Indexed() const {
  if (!index_) {
    std::vector<std::pair<int, int>> intervals;
    intervals.reserve(ranges_.size());
    for (const auto& r : ranges_) intervals.emplace_back(r.start, r.end);
    index_.emplace(intervals);
  }
  return *index_;
}

std::vector<std::size_t> ExcludedRanges::Touching(int lo, int hi) const {
  return Indexed().Touching(lo, hi);
}

// Empty when no ranges overlap, so the caller must then use the ranges themselves. 100-300,
// 200-400 and 400-500 become 100-400 and 400-500.
const std::vector<std::pair<int, int>>& ExcludedRanges::MergedWhereOverlapping() const {
  if (!merged_) {
    std::vector<std::pair<int, int>> spans;
    spans.reserve(ranges_.size());
    for (const auto& r : ranges_)
      spans.emplace_back(std::min(r.start, r.end), std::max(r.start, r.end));
    // Ordered by lower end, so comparing each span with the last merged one is enough.
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int, int>> merged;
    bool overlap = false;
    for (const auto& span : spans) {
      // Ranges that only meet at a station stay apart, as they are drawn apart.
      if (!merged.empty() && span.first < merged.back().second) {
        overlap = true;
        // The maximum matters for a span lying inside the other: 100-500 followed by 200-300 must
        // still end at 500.
        merged.back().second = std::max(merged.back().second, span.second);
      } else {
        merged.push_back(span);
      }
    }
    if (!overlap) merged.clear();
    // Stored even when empty, so the result "no overlap" is not worked out again.
    merged_ = std::move(merged);
  }
  return *merged_;
}

void ExcludedRanges::Load(const CBearbeitungsstand& state) {
  index_.reset();
  merged_.reset();
  ranges_.clear();
  for (const TextListEntry& e : state.ExcludedRangeEntries())
    ranges_.push_back({e.station, e.to, e.text});
}

void ExcludedRanges::Store(CBearbeitungsstand& state) const {
  std::vector<TextListEntry> entries;
  for (const auto& r : ranges_) entries.push_back({r.start, r.end, r.remark, 0});
  state.SetExcludedRangeEntries(entries);
}

ExcludedRangeTexts NewExcludedRangeTexts(int first, int second) {
  return {Metres(first), Metres(second), {}};
}

ExcludedRangeTexts EditExcludedRangeTexts(const BEREICH_OHNE_ERKENNUNG_DATEN& range,
                                          bool ascending) {
  ExcludedRangeTexts texts{Metres(range.start), Metres(range.end),
                           LineBreaksFromMarker(range.remark)};
  // Puts the end met first in the given direction into the "from" field; only the texts are
  // exchanged, not the range.
  if (ascending ? range.start > range.end : range.start < range.end)
    std::swap(texts.from, texts.to);
  return texts;
}

std::string NormaliseStationField(std::string_view text) { return NormaliseDecimalText(text, 1); }

int StationFieldDecimetres(std::string_view text) {
  // Metres to decimetres, with further decimals cut off rather than rounded: 12,37 gives 123.
  return TruncateToInt(ParseCommaAsPoint(text) * 10.0);
}

std::string StoredRangeRemark(std::string_view edited) {
  // The line break marker contains no underscore, so the replacement leaves it intact for the
  // split below.
  const std::string text = ReplaceAll(LineBreaksToMarker(edited), "_", "-");
  std::string joined;
  for (int i = 0, n = FieldCount(text, kLineBreakMarker); i < n; ++i) {
    const std::string line = FieldAtSeparator(text, kLineBreakMarker, i);
    if (i > 0) joined += "\r\n";
    joined += line.substr(0, 254);
  }
  return LineBreaksToMarker(TrimCSpace(joined));
}

}  // namespace rilvex
