#include "evaluation/Abschnitte.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>

#include "editstate/EditStateValues.h"
#include "settings/RoadSurfaceTable.h"
#include "text/Fields.h"
#include "text/Numbers.h"

namespace rilvex {

namespace {

// The "[" ... "]" groups of a section text, in one pass. A "[" inside a group (which
// nothing writes) opens a nested one, as the group rules read it.
std::vector<std::string_view> Groups(std::string_view text) { return AllGroups(text, "[", "]"); }

// The eleven fields of a section group, as SectionFieldText writes them:
// "%d|%d|%s|%d|%s|%s|%d|%s|%s|%s|%s". Both forms of a section, the editable one and the
// evaluation's, and the section number lookup read a group through this one split.
enum SectionField : std::size_t {
  kStart,
  kWidth,
  kLimit,
  kReserved,
  kFactorK,
  kUnitPrice,
  kEvaluate,
  kSurface,
  kSpeedMean,
  kSpeedSd,
  kVarK,
  kSectionFields
};

class SectionGroup {
 public:
  // What follows an eleventh "|" belongs to no field, so a group that holds the rest of
  // a damaged text (its "]" missing up to the last group) is not split to its end, once
  // per group. Missing fields are empty.
  explicit SectionGroup(std::string_view group) {
    std::size_t start = 0;
    for (std::size_t k = 0; k < kSectionFields; ++k) {
      const std::size_t bar = group.find('|', start);
      if (bar == std::string_view::npos) {
        fields_[k] = group.substr(start);
        return;
      }
      fields_[k] = group.substr(start, bar - start);
      start = bar + 1;
    }
  }
  std::string_view Text(SectionField k) const { return fields_[k]; }
  // An empty or malformed number reads as 0.
  int Int(SectionField k) const { return ParseLeadingInt(fields_[k]); }

