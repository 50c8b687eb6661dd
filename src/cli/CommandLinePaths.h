// Paths on the command line as the system's bytes. A file name need not be UTF-8 (a
// Latin-1 "ä" is the byte 0xE4); Qt would decode it lossily, and the file could not be
// named again. Each byte that is not part of valid UTF-8 is kept as a lone surrogate
// U+DC80..U+DCFF, which no decoded text contains, so the option parser sees ordinary
// strings and every path argument maps back to exactly the bytes that were given.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <filesystem>
#include <memory>
#include <string_view>

class QFile;
class QTemporaryFile;

namespace rilvex {

// The arguments of main, decoded as above (the program's name first).
QStringList CommandLineArguments(int argc, char* argv[]);

// An argument of CommandLineArguments as the path the system knows.
std::filesystem::path SystemPath(const QString& argument);

// A path argument for messages: bytes that are not UTF-8 are read as Windows-1252, as
// the names on the instrument's disks are written.
QString PathText(const QString& argument);

// An engine message (Windows-1252) about `path`: the engine can spell the path only in
// Windows-1252 and loses every other character, so its spelling is replaced by PathText.
QString MessageText(std::string_view cp1252, const QString& path);

// A name by which Qt's file functions can read the file of `argument`: the argument
// itself, or a copy of the file in `copy` when Qt cannot name it.
QString ReadableName(const QString& argument, QTemporaryFile& copy);

// Whether `output` is the measurement file or one of its own (.zi4, its lock, .PGC),
// which no output may replace; says so on `err` after `name`.
bool RefusedAsOwnFile(const QString& measurement, const QString& output, const QString& name,
                      QTextStream& err);

}  // namespace rilvex
