/*
 * Converts text both ways between the engine's one-byte Windows-1252 strings and QString, and
 * paths between std::filesystem and QString through UTF-16, which keeps characters that
 * Windows-1252 lacks.
 */
#include "qt/QtText.h"

#include "text/Cp1252.h"

namespace rilvex {

QString ToQString(std::string_view cp1252) {
  QString out;
  // One byte gives one QChar, so the byte count is the final length.
  out.reserve(static_cast<qsizetype>(cp1252.size()));
  // Every Windows-1252 character lies in the Basic Multilingual Plane.
  for (char c : cp1252)
    out += QChar(static_cast<char16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(c))));
  return out;
}

std::string FromQString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::filesystem::path PathFromQString(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

QString QStringFromPath(const std::filesystem::path& path) {
  return QString::fromStdU16String(path.u16string());
}

}  // namespace rilvex
