// Which station of the strips drawn last lies under a point: the view registers each
// strip's plot rectangle and station range while drawing a page.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DrawingSurface.h"
#include "view/AxisScale.h"

namespace rilvex {

class CGetMouseDm {
 public:
  void Clear() { count_ = 0; }
  // The plot rectangle relative to the surface origin, with the stations at its left and
  // right edge. Only the first three strips of a page are kept.
  void Register(const Rect& rect, int start, int end);
  int Count() const { return count_; }
  // The station under a point in logical units, truncated; none outside every strip.
  std::optional<int> HitTest(int x, int y);

 private:
  int count_ = 0;
  std::array<Rect, 3> rects_{};
  std::array<int, 3> starts_{};
  std::array<int, 3> ends_{};
  AxisScale scale_;
};

// The status pane's text of the two click stations, decimetre texts with the newest
// first: "[ ] [ ]", "[ 12.3 ] [ ]" or "[ 20.0 ] [ 12.3 ]  Distanz 7.7m".
std::string ClickStatusText(std::string_view newest, std::string_view older);

}  // namespace rilvex
