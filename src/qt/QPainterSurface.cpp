/*
 * Paints shapes and texts through a QPainter, taking logical coordinates in 0.01 mm with y up to
 * device units with y down. Shapes have their points converted by ToDevice and are drawn under
 * base_, the transform the painter had at construction; texts are drawn in a frame of their own
 * that does the scaling. Each drawing call reads pen, brush, font and colours afresh from State()
 * and works between save and restore, so the painter's own settings survive it. Drawing and
 * TextExtent share QtFont, so measured and drawn sizes agree.
 */
#include "qt/QPainterSurface.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "qt/QtText.h"

namespace rilvex {

namespace {

constexpr double kLogicalUnitsPerInch = 2540.0;  // 0.01 mm

QColor ToQColor(Colour c) { return QColor(c.Red(), c.Green(), c.Blue()); }

}  // namespace

// The painter has to be active already, since its device supplies the resolution.
QPainterSurface::QPainterSurface(QPainter& painter)
    : QPainterSurface(painter, painter.device()->logicalDpiX(), painter.device()->logicalDpiY()) {}

// One logical unit becomes dpi / 2540 device units, so at 96 dpi 2540 units span 96 pixels.
QPainterSurface::QPainterSurface(QPainter& painter, double dpiX, double dpiY)
    : painter_(painter),
      base_(painter.worldTransform()),
      scaleX_(dpiX / kLogicalUnitsPerInch),
      scaleY_(dpiY / kLogicalUnitsPerInch) {}

QPointF QPainterSurface::ToDevice(Point p) const {
  const Point origin = WindowOrigin();
  // With the origin at (0, 0) and 96 dpi, (2540, -2540) lands at (96, 96). Converting to double
  // before subtracting keeps far-apart coordinates from overflowing int.
  return {(static_cast<double>(p.x) - origin.x) * scaleX_,
          (static_cast<double>(origin.y) - p.y) * scaleY_};
}

QPolygonF QPainterSurface::ToDevice(std::span<const Point> points) const {
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const Point& p : points) polygon << ToDevice(p);
  return polygon;
}

