// Exceedances: local maxima of the evenness curve above the limit value of their
// section, with a remark each and a flag whether they count for the deduction; the
// ranges the user takes out of detection; the evaluation settings row.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editstate/Bearbeitungsstand.h"
#include "evaluation/IntervalIndex.h"

namespace rilvex {

inline constexpr int kNoPage = -999;

struct UEBERSCHREITUNG {
  int page = kNoPage;
  int station = 0;  // dm
  int value = 0;    // 0.1 mm, at the peak
  int p = 0;        // whole mm above the limit
  int number = 0;   // running number, 1-based, from the last sort
  int p2 = 0;       // p squared
  bool considered = true;
  int reserved = 0;
  double speed = -1.0;  // km/h; negative: none recorded
};

// int(p^2 + 0.00001).
int PSquared(int p);

// The remark entry of a text and the print-in-diagram flag: text "¿" flag "¿".
std::string RemarkEntry(std::string_view text, bool printInDiagram);

class ExceedanceList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  // Sorts first when an insertion asked for it; a copy, or a new record past the end.
  UEBERSCHREITUNG At(int i);
  // In the order of the last sort: At sorts first when the running numbers matter.
  const std::vector<UEBERSCHREITUNG>& Items() const { return items_; }
  void Add(int station, int value, int p, double speed, int page, bool considered);
  void SetPage(int i, int page);
  // The first exceedance at the station; false when there is none.
  bool SetConsideredAt(int station, bool considered);
  // Stable sort by station in drive direction; running numbers 1, 2, 3 ...
  void Sort();
  // The positions [first, end) of the exceedances with lo <= station <= hi, which the
  // sort keeps together; sorts first when needed.
  std::pair<int, int> PositionsBetween(int lo, int hi);
  // The same without sorting, for drawing: every position while a sort is due.
  std::pair<int, int> PositionsBetween(int lo, int hi) const;

  void SetAscending(bool ascending);
  bool Ascending() const { return ascending_; }

  // The remark entry of a station ("%d"); empty when there is none.
  std::string Remark(int station) const;
  // Trailing white space goes, brackets become parentheses, an empty entry is removed.
  void SetRemark(int station, std::string_view entry);
  const std::map<std::string, std::string>& Remarks() const { return remarks_; }
  // The first line of the remark, 15 characters at most, when its flag says print.
  std::string DiagramLabel(int station) const;

  const std::string& SettingsRow() const { return settingsRow_; }
  void SetSettingsRow(std::string row) { settingsRow_ = std::move(row); }
  // The dip threshold T2 of the close-peak rules: field 6 of the settings row.
  int DipThreshold() const;

  // What a new detection keeps: exceedances inside an excluded range, not considered.
  template <class Excluded>
  void Prune(const Excluded& excluded) {
    for (std::size_t i = items_.size(); i-- > 0;) {
      if (excluded(items_[i].station)) {
        items_[i].considered = false;
      } else {
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }

  // "<<<%ld|%d|%d|%s|%d||%.1f>>>" per exceedance in list order, for the report.
  std::vector<std::string> ReportLines();

  // Persistence through the stored exceedances, settings row and remarks. An empty row reads
  // as the default one with the currency of the application (0 EUR, 1 CHF).
  void Load(const CBearbeitungsstand& state, int currency);
  void Store(CBearbeitungsstand& state);

 private:
  std::vector<UEBERSCHREITUNG> items_;
  std::map<std::string, std::string> remarks_;
  std::string settingsRow_;
  bool ascending_ = true;
  bool needsSorting_ = false;
};

// The default settings row of a drive loaded without one.

// A station range taken out of detection and evaluation, stored in drive direction.
struct BEREICH_OHNE_ERKENNUNG_DATEN {
  int start = 0;
  int end = 0;
  std::string remark;  // line breaks as "{{CRLF}}"
  friend bool operator==(const BEREICH_OHNE_ERKENNUNG_DATEN&,
                         const BEREICH_OHNE_ERKENNUNG_DATEN&) = default;
};

class ExcludedRanges {
 public:
  void SetAscending(bool ascending) { ascending_ = ascending; }
  const std::vector<BEREICH_OHNE_ERKENNUNG_DATEN>& Ranges() const { return ranges_; }
  // Ordered in drive direction, added, the list re-sorted by start.
  void Add(int start, int end, std::string remark);
  void Replace(std::size_t i, int start, int end, std::string remark);
  void Remove(std::size_t i);
  // In a range, both ends included.
  bool Contains(int station) const;
  // The first range holding the station, or -1.
  int IndexAt(int station) const;
  // The ranges with a part in [lo, hi], both ends included, in list order. Found through
  // an index, so that a strip or a station does not look at every range.
  std::vector<std::size_t> Touching(int lo, int hi) const;
  // The stretches the ranges cover, by station, ranges that overlap merged into one;
  // empty when no two overlap, as the ranges then are those stretches. Drawing them
  // costs the same however deeply the ranges nest.
  const std::vector<std::pair<int, int>>& MergedWhereOverlapping() const;

  void Load(const CBearbeitungsstand& state);
  void Store(CBearbeitungsstand& state) const;

 private:
  void Sort();
  // Built when first asked for after a change.
  const IntervalIndex& Indexed() const;

  std::vector<BEREICH_OHNE_ERKENNUNG_DATEN> ranges_;
  bool ascending_ = true;
  mutable std::optional<IntervalIndex> index_;
  mutable std::optional<std::vector<std::pair<int, int>>> merged_;  // with the index
};

// The dialog "Bereich ohne Überschreitungsauswertung", as texts.
struct ExcludedRangeTexts {
  std::string from;  // metres, one decimal
  std::string to;
  std::string remark;  // with real line breaks, for the edit field
};
// For a new range from the two marked stations.
ExcludedRangeTexts NewExcludedRangeTexts(int first, int second);
// For editing a range; the texts swapped when the range runs against the drive.
ExcludedRangeTexts EditExcludedRangeTexts(const BEREICH_OHNE_ERKENNUNG_DATEN& range,
                                          bool ascending);
// A station field that lost the focus: "," as ".", one decimal; empty stays empty.
std::string NormaliseStationField(std::string_view text);
// A station field's decimetres: "," as ".", x 10, truncated.
int StationFieldDecimetres(std::string_view text);
// The remark as stored: "_" as "-", lines cut to 254 characters, trimmed, line breaks
// as "{{CRLF}}".
std::string StoredRangeRemark(std::string_view edited);

inline constexpr std::string_view kNoSecondStationMessage =
    "W\xE4hlen Sie zuerst durch 2 Mausklicks den Bereich,\nder aus der Auswertung "
    "herausgenommen werden soll!";

}  // namespace rilvex
