// The 61 road surfaces a section or a document can name; index 0, "---", means none.
#pragma once

#include <array>
#include <string_view>

namespace rilvex {

inline constexpr std::array<std::string_view, 61> kRoadSurfaces = {
    "---",        "AC 5 D DSH-V", "AC 5 D L",     "AC 5 D LOA",     "AC 5 D LW",   "AC 8 D DSH-V",
    "AC 8 D L",   "AC 8 D LW",    "AC 8 D N",     "AC 8 D S",       "AC 11 B N",   "AC 11 D L",
    "AC 11 D LW", "AC 11 D N",    "AC 11 D S",    "AC 11 D SP",     "AC 11 TD LW", "AC 11 ZuB",
    "AC 16 AuB",  "AC 16 B N",    "AC 16 B S",    "AC 16 B S SG",   "AC 16 D S",   "AC 16 TD",
    "AC 16 T N",  "AC 16 T S",    "AC 16 TD LW",  "AC 16 TD SP LW", "AC 22 B S",   "AC 22 B S SG",
    "AC 22 T LW", "AC 22 T N",    "AC 22 T S",    "AC 22 TuB",      "AC 32 T LW",  "AC 32 T N",
    "AC 32 T S",  "MA 5 N",       "MA 5 S",       "MA 8 N",         "MA 8 S",      "MA 11 N",
    "MA 11 S",    "MA 16 S",      "PA 5 D WDA",   "PA 8 D",         "PA 8 D WDA",  "PA 11 D",
    "PA 16",      "PA 16 T WDA",  "PA 16 TD WDA", "PA 22 T WDA",    "SMA 5 D LA",  "SMA 5 D S",
    "SMA 8 D LA", "SMA 8 D S",    "SMA 11 D S",   "SMA 16 BS",      "SMA 22 BS",   "Beton",
    "DSK"};

static_assert(kRoadSurfaces[60] == "DSK" && kRoadSurfaces[59] == "Beton");

// The first entry of that name; 0 for a name the table does not hold.
inline int RoadSurfaceIndex(std::string_view name) {
  for (std::size_t i = 0; i < kRoadSurfaces.size(); ++i) {
    if (kRoadSurfaces[i] == name) return static_cast<int>(i);
  }
  return 0;
}

// The entry's name; empty outside 0..60.
inline std::string_view RoadSurfaceName(int index) {
  return index >= 0 && index < static_cast<int>(kRoadSurfaces.size())
             ? kRoadSurfaces[static_cast<std::size_t>(index)]
             : std::string_view();
}

}  // namespace rilvex