// Changes the painter's transform, pen, brush and background, so callers bracket it with save and
// restore. It sets base_ without a scale because ToDevice has already scaled the points.
void QPainterSurface::PreparePenAndBrush() {
  const SurfaceState& s = State();
  painter_.setWorldTransform(base_);
  if (s.pen.style == PenStyle::Invisible) {
    painter_.setPen(Qt::NoPen);
  } else {
    // Width 0 is the thinnest line the device draws; round ends and joins as GDI pens.
    const double width = std::max(0, s.pen.width) * (scaleX_ + scaleY_) / 2.0;
    // A pen has one width, so the two axis scales are averaged: 50 units at 96 dpi on both axes
    // give about 1.89 pixels.
    painter_.setPen(
        QPen(ToQColor(s.pen.colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  }
  switch (s.brush.style) {
    case BrushStyle::Solid:
      painter_.setBrush(ToQColor(s.brush.colour));
      break;
    case BrushStyle::BackwardDiagonalHatch: {
      // Qt's pattern is in device pixels; keep the spacing 96 dpi gives, so the hatch
      // looks alike on screen and on a 1200 dpi printer.
      QBrush brush(ToQColor(s.brush.colour), Qt::BDiagPattern);
      // scaleX_ times 2540 is the dpi again: 1200 dpi gives 12.5. Below 96 dpi the pattern keeps
      // its own size.
      const double factor = std::max(1.0, scaleX_ * kLogicalUnitsPerInch / 96.0);
      brush.setTransform(QTransform::fromScale(factor, factor));
      painter_.setBrush(brush);
      break;
    }
    case BrushStyle::None:
      painter_.setBrush(Qt::NoBrush);
      break;
  }
  // In opaque mode Qt fills the gaps of a hatch with the background colour; otherwise what lies
  // beneath shows through.
  const bool opaque = s.backgroundMode == BackgroundMode::Opaque;
  painter_.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
  painter_.setBackground(ToQColor(s.backgroundColour));
}

void QPainterSurface::LineTo(Point p) {
  painter_.save();
  PreparePenAndBrush();
  painter_.drawLine(ToDevice(State().position), ToDevice(p));
  painter_.restore();
  // Moved only after drawing, which starts from the old position; successive calls thus form a
  // connected path.
  SetPosition(p);
}

void QPainterSurface::Polyline(std::span<const Point> points) {
  if (points.size() < 2) return;
  painter_.save();
  PreparePenAndBrush();
  painter_.drawPolyline(ToDevice(points));
  painter_.restore();
}

void QPainterSurface::Polygon(std::span<const Point> points) {
  if (points.size() < 2) return;
  painter_.save();
  PreparePenAndBrush();
  // Alternate filling, as GDI does by default.
  painter_.drawPolygon(ToDevice(points), Qt::OddEvenFill);
  painter_.restore();
}

void QPainterSurface::Rectangle(const Rect& rect) {
  painter_.save();
  PreparePenAndBrush();
  // The corners may come in either order; normalizing avoids a negative width or height.
  painter_.drawRect(
      QRectF(ToDevice({rect.left, rect.top}), ToDevice({rect.right, rect.bottom})).normalized());
  painter_.restore();
}

// The pixel size is in logical units, and the text frame's scale brings it to device size. The
// sign of the height is ignored, and 0 becomes 1 because Qt needs a positive pixel size.
QFont QPainterSurface::QtFont(const Font& font) {
  // Surface heights are cell heights (ascent + descent); Qt sizes fonts by the em.
  // Find the pixel size whose cell has the wanted height, once per face and height.
  const int height = std::clamp(std::abs(font.height), 1, 1000000);
  QFont qfont(ToQString(font.face));
  qfont.setHintingPreference(QFont::PreferNoHinting);
  qfont.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
  qfont.setItalic(font.italic);
  // Weight and slant are not part of the key: bold and regular text of one face and height share
  // the size measured first.
  const auto key = std::make_pair(font.face, height);
  auto it = pixelSizes_.find(key);
  if (it == pixelSizes_.end()) {
    qfont.setPixelSize(height);
    const double cell = QFontMetricsF(qfont).height();
    // Cell height grows in proportion to pixel size, so one trial is enough: a wanted height of
    // 400 that measures 480 gives 400 * 400 / 480, rounded to 333.
    const double pixels = cell > 0 ? static_cast<double>(height) * height / cell : height;
    it = pixelSizes_.emplace(key, std::max(1, static_cast<int>(std::lround(pixels)))).first;
  }
  qfont.setPixelSize(it->second);
  return qfont;
}

void QPainterSurface::DrawTextAt(Point p, const QString& text) {
  const SurfaceState& s = State();
  const QFont font = QtFont(s.font);
  const QFontMetricsF metrics(font);
  const double width = metrics.horizontalAdvance(text);

  double x = 0.0;
  if (s.align.horizontal == HAlign::Right) x = -width;
  if (s.align.horizontal == HAlign::Centre) x = -width / 2.0;
  // Without Top or Bottom alignment the anchor lies on the baseline itself.
  double baseline = 0.0;
  if (s.align.vertical == VAlign::Top) baseline = metrics.ascent();
  if (s.align.vertical == VAlign::Bottom) baseline = -metrics.descent();

  // The text gets a frame of its own, y down and one logical unit per step, turned by
  // the escapement: the y-up mapping never mirrors it.
  painter_.save();
  const QPointF anchor = ToDevice(p);
  QTransform frame;
  // Qt applies these in reverse order: the text is scaled, then turned, then moved to the anchor.
  // Turning after scaling keeps the angle true when the two axis scales differ.
  frame.translate(anchor.x(), anchor.y());
  // The escapement is in tenths of a degree, counterclockwise, while Qt turns clockwise for
  // positive angles: 900 becomes -90 and the text runs upward.
  frame.rotate(-s.font.escapement / 10.0);
  frame.scale(scaleX_, scaleY_);
  painter_.setWorldTransform(frame * base_);
  painter_.setFont(font);
  // The cell is filled by hand before the glyphs, and in the same frame, so the background turns
  // with the text.
  if (s.backgroundMode == BackgroundMode::Opaque) {
    painter_.fillRect(QRectF(x, baseline - metrics.ascent(), width, metrics.height()),
                      ToQColor(s.backgroundColour));
  }
  painter_.setPen(ToQColor(s.textColour));
  painter_.drawText(QPointF(x, baseline), text);
  painter_.restore();
}

void QPainterSurface::TextOut(Point p, std::string_view text) {
  DrawTextAt(p, ToQString(DrawnPart(text)));
}

void QPainterSurface::TextOutUtf8(Point p, std::string_view utf8) {
  // Takes the whole string, without the DrawnPart step that TextOut applies.
  DrawTextAt(p, QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

// Alignment and escapement of the state play no part here; the layout alone places the text.
void QPainterSurface::DrawTextInRect(const Rect& rect, std::string_view text, BoxLayout layout) {
  const SurfaceState& s = State();
  const QString qtext = ToQString(DrawnPart(text));
  const QFont font = QtFont(s.font);
  const QFontMetricsF metrics(font);
  const double width = metrics.horizontalAdvance(qtext);
  const double boxWidth = std::abs(static_cast<double>(rect.right) - rect.left);
  const double boxHeight = std::abs(static_cast<double>(rect.top) - rect.bottom);

  double x = 0.0;
  double top = 0.0;
  // Negative when the text is wider than the box: 1400 in 1000 gives -200, and the clip below cuts
  // both ends equally.
  if (layout == BoxLayout::Centred) x = (boxWidth - width) / 2.0;
  if (layout != BoxLayout::LeftTop) top = (boxHeight - metrics.height()) / 2.0;

  // Box texts run horizontally in a frame whose origin is the box's top-left corner.
  painter_.save();
  const QPointF corner =
      ToDevice({std::min(rect.left, rect.right), std::max(rect.top, rect.bottom)});
  QTransform frame;
  frame.translate(corner.x(), corner.y());
  frame.scale(scaleX_, scaleY_);
  painter_.setWorldTransform(frame * base_);
  // Set after the transform, so the box is in logical units. Intersecting keeps a clip the painter
  // already had, and restore removes this one.
  painter_.setClipRect(QRectF(0.0, 0.0, boxWidth, boxHeight), Qt::IntersectClip);
  painter_.setFont(font);
  if (s.backgroundMode == BackgroundMode::Opaque) {
    painter_.fillRect(QRectF(x, top, width, metrics.height()), ToQColor(s.backgroundColour));
  }
  painter_.setPen(ToQColor(s.textColour));
  painter_.drawText(QPointF(x, top + metrics.ascent()), qtext);
  painter_.restore();
}

Size QPainterSurface::TextExtent(std::string_view text) {
  const QFontMetricsF metrics(QtFont(State().font));
  // Already in logical units, as the font is sized in them. The escapement is not considered, and
  // an empty text still has the cell's height.
  return {static_cast<int>(std::lround(metrics.horizontalAdvance(ToQString(DrawnPart(text))))),
          static_cast<int>(std::lround(metrics.height()))};
}

}  // namespace rilvex
