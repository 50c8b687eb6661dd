/*
 * Draws the parts of a strip in local units, where positions below the plot's top are negative.
 * The axes built by MakeStripAxes turn stations, values and speeds into positions for the curve,
 * boundary, limit and raster functions. Text boxes depend on shared state instead: the placer has
 * to be reset for a strip first, and each box placed then moves the free position for the next
 * one. DrawCurve sets no pen and uses the one already selected, while the other drawing functions
 * choose theirs under a state guard.
 */
#include "view/StripPieces.h"

#include <algorithm>

#include "text/Fields.h"
#include "text/Numbers.h"

namespace rilvex {

namespace {

int Scaled(int n, double zoom) { return TruncateToInt(n * zoom); }

}  // namespace

// The table is static, so the returned reference stays valid. Numbers outside the range are
// clamped: 0 gives the first font, 9 the last.
const Font& StripFont(int n) {
  static const std::array<Font, 8> kFonts = {{{"Arial", 300, 1, 300, false},
                                              {"Arial", 400, 1, 300, false},
                                              {"Arial", 450, 1, 300, false},
                                              {"Arial", 300, 900, 700, false},
                                              {"Arial", 250, 0, 400, false},
                                              {"Arial", 400, 0, 400, false},
                                              {"Arial", 480, 0, 400, false},
                                              {"Arial", 500, 0, 400, false}}};
  return kFonts[static_cast<std::size_t>(std::clamp(n, 1, 8) - 1)];
}

StripAxes MakeStripAxes(int a, int e, int w, int h) {
  return {AxisScale(a, e, w), AxisScale(-5.0, 25.0, h), AxisScale(12.0, 0.0, h)};
}

// When the drive runs the same way as `from` to `to`, a search finds the first point and one
// polyline follows. Otherwise the whole drive is scanned and each run of points inside the strip
// is drawn separately.
void DrawCurve(DrawingSurface& surface, const StripAxes& axes, const CMessFahrtDaten& drive,
               int from, int to, bool clampNegative, bool speed) {
  // An offset of 1.5 moves the stations by 15.
  const int offset = TruncateToInt(drive.ComparisonOffset() * 10.0);
  const bool ascending = drive.IsAscending();
  const int n = drive.DisplayedCount();
  // Added in 64 bits, since a station near the int limit plus the offset would overflow an int.
  auto station = [&](int i) { return static_cast<long long>(drive.StationAt(i)) + offset; };
  auto y = [&](int i) {
    if (speed) {
      const double v = drive.SpeedAt(i);
      // A negative speed has no place on the scale and goes 50 units below the zero line: with
      // zero at position 1000 it is drawn at -1050.
      return v < 0 ? -(axes.speed.ToPosition(0.0) + 50) : axes.SpeedY(v);
    }
    int v = drive.ValueAt(i);
    if (clampNegative && v < 0) v = 0;
    // Values are tenths of a millimetre, so 35 is drawn at 3.5.
    return axes.ValueY(v / 10.0);
  };
  auto draw = [&](std::vector<Point>& points) {
    if (points.empty()) return;
    if (points.size() == 1) points.push_back(points.front());  // a lone point is still a dot
    surface.Polyline(points);
    points.clear();
  };
  std::vector<Point> points;
  // Equal ends count as falling here, so an ascending drive with `from` equal to `to` is scanned
  // too.
  if (n > 1 && ascending != (from < to)) {
    // A comparison drive measured in the other direction, its stations on the main
    // drive's road: every run of its points inside the strip, as it comes.
    const long long lo = std::min(from, to);
    const long long hi = std::max(from, to);
    for (int i = 0; i < n; ++i) {
      const long long s = station(i);
      // A point outside ends the current run; without this, a line would join two runs across the
      // gap between them.
      if (s < lo || s > hi) {
        draw(points);
        continue;
      }
      points.push_back({axes.X(static_cast<double>(s)), y(i)});
    }
    // The last run is still pending if the drive ended inside the strip.
    draw(points);
    return;
  }
  // The first point at or past `from` in drive direction; stations in order allow a
  // binary search, which paging far into a long drive needs.
  auto before = [&](int i) { return ascending ? station(i) < from : station(i) > from; };
  const StationOrder order = drive.DisplayedOrder();
  int first = 0;
  // Halving the range needs stations ordered throughout. Where the displayed points are not, the
  // linear search below finds the first match by position in the drive.
  if (ascending ? order.rising : order.falling) {
    int hi = n;
    while (first < hi) {
      const int mid = first + (hi - first) / 2;
      // Points below `first` lie before `from`; `hi` is either n or a point at or past it. The
      // loop ends when the two meet.
      if (before(mid))
        first = mid + 1;
      else
        hi = mid;
    }
  } else {
    while (first < n && before(first)) ++first;
  }
  // The whole drive lies before the strip, or it has no points.
  if (first == n) return;
  // A negative speed at the first point leaves out the whole curve, whereas a later one is drawn
  // below the zero line.
  if (speed && drive.SpeedAt(first) < 0) return;
  for (int i = first; i < n; ++i) {
    const long long s = station(i);
    if (ascending ? s > to : s < to) break;
    points.push_back({axes.X(static_cast<double>(s)), y(i)});
  }
  draw(points);
}

BoundaryBar DrawBoundaryMark(DrawingSurface& surface, const StripAxes& axes, int zoomLevel,
                             int station, int yBase, int h, std::string_view leftText,
                             std::string_view rightText, int maxTop,
                             std::span<const std::pair<int, int>> above) {
  struct Look {
    int font;
    int top;  // yt = yBase x top / 500
    int spacing;
  };
  // Zoom levels outside 1 to 5 take the last look.
  const Look look = zoomLevel == 1   ? Look{8, 1140, 420}
                    : zoomLevel == 2 ? Look{6, 980, 330}
                    : zoomLevel == 3 ? Look{6, 800, 300}
                    : zoomLevel == 4 ? Look{5, 580, 200}
                    : zoomLevel == 5 ? Look{5, 600, 200}
                                     : Look{8, 1200, 450};
  const int x = axes.X(station);
  const SurfaceStateGuard guard(surface);
  surface.SetPen({PenStyle::Solid, 50, kBoundaryColour});
  surface.SetTextColour(kBoundaryColour);
  surface.SetFont(StripFont(look.font));
  // The product is formed in 64 bits and only the quotient is narrowed. With yBase 500 at zoom
  // level 1 the labels start at 1140.
  const int yt = static_cast<int>(static_cast<long long>(yBase) * look.top / 500);
  // Each side's labels where they meet a text above (the strip above's station labels):
  // lowered to `maxTop`; the left ones at the strip's start, where lower would take
  // them onto the value labels, moved left past that text instead.
  int leftX = x - 100;
  int leftTop = yt;
  int rightTop = yt;
  int capTop = INT_MAX;
  // With the default `maxTop` this is never true, so no text is measured and the labels keep their
  // normal height.
  if (yt > maxTop) {
    const auto widest = [&](std::string_view text) {
      return std::max(surface.TextExtent(FieldAt(text, '|', 0)).width,
                      surface.TextExtent(FieldAt(text, '|', 1)).width);
    };
    const int leftWidth = widest(leftText);
    const int rightEnd = x + 100 + widest(rightText);
    for (const auto& [from, to] : above) {
      // The left labels end at x - 100 and the comparisons are strict, so a text that merely
      // touches them does not count as meeting them.
      if (from < x - 100 && x - 100 - leftWidth < to) {
        // With x at 500 and labels 600 wide, their left edge would be at -200. They then end at
        // 400, or at the start of the text above if that is further left.
        if (x - 100 - leftWidth < 0)
          leftX = std::min(leftX, from);
        else
          leftTop = maxTop;
      }
      if (from < rightEnd && x + 100 < to) rightTop = maxTop;
      // The cap itself keeps below that text too.
      if (from < x + BoundaryBar::kCapHalf && x - BoundaryBar::kCapHalf < to) capTop = maxTop;
    }
  }
  const int yb = -h - 100;
  // The bar reaches up to the higher of the two label blocks, so lowering one side alone does not
  // shorten it. Only a text meeting the cap forces it down to `maxTop`.
  const int top = std::min(std::max(leftTop, rightTop), capTop);
  surface.MoveTo({x, top});
  surface.LineTo({x, yb});
  for (const int y : {top, yb}) {
    surface.MoveTo({x - BoundaryBar::kCapHalf, y});
    surface.LineTo({x + BoundaryBar::kCapHalf, y});
  }
  surface.SetTextAlign({HAlign::Right, VAlign::Top});
  surface.TextOut({leftX, leftTop}, FieldAt(leftText, '|', 0));
  surface.TextOut({leftX, leftTop - look.spacing}, FieldAt(leftText, '|', 1));
  surface.SetTextAlign({HAlign::Left, VAlign::Top});
  surface.TextOut({x + 100, rightTop}, FieldAt(rightText, '|', 0));
  surface.TextOut({x + 100, rightTop - look.spacing}, FieldAt(rightText, '|', 1));
  return {x, top, yb};
}

void DrawLimitLine(DrawingSurface& surface, const StripAxes& axes, int from, int to, int limit,
                   const Pen& pen) {
  const SurfaceStateGuard guard(surface);
  surface.SetPen(pen);
  const int y = axes.ValueY(limit / 10.0);
  surface.MoveTo({axes.X(from), y});
  surface.LineTo({axes.X(to), y});
}

// `from` is the lower station in both directions; only the counting starts at the other end. With
// from 1000, half 1 and phase 5 the first ascending band runs from 1015 to 1035 and the next
// starts at 1055.
void DrawRaster(DrawingSurface& surface, const StripAxes& axes, int from, int to, int phase,
                int half, bool ascending) {
  const SurfaceStateGuard guard(surface);
  // Without an invisible pen the bands would get outlines.
  surface.SetPen({PenStyle::Invisible, 0, kBlack});
  surface.SetBrush({BrushStyle::Solid, kRasterColour});
  const int top = axes.ValueY(-5.0);
  const int bottom = axes.ValueY(25.0);
  if (ascending) {
    for (long long s = static_cast<long long>(from) + 20 * half - phase; s <= to; s += 40) {
      // Bands are cut at the strip's ends, so none is drawn past the plot area.
      surface.Rectangle({axes.X(static_cast<double>(std::max<long long>(s, from))), top,
                         axes.X(static_cast<double>(std::min<long long>(s + 20, to))), bottom});
    }
  } else {
    for (long long s = static_cast<long long>(to) + phase - 20 * half; s >= from; s -= 40) {
      surface.Rectangle({axes.X(static_cast<double>(std::min<long long>(s, to))), top,
                         axes.X(static_cast<double>(std::max<long long>(s - 20, from))), bottom});
    }
  }
}

// Begins a new strip by making the rows free from `firstFree` again. At zoom 1 the tops of the
// three rows that Place uses lie at -1600, -2133 and -2666.
void CTextboxVerwaltung::Reset(int firstFree, int rightLimit, double zoom) {
  nextFree_.fill(firstFree);
  rightLimit_ = rightLimit;
  rowHeights_ = {TruncateToInt(-1600 * zoom), TruncateToInt(-2133 * zoom),
                 TruncateToInt(-2666 * zoom), 0, TruncateToInt(940 * zoom)};
}

// Takes the first row that is free at x and has room before the right limit. In a row free from 0,
// a box 500 wide for x 2000 goes to 1500 and leaves the row free from 2100; for x 300 it starts at
// 0, and the row is free from 600.
CTextboxVerwaltung::Position CTextboxVerwaltung::Place(int w, int x) {
  for (std::size_t row = 0; row < 3; ++row) {
    const int c = nextFree_[row];
    if (x >= c && c + w <= rightLimit_) {
      const int left = c + w < x ? x - w : c;  // the box ends at x when there is room
      nextFree_[row] = left + w + 100;
      return {left, rowHeights_[row]};
    }
  }
  // With no suitable row, the first is used from its free position regardless of the right limit,
  // so the box may start right of x. The second row then counts as free from 100 before this box.
  const int c = nextFree_[0];
  const int left = c + w < x ? x - w : c;
  nextFree_[0] = left + w + 100;
  nextFree_[1] = left - 100;
  return {left, rowHeights_[0]};
}

void DrawRangeTextBox(DrawingSurface& surface, std::string_view text, Colour colour,
                      const Font& font, int xMid, int yBottom, int xRightLimit, double zoom) {
  const SurfaceStateGuard guard(surface);
  surface.SetFont(font);
  const Size extent = surface.TextExtent(text);
  const int w = extent.width + Scaled(160, zoom);
  const int hb = extent.height + Scaled(50, zoom);
  int left = xMid - w / 2;
  int right = xMid + w / 2;
  // The box is shifted as a whole and keeps its width: centred at 900, 400 wide and limited to
  // 1000, it runs from 600 to 1000.
  if (right > xRightLimit) {
    left -= right - xRightLimit;
    right = xRightLimit;
  }
  surface.SetPen({PenStyle::Solid, 10, colour});
  surface.SetBrush({BrushStyle::Solid, kWhite});
  const Rect box{left, yBottom + hb, right, yBottom};
  surface.Rectangle(box);
  surface.SetTextColour(colour);
  surface.DrawTextInRect(box, text, BoxLayout::Centred);
}

std::optional<Rect> DrawTextBox(DrawingSurface& surface, CTextboxVerwaltung& placer,
                                std::string_view text, Colour colour, const Font& font, int x,
                                int yZero, double zoom) {
  const SurfaceStateGuard guard(surface);
  // The font must be selected before measuring, because the measured width decides the row and the
  // box's place in it.
  surface.SetFont(font);
  const Size extent = surface.TextExtent(text);
  const int w = extent.width + Scaled(160, zoom);
  const int hb = extent.height + Scaled(50, zoom);
  const CTextboxVerwaltung::Position at = placer.Place(w, x);
  // A position of 0, 0 is read as no room. Place has already moved the row's free position by
  // then.
  if (at.left == 0 && at.top == 0) return std::nullopt;
  const int left = at.left;
  const int right = left + w;
  const int top = at.top;
  const int bottom = top - hb;
  // The pointer's base is cut at the box's edges, so it is narrower when x lies near one; its tip
  // stays at x.
  const int p1 = std::max(x - Scaled(100, zoom), left);
  const int p3 = std::min(x + Scaled(100, zoom), right);
  std::vector<Point> outline;
  if (yZero < top) {  // the zero line below the box top: the pointer on the lower edge
    outline = {{p1, bottom},  {x, bottom - Scaled(200, zoom)},
               {p3, bottom},  {right, bottom},
               {right, top},  {left, top},
               {left, bottom}};
  } else {
    outline = {{p1, top},       {x, top + Scaled(200, zoom)},
               {p3, top},       {right, top},
               {right, bottom}, {left, bottom},
               {left, top}};
  }
  surface.SetPen({PenStyle::Solid, 10, colour});
  surface.SetBrush({BrushStyle::Solid, kWhite});
  surface.Polygon(outline);
  surface.SetTextColour(colour);
  surface.DrawTextInRect({left, top, right, bottom}, text, BoxLayout::Centred);
  const Rect covered = yZero < top ? Rect{left, top, right, bottom - Scaled(200, zoom)}
                                   : Rect{left, top + Scaled(200, zoom), right, bottom};
  return covered;
}

}  // namespace rilvex