 private:
  std::array<std::string_view, kSectionFields> fields_{};
};

// A valid-looking first pair of neighbours holding a station: the first i in order for
// which the station equals M[i] or M[i+1] or lies between them. Stations that only
// rise or only fall allow a binary search that finds the same pair.
std::optional<int> IndexOf(const CMessFahrtDaten& drive, int station, bool rising, bool falling) {
  const int n = drive.DisplayedCount();
  auto holds = [&](int i) {
    const int s0 = drive.StationAt(i);
    const int s1 = drive.StationAt(i + 1);
    return station >= std::min(s0, s1) && station <= std::max(s0, s1);
  };
  int i = -1;
  if (rising || falling) {
    // Pairs ending below the station (rising) or above it (falling) cannot hold it.
    int lo = 0;
    int hi = n - 1;
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      const int s1 = drive.StationAt(mid + 1);
      if (rising ? s1 < station : s1 > station) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    if (lo < n - 1 && holds(lo)) i = lo;
  } else {
    for (int k = 0; k + 1 < n; ++k) {
      if (holds(k)) {
        i = k;
        break;
      }
    }
  }
  if (i < 0) return std::nullopt;
  if (drive.StationAt(i) == station) return i;
  if (drive.StationAt(i + 1) == station) return i + 1;
  return i;
}

std::string OneDecimal(double x) { return FormatDecimal(x, 1); }

void ClearStatistics(Abschnitt& section) {
  section.meanSpeed.clear();
  section.speedSd.clear();
  section.varK.clear();
}

// The drive's order is worked out once per drive (it keeps it), not once per section.
// True when the indices are set and the statistics are to follow.
bool ComputeIndexRange(Abschnitt& section, const CMessFahrtDaten& drive, StationOrder order) {
  const int n = drive.DisplayedCount();
  if (n <= 1) return false;
  std::optional<int> first = IndexOf(drive, section.start, order.rising, order.falling);
  std::optional<int> end = IndexOf(drive, section.end, order.rising, order.falling);
  if (!end && section.start < section.end) end = n;
  if (!first && section.start >= section.end) first = 0;
  if (!first || !end) {
    ClearStatistics(section);
    return false;
  }
  section.firstIndex = *first;
  section.endIndex = *end;
  return true;
}

// The statistics of sections that overlap far more than a drive's own do (a damaged or
// planted text): one pass over the drive, its running totals taken at every section's
// ends, so that the time grows with points plus sections, not their product. The speeds
// count from the drive's first one, so that the squares keep their digits; the results
// agree with the two passes to the decimal shown.
void ComputeOverlappingSpeedStatistics(const std::vector<Abschnitt*>& sections,
                                       const CMessFahrtDaten& drive) {
  const int n = drive.DisplayedCount();
  struct Totals {
    long long count = 0;
    long long positive = 0;
    long double sum = 0;
    long double squares = 0;
  };
  std::vector<int> ends;
  ends.reserve(sections.size() * 2);
  for (const Abschnitt* s : sections) {
    ends.push_back(std::clamp(s->firstIndex, 0, n));
    ends.push_back(std::clamp(s->endIndex, 0, n));
  }
  std::sort(ends.begin(), ends.end());
  ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
  double origin = -1.0;
  for (int i = 0; i < n && origin < 0; ++i) origin = drive.SpeedAt(i);
  std::vector<Totals> at(ends.size());
  Totals running;
  std::size_t k = 0;
  for (int i = 0; k < ends.size(); ++i) {
    while (k < ends.size() && ends[k] == i) at[k++] = running;
    if (i >= n) break;
    const double v = drive.SpeedAt(i);
    if (v < 0) continue;
    const long double d = static_cast<long double>(v) - origin;
    ++running.count;
    if (v > 0) ++running.positive;
    running.sum += d;
    running.squares += d * d;
  }
  auto totalsAt = [&](int index) {
    const int i = std::clamp(index, 0, n);
    return at[static_cast<std::size_t>(std::lower_bound(ends.begin(), ends.end(), i) -
                                       ends.begin())];
  };
  for (Abschnitt* s : sections) {
    const Totals a = totalsAt(s->firstIndex);
    const Totals b = totalsAt(s->endIndex);
    const long long j = b.count - a.count;
    if (b.positive - a.positive <= 0 || j <= 1) {
      ClearStatistics(*s);
      continue;
    }
    const long double sum = b.sum - a.sum;
    const long double squares = std::max((b.squares - a.squares) - sum * sum / j, 0.0L);
    const double mean = static_cast<double>(origin + sum / j);
    const double sd = static_cast<double>(std::sqrt(squares / (j - 1)));
    s->meanSpeed = OneDecimal(mean);
    s->speedSd = OneDecimal(sd);
    s->varK = OneDecimal(sd * 100 / mean);
  }
}

}  // namespace

std::string SectionFieldText(const Abschnitt& s) {
  return FormatInt(s.start) + "|" + FormatInt(s.width) + "|" +
         (s.limit > 0 ? FormatInt(s.limit) : "") + "|" + FormatInt(s.reserved) + "|" + s.factorK +
         "|" + s.unitPrice + "|" + (s.evaluate ? "1" : "0") + "|" + s.surface + "|" + s.meanSpeed +
         "|" + s.speedSd + "|" + s.varK;
}

Abschnitt ParseSectionFields(std::string_view text) {
  const SectionGroup fields(text);
  Abschnitt s;
  s.start = fields.Int(kStart);
  s.width = fields.Int(kWidth);
  s.limit = fields.Int(kLimit);
  s.reserved = fields.Int(kReserved);
  s.factorK = std::string(fields.Text(kFactorK));
  s.unitPrice = std::string(fields.Text(kUnitPrice));
  s.evaluate = fields.Int(kEvaluate) != 0;
  s.surface = std::string(fields.Text(kSurface));
  s.meanSpeed = std::string(fields.Text(kSpeedMean));
  s.speedSd = std::string(fields.Text(kSpeedSd));
  s.varK = std::string(fields.Text(kVarK));
  return s;
}

void AbschnittListe::Load(std::string_view text, int rangeStart, int rangeEnd) {
  rangeStart_ = rangeStart;
  rangeEnd_ = rangeEnd;
  sections_.clear();
  for (const std::string_view group : Groups(text)) {
    Abschnitt s = ParseSectionFields(group);
    if (Ascending() && s.start < rangeStart_) s.start = rangeStart_;
    sections_.push_back(std::move(s));
  }
  Normalise();
}

void AbschnittListe::Normalise() {
  int e = rangeEnd_;
  if (Ascending()) {
    for (auto it = sections_.rbegin(); it != sections_.rend(); ++it) {
      it->end = e;
      e = it->start;
    }
    std::erase_if(sections_, [](const Abschnitt& s) { return s.start == s.end; });
    for (Abschnitt& s : sections_) s.end = std::min(s.end, rangeEnd_);
    return;
  }
  for (auto it = sections_.rbegin(); it != sections_.rend(); ++it) {
    it->end = e;
    if (it->start > rangeStart_) it->start = rangeStart_;
    e = it->start;
  }
}

std::string AbschnittListe::ToText() const {
  std::string text;
  for (const Abschnitt& s : sections_) {
    text += '[';
    text += SectionFieldText(s);
    text += ']';
  }
  return text;
}

void AbschnittListe::Replace(std::size_t i, std::string_view fields) {
  if (i < sections_.size()) sections_[i] = ParseSectionFields(fields);
}

void AbschnittListe::Insert(std::size_t i, Abschnitt section) {
  sections_.insert(sections_.begin() + static_cast<std::ptrdiff_t>(std::min(i, sections_.size())),
                   std::move(section));
}

void AbschnittListe::Remove(std::size_t i) {
  if (i < sections_.size()) sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(i));
}

