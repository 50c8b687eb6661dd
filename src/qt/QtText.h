// Conversion between the engine's Windows-1252 strings and QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace rilvex {

QString ToQString(std::string_view cp1252);

// Characters outside Windows-1252 become "?".
std::string FromQString(const QString& text);

}  // namespace rilvex
