/*
 * Checks the pieces a diagram strip is drawn from: curves, section boundary marks, raster, limit
 * lines and text boxes. The tests build small drives, map them through strip axes and compare the
 * recorded calls with positions worked out by hand. The axes used here spread 250 dm over 25,000
 * units, so one decimetre is 100 units wide and the strip is 3200 high. Text boxes go through a
 * placer that remembers what it has placed, so the order of its calls decides where the next box
 * lands.
 */
#include "view/StripPieces.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "support/DriveBuilder.h"
#include "support/RecordingSurface.h"

namespace rilvex {
namespace {

using testing::RecordingSurface;

// One point per decimetre from `first`, each with its value (0.1 mm) and speed.
CMessFahrtDaten Drive(const std::vector<std::pair<int, double>>& valuesAndSpeeds, int first = 0) {
  // The range ends at first + size - 1 so that the drive has exactly one point for each pair; the
  // index in Each then stays within the vector.
  return testing::DriveBuilder()
      .Range(first, first + static_cast<int>(valuesAndSpeeds.size()) - 1)
      .Each([&](MESSUNG& m, std::size_t i) {
        m.value = valuesAndSpeeds[i].first;
        m.speed = valuesAndSpeeds[i].second;
      })
      .Build();
}

TEST(TextboxPlacer, FiveBoxesAtOneStation) {
  CTextboxVerwaltung placer;
  placer.Reset(0, 100000, 1.0);
  const int x = 20000;
  const int w = 3000;
  // In order of placing: three boxes ending at the station, in rows 533 apart, then one starting
  // 100 right of it in the top row, then one starting at the station itself in the second row.
  const CTextboxVerwaltung::Position expected[] = {
      {x - w, -1600}, {x - w, -2133}, {x - w, -2666}, {x + 100, -1600}, {x, -2133}};
  for (const auto& e : expected) {
    const auto at = placer.Place(w, x);
    EXPECT_EQ(at.left, e.left);
    EXPECT_EQ(at.top, e.top);
  }
}

TEST(StripPieces, CurvesClampAndMarkMissingSpeeds) {
  const StripAxes axes = MakeStripAxes(0, 250, 25000, 3200);
  const CMessFahrtDaten drive = Drive({{10, 4.0}, {-3, -1.0}, {20, 6.0}, {30, 4.0}});
  RecordingSurface surface;
  // With the last argument false the values are drawn, with true the speeds.
  DrawCurve(surface, axes, drive, 0, 2, true, false);
  ASSERT_EQ(surface.CallsOf("Polyline").size(), 1u);
  const auto values = surface.CallsOf("Polyline")[0].points;
  ASSERT_EQ(values.size(), 3u);              // the point at `to` itself is in, the next is not
  EXPECT_EQ(values[1].y, axes.ValueY(0.0));  // -0.3 mm on the zero line
  EXPECT_EQ(values[2].x, axes.X(2));

  surface.Clear();
  DrawCurve(surface, axes, drive, 0, 3, false, true);
  const auto speeds = surface.CallsOf("Polyline")[0].points;
  // A missing speed inside the curve is kept as a point at -3250, so the line dips out of the
  // strip and the number of points stays the same.
  EXPECT_EQ(speeds[1].y, -(3200 + 50));  // no speed: 50 below the strip's bottom
  EXPECT_EQ(speeds[0].y, axes.SpeedY(4.0));

  surface.Clear();
  // Starting at station 1, which has no speed, suppresses the whole curve although stations 2 and
  // 3 have one.
  DrawCurve(surface, axes, drive, 1, 3, false, true);  // the first point in range has no speed
  EXPECT_TRUE(surface.Calls().empty());
  DrawCurve(surface, axes, drive, 10, 20, false, false);  // the drive never reaches 10
  EXPECT_TRUE(surface.Calls().empty());
}

TEST(StripPieces, CurveStartsAtTheFirstPointInRangeWhateverTheOrder) {
  const StripAxes axes = MakeStripAxes(0, 250, 25000, 3200);
  struct Case {
    std::vector<int> stations;
    int from;
    int to;
    std::vector<int> drawn;  // stations of the polyline
  };
  // In the third case the walk stops at 6, the first station not below 3, and from there takes the
  // points as they come, so 2 is drawn although it lies before the range.
  const Case cases[] = {
      {{0, 1, 2, 3, 4, 5, 6, 7}, 5, 6, {5, 6}},     // in order: searched
      {{0, 1, 1, 1, 2, 3}, 1, 2, {1, 1, 1, 2}},     // equal stations: the first of them
      {{0, 6, 2, 3, 7, 8}, 3, 8, {6, 2, 3, 7, 8}},  // out of order: walked
      {{10, 8, 6, 4, 2, 0}, 6, 2, {6, 4, 2}},       // descending
  };
  for (const Case& c : cases) {
    const CMessFahrtDaten drive = testing::DriveBuilder().Stations(c.stations).Build();
    RecordingSurface surface;
    DrawCurve(surface, axes, drive, c.from, c.to, false, false);
    const auto polylines = surface.CallsOf("Polyline");
    ASSERT_EQ(polylines.size(), 1u);
    std::vector<int> drawn;
    // Turns the drawn x back into a station; adding 0.5 before the cast rounds to the nearest one
    // instead of cutting off.
    for (const Point p : polylines[0].points)
      drawn.push_back(static_cast<int>(axes.x.ToValue(p.x) + 0.5));
    EXPECT_EQ(drawn, c.drawn) << c.from;
  }
}

// Speeds are not bounded by the readers: a huge or infinite one draws at the int limit.
TEST(StripPieces, HugeSpeedsStayDefined) {
  const StripAxes axes = MakeStripAxes(0, 250, 25000, 3200);
  // Converting a double beyond the range of int is undefined in C++, hence the limit. The ordinary
  // 4.0 behind the two shows that the points after them are still drawn normally.
  const double huge[] = {1e300, std::numeric_limits<double>::infinity(), 4.0};
  const CMessFahrtDaten drive = Drive({{10, huge[0]}, {10, huge[1]}, {10, huge[2]}});
  RecordingSurface surface;
  DrawCurve(surface, axes, drive, 0, 2, false, true);
  const auto speeds = surface.CallsOf("Polyline")[0].points;
  ASSERT_EQ(speeds.size(), 3u);
  EXPECT_EQ(speeds[0].y, INT_MAX);
  EXPECT_EQ(speeds[1].y, INT_MAX);
  EXPECT_EQ(speeds[2].y, axes.SpeedY(4.0));
}

TEST(StripPieces, BoundaryMarkRasterAndLimitLine) {
  const StripAxes axes = MakeStripAxes(0, 250, 25000, 3200);
  RecordingSurface surface;
  const SurfaceState before = surface.State();
  DrawBoundaryMark(surface, axes, 4, 100, 500, 3200, "GW 4.0mm|FSB 350cm", "GW 3.0mm|FSB 300cm");
  EXPECT_EQ(surface.State(), before);
  const auto texts = surface.CallsOf("TextOut");
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].line, "TextOut 9900,580 \"GW 4.0mm\"");
  EXPECT_EQ(texts[1].line, "TextOut 9900,380 \"FSB 350cm\"");
  EXPECT_EQ(texts[2].state.align.horizontal, HAlign::Left);
  EXPECT_EQ(texts[3].line, "TextOut 10100,380 \"FSB 300cm\"");
  EXPECT_EQ(surface.CallsOf("LineTo")[0].points[1], (Point{10000, -3300}));
  EXPECT_EQ(texts[0].state.font, StripFont(5));
  EXPECT_EQ(texts[0].state.textColour, kBoundaryColour);

