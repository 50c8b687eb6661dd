/*
 * Draws the icon at a requested pixel size and bundles five sizes into a QIcon. AppIconImage needs
 * only a QImage, while AppIcon goes through QPixmap and so needs a running QGuiApplication.
 */
#include "AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace rilvex {

QImage AppIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels; the corners outside the rounded square must be clear.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // All coordinates are on a 64 by 64 grid: at size 32 the factor is 0.5 and the 4-unit pen
  // becomes 2 pixels wide.
  p.scale(size / 64.0, size / 64.0);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x1F, 0x4E, 0x79));
  p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
  // The road surface as the instrument sees it.
  QPainterPath curve;
  curve.moveTo(8, 38);
  curve.cubicTo(16, 30, 20, 46, 28, 40);
  curve.cubicTo(36, 34, 40, 50, 48, 36);
  curve.cubicTo(52, 30, 54, 40, 56, 38);
  p.setPen(QPen(QColor(0xFF, 0xD2, 0x4A), 4, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(curve);
  // The straightedge above it.
  p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(10, 20), QPointF(54, 20));
  p.end();
  return image;
}

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128}) icon.addPixmap(QPixmap::fromImage(AppIconImage(size)));
  return icon;
}

}  // namespace rilvex
