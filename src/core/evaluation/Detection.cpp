/*
 * Finds the places in a drive where the measured value exceeds a section's limit and reports them
 * as exceedances. For an evaluated section, the points inside it are copied into parallel lists,
 * local maxima above the limit become candidates, and thinning passes chosen by the detection mode
 * drop those too close together. The survivors go into the exceedance list. DetectAll wraps this
 * with the user's questions and stores the chosen mode before any section is searched. The summary
 * functions then read the finished list back and turn it into German text.
 */
#include "evaluation/Detection.h"

#include <algorithm>
#include <cstdlib>

#include "evaluation/PageEstimate.h"
#include "settings/FahrtEinstellungen.h"
#include "text/Cp1252.h"
#include "text/Numbers.h"

namespace rilvex {

namespace {

using namespace literals;

// The largest int as a double: no point value can exceed it, so a point without a neighbour on one
// side fails the peak test in DetectInWindow.
constexpr double kNoNeighbour = 2147483647.0;

// Value 0 is the deletion mark that the thinning passes share, so a candidate's value has to stay
// untouched until its pass has compacted the list.
void Compact(PeakList& peaks) {
  std::erase_if(peaks, [](const WERTEPAAR& w) { return w.point.value == 0; });
}

// Marks instead of erasing, so that positions held by the calling loop stay valid until Compact
// runs.
void MarkDeleted(PeakList& peaks, std::size_t i) { peaks[i].point.value = 0; }

// The best candidate of each 2 m bin; on equal values the earlier.
void OnePerBin(PeakList& peaks) {
  // Bins count up from 0 at the section start, so -999 matches none and the first candidate opens
  // a group.
  int group = -999;
  int best = 0;
  std::size_t at = 0;
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    if (peaks[i].bin2 != group) {
      group = peaks[i].bin2;
      best = peaks[i].point.value;
      at = i;
    } else if (peaks[i].point.value > best) {
      MarkDeleted(peaks, at);
      best = peaks[i].point.value;
      at = i;
    } else {
      MarkDeleted(peaks, i);
    }
  }
  Compact(peaks);
}

// One maximum per run of neighbouring bins, in up to three passes.
void AdjacentBins(PeakList& peaks, bool twoMetre) {
  // One pass can leave neighbours behind. With bins 3, 4, 5 and the largest value in 4, bin 4
  // joins group 3 and wins, while 5 opens its own group; the second pass then joins 4 and 5.
  for (int pass = 0; pass < 3; ++pass) {
    int group = -999;
    int best = 99999999;
    std::size_t at = 0;
    bool changed = false;
    for (std::size_t i = 0; i < peaks.size(); ++i) {
      // OnePerBin has already thinned the 2 m bins, so 1 m bins still meet across a 2 m boundary:
      // 19 dm and 20 dm from the start are 1 m bins 1 and 2, but 2 m bins 0 and 1.
      const int bin = twoMetre ? peaks[i].bin2 : peaks[i].bin1;
      if (bin == group || bin == group + 1 || bin == group - 1) {
        changed = true;
        // Strictly greater, so that the earlier candidate stays on equal values.
        if (peaks[i].point.value > best) {
          MarkDeleted(peaks, at);
          best = peaks[i].point.value;
          at = i;
        } else {
          MarkDeleted(peaks, i);
        }
      } else {
        group = bin;  // members that join do not move the group's bin
        best = peaks[i].point.value;
        at = i;
      }
    }
    // No candidate joined a group, so nothing was marked and a further pass would find the same.
    if (!changed) return;
    Compact(peaks);
  }
}

// Of two candidates closer than 2 m, the larger.
void ClosePeaks(PeakList& peaks) {
  bool marked = false;
  for (std::size_t f = 0; f + 1 < peaks.size(); ++f) {
    // Stations are in dm: 19 apart is too close, exactly 20 apart keeps both.
    if (std::abs(peaks[f].point.station - peaks[f + 1].point.station) >= 20) continue;
    marked = true;
    if (peaks[f].point.value >= peaks[f + 1].point.value) {
      MarkDeleted(peaks, f + 1);
      // Steps over the candidate just deleted, so that the next comparison does not start from it.
      ++f;
    } else {
      MarkDeleted(peaks, f);
    }
  }
  if (marked) Compact(peaks);
}

// Neighbouring 2 m bins without a dip to T2 between them keep the larger.
void NoDipMerge(PeakList& peaks, const std::vector<int>& values, int dipThreshold) {
  for (std::size_t f = 0; f + 1 < peaks.size(); ++f) {
    const WERTEPAAR l = peaks[f];
    const WERTEPAAR o = peaks[f + 1];
    if (std::abs(l.bin2 - o.bin2) != 1) continue;
    bool dip = false;
    // Looks only at points strictly between the two candidates; index is a position in the
    // section's own point list, not a displayed index. Candidates with no point between them have
    // no dip and are merged.
    for (int q = l.index + 1; q < o.index && !dip; ++q)
      dip = values[static_cast<std::size_t>(q)] <= dipThreshold;
    if (dip) continue;
    if (l.point.value >= o.point.value) {
      MarkDeleted(peaks, f + 1);
      ++f;
    } else {
      MarkDeleted(peaks, f);
    }
  }
  Compact(peaks);
}

// In a trough longer than 6 m above the trough limit, only its largest candidate.
void Troughs(PeakList& peaks, const std::vector<int>& values, const std::vector<int>& stations,
             double troughLimitMm) {
  // The limit comes in mm while the values are in 0.1 mm: 3.5 mm becomes 35.
  const int limit = TruncateToInt(troughLimitMm * 10.0);
  bool inside = false;
  int from = 0;
  for (std::size_t j = 0; j < values.size(); ++j) {
    if (!inside) {
      if (values[j] > limit) {
        inside = true;
        from = stations[j];
      }
      continue;
    }
    // A trough closes at the first value back at or under the limit, or at the section's last
    // point; that closing station counts towards its length.
    if (!(values[j] <= limit || j + 1 == values.size())) continue;
    inside = false;
    const int to = stations[j];
    // 60 dm is 6 m, and a trough of exactly that length keeps its candidates. The subtraction is
    // widened because two int stations can lie further apart than an int holds.
    if (std::abs(static_cast<long long>(to) - from) <= 60) continue;
    const int lo = std::min(from, to);
    const int hi = std::max(from, to);
    // The list size stands for no candidate found yet. For values 40, 55, 50 in one trough, 40 is
    // marked when 55 arrives, and 50 is marked against 55.
    std::size_t best = peaks.size();
    for (std::size_t c = 0; c < peaks.size(); ++c) {
      const int s = peaks[c].point.station;
      if (s < lo || s > hi) continue;
      if (best == peaks.size() || peaks[c].point.value > peaks[best].point.value) {
        if (best != peaks.size()) MarkDeleted(peaks, best);
        best = c;
      } else {
        MarkDeleted(peaks, c);
      }
    }
  }
  Compact(peaks);
}


// Displayed indices [begin, end) that hold every point of a section.
struct Window {
  int begin = 0;
  int end = 0;
};

// The window of [lo, hi) in a drive whose stations only rise or only fall, by binary
// search; without an order, the whole drive.
Window SectionWindow(const CMessFahrtDaten& drive, StationOrder order, int lo, int hi) {
  const int n = drive.DisplayedCount();
  // Binary search needs ordered stations. The whole drive is a valid answer too, because
  // DetectInWindow tests each station against the section again.
  if (!order.rising && !order.falling) return {0, n};
  const bool rising = order.rising;
  // The first index whose station is past `bound` in drive direction.
  auto firstPast = [&](int bound) {
    int first = 0;
    int count = n;
    while (count > 0) {
      const int half = count / 2;
      const int s = drive.StationAt(first + half);
      // Falling stations 50, 40, 30, 20 with lo 20 and hi 40: the bound 40 skips 50 and 40 and
      // gives 2, the bound 20 skips all four and gives 4, so the window [2, 4) holds 30 and 20.
      if (rising ? s < bound : s >= bound) {
        first += half + 1;
        count -= half + 1;
      } else {
        count = half;
      }
    }
    return first;
  };
  // Rising: [first station >= lo, first station >= hi); falling: [first < hi, first < lo).
  return rising ? Window{firstPast(lo), firstPast(hi)} : Window{firstPast(hi), firstPast(lo)};
}

void DetectInWindow(const ABSCHNITT& section, const CMessFahrtDaten& drive,
                    const DetectionRules& rules, const ExcludedRanges& excluded,
                    ExceedanceList& list, Window window);

}  // namespace

