// The engine's DrawingSurface on a QPainter: logical units of 0.01 mm with y upward
// on any paint device (widget, image, printer, PDF). Whatever transform the painter
// carries when the surface is made (a scroll offset, a preview zoom) stays underneath.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <map>
#include <utility>

#include "platform/DrawingSurface.h"

namespace rilvex {

class QPainterSurface : public DrawingSurface {
 public:
  // Scale from the device's logical resolution.
  explicit QPainterSurface(QPainter& painter);
  // Scale from explicit device pixels per inch.
  QPainterSurface(QPainter& painter, double dpiX, double dpiY);

  void LineTo(Point p) override;
  void Polyline(std::span<const Point> points) override;
  void Polygon(std::span<const Point> points) override;
  void Rectangle(const Rect& rect) override;
  void TextOut(Point p, std::string_view text) override;
  void TextOutUtf8(Point p, std::string_view utf8) override;
  void DrawTextInRect(const Rect& rect, std::string_view text, BoxLayout layout) override;
  Size TextExtent(std::string_view text) override;

  // The Qt font of a surface font, sized in logical units (for tests and the UI).
  QFont QtFont(const Font& font);

 private:
  QPointF ToDevice(Point p) const;
  QPolygonF ToDevice(std::span<const Point> points) const;
  void PreparePenAndBrush();
  void DrawTextAt(Point p, const QString& text);

  QPainter& painter_;
  QTransform base_;
  double scaleX_;
  double scaleY_;
  std::map<std::pair<std::string, int>, int> pixelSizes_;
};

}  // namespace rilvex
