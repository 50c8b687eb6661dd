// The menu of a right click into a strip: what can be done at the station under the
// pointer. Alt+click reaches an excluded range too, but many desktops take Alt+click
// for moving windows, so the menu offers it as well.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/RilvexDoc.h"

namespace rilvex {

enum class StripAction {
  EditExcludedRange,   // the range under the pointer, as Alt+click
  InsertFreeTextHere,  // at the station under the pointer
  InsertRangeText,     // between the two click stations
  ExcludeRange,        // between the two click stations
  EditText,            // the free text or range text under the pointer, in its list
};

struct StripMenuEntry {
  StripAction action;
  std::string text;  // the menu text
  // EditExcludedRange: the range; EditText: the record in its list.
  int index = -1;
  bool rangeText = false;  // EditText: a range text, not a free text
  friend bool operator==(const StripMenuEntry&, const StripMenuEntry&) = default;
};

// The entries at `station`. `freeText` is the free text whose drawn box lies under the
// pointer (the box stands beside its station, not on it); it wins over a range text
// spanning the station.
std::vector<StripMenuEntry> StripContextMenu(const CRilvexDoc& doc, int station,
                                             std::optional<int> freeText);

}  // namespace rilvex
