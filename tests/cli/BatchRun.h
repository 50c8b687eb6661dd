// Running rilvex-batch as a program from the tests.
#pragma once

#ifndef _WIN32
#include <unistd.h>
#endif

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "support/OtherUser.h"

namespace rilvex {

struct BatchRun {
  int exitCode = -1;
  QByteArray out;
  QString err;
};

// `asOtherUser`: as "nobody" when the tests run as root, whom file permissions bind.
inline BatchRun RunBatch(const QStringList& arguments, bool asOtherUser = false) {
  QProcess process;
#ifndef _WIN32
  if (asOtherUser && testing::RunningAsRoot()) {
    process.setChildProcessModifier([] {
      if (!testing::BecomeOtherUser()) ::_exit(125);
    });
  }
#else
  Q_UNUSED(asOtherUser);
#endif
  process.start(QStringLiteral(RILVEX_BATCH), arguments);
  process.waitForFinished(120000);
  return {process.exitCode(), process.readAllStandardOutput(),
          QString::fromUtf8(process.readAllStandardError())};
}

// A file's bytes; empty when it cannot be read.
inline QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace rilvex
