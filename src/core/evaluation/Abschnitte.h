// Route sections: the station intervals into which the evaluated stretch is divided,
// each with lane width, limit value, factor k, unit price, road surface, evaluate flag
// and speed statistics. Kept as one sections text in the edit state and parsed
// from it afresh for every evaluation step; edited as an AbschnittListe.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editstate/Bearbeitungsstand.h"
#include "evaluation/IntervalIndex.h"
#include "measurement/MessFahrtDaten.h"
#include "settings/SectionDefaults.h"

namespace rilvex {

// An editable section.
struct Abschnitt {
  int firstIndex = 0;  // measurement indices, computed: [first, end)
  int endIndex = 0;
  int start = 0;  // dm
  int end = 0;    // dm; not stored: the next section's start or the range end
  int width = 0;  // cm
  int limit = 0;  // 0.1 mm
  int reserved = 10;
  std::string factorK;
  std::string unitPrice;
  bool evaluate = true;
  std::string surface;
  std::string meanSpeed;
  std::string speedSd;
  std::string varK;
};

// The fields of one section, "%d|%d|%s|%d|%s|%s|%d|%s|%s|%s|%s", and back.
std::string SectionFieldText(const Abschnitt& section);
Abschnitt ParseSectionFields(std::string_view fields);

class AbschnittListe {
 public:
  // Parses the text for the range; starts before an ascending range move to its start;
  // then normalises.
  void Load(std::string_view text, int rangeStart, int rangeEnd);
  // Ends from the next section's start (the last from the range end); empty sections go
  // from an ascending list.
  void Normalise();
  std::string ToText() const;
  void Replace(std::size_t i, std::string_view fields);
  void Insert(std::size_t i, Abschnitt section);
  void Remove(std::size_t i);
  // Normalises and computes every section's measurement indices and speed statistics.
  void Store(const CMessFahrtDaten& drive);

  // In a section that is not evaluated: start <= station < end, in either direction.
  bool IsStationExcluded(int station) const;

  const std::vector<Abschnitt>& Sections() const { return sections_; }
  std::vector<Abschnitt>& MutableSections() { return sections_; }
  int RangeStart() const { return rangeStart_; }
  int RangeEnd() const { return rangeEnd_; }
  bool Ascending() const { return rangeStart_ < rangeEnd_; }
  void SetRange(int start, int end) {
    rangeStart_ = start;
    rangeEnd_ = end;
  }

 private:
  std::vector<Abschnitt> sections_;
  int rangeStart_ = 0;
  int rangeEnd_ = 0;
};

// An evaluation section; one that is not evaluated has limit 0.
struct ABSCHNITT {
  int start = 0;
  int end = 0;
  int width = 0;
  int limit = 0;
  int reserved = 0;
  double factorK = 0.0;
  double unitPrice = 0.0;
  bool evaluate = false;
  std::string surface;
  std::string meanSpeed;
  std::string speedSd;
  std::string varK;
};

// The evaluation records of the edit state's sections, ends taken from the neighbours
// and the shown range.
std::vector<ABSCHNITT> ParseSectionsForEvaluation(const CBearbeitungsstand& state);
int SectionCount(const CBearbeitungsstand& state);

// The evaluation records of the section text and range last asked for, parsed again
// only when the state holds another text or range: a printout asks for every strip,
// and comparing the text costs far less than parsing thousands of sections again.
// With the records come indices, so that a strip finds its sections and boundaries
// by binary search.
class SectionParseCache {
 public:
  const std::vector<ABSCHNITT>& For(const CBearbeitungsstand& state);
  // Of the records last returned: the positions of those with a part in [lo, hi], and
  // of those after the first whose start lies in [lo, hi); both in list order.
  std::vector<std::size_t> Touching(int lo, int hi) const;
  std::vector<std::size_t> StartingIn(int lo, int hi) const;

 private:
  std::string text_;
  StationRange range_;
  std::vector<ABSCHNITT> sections_;
  std::optional<IntervalIndex> intervals_;
  std::vector<std::pair<int, std::size_t>> starts_;  // sorted: start, position >= 1
};
bool AnySectionEvaluated(const CBearbeitungsstand& state);

struct SectionHit {
  int index = -1;
  int width = 0;
  int limit = 0;
  double factorK = 0.0;
  double unitPrice = 0.0;
  bool evaluate = false;
};
// The first section whose closed interval holds the station: a boundary station
// belongs to the earlier section. When none does, false: `hit` keeps what it held but
// for the limit, which becomes the last section's.
bool SectionAt(const CBearbeitungsstand& state, int station, SectionHit& hit);

struct SectionNumber {
  int number = 0;  // 1-based
  int width = 0;
};
// The number and lane width of the section a station falls in, from the stored starts.
SectionNumber SectionNumberAt(const CBearbeitungsstand& state, int station);

// SectionNumberAt for many stations: the section text read once, each station then
// found by a binary search, whatever order the stored starts are in.
class SectionNumberLookup {
 public:
  explicit SectionNumberLookup(const CBearbeitungsstand& state);
  SectionNumber At(int station) const;

 private:
  // For group i >= 1: the largest start of groups 1 ... i (ascending range) or the
  // smallest (descending); the first group that takes a station is the first whose
  // running extreme does.
  std::vector<int> reach_;
  std::vector<int> widths_;
  bool ascending_ = false;
};

// Stores the text, and the whole-route speed statistics with it.
void SetSections(CBearbeitungsstand& state, std::string_view text, const CMessFahrtDaten& drive);

// The sections of a drive opened for the first time: one per run of equal lane width
// and limit value.
AbschnittListe DefaultSections(const CMessFahrtDaten& drive);

// The measurement indices of a section's stations, then its speed statistics; the
// statistics are cleared when a station has no place in the measurements.
void ComputeIndexRangeAndStatistics(Abschnitt& section, const CMessFahrtDaten& drive);

// Mean, standard deviation and VarK of the speeds in [first, end) that are valid and,
// with `exclusions`, not in a section left out of the evaluation.
void ComputeSpeedStatistics(Abschnitt& section, const CMessFahrtDaten& drive,
                            const AbschnittListe* exclusions);
// The whole-route statistics of a drive: mean, standard deviation and VarK over all of it.
std::array<std::string, 3> WholeRouteStatistics(const CMessFahrtDaten& drive,
                                                const AbschnittListe& sections);

// At the opening of a document: the default sections with the whole drive's speed
// statistics when there is no section text (limits below 1 then become the
// drive's file limit, or else the default limit; k and unit price the defaults; only
// sections with a limit are evaluated), else the stored ones normalised with fresh
// statistics. Both are written back.
void PrepareSections(CBearbeitungsstand& state, const CMessFahrtDaten& drive,
                     const SectionDefaults& defaults = {});

// The road-surface submenus: their names and the table indices they list.
struct RoadSurfaceGroup {
  std::string_view name;
  int first;  // table indices first .. last
  int last;
};
const std::array<RoadSurfaceGroup, 5>& RoadSurfaceMenuGroups();

}  // namespace rilvex
