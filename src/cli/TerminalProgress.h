// "N/M files" on stderr while many files are worked on, redrawn in place; only when
// stderr is a terminal, so that logs and pipes get the messages alone.
#pragma once

#include <QString>
#include <mutex>

namespace rilvex {

class TerminalProgress {
 public:
  // Shows nothing for a single file or when stderr is no terminal.
  TerminalProgress(QString label, int total);
  ~TerminalProgress();  // clears the line
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  // One more file done; from any thread.
  void Step();

  static bool StderrIsTerminal();

 private:
  QString label_;
  int total_;
  int done_ = 0;
  bool shown_;
  std::mutex mutex_;
};

}  // namespace rilvex