// Searches the whole drive, so it needs no station order; a narrower window would only save time.
void DetectExceedances(const ABSCHNITT& section, const CMessFahrtDaten& drive,
                       const DetectionRules& rules, const ExcludedRanges& excluded,
                       ExceedanceList& list) {
  DetectInWindow(section, drive, rules, excluded, list, {0, drive.DisplayedCount()});
}

namespace {

// The window must hold every point of the section; it may hold more, since points outside are
// filtered out here. Candidates are collected in drive order, and the thinning passes rely on that
// order.
void DetectInWindow(const ABSCHNITT& section, const CMessFahrtDaten& drive,
                    const DetectionRules& rules, const ExcludedRanges& excluded,
                    ExceedanceList& list, Window window) {
  // The point list: displayed records in drive order inside [min, max) of the section.
  const int lo = std::min(section.start, section.end);
  const int hi = std::max(section.start, section.end);
  // Leads from a position in the section's point list back to the displayed record, which RecordAt
  // needs.
  std::vector<int> rows;  // displayed indices
  std::vector<int> values;
  std::vector<int> stations;
  for (int i = window.begin; i < window.end; ++i) {
    const int s = drive.StationAt(i);
    // Half-open, so neighbouring sections do not both take a boundary station. A descending
    // section from 100 to 50 takes 50 to 99.
    if (s < lo || s >= hi) continue;
    rows.push_back(i);
    values.push_back(drive.ValueAt(i));
    stations.push_back(s);
  }
  const int n = static_cast<int>(values.size());
  const bool halfDown = RoundsHalfDown(rules.mode);
  const bool ascending = section.start < section.end;

  PeakList peaks;
  for (int j = 0; j < n; ++j) {
    const int v = values[static_cast<std::size_t>(j)];
    if (v <= section.limit) continue;
    // The neighbours come from the section's own points, so a value just outside the section has
    // no influence.
    const double previous = j == 0 ? kNoNeighbour : values[static_cast<std::size_t>(j - 1)];
    int k = j + 1;
    while (k < n && values[static_cast<std::size_t>(k)] == v) ++k;  // a plateau is skipped
    // A plateau reaching the section's end gets 0 as its next value and can still be a peak; a
    // single last point gets kNoNeighbour and cannot.
    const double next =
        k < n ? values[static_cast<std::size_t>(k)] : (k > j + 1 ? 0.0 : kNoNeighbour);
    // Only the first point of a plateau passes: in 10, 30, 30, 20 the second 30 is not above its
    // predecessor.
    if (!(v > previous + 0.0001 && v > next - 0.0001)) continue;
    const long long x = static_cast<long long>(v) - section.limit;
    // Rounds the height above the limit to whole mm, in 0.1 mm units. A height of 15 gives 20 when
    // halves round up and 10 when they round down; 4 gives 0 in both cases and is dropped below.
    const long long l = ((x + (halfDown ? 4 : 5)) / 10) * 10;
    if (l <= 0) continue;
    const int station = stations[static_cast<std::size_t>(j)];
    // Tested after the peak test, so an excluded point still serves as a neighbour, but before
    // thinning, so it cannot displace another candidate.
    if (excluded.Contains(station)) continue;
    WERTEPAAR w;
    w.point = drive.RecordAt(rows[static_cast<std::size_t>(j)]);
    w.p = static_cast<int>(l / 10);
    w.index = j;
    // Distance from the section start in drive direction. A descending section does not contain
    // its own start, hence the 1: with start 1000, station 999 is at 0 and station 979 at 20, the
    // first of 2 m bin 1.
    const long long d = ascending ? static_cast<long long>(station) - section.start
                                  : static_cast<long long>(section.start) - 1 - station;
    w.bin1 = static_cast<int>(d / 10);
    w.bin2 = static_cast<int>(d / 20);
    peaks.push_back(std::move(w));
  }

  // Runs in every mode, and the later passes build on its result of one candidate per 2 m bin;
  // modes without a case of their own stop here.
  OnePerBin(peaks);
  switch (rules.mode) {
    case DetectionMode::TpEben2007:
    case DetectionMode::Rvs2012:
      ClosePeaks(peaks);
      NoDipMerge(peaks, values, rules.dipThreshold);
      break;
    case DetectionMode::Adjacent1mBins:
      AdjacentBins(peaks, false);
      break;
    case DetectionMode::Adjacent2mBins:
      AdjacentBins(peaks, true);
      break;
    case DetectionMode::Troughs:
      Troughs(peaks, values, stations, rules.troughLimitMm);
      break;
    case DetectionMode::Adjacent2mBinsAndTroughs:
      // The bins are thinned first, so the troughs choose among the candidates that are left.
      AdjacentBins(peaks, true);
      Troughs(peaks, values, stations, rules.troughLimitMm);
      break;
    default:
      break;
  }

  for (const WERTEPAAR& w : peaks) {
    // The measured value is passed on unrounded, next to the rounded height above the limit.
    list.Add(w.point.station, w.point.value, w.p, w.point.speed,
             EstimateExceedancePage(rules.startStation, rules.lengthScale, w.point.station), true);
  }
}

}  // namespace

