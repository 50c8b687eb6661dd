// Conversion between the engine's Windows-1252 strings and QString.
#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace rilvex {

QString ToQString(std::string_view cp1252);

// Characters outside Windows-1252 become "?".
std::string FromQString(const QString& text);

// A path as the system spells it, to and from the file dialogs' QString.
std::filesystem::path PathFromQString(const QString& path);
QString QStringFromPath(const std::filesystem::path& path);

}  // namespace rilvex
