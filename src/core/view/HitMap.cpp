/*
 * Maps a point on a drawn page back to a station and formats two clicked stations for display.
 * Register fills the slots while strips are drawn, and HitTest searches them in that order, so the
 * first rectangle holding the point decides.
 */
#include "view/HitMap.h"

#include <algorithm>
#include <cmath>

#include "text/Numbers.h"

namespace rilvex {

void CGetMouseDm::Register(const Rect& rect, int start, int end) {
  if (count_ < 3) {
    const auto i = static_cast<std::size_t>(count_);
    rects_[i] = rect;
    starts_[i] = start;
    ends_[i] = end;
  }
  // Counting continues past the three kept strips; the cap keeps the counter from overflowing.
  if (count_ < 1000000) ++count_;
}

std::optional<int> CGetMouseDm::HitTest(int x, int y) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::min(count_, 3)); ++i) {
    const Rect& r = rects_[i];
    const int x1 = std::min(r.left, r.right);
    const int x2 = std::max(r.left, r.right);
    const int y1 = std::min(r.top, r.bottom);
    const int y2 = std::max(r.top, r.bottom);
    // Left and top edges belong to the strip, right and bottom do not, so a hit also guarantees a
    // width above zero for the scale.
    if (x < x1 || x >= x2 || y < y1 || y >= y2) continue;
    scale_ = AxisScale(starts_[i], ends_[i], x2 - x1);
    return TruncateToInt(scale_.ToValue(static_cast<double>(x) - x1));
  }
  return std::nullopt;
}

std::string ClickStatusText(std::string_view newest, std::string_view older) {
  if (newest.empty() && older.empty()) return "[ ] [ ]";
  const double p0 = ParseLeadingInt(newest) / 10.0;
  std::string text = "[ ";
  text += FormatDecimal(p0, 1);
  if (older.empty()) return text + " ] [ ]";
  const double p1 = ParseLeadingInt(older) / 10.0;
  text += " ] [ ";
  text += FormatDecimal(p1, 1);
  text += " ]  Distanz ";
  text += FormatDecimal(std::fabs(p0 - p1), 1);
  text += 'm';
  return text;
}

}  // namespace rilvex
