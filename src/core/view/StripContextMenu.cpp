/*
 * Turns a document's excluded ranges, click stations and texts into the menu entries for one
 * station, without changing the document. An edit entry carries its record's index, so the lists
 * must keep their order until the entry is carried out.
 */
#include "view/StripContextMenu.h"

#include <algorithm>

#include "text/Cp1252.h"

namespace rilvex {

namespace {

using namespace literals;

}  // namespace

std::vector<StripMenuEntry> StripContextMenu(const CRilvexDoc& doc, int station,
                                             std::optional<int> freeText) {
  std::vector<StripMenuEntry> entries;
  if (const int range = doc.Excluded().IndexAt(station); range >= 0)
    entries.push_back({StripAction::EditExcludedRange, "Bereich bearbeiten…"_cp1252, range});
  entries.push_back({StripAction::InsertFreeTextHere, "freien Text hier einfügen…"_cp1252});
  if (!doc.Clicks().Entry(0).empty() && !doc.Clicks().Entry(1).empty()) {
    entries.push_back({StripAction::InsertRangeText, "Bereichstext einfügen…"_cp1252});
    entries.push_back({StripAction::ExcludeRange, "Bereich aus der Auswertung nehmen"});
  }

  // An index outside the list is ignored, and the range texts are searched instead.
  if (freeText && *freeText >= 0 && static_cast<std::size_t>(*freeText) < doc.FreeTexts().size()) {
    entries.push_back({StripAction::EditText, "Text bearbeiten…"_cp1252, *freeText, false});
    return entries;
  }
  const auto& ranges = doc.RangeTexts();
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    // The ends may be stored in either order: 500 to 300 still contains 400.
    if (std::min(ranges[i].from, ranges[i].to) <= station &&
        station <= std::max(ranges[i].from, ranges[i].to)) {
      entries.push_back(
          {StripAction::EditText, "Text bearbeiten…"_cp1252, static_cast<int>(i), true});
      // Where ranges overlap, the first in the list wins.
      break;
    }
  }
  return entries;
}

}  // namespace rilvex