// Returns false when no section is evaluated, the user declines or the choice is cancelled; the
// list is pruned and the new settings stored only after all three checks. True means the search
// ran, even if it found nothing.
bool DetectAll(CBearbeitungsstand& state, const CMessFahrtDaten& drive, ExceedanceList& list,
               const ExcludedRanges& excluded, Profile& profile, Prompts& prompts,
               const DetectionChooser& choose) {
  const std::vector<ABSCHNITT> sections = ParseSectionsForEvaluation(state);
  // Also true for an empty section list.
  if (std::none_of(sections.begin(), sections.end(),
                   [](const ABSCHNITT& s) { return s.evaluate; })) {
    prompts.Information(
        "Noch wurde kein Streckenabschnitt für die Auswertung vorgesehen!\nDeshalb kann noch keine "
        "Auswertung erfolgen.\n\nÜber den Menüpunkt \"Überschreitungen\"->\"Streckenabschnitte "
        "bearbeiten\"\nkönnen Sie Angaben zu den einzelnen Abschnitten machen."_cp1252);
    return false;
  }
  std::string withoutLimit;
  for (const ABSCHNITT& s : sections) {
    if (s.evaluate && s.limit < 1) withoutLimit += Metres(s.start) + " - " + Metres(s.end) + " m\n";
  }
  if (!withoutLimit.empty() &&
      prompts.AskYesNo("Für folgende Streckenabschnitte ist kein Grenzwert angegeben:\n\n"_cp1252 +
                           withoutLimit +
                           "\nDort würde mit Grenzwert 0 ausgewertet. Trotzdem fortfahren?"_cp1252,
                       PromptAnswer::No) != PromptAnswer::Yes)
    return false;

  // The dialog opens with the mode last used in this installation.
  const DetectionChoice initial{profile_values::LastTpEbene(profile, state.DetectionMode()),
                                state.TroughLimitText()};
  const std::optional<DetectionChoice> choice = choose(initial);
  if (!choice) return false;
  profile_values::SetLastTpEbene(profile, choice->mode);
  state.SetDetectionMode(choice->mode);
  state.SetTroughLimitText(choice->troughLimit);

  // Only entries already in the list need this; DetectInWindow drops new candidates at excluded
  // stations itself.
  list.Prune([&](int station) { return excluded.Contains(station); });
  const DetectionRules rules{choice->mode, ParseDecimal(choice->troughLimit), list.DipThreshold(),
                             LayoutStartStation(drive), state.LengthScale()};
  // Sections look up their points by binary search when the stations only rise or only
  // fall: 10,000 sections do not scan the whole drive each.
  const StationOrder order = drive.DisplayedOrder();
  for (const ABSCHNITT& s : sections) {
    if (!s.evaluate) continue;
    const int lo = std::min(s.start, s.end);
    const int hi = std::max(s.start, s.end);
    DetectInWindow(s, drive, rules, excluded, list, SectionWindow(drive, order, lo, hi));
  }
  return true;
}

