/*
 * Turns the exceedances and excluded ranges into rows of display texts and carries edits of these
 * rows back to the exceedance list. Fill builds the rows afresh, so a row index from before it no
 * longer counts. The editing methods find their exceedance through the station kept as text 8, and
 * WriteBack finally passes on flags and remarks from the rows. The remark editor works apart from
 * the rows: it gets a stored remark and the joined recent remarks, steps through them and returns
 * texts to be stored.
 */
#include "evaluation/ExceedanceListLogic.h"

#include <algorithm>

#include "evaluation/Abschnitte.h"
#include "text/Escapes.h"
#include "text/Fields.h"
#include "text/Numbers.h"
#include "text/StringUtil.h"

namespace rilvex {

namespace {

// The same byte as kSeparator in Exceedances.cpp, since remark entries written on one side are
// split on the other. It also joins the recent remarks.
constexpr char kEntrySeparator = '\xBF';
constexpr std::size_t kRecentMax = 10;
constexpr std::size_t kLineMax = 254;

std::string OneDecimal(double x) { return FormatDecimal(x, 1); }

// Text 3 stays empty, which is how WriteBack tells a range row from an exceedance row; text 0 is
// always filled, which makes IsRange true.
EvaluationRow RangeRow(std::size_t index, const BEREICH_OHNE_ERKENNUNG_DATEN& range,
                       int nextNumber) {
  EvaluationRow row;
  row.s[0] = FormatInt(static_cast<long long>(index));
  row.s[5] = FormatInt(nextNumber);
  row.s[11] = row.s[12] = row.s[13] = "--";
  row.s[1] = FieldAt(range.remark, kEntrySeparator, 0);
  row.s[7] = OneDecimal(range.start / 10.0) + " - " + OneDecimal(range.end / 10.0);
  row.s[8] = FormatInt(range.start);
  return row;
}

}  // namespace

bool EvaluationRow::IsSeparator() const {
  return std::all_of(s.begin(), s.end(), [](const std::string& t) { return t.empty(); });
}

// The empty flag of range and separator rows reads as 0, so they count as not considered.
bool EvaluationRow::Considered() const { return ParseLeadingInt(s[3]) != 0; }

std::string EvaluationCellText(const EvaluationRow& row, int text) {
  if (text < 0 || text >= static_cast<int>(row.s.size())) return {};
  return ReplaceAll(row.s[static_cast<std::size_t>(text)], kLineBreakMarker, " ");
}

void ExceedanceListLogic::Fill(const CBearbeitungsstand& state, ExceedanceList& list,
                               const ExcludedRanges& ranges) {
  rows_.clear();
  if (list.Count() == 0) return;
  const SectionNumberLookup sections(state);
  long long previous = -1;  // the station before, wider than int so that -1 stays below
  int previousSection = 0;
  for (int i = 0; i < list.Count(); ++i) {
    const UEBERSCHREITUNG e = list.At(i);
    const SectionNumber section = sections.At(e.station);
    // The first exceedance gets no separator above it, whatever its section number.
    if (i > 0 && section.number != previousSection) rows_.emplace_back();
    previousSection = section.number;
    for (std::size_t r = 0; r < ranges.Ranges().size(); ++r) {
      const BEREICH_OHNE_ERKENNUNG_DATEN& range = ranges.Ranges()[r];
      // With stations 1000 and 1500 in ascending order, a range starting at 1500 is listed before
      // the second exceedance, while one starting at 1000 already stood before the first. At a
      // repeated station the condition cannot hold, so no range appears twice.
      if (previous < range.start && range.start <= e.station)
        rows_.push_back(RangeRow(r, range, i + 1));
    }
    EvaluationRow row;
    const std::string entry = list.Remark(e.station);
    row.s[1] = FieldAt(entry, kEntrySeparator, 0);
    // Built from characters: GCC 12 warns falsely on a ternary of literals assigned here.
    row.s[2] = std::string(FieldAt(entry, kEntrySeparator, 1) == "1" ? 1 : 0, '1');
    // Always "1" or "0", never empty, unlike the flag of range and separator rows.
    row.s[3] = std::string(1, e.considered ? '1' : '0');
    row.s[5] = FormatInt(i + 1);
    row.s[6] = FormatInt(e.page);
    row.s[7] = OneDecimal(e.station / 10.0);
    row.s[8] = FormatInt(e.station);
    row.s[9] = FormatDecimal(section.width / 100.0, 2);
    row.s[10] = OneDecimal(e.value / 10.0 + 0.0001);
    row.s[11] = FormatInt(e.p);
    // The value is in tenths of a millimetre, so 43 shows as 4.3. The tiny addition lifts
    // quotients whose binary form lies just below the decimal number.
    row.s[12] = FormatInt(e.p2);
    if (e.speed > 0.0) row.s[13] = OneDecimal(e.speed);
    rows_.push_back(std::move(row));
    previous = e.station;
  }
  rows_.emplace_back();
}

// Reads the row above as it stands now, so repeated calls going down the list pass one remark on
// from row to row.
bool ExceedanceListLogic::TakeFromRowAbove(int i, ExceedanceList& list) {
  if (i < 1 || i >= static_cast<int>(rows_.size())) return false;
  EvaluationRow& row = rows_[static_cast<std::size_t>(i)];
  const EvaluationRow& above = rows_[static_cast<std::size_t>(i - 1)];
  // Copying the empty texts of a separator or range row would wipe the remark and leave
  // a considered flag the list could not show.
  if (!row.IsExceedance() || !above.IsExceedance()) return false;
  row.s[1] = above.s[1];
  row.s[2] = above.s[2];
  row.s[3] = above.s[3];
  const int station = ParseLeadingInt(row.s[8]);
  // No closing separator here, unlike RemarkEntry; fields 0 and 1 read the same either way.
  list.SetRemark(station, row.s[1] + kEntrySeparator + row.s[2]);
  list.SetConsideredAt(station, row.s[3] == "1");
  return true;
}

bool ExceedanceListLogic::SetConsidered(int i, bool considered, ExceedanceList& list) {
  if (i < 0 || i >= static_cast<int>(rows_.size())) return false;
  EvaluationRow& row = rows_[static_cast<std::size_t>(i)];
  if (!row.IsExceedance() || row.Considered() == considered) return false;
  row.s[3] = std::string(1, considered ? '1' : '0');
  list.SetConsideredAt(ParseLeadingInt(row.s[8]), considered);
  return true;
}

// Flags 1, 0, 1 give true and 1, 1, 1 give false. Indexes out of range, separators and range rows
// have no say.
bool ExceedanceListLogic::ToggleTarget(const std::vector<int>& rows) const {
  for (const int i : rows) {
    if (i < 0 || i >= static_cast<int>(rows_.size())) continue;
    const EvaluationRow& row = rows_[static_cast<std::size_t>(i)];
    if (row.IsExceedance() && !row.Considered()) return true;
  }
  return false;
}

bool ExceedanceListLogic::ToggleConsidered(const std::vector<int>& rows, ExceedanceList& list) {
  // Fixed before the loop: with two considered rows, asking again after the first was switched off
  // would give true and leave the second on.
  const bool target = ToggleTarget(rows);
  bool changed = false;
  // The call stands left of the || so that it runs for every row; the other way round it would
  // stop after the first change.
  for (const int i : rows) changed = SetConsidered(i, target, list) || changed;
  return changed;
}

void ExceedanceListLogic::SetRemark(int i, std::string remark, bool printInDiagram,
                                    ExceedanceList& list) {
  if (i < 0 || i >= static_cast<int>(rows_.size())) return;
  EvaluationRow& row = rows_[static_cast<std::size_t>(i)];
  row.s[1] = std::move(remark);
  row.s[2] = std::string(printInDiagram ? 1 : 0, '1');
  if (!row.s[8].empty()) {
    // Without text and flag an empty entry is passed, which makes the list delete the remark. A
    // flag alone is kept as "¿1¿".
    list.SetRemark(ParseLeadingInt(row.s[8]), row.s[1].empty() && row.s[2].empty()
                                                  ? std::string()
                                                  : RemarkEntry(row.s[1], printInDiagram));
  }
}

// Changes only the texts of the row. The range list is not touched, and the row keeps its place
// and its index in that list.
void ExceedanceListLogic::SetRange(int i, const BEREICH_OHNE_ERKENNUNG_DATEN& range) {
  if (i < 0 || i >= static_cast<int>(rows_.size())) return;
  EvaluationRow& row = rows_[static_cast<std::size_t>(i)];
  row.s[1] = FieldAt(range.remark, kEntrySeparator, 0);
  row.s[7] = OneDecimal(range.start / 10.0) + " - " + OneDecimal(range.end / 10.0);
  row.s[8] = FormatInt(range.start);
}

void ExceedanceListLogic::WriteBack(ExceedanceList& list) const {
  for (const EvaluationRow& row : rows_) {
    // Range rows also hold a station in text 8, so the flag text, not the station, decides here.
    if (!row.s[3].empty()) list.SetConsideredAt(ParseLeadingInt(row.s[8]), row.s[3] == "1");
    if (!row.s[8].empty()) {
      list.SetRemark(ParseLeadingInt(row.s[8]),
                     row.s[1].empty() && row.s[2].empty()
                         ? std::string()
                         : row.s[1] + kEntrySeparator + row.s[2] + kEntrySeparator);
    }
  }
}

RemarkEditorLogic::RemarkEditorLogic(std::string_view storedRemark, std::string_view recent)
    : initial_(LineBreaksFromMarker(storedRemark)) {
  if (!recent.empty()) {
    for (int i = 0, n = FieldCount(recent, "\xBF"); i < n; ++i)
      recent_.push_back(FieldAtSeparator(recent, "\xBF", i));
  }
  // At least one entry must exist, as Up and Down divide by the number of entries. Entry gives
  // nothing for this empty one.
  if (recent_.empty()) recent_.emplace_back();
}

// Needs a position of 0 or more; Up and Down leave the initial -1 before they call it.
std::optional<std::string> RemarkEditorLogic::Entry() const {
  const std::string& entry = recent_[static_cast<std::size_t>(position_)];
  if (entry.empty()) return std::nullopt;
  return LineBreaksFromMarker(entry);
}

std::optional<std::string> RemarkEditorLogic::Up() {
  const int n = static_cast<int>(recent_.size());
  // The first step lands on entry 0, the newest. With three entries the next ones are 2, 1, 0;
  // adding n keeps the remainder from going negative.
  position_ = position_ < 0 ? 0 : (position_ + n - 1) % n;
  return Entry();
}

std::optional<std::string> RemarkEditorLogic::Down() {
  const int n = static_cast<int>(recent_.size());
  position_ = position_ < 0 ? 0 : (position_ + 1) % n;
  return Entry();
}

std::string RemarkEditorLogic::Result(std::string_view edited) {
  const std::string text = LineBreaksToMarker(edited);
  std::string joined;
  for (int i = 0, n = FieldCount(text, kLineBreakMarker); i < n; ++i) {
    if (i > 0) joined += "\r\n";
    joined += FieldAtSeparator(text, kLineBreakMarker, i).substr(0, kLineMax);
  }
  // Trimmed while the line breaks are real characters, so blank lines at both ends go too; as
  // markers they would count as text.
  return LineBreaksToMarker(TrimCSpace(joined));
}

std::string RemarkEditorLogic::NewRecent(std::string_view result) const {
  std::vector<std::string_view> entries;
  if (!result.empty()) entries.push_back(result);
  for (const std::string& old : recent_) {
    if (entries.size() >= kRecentMax) break;
    // An old entry equal to the result is skipped because it already stands in front: A, B, C with
    // result B becomes B, A, C.
    if (!old.empty() && old != result) entries.push_back(old);
  }
  std::string joined;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) joined += kEntrySeparator;
    joined += entries[i];
  }
  return joined;
}

}  // namespace rilvex
