// Running rilvex-batch as a program from the tests.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace rilvex {

struct BatchRun {
  int exitCode = -1;
  QByteArray out;
  QString err;
};

inline BatchRun RunBatch(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(RILVEX_BATCH), arguments);
  process.waitForFinished(120000);
  return {process.exitCode(), process.readAllStandardOutput(),
          QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace rilvex
