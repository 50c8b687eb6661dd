// The commands of rilvex-batch, each parsing its own arguments ("info FILE… --json");
// each returns the process's exit code.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QCommandLineParser;

namespace rilvex {

int RunInfo(const QStringList& arguments);
int RunExport(const QStringList& arguments);
int RunEvaluate(const QStringList& arguments);
int RunPrint(const QStringList& arguments);

// Parses `arguments` (the command's name first) for the command `name`. --help prints the
// help and ends the program with 0, --version the version. A bad option or a missing value
// is told with the usage line and gives the exit status 2, that of bad arguments; Qt's own
// process() would end with 1, which our commands use for an output not written. Nothing
// when the command goes on.
std::optional<int> ParseCommandLine(QCommandLineParser& parser, const QStringList& arguments,
                                    const QString& name);

// "nicht genug Arbeitsspeicher …": a failed allocation ends the file or the command.
QString OutOfMemoryText();

}  // namespace rilvex
