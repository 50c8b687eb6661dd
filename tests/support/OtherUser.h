// Running part of a test as another user, where the permissions of files bind it (root
// reads and writes anything), and making writes fail part way.
#pragma once

#ifdef _WIN32
// Windows has no second user to become, no device files and no file size limit: the
// tests that need them are POSIX only, and these keep the others compiling.
#include <filesystem>
#include <functional>

namespace rilvex::testing {

inline bool RunningAsRoot() { return false; }
inline int RunAsOtherUser(const std::function<int()>& part) { return part(); }
inline bool MakeFullDevice(const std::filesystem::path&) { return false; }

}  // namespace rilvex::testing
#else
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

namespace rilvex::testing {

// The unprivileged "nobody", which root becomes in RunAsOtherUser.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// Root becoming "nobody", in a child process; false when the system refuses.
inline bool BecomeOtherUser() {
  return ::setgroups(0, nullptr) == 0 && ::setgid(kOtherGroup) == 0 && ::setuid(kOtherUser) == 0;
}

// `part` in a child process, as "nobody" when the test runs as root, else as the user
// running it; returns what `part` returns, or -1 when the child did not end normally.
inline int RunAsOtherUser(const std::function<int()>& part) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (RunningAsRoot() && !BecomeOtherUser()) ::_exit(125);
    ::_exit(part());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A character device like /dev/full (every write fails with ENOSPC) at `path`, where
// the system lets us make one (root, a folder without "nodev").
inline bool MakeFullDevice(const std::filesystem::path& path) {
  if (::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0) return false;
  const int fd = ::open(path.c_str(), O_WRONLY);
  const bool full = fd >= 0 && ::write(fd, "x", 1) < 0 && errno == ENOSPC;
  if (fd >= 0) ::close(fd);
  if (!full) ::unlink(path.c_str());
  return full;
}

// While it lives, a file of this process can grow to `bytes` only: writes past it fail
// with EFBIG, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{bytes, old_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit old_{};
  sighandler_t previous_ = SIG_DFL;
};

}  // namespace rilvex::testing
#endif