void AbschnittListe::Store(const CMessFahrtDaten& drive) {
  Normalise();
  const StationOrder order = drive.DisplayedOrder();
  std::vector<Abschnitt*> placed;
  long long covered = 0;
  for (Abschnitt& s : sections_) {
    if (!ComputeIndexRange(s, drive, order)) continue;
    placed.push_back(&s);
    covered += std::max(s.endIndex - s.firstIndex, 0);
  }
  // A drive's own sections meet end to end and cover each point about once.
  if (covered > 4LL * std::max(drive.DisplayedCount(), 1024)) {
    ComputeOverlappingSpeedStatistics(placed, drive);
    return;
  }
  for (Abschnitt* s : placed) ComputeSpeedStatistics(*s, drive, nullptr);
}

bool AbschnittListe::IsStationExcluded(int station) const {
  for (const Abschnitt& s : sections_) {
    if (s.evaluate) continue;
    if ((s.start <= station && station < s.end) || (s.end <= station && station < s.start))
      return true;
  }
  return false;
}

std::vector<ABSCHNITT> ParseSectionsForEvaluation(const CBearbeitungsstand& state) {
  std::vector<ABSCHNITT> out;
  const std::string text = state.SectionsText();
  for (const std::string_view group : Groups(text)) {
    const SectionGroup fields(group);
    ABSCHNITT s;
    s.start = fields.Int(kStart);
    s.width = fields.Int(kWidth);
    s.limit = fields.Int(kLimit);
    s.reserved = fields.Int(kReserved);
    s.factorK = ParsePlainDecimal(fields.Text(kFactorK));
    s.unitPrice = ParseDecimal(fields.Text(kUnitPrice));
    s.evaluate = fields.Text(kEvaluate) == "1";
    if (!s.evaluate) s.limit = 0;
    s.surface = std::string(fields.Text(kSurface));
    s.meanSpeed = std::string(fields.Text(kSpeedMean));
    s.speedSd = std::string(fields.Text(kSpeedSd));
    s.varK = std::string(fields.Text(kVarK));
    out.push_back(std::move(s));
  }
  if (!out.empty()) {
    const StationRange range = state.ShownRange();
    out.front().start = range.from;
    out.back().end = range.to;
    for (std::size_t i = 0; i + 1 < out.size(); ++i) out[i].end = out[i + 1].start;
  }
  return out;
}

const std::vector<ABSCHNITT>& SectionParseCache::For(const CBearbeitungsstand& state) {
  const std::string& text = state.SectionsText();
  const StationRange range = state.ShownRange();
  if (!intervals_ || text != text_ || range != range_) {
    sections_ = ParseSectionsForEvaluation(state);
    text_ = text;
    range_ = range;
    std::vector<std::pair<int, int>> intervals;
    intervals.reserve(sections_.size());
    starts_.clear();
    for (std::size_t i = 0; i < sections_.size(); ++i) {
      intervals.emplace_back(sections_[i].start, sections_[i].end);
      if (i > 0) starts_.emplace_back(sections_[i].start, i);
    }
    intervals_.emplace(intervals);
    std::sort(starts_.begin(), starts_.end());
  }
  return sections_;
}

std::vector<std::size_t> SectionParseCache::Touching(int lo, int hi) const {
  return intervals_ ? intervals_->Touching(lo, hi) : std::vector<std::size_t>();
}

