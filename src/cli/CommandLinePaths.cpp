/*
 * Takes arguments from the system's bytes into QString and back, keeping bytes that are not UTF-8
 * as escape units. DecodeArgument puts the escapes in; SystemPath and PathText take them out again
 * through Split, the one as raw bytes for opening files, the other as readable characters for
 * messages. MessageText and ReadableName build on these two where the engine or Qt cannot spell a
 * name. On systems other than Unix the arguments come from Qt as they are.
 */
#include "CommandLinePaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

#include "document/RilvexDoc.h"
#include "qt/QtText.h"
#include "text/Cp1252.h"

namespace rilvex {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// The range starts at 0x80 above the base because a smaller byte is valid UTF-8 by itself and is
// not escaped.
bool IsEscapedByte(char16_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }

// The length of the valid UTF-8 sequence at `text[i]`, 0 when there is none.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i, char32_t& code) {
  // DecodeUtf8 advances `end`, so the distance from `i` is the length of the sequence.
  std::size_t end = i;
  return DecodeUtf8(text, end, code) ? end - i : 0;
}

[[maybe_unused]] QString DecodeArgument(std::string_view bytes) {  // POSIX only
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t code = 0;
    // A length of 0 counts as false. The bytes 61 E4 62 give "a", U+DCE4, "b": only the one bad
    // byte is escaped, and decoding resumes right after it.
    if (const std::size_t length = Utf8SequenceAt(bytes, i, code)) {
      const char32_t one[] = {code};
      out += QString::fromUcs4(one, 1);
      i += length;
    } else {
      // Without the cast to unsigned char, a signed char 0xE4 would count as -28 and give 0xDBE4
      // instead of 0xDCE4.
      out += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[i])));
      ++i;
    }
  }
  return out;
}

// Runs of ordinary text through `text`, each escaped byte through `byte`.
template <typename Text, typename Byte>
void Split(const QString& argument, Text text, Byte byte) {
  qsizetype start = 0;
  // Runs one step past the end, so that the last run is flushed as if an escape followed. For "b",
  // U+DCE4, "r" the calls are text("b"), byte(0xE4), text("r").
  for (qsizetype i = 0; i <= argument.size(); ++i) {
    if (i < argument.size() && !IsEscapedByte(argument.at(i).unicode())) continue;
    // Two escapes in a row leave no run between them, and `text` is not called with an empty
    // string.
    if (i > start) text(argument.mid(start, i - start));
    if (i < argument.size())
      byte(static_cast<unsigned char>(argument.at(i).unicode() - kEscapeBase));
    start = i + 1;
  }
}

}  // namespace

QStringList CommandLineArguments(int argc, char* argv[]) {
#ifdef Q_OS_UNIX
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << DecodeArgument(argv[i]);
  return arguments;
#else
  Q_UNUSED(argc);
  Q_UNUSED(argv);
  return QCoreApplication::arguments();  // UTF-16 from the system, nothing lost
#endif
}

std::filesystem::path SystemPath(const QString& argument) {
#ifdef Q_OS_UNIX
  std::string bytes;
  Split(
      argument, [&](const QString& text) { bytes += text.toStdString(); },
      [&](unsigned char b) { bytes += static_cast<char>(b); });
  return std::filesystem::path(bytes);
#else
  return std::filesystem::path(argument.toStdWString());
#endif
}

QString PathText(const QString& argument) {
  QString out;
  Split(
      argument, [&](const QString& text) { out += text; },
      [&](unsigned char b) { out += QChar(static_cast<char16_t>(Cp1252ToCodePoint(b))); });
  return out;
}

QString MessageText(std::string_view cp1252, const QString& path) {
  QString text = ToQString(cp1252);
  // Rebuilds the engine's lossy spelling, to have something to search for in the message.
  const QString engine = ToQString(Utf8ToCp1252(SystemPath(path).string()));
  const QString shown = PathText(path);
  // An empty search string would match between all characters and scatter the path through the
  // message.
  if (!engine.isEmpty() && engine != shown) text.replace(engine, shown);
  return text;
}

namespace {

// Whether Qt's own file functions reach the file of this argument by its name.
bool QtCanName(const QString& argument) {
  return std::none_of(argument.begin(), argument.end(),
                      [](QChar c) { return IsEscapedByte(c.unicode()); });
}

}  // namespace

QString ReadableName(const QString& argument, QTemporaryFile& copy) {
  if (QtCanName(argument)) return argument;
  std::ifstream in(SystemPath(argument), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  if (!copy.open()) return argument;
  copy.write(text.data(), static_cast<qint64>(text.size()));
  // Closing flushes the bytes for the next reader. The file is removed when `copy` is destroyed,
  // so the caller must keep `copy` alive as long as it uses the returned name.
  copy.close();
  return copy.fileName();
}

bool RefusedAsOwnFile(const QString& measurement, const QString& output, const QString& name,
                      QTextStream& err) {
  if (!CRilvexDoc::IsFileOf(SystemPath(measurement), SystemPath(output))) return false;
  err << name << ": " << PathText(output) << ": is the measurement file or one of its own\n";
  return true;
}

}  // namespace rilvex