  surface.Clear();
  DrawRaster(surface, axes, 0, 100, 5, 1, true);  // bands from 15 dm every 40 dm
  const auto bands = surface.CallsOf("Rectangle");
  // The bands cover 15 to 35, 55 to 75 and 95 to 115 dm; the last is cut off at 100.
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_EQ(bands[0].points[0].x, axes.X(15));
  EXPECT_EQ(bands[0].points[1].x, axes.X(35));
  EXPECT_EQ(bands[2].points[1].x, axes.X(100));  // clipped at the end
  EXPECT_EQ(bands[0].state.brush.colour, kRasterColour);
  EXPECT_EQ(bands[0].state.pen.style, PenStyle::Invisible);

  surface.Clear();
  // The limit is given in 0.1 mm, so 40 lies at the height of 4.0 mm.
  DrawLimitLine(surface, axes, 0, 250, 40, {PenStyle::Solid, 20, Colour::FromHex(0xFF1E00)});
  EXPECT_EQ(surface.CallsOf("LineTo")[0].points,
            (std::vector<Point>{{0, axes.ValueY(4.0)}, {25000, axes.ValueY(4.0)}}));
}

TEST(StripPieces, TextBoxesPointAtTheirStation) {
  RecordingSurface surface;
  CTextboxVerwaltung placer;
  placer.Reset(0, 100000, 1.0);
  DrawTextBox(surface, placer, "Schacht", Colour::FromHex(0x0000FF), StripFont(5), 5000, -1066,
              1.0);
  const auto polygon = surface.CallsOf("Polygon");
  ASSERT_EQ(polygon.size(), 1u);
  // Width 7 x 150 + 160 = 1210, height 250 + 50; row 0 at -1600; zero line above: pointer up.
  EXPECT_EQ(polygon[0].points[1], (Point{5000, -1600 + 200}));
  // The box ends at its station, so its top right corner and the pointer's tip 200 above share the
  // x 5000.
  EXPECT_EQ(polygon[0].points[3], (Point{5000, -1600}));
  EXPECT_EQ(surface.CallsOf("DrawTextInRect")[0].text, "Schacht");
  EXPECT_EQ(surface.State(), SurfaceState{});

  surface.Clear();
  DrawRangeTextBox(surface, "Baustelle", Colour::FromHex(0x00FF00), StripFont(5), 24900, -500,
                   25200, 1.0);
  const auto box = surface.CallsOf("Rectangle")[0].points;
  // The box is 9 * 150 + 160 = 1510 wide and would pass the limit from 24900, so it is pushed back
  // and begins at 23690.
  EXPECT_EQ(box[1].x, 25200);  // moved left to the right limit
  EXPECT_EQ(box[0].x, 25200 - (9 * 150 + 160));
}

}  // namespace
}  // namespace rilvex