std::vector<std::size_t> SectionParseCache::StartingIn(int lo, int hi) const {
  std::vector<std::size_t> out;
  auto it = std::lower_bound(starts_.begin(), starts_.end(), std::pair<int, std::size_t>(lo, 0));
  for (; it != starts_.end() && it->first < hi; ++it) out.push_back(it->second);
  std::sort(out.begin(), out.end());
  return out;
}

int SectionCount(const CBearbeitungsstand& state) {
  return static_cast<int>(Groups(state.SectionsText()).size());
}

bool AnySectionEvaluated(const CBearbeitungsstand& state) {
  const auto sections = ParseSectionsForEvaluation(state);
  return std::any_of(sections.begin(), sections.end(),
                     [](const ABSCHNITT& s) { return s.evaluate; });
}

bool SectionAt(const CBearbeitungsstand& state, int station, SectionHit& hit) {
  const auto sections = ParseSectionsForEvaluation(state);
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const ABSCHNITT& s = sections[i];
    if (station < std::min(s.start, s.end) || station > std::max(s.start, s.end)) continue;
    hit = {static_cast<int>(i), s.width, s.limit, s.factorK, s.unitPrice, s.evaluate};
    return true;
  }
  if (!sections.empty()) hit.limit = sections.back().limit;
  return false;
}

SectionNumber SectionNumberAt(const CBearbeitungsstand& state, int station) {
  return SectionNumberLookup(state).At(station);
}

SectionNumberLookup::SectionNumberLookup(const CBearbeitungsstand& state) {
  const std::string text = state.SectionsText();
  const auto groups = Groups(text);
  const StationRange range = state.ShownRange();
  ascending_ = range.from < range.to;
  widths_.reserve(groups.size());
  reach_.reserve(groups.size());
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const SectionGroup fields(groups[i]);
    widths_.push_back(fields.Int(kWidth));
    if (i == 0) continue;
    const int start = fields.Int(kStart);
    reach_.push_back(reach_.empty() ? start
                     : ascending_   ? std::max(reach_.back(), start)
                                    : std::min(reach_.back(), start));
  }
}

SectionNumber SectionNumberLookup::At(int station) const {
  if (widths_.empty()) return {};
  // The smallest i >= 1 with station <= start[i] (ascending) or station >= start[i].
  const auto found =
      ascending_ ? std::lower_bound(reach_.begin(), reach_.end(), station)
                 : std::lower_bound(reach_.begin(), reach_.end(), station, std::greater<>());
  const auto i = static_cast<std::size_t>(found - reach_.begin()) + 1;
  if (i < widths_.size()) return {static_cast<int>(i), widths_[i - 1]};
  return {static_cast<int>(widths_.size()), widths_.back()};
}

void ComputeSpeedStatistics(Abschnitt& section, const CMessFahrtDaten& drive,
                            const AbschnittListe* exclusions) {
  const int n = drive.DisplayedCount();
  const int first = std::clamp(section.firstIndex, 0, n);
  const int end = std::clamp(section.endIndex, 0, n);
  // The sections left out, looked at for every point: gathered once.
  AbschnittListe excluded;
  if (exclusions) {
    for (const Abschnitt& s : exclusions->Sections()) {
      if (!s.evaluate) excluded.MutableSections().push_back(s);
    }
  }
  auto counts = [&](int i) {
    return drive.SpeedAt(i) >= 0 &&
           (excluded.Sections().empty() || !excluded.IsStationExcluded(drive.StationAt(i)));
  };
  double sum = 0.0;
  int j = 0;
  for (int i = first; i < end; ++i) {
    if (!counts(i)) continue;
    sum += drive.SpeedAt(i);
    ++j;
  }
  if (!(sum > 0) || j <= 1) {
    section.meanSpeed.clear();
    section.speedSd.clear();
    section.varK.clear();
    return;
  }
  const double mean = sum / j;
  double squares = 0.0;
  for (int i = first; i < end; ++i) {
    if (counts(i)) squares += (drive.SpeedAt(i) - mean) * (drive.SpeedAt(i) - mean);
  }
  const double sd = std::sqrt(squares / (j - 1));
  section.meanSpeed = OneDecimal(mean);
  section.speedSd = OneDecimal(sd);
  section.varK = OneDecimal(sd * 100 / mean);
}

