// The program icon, drawn in code: a straightedge over an evenness curve.
#pragma once

#include <QIcon>
#include <QImage>

namespace rilvex {

QIcon AppIcon();
// One size of it, also for the icon files that are installed.
QImage AppIconImage(int size);

}  // namespace rilvex
