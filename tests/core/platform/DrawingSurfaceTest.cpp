/*
 * Checks the colour type, the saving and restoring of drawing settings, and the recording surface
 * that stands in for a real one. The settings form one state value that SaveState stacks and
 * RestoreState brings back, so the tests compare whole states. The recording surface also keeps a
 * text log and a copy of the state for its calls.
 */
#include "platform/DrawingSurface.h"

#include <gtest/gtest.h>

#include "support/RecordingSurface.h"

namespace rilvex {
namespace {

using testing::RecordingSurface;

TEST(DrawingSurface, ColourKeepsRedInTheLowByte) {
  constexpr Colour magenta = Colour::FromHex(0xFF00FF);
  static_assert(magenta.ref == 0x00FF00FF);
  // Magenta reads the same in either byte order; orange does not, so it shows that red 0xFF lands
  // in the low byte and green 0x80 above it.
  constexpr Colour orange = Colour::Rgb(0xFF, 0x80, 0x00);
  static_assert(orange.ref == 0x000080FF);
  static_assert(orange.Red() == 0xFF && orange.Green() == 0x80 && orange.Blue() == 0);
  EXPECT_EQ(testing::HexOf(Colour::FromHex(0x505050)), "505050");
}

TEST(DrawingSurface, RestoreBringsBackEverySetting) {
  RecordingSurface surface;
  const SurfaceState fresh = surface.State();

  surface.SaveState();
  surface.SetWindowOrigin({-1100, 600});
  surface.OffsetWindowOrigin(-100, 50);
  surface.SetPen({PenStyle::Solid, 50, Colour::FromHex(0xFF00FF)});
  surface.SetBrush({BrushStyle::BackwardDiagonalHatch, Colour::FromHex(0x505050)});
  surface.SetFont({"Courier New", 350, 1, 400, true});
  surface.SetTextAlign({HAlign::Right, VAlign::Baseline});
  surface.SetTextColour(Colour::FromHex(0x7F7F7F));
  surface.SetBackgroundColour(kBlack);
  surface.SetBackgroundMode(BackgroundMode::Transparent);
  surface.MoveTo({5, 5});
  // The offset adds to the origin: -1100 - 100 is -1200 and 600 + 50 is 650.
  EXPECT_EQ(surface.WindowOrigin(), (Point{-1200, 650}));

  // A second, nested save: the first restore must return to the pen of width 50, not to the fresh
  // state.
  surface.SaveState();
  surface.SetPen({PenStyle::Invisible, 0, kBlack});
  const SurfaceState inner = surface.State();
  surface.RestoreState();
  EXPECT_NE(surface.State(), inner);
  EXPECT_EQ(surface.State().pen.width, 50);

  surface.RestoreState();
  EXPECT_EQ(surface.State(), fresh);
  surface.RestoreState();  // unbalanced: nothing to restore, nothing changes
  EXPECT_EQ(surface.State(), fresh);
}

TEST(DrawingSurface, GuardRestoresOnLeavingScope) {
  RecordingSurface surface;
  const SurfaceState fresh = surface.State();
  {
    SurfaceStateGuard guard(surface);
    surface.SetFont({"Arial", 300, 900, 700, false});
  }
  EXPECT_EQ(surface.State(), fresh);
}

TEST(RecordingSurface, RecordsCallsWithTheirState) {
  RecordingSurface surface;
  surface.SetPen({PenStyle::Solid, 30, Colour::FromHex(0x00FF00)});
  surface.MoveTo({0, 0});
  surface.LineTo({100, -200});
  surface.SetFont({"Arial", 500, 0, 400, false});
  const Point curve[] = {{0, 0}, {10, -5}, {20, 3}};
  surface.Polyline(curve);
  surface.TextOut({10, -20}, "abc");
  surface.TextOutUtf8({0, 0}, "∑");
  surface.DrawTextInRect({0, 0, 100, -50}, "x", BoxLayout::LeftVCentred);

  EXPECT_EQ(surface.Log(), (std::vector<std::string>{
                               "SetPen solid 30 00FF00",
                               "MoveTo 0,0",
                               "LineTo 100,-200",
                               "SetFont \"Arial\" 500 0 400",
                               "Polyline 0,0 10,-5 20,3",
                               "TextOut 10,-20 \"abc\"",
                               "TextOutUtf8 0,0 \"∑\"",
                               "DrawTextInRect 0,0 100,-50 leftvcentred \"x\"",
                           }));
  const auto lines = surface.CallsOf("LineTo");
  ASSERT_EQ(lines.size(), 1u);
  // A recorded line holds both ends, its start taken from the preceding MoveTo.
  EXPECT_EQ(lines[0].points, (std::vector<Point>{{0, 0}, {100, -200}}));
  EXPECT_EQ(lines[0].state.pen.width, 30);
  // LineTo moves the position, but the later polyline and text calls leave it there.
  EXPECT_EQ(surface.State().position, (Point{100, -200}));

  // Fixed metrics: 6/10 of the height per byte, one height high.
  EXPECT_EQ(surface.TextExtent("abcd"), (Size{1200, 500}));
}

}  // namespace
}  // namespace rilvex
