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
// kMaxStoredMagnitude, which a reader then skips the record for. Inline: it runs for
// every number of every record.
inline std::optional<int> RoundToStored(double x) {
  if (!(x <= kMaxStoredMagnitude + 1.0 && x >= -kMaxStoredMagnitude - 1.0)) return std::nullopt;
  // x - trunc(x) is exact at this size.
  auto rounded = static_cast<long long>(x);
  const double fraction = x - static_cast<double>(rounded);
  if (fraction >= 0.5) ++rounded;
  if (fraction <= -0.5) --rounded;
  if (rounded > kMaxStoredMagnitude || rounded < -kMaxStoredMagnitude) return std::nullopt;
  return static_cast<int>(rounded);
}

// value := mm × 10 rounded; false when that is no storable value.
inline bool SetValueMm(MESSUNG& record, double mm) {
  const std::optional<int> value = RoundToStored(mm * 10.0);
  if (!value) return false;
  record.value = *value;
  return true;
}

// Trimmed; a non-empty comment has its UTF-8 umlauts repaired and marks the record.
void SetComment(MESSUNG& record, std::string_view text);

}  // namespace rilvex
