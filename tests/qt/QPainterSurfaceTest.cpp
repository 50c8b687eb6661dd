/*
 * Draws through the surface onto a small white image and reads the pixels back, to pin down how
 * logical units become device pixels. Logical x runs right and y upward, so points below the top
 * edge have negative y. Draw runs a drawing function on a fresh image; Inked and InkBox then turn
 * the result into positions to compare. Text is checked by the extent of its ink with some
 * tolerance, since glyph shapes depend on the fonts at hand, while lines and fills are probed at
 * chosen pixels.
 */
#include "qt/QPainterSurface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <functional>

namespace rilvex {
namespace {

// 254 dpi: one pixel is 10 logical units (0.1 mm).
constexpr int kDotsPerMetre = 10000;

QImage WhiteImage(int width = 400, int height = 400) {
  QImage image(width, height, QImage::Format_RGB32);
  // The pixel positions expected below rest on this resolution, so it is set before a painter
  // opens the image. The default 400 px are 4000 logical units.
  image.setDotsPerMeterX(kDotsPerMetre);
  image.setDotsPerMeterY(kDotsPerMetre);
  image.fill(Qt::white);
  return image;
}

// Judged by grey value, so strong colours count as ink too: pure red gives 87 and pure blue 39,
// while the yellow fill 0xFFFF7F gives 235.
bool Inked(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The box around all dark pixels.
QRect InkBox(const QImage& image) {
  // Starts as a null rectangle, and uniting that with a pixel gives just the pixel. An image
  // without ink therefore returns an invalid box. Its right() and bottom() are the last dark
  // column and row, not the ones after.
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Inked(image, x, y)) box |= QRect(x, y, 1, 1);
  return box;
}

// Each call has its own image, painter and surface, so no pen, font or origin carries over from
// one drawing to the next.
QImage Draw(const std::function<void(QPainterSurface&)>& draw, int width = 400, int height = 400) {
  QImage image = WhiteImage(width, height);
  QPainter painter(&image);
  QPainterSurface surface(painter);
  draw(surface);
  // Releases the image before it is returned, so no painter is still active on it.
  painter.end();
  return image;
}

TEST(QPainterSurface, LinesLandWhereTheLogicalUnitsSay) {
  const QImage image = Draw([](QPainterSurface& s) {
    // Coordinates ending in 5 run through the middle of a pixel. A line at exactly 2000 would lie
    // on the border of two rows, and rounding would decide which one is dark.
    s.MoveTo({0, -2005});  // 200.5 px down, y upward
    s.LineTo({4000, -2005});
    s.SetWindowOrigin({-505, 505});  // what follows moves 50.5 px right and down
    // The window origin is the logical point shown at the top left corner, so x lands at (x + 505)
    // / 10 and y at (505 - y) / 10.
    s.MoveTo({1000, 0});
    s.LineTo({1000, -1000});
  });
  EXPECT_TRUE(Inked(image, 10, 200));
  EXPECT_TRUE(Inked(image, 399, 200));
  // White four pixels to either side bounds both the position and the thickness of the line.
  EXPECT_FALSE(Inked(image, 10, 196));
  EXPECT_FALSE(Inked(image, 10, 204));
  // The vertical line: x = 100 + 50.5, from y = 50.5 to 150.5.
  EXPECT_TRUE(Inked(image, 150, 100));
  EXPECT_FALSE(Inked(image, 146, 100));
  EXPECT_FALSE(Inked(image, 150, 40));
  EXPECT_TRUE(Inked(image, 150, 60));
}

TEST(QPainterSurface, WiderPensAreWiderAndRestoreRestores) {
  const QImage image = Draw([](QPainterSurface& s) {
    s.SaveState();
    // Nothing is drawn with this pen before the restore; if the restore missed it, the first line
    // would come out wide and red.
    s.SetPen({PenStyle::Solid, 100, Colour::FromHex(0xFF0000)});  // 10 px wide
    s.RestoreState();
    s.MoveTo({0, -1005});
    s.LineTo({4000, -1005});
    s.SetPen({PenStyle::Solid, 100, Colour::FromHex(0xFF0000)});
    s.MoveTo({0, -3005});
    s.LineTo({4000, -3005});
  });
  // After the restore the thin black pen draws again.
  EXPECT_EQ(image.pixel(200, 100), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(200, 103), qRgb(255, 255, 255));
  // The 10 px pen is centred on 300.5 and covers 295.5 to 305.5. Rows 296 and 304 lie wholly
  // inside, so their colour is unblended, and row 310 lies outside.
  EXPECT_EQ(image.pixel(200, 304), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(200, 296), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(200, 310), qRgb(255, 255, 255));
}

// "L": its long stroke runs down the left side, its foot along the bottom.
void ExpectUprightL(const QImage& image, const QRect& box) {
  // Without ink there is nothing to probe. The assertion leaves this helper only; the calling test
  // goes on.
  ASSERT_TRUE(box.isValid());
  // The insets scale with the letter and move the probes off the smoothed edges into the strokes.
  // The foot is thin compared with the letter's height, hence the smaller inset at the bottom.
  const int left = box.left() + box.width() / 8;
  const int right = box.right() - box.width() / 8;
  const int top = box.top() + box.height() / 8;
  const int bottom = box.bottom() - box.height() / 16;
  EXPECT_TRUE(Inked(image, left, top)) << "stroke not on the left: mirrored sideways";
  EXPECT_FALSE(Inked(image, right, top)) << "foot at the top: mirrored upside down";
  EXPECT_TRUE(Inked(image, right, bottom));
}

TEST(QPainterSurface, TextStandsUprightAtItsAnchor) {
  const QImage image = Draw([](QPainterSurface& s) {
    s.SetFont({"Arial", 1500, 0, 700, false});  // 150 px cell
    s.SetBackgroundMode(BackgroundMode::Transparent);
    s.SetTextAlign({HAlign::Left, VAlign::Top});
    s.TextOut({1000, -1000}, "L");
  });
  const QRect box = InkBox(image);
  ExpectUprightL(image, box);
  // Left/top: the ink starts right of and below (100, 100), within the cell.
  EXPECT_GE(box.left(), 100);
  // The 20 px allow for the blank a font leaves before a letter. The cell itself ends at 100 + 150
  // = 250.
  EXPECT_LE(box.left(), 120);
  EXPECT_GE(box.top(), 100);
  EXPECT_LE(box.bottom(), 250);
}

TEST(QPainterSurface, AlignmentPlacesTheTextAroundItsAnchor) {
  struct Case {
    TextAlign align;
    // Which side of the anchor (200, 200) the ink lies on.
    std::function<bool(const QRect&)> fits;
    const char* name;
  };
  const Case cases[] = {
      {{HAlign::Left, VAlign::Top},
       [](const QRect& b) { return b.left() >= 200 && b.top() >= 200; },
       "left/top"},
      {{HAlign::Right, VAlign::Bottom},
       [](const QRect& b) { return b.right() < 200 && b.bottom() < 200; },
       "right/bottom"},
      {{HAlign::Centre, VAlign::Baseline},
       [](const QRect& b) {
         // An L has no descender, so its ink ends at the baseline; one row is allowed for
         // smoothing. The top has to lie well above, which rules out text centred vertically on
         // the anchor.
         return b.left() < 200 && b.right() > 200 && b.bottom() <= 201 && b.top() < 150;
       },
       "centre/baseline"},
  };
  for (const auto& c : cases) {
    const QImage image = Draw([&](QPainterSurface& s) {
      s.SetFont({"Arial", 1000, 0, 400, false});
      s.SetTextAlign(c.align);
      s.TextOut({2000, -2000}, "LLL");
    });
    const QRect box = InkBox(image);
    EXPECT_TRUE(c.fits(box)) << c.name << ": ink at " << box.left() << "," << box.top() << " "
                             << box.width() << "x" << box.height();
  }
}

TEST(QPainterSurface, EscapementNineHundredRunsUpward) {
  const QImage image = Draw([](QPainterSurface& s) {
    // The 900 is in tenths of a degree, counter-clockwise.
    s.SetFont({"Arial", 600, 900, 400, false});
    s.SetTextAlign({HAlign::Left, VAlign::Bottom});
    s.TextOut({2000, -3500}, "LLLLL");
  });
  const QRect box = InkBox(image);
  ASSERT_TRUE(box.isValid());
  // Five letters in a row are much longer than high, so a tall box proves the turn.
  EXPECT_GT(box.height(), 2 * box.width());
  // Starting at the anchor (200, 350) and rising from it, on its left (the baseline
  // side of text turned counter-clockwise).
  EXPECT_LE(box.bottom(), 352);
  EXPECT_LT(box.top(), 250);
  EXPECT_LE(box.right(), 201);

  // Turned a quarter counter-clockwise, each L's foot points up and its stroke is on
  // the right: the turned letter is upright for a reader who turns the page.
  QTransform turn;
  // A positive angle turns clockwise here, because the y axis of an image points down; this undoes
  // the escapement.
  turn.rotate(90);
  const QImage reader = image.copy(box).transformed(turn);
  // Five equal letters share the width, so the first fifth holds one L.
  QRect first(0, 0, reader.width() / 5, reader.height());
  // InkBox counts from the corner of the crop, so its box is moved back to the coordinates of the
  // whole image.
  ExpectUprightL(reader, InkBox(reader.copy(first)).translated(first.topLeft()));
}

// The axis titles: turned upward, centred on their anchor along the text and hanging
// from it on the side the letters' feet point to (right of the anchor), no further than
// the cell height.
TEST(QPainterSurface, TurnedTextCentreTopHangsRightOfItsAnchor) {
  const QImage image = Draw([](QPainterSurface& s) {
    s.SetFont({"Arial", 300, 900, 700, false});
    s.SetTextAlign({HAlign::Centre, VAlign::Top});
    s.TextOut({2000, -2000}, "Abweichung [mm]");
  });
  const QRect box = InkBox(image);
  ASSERT_TRUE(box.isValid());
  EXPECT_GE(box.left(), 200);
  EXPECT_LE(box.right(), 200 + 30);  // the cell: 300 units, 30 pixels
  // The ink can fall short of the measured text by a different blank at each end, hence the 3 px.
  EXPECT_LE(std::abs((box.top() + box.bottom()) / 2 - 200), 3);
}

TEST(QPainterSurface, OpaqueTextFillsItsCell) {
  const QImage image = Draw([](QPainterSurface& s) {
    s.SetFont({"Arial", 1000, 0, 400, false});
    s.SetBackgroundMode(BackgroundMode::Opaque);
    s.SetBackgroundColour(Colour::FromHex(0x0000FF));
    s.SetTextColour(kWhite);
    s.TextOut({1000, -1000}, "x");
  });
  // The cell covers rows 100 to 200. A small x leaves the corners free, so blue at rows 102 and
  // 196 can come only from the background, and row 210 is already outside.
  EXPECT_EQ(image.pixel(102, 102), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(102, 196), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(102, 210), qRgb(255, 255, 255));
}

TEST(QPainterSurface, HatchRunsFromBottomLeftToTopRight) {
  const QImage image = Draw([](QPainterSurface& s) {
    // Without an outline, the ink counted below is hatching alone.
    s.SetPen({PenStyle::Invisible, 0, kBlack});
    s.SetBrush({BrushStyle::BackwardDiagonalHatch, kBlack});
    s.SetBackgroundMode(BackgroundMode::Transparent);
    s.Rectangle({0, 0, 4000, -4000});
  });
  int inked = 0;
  int alongSlash = 0;
  // The scan stays 100 px inside the image, so the neighbour probed below exists.
  for (int y = 100; y < 300; ++y) {
    for (int x = 100; x < 300; ++x) {
      if (!Inked(image, x, y)) continue;
      ++inked;
      // On a line that rises to the right, the pixel one right and one up is dark as well; on a
      // falling line it would lie in the gap.
      alongSlash += Inked(image, x + 1, y - 1);
    }
  }
  ASSERT_GT(inked, 1000);
  ASSERT_LT(inked, 20000);  // lines with gaps, not a solid fill
  EXPECT_GT(alongSlash, inked * 9 / 10);
}

TEST(QPainterSurface, RectangleIsOutlinedAndFilled) {
  const QImage image = Draw([](QPainterSurface& s) {
    s.SetBrush({BrushStyle::Solid, Colour::FromHex(0xFFFF7F)});
    s.Rectangle({1000, -1000, 3000, -2000});
    const Point triangle[] = {{0, -3000}, {1000, -3000}, {0, -4000}};
    // Replaces the yellow brush, which would otherwise fill the triangle.
    s.SetBrush({BrushStyle::None, kBlack});
    s.Polygon(triangle);
  });
  EXPECT_EQ(image.pixel(200, 150), qRgb(255, 255, 127));
  EXPECT_EQ(image.pixel(100, 150), qRgb(0, 0, 0));
  // The slanted side runs from (100, 300) to (0, 400), so inside means x + (y - 300) < 100, and
  // here that is 40.
  EXPECT_EQ(image.pixel(20, 320), qRgb(255, 255, 255));  // hollow
  EXPECT_TRUE(Inked(image, 50, 300));
}

TEST(QPainterSurface, FontHeightIsTheCellHeight) {
  QImage image = WhiteImage();
  // Declared after the image and so destroyed before it; a painter must not outlive the device it
  // paints on.
  QPainter painter(&image);
  QPainterSurface surface(painter);
  for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
    surface.SetFont({face, 450, 0, 400, false});
    const Size extent = surface.TextExtent("Ebenheit");
    // The cell spans ascent and descent. Their share of the nominal size differs between faces, so
    // a height taken as the nominal size would miss 450.
    EXPECT_NEAR(extent.height, 450, 2) << face;
    EXPECT_GT(extent.width, 1000) << face;
  }
  // Courier New is monospaced: eight characters are eight times one.
  surface.SetFont({"Courier New", 1000, 0, 400, false});
  // Rounding the width of the single W is multiplied by eight, hence the tolerance of 8 units.
  EXPECT_NEAR(surface.TextExtent("iiiiiiii").width, 8 * surface.TextExtent("W").width, 8);
}

TEST(QPainterSurface, TextsBeyondAnySheetAreMeasuredAndDrawnInPart) {
  QImage image = WhiteImage();
  QPainter painter(&image);
  QPainterSurface surface(painter);
  surface.SetFont({"Courier New", 200, 0, 400, false});
  const std::string drawable(kMaxDrawnTextSize, 'x');
  const int width = surface.TextExtent(drawable).width;
  EXPECT_GT(width, 40000);  // far wider than a sheet already
  // Fifty times the text measures the same, so what lies beyond the limit is left out.
  EXPECT_EQ(surface.TextExtent(std::string(50 * kMaxDrawnTextSize, 'x')).width, width);
  // A text 100 characters below the limit is narrower, which shows that the cut is not made
  // earlier.
  EXPECT_LT(surface.TextExtent(std::string(kMaxDrawnTextSize - 100, 'x')).width, width);
}

TEST(QPainterSurface, BoxTextLayouts) {
  struct Case {
    BoxLayout layout;
    std::function<bool(const QRect&)> fits;
    const char* name;
  };
  // Box (100, 100)-(300, 200) px.
  const Case cases[] = {
      {BoxLayout::Centred,
       [](const QRect& b) {
         // A 40 px cell centred in the 100 px high box covers rows 130 to 170, so the ink stays
         // clear of 120 and 180.
         return std::abs(b.center().x() - 200) < 6 && b.top() > 120 && b.bottom() < 180;
       },
       "centred"},
      {BoxLayout::LeftTop, [](const QRect& b) { return b.left() < 106 && b.top() < 115; },
       "lefttop"},
      {BoxLayout::LeftVCentred,
       [](const QRect& b) { return b.left() < 106 && b.top() > 120 && b.bottom() < 180; },
       "leftvcentred"},
  };
  for (const auto& c : cases) {
    const QImage image = Draw([&](QPainterSurface& s) {
      s.SetFont({"Arial", 400, 0, 400, false});
      s.SetBackgroundMode(BackgroundMode::Transparent);
      s.DrawTextInRect({1000, -1000, 3000, -2000}, "HHH", c.layout);
    });
    const QRect box = InkBox(image);
    EXPECT_TRUE(c.fits(box)) << c.name << ": ink at " << box.left() << "," << box.top() << " "
                             << box.width() << "x" << box.height();
  }
  // Clipped to its box.
  const QImage clipped = Draw([](QPainterSurface& s) {
    s.SetFont({"Arial", 400, 0, 400, false});
    // Twelve letters are far wider than the 50 px box, so without clipping the ink would pass
    // column 150.
    s.DrawTextInRect({1000, -1000, 1500, -2000}, "HHHHHHHHHHHH", BoxLayout::LeftTop);
  });
  EXPECT_LE(InkBox(clipped).right(), 150);
}

TEST(QPainterSurface, KeepsThePaintersOwnTransformUnderneath) {
  const QImage image = Draw([](QPainterSurface&) {});
  QImage shifted = WhiteImage();
  QPainter painter(&shifted);
  // Set before the surface is built, which has to add its own mapping to this shift rather than
  // replace it: row 100 becomes 140.
  painter.translate(30, 40);
  QPainterSurface surface(painter);
  surface.MoveTo({0, -1005});
  surface.LineTo({1000, -1005});
  painter.end();
  EXPECT_TRUE(Inked(shifted, 50, 140));
  EXPECT_FALSE(Inked(shifted, 50, 100));
  // The untouched image is white at the same spot, so the ink found there comes from the line.
  EXPECT_FALSE(Inked(image, 50, 140));
}

}  // namespace
}  // namespace rilvex
