// The commands of rilvex-batch, each parsing its own arguments ("info FILE… --json");
// each returns the process's exit code.
#pragma once

#include <QStringList>

namespace rilvex {

int RunInfo(const QStringList& arguments);
int RunExport(const QStringList& arguments);
int RunEvaluate(const QStringList& arguments);
int RunPrint(const QStringList& arguments);

}  // namespace rilvex