namespace {

std::string Counted(int n, std::string_view one, std::string_view many) {
  // Zero takes the plural form.
  return FormatInt(n) + " " + std::string(n == 1 ? one : many);
}

std::string SectionList(const DetectionSummary& summary) {
  std::string text;
  for (const DetectionSummary::Section& s : summary.withoutPrice) {
    if (!text.empty()) text += ", ";
    text += FormatInt(s.number) + " (" + Metres(s.start) + " - " + Metres(s.end) + " m)";
  }
  return text;
}

}  // namespace

// Assigns each exceedance to a section by its station and counts each section once. Sections
// missing factor k or unit price are collected only if they are evaluated and hold a considered
// exceedance.
DetectionSummary SummariseExceedances(const CBearbeitungsstand& state, ExceedanceList& list) {
  DetectionSummary summary;
  const std::vector<ABSCHNITT> sections = ParseSectionsForEvaluation(state);
  const SectionNumberLookup lookup(state);
  // Section numbers start at 1, so slot 0 stays unused.
  std::vector<bool> seen(sections.size() + 1, false);
  std::vector<bool> priced(sections.size() + 1, true);
  for (int i = 0; i < list.Count(); ++i) {
    const UEBERSCHREITUNG e = list.At(i);
    ++summary.exceedances;
    if (!e.considered) ++summary.notConsidered;
    const int number = lookup.At(e.station).number;
    // The lookup gives 0 when there are no sections. Such an exceedance stays in the totals but
    // must not reach the indexing below.
    if (number < 1 || number > static_cast<int>(sections.size())) continue;
    const std::size_t n = static_cast<std::size_t>(number);
    if (!seen[n]) ++summary.sections;
    seen[n] = true;
    const ABSCHNITT& s = sections[n - 1];
    if (e.considered && s.evaluate && priced[n] && (s.factorK == 0.0 || s.unitPrice == 0.0)) {
      // Keeps a section from being listed again at its next exceedance.
      priced[n] = false;
      summary.withoutPrice.push_back({number, s.start, s.end});
    }
  }
  // Sections were added in the order their exceedances came up, which need not be by number.
  std::sort(summary.withoutPrice.begin(), summary.withoutPrice.end(),
            [](const auto& a, const auto& b) { return a.number < b.number; });
  return summary;
}

std::string DetectionSummaryText(const DetectionSummary& summary) {
  std::string text =
      "Automatische Erkennung: " +
      Counted(summary.exceedances, "Überschreitung"_cp1252, "Überschreitungen"_cp1252) + " in " +
      Counted(summary.sections, "Abschnitt", "Abschnitten");
  if (summary.notConsidered > 0)
    text += ", davon " + FormatInt(summary.notConsidered) + " nicht berücksichtigt"_cp1252;
  text += ".";
  if (!summary.withoutPrice.empty())
    text += " Ohne Faktor k oder Einheitspreis, daher ohne Abzug: Abschnitt " +
            SectionList(summary) + ".";
  return text;
}

std::string MissingPriceNote(const DetectionSummary& summary) {
  // An empty text means there is nothing to point out.
  if (summary.withoutPrice.empty()) return {};
  return "Ohne Faktor k oder Einheitspreis, daher ohne Abzug: Abschnitt " + SectionList(summary) +
         ". Faktor k und Einheitspreis unter \"Streckenabschnitte bearbeiten\" angeben.";
}

}  // namespace rilvex
