// The section text of the edit state on a small drive: the editable list, the
// evaluation records and the lookups by station. The first eight bytes choose the
// range (two little-endian ints, any value), the rest is the text.
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "editstate/EditStateValues.h"
#include "evaluation/Abschnitte.h"

using namespace rilvex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  std::int32_t from = 0, to = 0;
  std::memcpy(&from, data, 4);
  std::memcpy(&to, data + 4, 4);
  const std::string_view text = fuzz::AsText(data + 8, size - 8);

  // 300 points from `from` toward `to`, at most; stations stay inside the int range.
  CMessFahrtDaten drive;
  const int step = from <= to ? 1 : -1;
  for (long long s = from, i = 0; i < 300 && s >= INT32_MIN && s <= INT32_MAX; s += step, ++i) {
    MESSUNG m;
    m.station = static_cast<int>(s);
    m.value = static_cast<int>(i % 60) - 20;
    m.speed = static_cast<double>(i % 9);
    m.width = 350;
    m.limit = 40;
    drive.MutableRaw().push_back(m);
    if (s == to) break;
  }
  drive.SetRange(from, to);
  drive.RebuildDisplayed();

  CBearbeitungsstand state;
  state.SetShownRange({from, to});
  state.SetSectionsText(text);
  fuzz::Keep(ParseSectionsForEvaluation(state).size());
  fuzz::Keep(static_cast<std::size_t>(SectionCount(state)));
  fuzz::Keep(AnySectionEvaluated(state));
  for (const long long s : {static_cast<long long>(from), static_cast<long long>(to),
                            (static_cast<long long>(from) + to) / 2}) {
    SectionHit hit;
    fuzz::Keep(SectionAt(state, static_cast<int>(s), hit));
    fuzz::Keep(static_cast<std::size_t>(SectionNumberAt(state, static_cast<int>(s)).number));
  }

  AbschnittListe list;
  list.Load(text, from, to);
  list.Store(drive);
  fuzz::Keep(list.IsStationExcluded(from));
  fuzz::Keep(WholeRouteStatistics(drive, list)[0].size());
  SetSections(state, list.ToText(), drive);
  fuzz::Keep(ParseSectionsForEvaluation(state).size());
  PrepareSections(state, drive);
  fuzz::Keep(state.SectionsText().size());
  return 0;
}
