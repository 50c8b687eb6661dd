#include "measurement/RecordBuilding.h"

#include <cmath>

#include "text/Escapes.h"
#include "text/StringUtil.h"

namespace rilvex {

std::optional<int> RoundToStored(double x) {
  if (!(std::fabs(x) <= kMaxStoredMagnitude + 1.0)) return std::nullopt;  // NaN too
  // Half away from zero; x - trunc(x) is exact at this size, and the casts are inline.
  auto rounded = static_cast<long long>(x);
  const double fraction = x - static_cast<double>(rounded);
  if (fraction >= 0.5) ++rounded;
  if (fraction <= -0.5) --rounded;
  if (rounded > kMaxStoredMagnitude || rounded < -kMaxStoredMagnitude) return std::nullopt;
  return static_cast<int>(rounded);
}

bool SetValueMm(MESSUNG& record, double mm) {
  const std::optional<int> value = RoundToStored(mm * 10.0);
  if (!value) return false;
  record.value = *value;
  return true;
}

void SetComment(MESSUNG& record, std::string_view text) {
  const std::string_view trimmed = TrimCSpace(text);
  if (trimmed.empty()) {
    record.comment.clear();
    return;
  }
  record.comment = RepairUtf8Umlauts(trimmed);
  record.marked = true;
}

}  // namespace rilvex
