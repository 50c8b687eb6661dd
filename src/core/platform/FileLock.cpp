#include "platform/FileLock.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <thread>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rilvex {

namespace {

// "user auf host, Prozess N" as HolderText writes it, rebuilt from its parts; empty for
// anything else.
std::string ParsedHolder(std::string_view text) {
  text = text.substr(0, text.find('\n'));
  constexpr std::string_view kProcess = ", Prozess ";
  const std::size_t comma = text.rfind(kProcess);
  if (comma == std::string_view::npos) return {};
  const std::string_view number = text.substr(comma + kProcess.size());
  if (number.empty() || number.size() > 10 ||
      !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return {};
  std::string_view user = text.substr(0, comma);
  std::string_view host;
  if (const std::size_t on = user.find(" auf "); on != std::string_view::npos) {
    host = user.substr(on + 5);
    user = user.substr(0, on);
  }
  const auto plain = [](std::string_view part, std::string_view more, std::size_t most) {
    return !part.empty() && part.size() <= most &&
           std::all_of(part.begin(), part.end(), [&](char c) {
             return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    more.find(c) != std::string_view::npos;
           });
  };
  // A user without a name is "Benutzer N".
  const bool numbered = user.starts_with("Benutzer ") && plain(user.substr(9), "", 10);
  if (!numbered && !plain(user, "._-@$", 64)) return {};
  if (!host.empty() && !plain(host, ".-_", 253)) return {};
  if (host.empty() && text.substr(0, comma).find(" auf ") != std::string_view::npos) return {};
  std::string holder(user);
  if (!host.empty()) holder.append(" auf ").append(host);
  return holder.append(kProcess).append(number);
}

}  // namespace

#ifdef _WIN32

namespace {

std::string HolderText() {
  wchar_t user[256] = {};
  DWORD userSize = 256;
  wchar_t host[256] = {};
  DWORD hostSize = 256;
  const auto utf8 = [](const wchar_t* text) {
    char bytes[1024] = {};
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes - 1, nullptr, nullptr);
    return std::string(bytes);
  };
  std::string text = ::GetUserNameW(user, &userSize) && user[0] ? utf8(user) : "Benutzer";
  if (::GetComputerNameW(host, &hostSize) && host[0]) text += " auf " + utf8(host);
  return text + ", Prozess " + std::to_string(::GetCurrentProcessId());
}

// The locked byte lies far past the holder's text, which others must still read: Windows
// locks are mandatory for the range they cover.
constexpr DWORD kLockedOffsetHigh = 0x40000000;

bool LockByte(HANDLE file, DWORD flags) {
  OVERLAPPED at{};
  at.OffsetHigh = kLockedOffsetHigh;
  return ::LockFileEx(file, flags, 0, 1, 0, &at) != 0;
}

bool DeletePending(HANDLE file) {
  FILE_STANDARD_INFO info{};
  return !::GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info) ||
         info.DeletePending;
}

}  // namespace

