// The program icon, drawn in code: a straightedge over an evenness curve.
#pragma once

#include <QIcon>

namespace rilvex {

QIcon AppIcon();

}  // namespace rilvex
