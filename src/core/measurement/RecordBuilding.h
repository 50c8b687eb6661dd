// The rules every reader follows when it turns numbers and texts of a file into a
// measurement point.
#pragma once

#include <optional>
#include <string_view>

#include "measurement/Messung.h"

namespace rilvex {

// Stations, values, widths and limits that a file may give, in their stored units.
// Far beyond any real drive (100,000 km, 100 m), and small enough that sums and
// differences of two of them still fit an int.
inline constexpr double kMaxStoredMagnitude = 1e9;

// Rounded half away from zero; nothing for NaN, infinity and magnitudes beyond
// kMaxStoredMagnitude, which a reader then skips the record for.
std::optional<int> RoundToStored(double x);

// value := mm × 10 rounded; false when that is no storable value.
bool SetValueMm(MESSUNG& record, double mm);

// Trimmed; a non-empty comment has its UTF-8 umlauts repaired and marks the record.
void SetComment(MESSUNG& record, std::string_view text);

}  // namespace rilvex
