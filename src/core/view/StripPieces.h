// The pieces a diagram strip is drawn from: the view's fonts, the strip's axis scales,
// the curves, section boundary marks, limit lines, the 2 m raster, range-text and text
// boxes, and the placer that keeps text boxes apart. Everything draws on a
// DrawingSurface in the strip's local units (0, 0 at the plot area's top-left corner,
// y upward) and leaves the surface as it found it.
#pragma once

#include <array>
#include <climits>
#include <optional>
#include <span>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "measurement/MessFahrtDaten.h"
#include "platform/DrawingSurface.h"
#include "view/AxisScale.h"

namespace rilvex {

// F1 ... F8 of the view, all "Arial".
const Font& StripFont(int n);  // n = 1 ... 8

inline constexpr Colour kBoundaryColour = Colour::FromHex(0xFF00FF);
inline constexpr Colour kRasterColour = Colour::FromHex(0xD1D1D1);
inline constexpr Colour kSelectionColour = Colour::FromHex(0xFFFF7F);
inline constexpr Colour kExcludedColour = Colour::FromHex(0x505050);
inline constexpr Colour kNotConsideredColour = Colour::FromHex(0x7F7F7F);

// The three scales of a strip from station a to e, plot width w and height h.
struct StripAxes {
  AxisScale x;      // stations: a at 0, e at w
  AxisScale y;      // values, mm: -5.0 at the top, 25.0 at the bottom
  AxisScale speed;  // km/h: 12.0 at the top, 0.0 at the bottom
  int X(double station) const { return x.ToPosition(station); }
  // The drawn y (negative below the top) of a value in mm, of a speed in km/h.
  int ValueY(double mm) const { return Down(y.ToPosition(mm)); }
  int SpeedY(double kmh) const { return Down(speed.ToPosition(kmh)); }
  // Positions saturate at the int limits (a speed of 1e300 km/h in a file); the lowest
  // one has no negation.
  static int Down(int position) { return position == INT_MIN ? INT_MAX : -position; }
};
StripAxes MakeStripAxes(int a, int e, int w, int h);

// One polyline of a drive from station `from` to `to` in drive direction, the stations
// moved by the drive's comparison offset; values below 0 drawn as 0 when asked.
void DrawCurve(DrawingSurface& surface, const StripAxes& axes, const CMessFahrtDaten& drive,
               int from, int to, bool clampNegative, bool speed);

// A section boundary: a magenta bar with the two sections' labels ("text|text") left and
// right of it, placed by the zoom level. Returns where its bar and caps were drawn.
struct BoundaryBar {
  int x;
  int top;     // the upper cap
  int bottom;  // the lower cap
  static constexpr int kCapHalf = 150;
  static constexpr int kPenHalf = 25;
};
BoundaryBar DrawBoundaryMark(DrawingSurface& surface, const StripAxes& axes, int zoomLevel,
                             int station, int yBase, int h, std::string_view leftText,
                             std::string_view rightText, int maxTop = INT_MAX,
                             std::span<const std::pair<int, int>> above = {});

// A section's limit value (0.1 mm) as a line from one station to another.
void DrawLimitLine(DrawingSurface& surface, const StripAxes& axes, int from, int to, int limit,
                   const Pen& pen);

// The 2 m raster: light grey bands 20 dm wide every 40 dm.
void DrawRaster(DrawingSurface& surface, const StripAxes& axes, int from, int to, int phase,
                int half, bool ascending);

// Keeps text boxes apart in three rows above the curve.
class CTextboxVerwaltung {
 public:
  void Reset(int firstFree, int rightLimit, double zoom);
  struct Position {
    int left = 0;
    int top = 0;
  };
  // Where a box of width w for station position x goes.
  Position Place(int w, int x);

 private:
  std::array<int, 5> rowHeights_{};
  std::array<int, 5> nextFree_{};
  int rightLimit_ = 0;
};

// The box of a range text, centred at xMid above yBottom, kept left of xRightLimit.
void DrawRangeTextBox(DrawingSurface& surface, std::string_view text, Colour colour,
                      const Font& font, int xMid, int yBottom, int xRightLimit, double zoom);

// A text box at station position x with a pointer toward the zero line yZero. The
// rectangle it covers with its pointer, in the surface's coordinates; none when the
// placer found no room.
std::optional<Rect> DrawTextBox(DrawingSurface& surface, CTextboxVerwaltung& placer,
                                std::string_view text, Colour colour, const Font& font, int x,
                                int yZero, double zoom);

}  // namespace rilvex