FileLock::Outcome FileLock::Acquire(const std::filesystem::path& lockFile,
                                    std::chrono::milliseconds wait) {
  Release();
  holder_.clear();
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    // Shared for all, so that a waiter can read who holds it and the holder can remove it
    // while others have it open; never through a link.
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    constexpr DWORD kFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
    HANDLE file = ::CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShare,
                                nullptr, OPEN_ALWAYS, kFlags, nullptr);
    const bool writable = file != INVALID_HANDLE_VALUE;
    if (!writable)
      file = ::CreateFileW(lockFile.c_str(), GENERIC_READ, kShare, nullptr, OPEN_EXISTING, kFlags,
                           nullptr);
    const auto now = std::chrono::steady_clock::now();
    if (file == INVALID_HANDLE_VALUE) {
      // A lock file its holder is just removing cannot be opened until it is gone.
      const DWORD error = ::GetLastError();
      if ((error != ERROR_ACCESS_DENIED && error != ERROR_DELETE_PENDING) || now >= deadline)
        return Outcome::Unavailable;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
      // Something planted at the lock's name: no lock, and nothing may be written.
      ::CloseHandle(file);
      return Outcome::Untrusted;
    }
    if (LockByte(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY)) {
      // One whose holder removed it as we opened it goes with our handle; start again.
      if (DeletePending(file)) {
        ::CloseHandle(file);
        continue;
      }
      if (writable) {
        const std::string text = HolderText() + "\n";
        DWORD written = 0;
        OVERLAPPED start{};
        FILE_END_OF_FILE_INFO end{};
        end.EndOfFile.QuadPart = static_cast<LONGLONG>(text.size());
        if (!::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, &start) ||
            !::SetFileInformationByHandle(file, FileEndOfFileInfo, &end, sizeof end)) {
          // Only the message of a program that waits for us misses the name.
        }
      }
      fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
      if (fd_ < 0) {
        ::CloseHandle(file);
        return Outcome::Unavailable;
      }
      path_ = lockFile;
      return Outcome::Held;
    }
    if (now >= deadline) {
      char text[512];
      DWORD n = 0;
      OVERLAPPED start{};
      if (::ReadFile(file, text, sizeof text, &n, &start) && n > 0)
        holder_ = ParsedHolder(std::string_view(text, n));
      ::CloseHandle(file);
      return Outcome::Busy;
    }
    ::CloseHandle(file);
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        deadline - now, std::chrono::milliseconds(20)));
  }
}

void FileLock::Release() {
  if (fd_ < 0) return;
  // Marked for removal while still held; the system drops the lock with the handle, and
  // with the process that is killed.
  const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(fd_));
  FILE_DISPOSITION_INFO remove{TRUE};
  ::SetFileInformationByHandle(file, FileDispositionInfo, &remove, sizeof remove);
  ::_close(fd_);
  fd_ = -1;
}

#else

namespace {

std::string HolderText() {
  std::string user;
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found)
    user = found->pw_name;
  if (user.empty()) user = "Benutzer " + std::to_string(::geteuid());
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) == 0 && host[0]) user += std::string(" auf ") + host;
  return user + ", Prozess " + std::to_string(::getpid());
}

bool SameEntry(int fd, const std::filesystem::path& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

FileLock::Outcome FileLock::Acquire(const std::filesystem::path& lockFile,
                                    std::chrono::milliseconds wait) {
  Release();
  holder_.clear();
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    // Never through a link, never waiting on a pipe; a lock file another user made is
    // locked through a read-only descriptor.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
    const bool writable = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EROFS))
      fd = ::open(lockFile.c_str(), O_RDONLY | kFlags);
    if (fd < 0) {
      // Nothing there and none can be made: a folder nobody writes in. Anything else at
      // the name is in the way of the lock.
      struct stat named {};
      return ::lstat(lockFile.c_str(), &named) != 0 && errno == ENOENT ? Outcome::Unavailable
                                                                       : Outcome::Untrusted;
    }
    // Only a plain file with this one name: a second name could be the measurement file,
    // which writing the holder would truncate.
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 0) {
      ::close(fd);  // its holder removed it as it let go: a new one is made
      continue;
    }
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1) {
      ::close(fd);
      return Outcome::Untrusted;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // Its holder removes the lock file as it lets go; one locked after that is gone.
      if (!SameEntry(fd, lockFile)) {
        ::close(fd);
        continue;
      }
      if (writable) {
        const std::string text = HolderText() + "\n";
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.data(), text.size(), 0) < 0) {
          // Only the message of a program that waits for us misses the name.
        }
      }
      fd_ = fd;
      path_ = lockFile;
      return Outcome::Held;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      ::close(fd);
      return Outcome::Unavailable;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      char text[512];
      const ssize_t n = ::pread(fd, text, sizeof text, 0);
      if (n > 0) holder_ = ParsedHolder(std::string_view(text, static_cast<std::size_t>(n)));
      ::close(fd);
      return Outcome::Busy;
    }
    ::close(fd);
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        deadline - now, std::chrono::milliseconds(20)));
  }
}

void FileLock::Release() {
  if (fd_ < 0) return;
  // Removed while still held, so that no lock file stays beside the file.
  if (SameEntry(fd_, path_)) ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
}

#endif

}  // namespace rilvex
