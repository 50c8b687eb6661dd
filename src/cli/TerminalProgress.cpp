/*
 * Keeps a counter line on stderr by returning to its start and overwriting it; the constructor
 * decides once whether it is shown.
 */
#include "TerminalProgress.h"

#include <cstdio>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace rilvex {

bool TerminalProgress::StderrIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return ::isatty(STDERR_FILENO) == 1;
#endif
}

TerminalProgress::TerminalProgress(QString label, int total)
    : label_(std::move(label)), total_(total), shown_(total > 1 && StderrIsTerminal()) {
  if (!shown_) return;
  std::fprintf(stderr, "\r%s: 0/%d files", label_.toLocal8Bit().constData(), total_);
  std::fflush(stderr);
}

TerminalProgress::~TerminalProgress() {
  if (!shown_) return;
  // ESC[K erases to the line's end, so later messages start on an empty line.
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
}

void TerminalProgress::Step() {
  if (!shown_) return;
  // Held over counting and printing, so counts appear in rising order.
  const std::lock_guard<std::mutex> lock(mutex_);
  ++done_;
  std::fprintf(stderr, "\r%s: %d/%d files", label_.toLocal8Bit().constData(), done_, total_);
  std::fflush(stderr);
}

}  // namespace rilvex
