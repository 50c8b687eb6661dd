// What the exceedance list and the remark editor do, without their widgets: the rows of
// the list with their fourteen texts, taking over the row above (F7), what closing the
// list writes back, and the remark editor's walk through the recent remarks.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editstate/Bearbeitungsstand.h"
#include "evaluation/Exceedances.h"

namespace rilvex {

// One row of the exceedance list. Texts of an exceedance row: 1 remark ("{{CRLF}}" for
// line breaks), 2 print-in-diagram flag ("1" or empty), 3 considered flag, 5 running
// number, 6 page, 7 station in metres, 8 station in dm (the remark key), 9 lane width in
// metres, 10 measured value in mm, 11 p, 12 p², 13 speed. A range row has its index in
// the range list at 0, its remark at 1, "from - to" at 7, its start at 8, "--" at 11 to
// 13 and the number of the exceedance after it at 5. A separator row is all empty.
struct EvaluationRow {
  std::array<std::string, 14> s;

  bool IsRange() const { return !s[0].empty(); }
  bool IsSeparator() const;
  // An exceedance row: a station of its own, no range.
  bool IsExceedance() const { return !IsRange() && !s[8].empty(); }
  // Drawn black; range and separator rows are grey, as not considered.
  bool Considered() const;
};

// A cell as the list shows it: line breaks of the remark as blanks.
std::string EvaluationCellText(const EvaluationRow& row, int text);

class ExceedanceListLogic {
 public:
  // The exceedances in sorted order, a separator row where the section changes, the
  // excluded ranges starting after the previous exceedance and up to this one before it,
  // and one empty row at the end. No exceedances give no rows.
  void Fill(const CBearbeitungsstand& state, ExceedanceList& list, const ExcludedRanges& ranges);
  const std::vector<EvaluationRow>& Rows() const { return rows_; }

  // F7: exceedance row i takes remark, considered flag and diagram flag of the
  // exceedance row right above it; the list follows at once. Below a separator or a
  // range row there is nothing of this section to take, and the row keeps its remark.
  // False when nothing changed.
  bool TakeFromRowAbove(int i, ExceedanceList& list);
  // "berücksichtigt" of exceedance row i, into the list at once; false when i is no
  // exceedance row or already has it.
  bool SetConsidered(int i, bool considered, ExceedanceList& list);
  // Space or the context menu on the selected rows: all of their exceedances left out
  // when every one counts, else all counted. False when none changed.
  bool ToggleConsidered(const std::vector<int>& rows, ExceedanceList& list);
  // What the toggle would set for these rows.
  bool ToggleTarget(const std::vector<int>& rows) const;
  // The remark editor's result for row i; the remark entry of its station follows.
  void SetRemark(int i, std::string remark, bool printInDiagram, ExceedanceList& list);
  // The range of range row i after it was edited.
  void SetRange(int i, const BEREICH_OHNE_ERKENNUNG_DATEN& range);
  // Closing the list: the considered flags and remark entries of every row.
  void WriteBack(ExceedanceList& list) const;

 private:
  std::vector<EvaluationRow> rows_;
};

inline constexpr std::string_view kRecentRemarksSection = "Sonstiges";
inline constexpr std::string_view kRecentRemarksKey = "recentUeberschBemerk";

// The remark editor: the stored remark for the edit field, the last ten remarks typed.
class RemarkEditorLogic {
 public:
  // `recent` is the profile's list, the entries joined by "¿".
  RemarkEditorLogic(std::string_view storedRemark, std::string_view recent);
  // The remark with real line breaks (CR LF).
  const std::string& InitialText() const { return initial_; }
  // "rauf" and "runter": the entry reached, with real line breaks, or nothing when it is
  // empty and the field stays as it is.
  std::optional<std::string> Up();
  std::optional<std::string> Down();
  int Position() const { return position_; }
  const std::vector<std::string>& Recent() const { return recent_; }

  // The edit field as stored: each line cut to 254 characters, trimmed at both ends,
  // line breaks as "{{CRLF}}".
  static std::string Result(std::string_view edited);
  // The recent list after OK with this result: it first, then the other old entries,
  // ten at most, joined by "¿".
  std::string NewRecent(std::string_view result) const;

 private:
  std::optional<std::string> Entry() const;

  std::string initial_;
  std::vector<std::string> recent_;
  int position_ = -1;
};

}  // namespace rilvex
