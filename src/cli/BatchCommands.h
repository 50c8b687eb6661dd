// The commands of rilvex-batch, each parsing its own arguments ("info FILE… --json");
// each returns the process's exit code.
#pragma once

#include <QString>
#include <QStringList>

namespace rilvex {

int RunInfo(const QStringList& arguments);
int RunExport(const QStringList& arguments);
int RunEvaluate(const QStringList& arguments);
int RunPrint(const QStringList& arguments);

// "nicht genug Arbeitsspeicher …": a failed allocation ends the file or the command.
QString OutOfMemoryText();

}  // namespace rilvex
