// Running rilvex-batch as a program from the tests.
#pragma once

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "support/OtherUser.h"

namespace rilvex {

struct BatchRun {
  int exitCode = -1;
  QByteArray out;
  QString err;
};

struct BatchSetup {
  bool asOtherUser = false;  // as "nobody" when the tests run as root, whom permissions bind
  QString standardOutput;    // a file instead of the pipe
  // The bytes a file of the run may grow to; 0: no limit. POSIX only.
  unsigned long long fileSizeLimit = 0;
};

#ifndef _WIN32
// The program as "nobody" can start it: where the build lies in a folder closed to
// others (a clone in root's home, in a mktemp -d folder), a copy in a folder open to all.
inline QString ProgramForOtherUser() {
  static const QString program = [] {
    const QString built = QStringLiteral(RILVEX_BATCH);
    if (testing::RunAsOtherUser(
            [&] { return ::access(QFile::encodeName(built).constData(), X_OK) == 0 ? 0 : 1; }) == 0)
      return built;
    static QTemporaryDir open(QDir::temp().filePath(QStringLiteral("rilvex-batch-XXXXXX")));
    ::chmod(QFile::encodeName(open.path()).constData(), 0755);
    const QString copy = open.filePath(QStringLiteral("rilvex-batch"));
    QFile::copy(built, copy);
    ::chmod(QFile::encodeName(copy).constData(), 0755);
    return copy;
  }();
  return program;
}

// Whether "nobody" can start the program and reach `folder`; true when not root.
inline bool OtherUserCanRunIn(const QString& folder) {
  if (!testing::RunningAsRoot()) return true;
  const QString program = ProgramForOtherUser();
  return testing::RunAsOtherUser([&] {
           return ::access(QFile::encodeName(program).constData(), X_OK) == 0 &&
                          ::access(QFile::encodeName(folder).constData(), X_OK) == 0
                      ? 0
                      : 1;
         }) == 0;
}

#else
// No second user to become there.
inline QString ProgramForOtherUser() { return QStringLiteral(RILVEX_BATCH); }
inline bool OtherUserCanRunIn(const QString&) { return true; }
#endif

inline BatchRun RunBatch(const QStringList& arguments, const BatchSetup& setup) {
  QProcess process;
#ifndef _WIN32
  QString program = QStringLiteral(RILVEX_BATCH);
  const bool other = setup.asOtherUser && testing::RunningAsRoot();
  if (other) {
    program = ProgramForOtherUser();
    // Nor need its working folder be one "nobody" may enter.
    process.setWorkingDirectory(QFileInfo(program).path());
  }
  const rlim_t limit = static_cast<rlim_t>(setup.fileSizeLimit);
  process.setChildProcessModifier([other, limit] {
    if (limit != 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit small{limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &small);
    }
    if (other && !testing::BecomeOtherUser()) ::_exit(125);
  });
#else
  const QString program = QStringLiteral(RILVEX_BATCH);
#endif
  if (!setup.standardOutput.isEmpty()) process.setStandardOutputFile(setup.standardOutput);
  process.start(program, arguments);
  process.waitForFinished(120000);
  return {process.exitCode(), process.readAllStandardOutput(),
          QString::fromUtf8(process.readAllStandardError())};
}

inline BatchRun RunBatch(const QStringList& arguments, bool asOtherUser = false) {
  BatchSetup setup;
  setup.asOtherUser = asOtherUser;
  return RunBatch(arguments, setup);
}

// A file's bytes; empty when it cannot be read.
inline QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace rilvex