void ComputeIndexRangeAndStatistics(Abschnitt& section, const CMessFahrtDaten& drive) {
  if (ComputeIndexRange(section, drive, drive.DisplayedOrder()))
    ComputeSpeedStatistics(section, drive, nullptr);
}

std::array<std::string, 3> WholeRouteStatistics(const CMessFahrtDaten& drive,
                                                const AbschnittListe& sections) {
  Abschnitt whole;
  whole.firstIndex = 0;
  whole.endIndex = drive.DisplayedCount();
  ComputeSpeedStatistics(whole, drive, &sections);
  return {whole.meanSpeed, whole.speedSd, whole.varK};
}

void SetSections(CBearbeitungsstand& state, std::string_view text, const CMessFahrtDaten& drive) {
  state.SetSectionsText(text);
  const StationRange range = state.ShownRange();
  AbschnittListe list;
  list.Load(text, range.from, range.to);
  state.SetWholeRouteStatistics(WholeRouteStatistics(drive, list));
}

AbschnittListe DefaultSections(const CMessFahrtDaten& drive) {
  AbschnittListe list;
  const int n = drive.DisplayedCount();
  if (n == 0) {
    list.MutableSections().push_back(Abschnitt{});
    return list;
  }
  const bool ascending = drive.IsAscending();
  int start = drive.StationAt(0);
  int end = drive.StationAt(n - 1);
  // Widened by 1 dm as the drive's full range is; a station at the int maximum (a
  // shifted drive) stays there.
  if (ascending) {
    end = end < INT_MAX ? end + 1 : end;
  } else {
    start = start < INT_MAX ? start + 1 : start;
  }
  list.SetRange(start, end);
  // The records themselves, not copies: only station, width and limit are looked at.
  static const MESSUNG kNone;
  const auto at = [&](int i) -> const MESSUNG& {
    const MESSUNG* m = drive.Shown(i);
    return m ? *m : kNone;
  };
  const MESSUNG* q = &at(0);
  int s = 0;
  for (int i = 0; i < n; ++i) {
    const MESSUNG& m = at(i);
    if (m.width == q->width && m.limit == q->limit && i != n - 1) continue;
    Abschnitt section;
    section.firstIndex = s;
    section.endIndex = i + 1;
    section.start = ascending || q->station == INT_MAX ? q->station : q->station + 1;
    section.width = q->width;
    section.limit = q->limit;
    ComputeSpeedStatistics(section, drive, nullptr);
    list.MutableSections().push_back(std::move(section));
    q = &m;
    s = i;
  }
  list.Normalise();
  return list;
}

void PrepareSections(CBearbeitungsstand& state, const CMessFahrtDaten& drive,
                     const SectionDefaults& defaults) {
  const std::string text = state.SectionsText();
  AbschnittListe list;
  if (text.empty()) {
    // The whole drive's statistics come with the proposal, before the limits are set.
    list = DefaultSections(drive);
    // One section over every point, all evaluated: its statistics are the whole drive's.
    const std::vector<Abschnitt>& sections = list.Sections();
    if (sections.size() == 1 && sections[0].evaluate && sections[0].firstIndex == 0 &&
        sections[0].endIndex == drive.DisplayedCount()) {
      state.SetWholeRouteStatistics({sections[0].meanSpeed, sections[0].speedSd, sections[0].varK});
    } else {
      state.SetWholeRouteStatistics(WholeRouteStatistics(drive, list));
    }
    // The points' own limit first, then the file's, then the user's default.
    for (Abschnitt& s : list.MutableSections()) {
      if (s.limit < 1) s.limit = drive.FileLimit();
      if (s.limit < 1) s.limit = defaults.LimitTenths();
      s.evaluate = s.limit >= 1;
      if (s.factorK.empty()) s.factorK = defaults.factorK;
      if (s.unitPrice.empty()) s.unitPrice = defaults.unitPrice;
    }
  } else {
    const StationRange range = state.ShownRange();
    list.Load(text, range.from, range.to);
    list.Store(drive);
  }
  state.SetSectionsText(list.ToText());
}

const std::array<RoadSurfaceGroup, 5>& RoadSurfaceMenuGroups() {
  static const std::array<RoadSurfaceGroup, 5> kGroups = {
      {{"AC", 1, 36}, {"MA", 37, 43}, {"PA", 44, 51}, {"SMA", 52, 58}, {"Sonstige", 59, 60}}};
  return kGroups;
}

}  // namespace rilvex
