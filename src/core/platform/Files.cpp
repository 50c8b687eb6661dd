#include "platform/Files.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/LargeBlocks.h"
#include "platform/WindowsFiles.h"

namespace rilvex {

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
  // Paths are wide on Windows; fopen there would take the ANSI code page.
  std::wstring wide;
  for (const char* c = mode; *c; ++c) wide += static_cast<wchar_t>(*c);
  return _wfopen(path.c_str(), wide.c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

int SpecialFileError(const std::filesystem::path& path) {
  std::error_code unknown;
  const auto status = std::filesystem::status(path, unknown);
  if (unknown || !std::filesystem::exists(status)) return 0;
  return std::filesystem::is_regular_file(status) || std::filesystem::is_directory(status) ? 0
                                                                                           : EINVAL;
}

std::string ReadWholeFile(const std::filesystem::path& path, std::string& bytes, int* number) {
  bytes.clear();
  const auto failed = [&](int error) {
    if (number) *number = error;
    return std::system_category().message(error);
  };
  if (number) *number = 0;
  if (const int error = SpecialFileError(path)) return failed(error);
  std::FILE* file = OpenFile(path, "rb");
  if (!file) return failed(errno);
  // Straight into its final place: a large file is copied once.
  std::error_code ignored;
  const auto expected = std::filesystem::file_size(path, ignored);
  std::size_t size = 0;
  if (!ignored && expected < (std::uintmax_t{1} << 40)) {
    bytes.reserve(static_cast<std::size_t>(expected) + 2);
    PreferLargePages(bytes.data(), bytes.capacity());
    bytes.resize(static_cast<std::size_t>(expected) + 2);
    size = std::fread(bytes.data(), 1, static_cast<std::size_t>(expected), file);
  }
  bytes.resize(size);
  // The size may have been unknown (a pipe) or changed since it was asked for.
  char block[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
  const int error = std::ferror(file) ? (errno ? errno : EIO) : 0;
  std::fclose(file);
  return error ? failed(error) : std::string();
}

namespace {

#ifndef _WIN32

WriteError Failure(int number) { return {number, std::system_category().message(number)}; }

constexpr std::string_view kTemporaryMark = ".tmp";
constexpr std::size_t kTemporaryLetters = 6;

std::string RandomLetters() {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string letters;
  for (std::size_t i = 0; i < kTemporaryLetters; ++i)
    letters += kLetters[random() % (sizeof kLetters - 1)];
  return letters;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, with the system's verdict: 0 or its error number.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd >= 0 && ::close(fd) != 0 ? errno : 0;
  }

 private:
  int fd_;
};

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// "NAME.tmp.XXXXXX" of a save, or the "NAME.tmp" that earlier versions left.
bool IsTemporaryOf(std::string_view entry, std::string_view name) {
  if (!entry.starts_with(name)) return false;
  entry.remove_prefix(name.size());
  if (!entry.starts_with(kTemporaryMark)) return false;
  entry.remove_prefix(kTemporaryMark.size());
  if (entry.empty()) return true;
  if (entry.size() != kTemporaryLetters + 1 || entry[0] != '.') return false;
  for (const char c : entry.substr(1)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool SameEntry(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the open file is still the one that `name` in `folder` names, not a link.
bool StillNamedBy(int folder, const char* name, int fd) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         SameEntry(opened, named);
}

// Temporary files of `name` left by saves that were killed. A running save holds a
// lock on its own until it is renamed, so a file that can be locked is nobody's.
void RemoveStaleTemporaries(int folder, std::string_view name) {
  std::vector<std::string> found;
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* dir = ::fdopendir(listing);
  if (!dir) {
    ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (IsTemporaryOf(entry->d_name, name)) found.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& entry : found) {
    struct stat named {};
    if (::fstatat(folder, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISLNK(named.st_mode)) {  // planted; removing the link touches nothing else
      ::unlinkat(folder, entry.c_str(), 0);
      continue;
    }
    if (!S_ISREG(named.st_mode)) continue;
    const Descriptor held(
        ::openat(folder, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (held.get() < 0 || ::flock(held.get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (StillNamedBy(folder, entry.c_str(), held.get())) ::unlinkat(folder, entry.c_str(), 0);
  }
}

// A regular file or a new one: through a temporary file beside it and a rename.
WriteError ReplaceFile(const std::filesystem::path& path, std::string_view bytes,
                       const struct stat* existing) {
  const std::filesystem::path parent = path.parent_path();
  const Descriptor folder(
      ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return Failure(errno);
  const std::string name = path.filename().string();
  RemoveStaleTemporaries(folder.get(), name);

  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    if (attempt == 100) return Failure(EEXIST);
    temporary = name + std::string(kTemporaryMark) + "." + RandomLetters();
    // Exclusive and never through a link: a name planted beforehand is simply taken.
    fd = ::openat(folder.get(), temporary.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, existing ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) return Failure(errno);
    if (fd < 0) continue;
    // Locked at once; a clean-up that came between the two has removed the name.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (!StillNamedBy(folder.get(), temporary.c_str(), fd)) {
      ::close(fd);
      fd = -1;
    }
  }
  Descriptor file(fd);
  if (existing) {
    // The new version keeps the owner, group and permissions of the old where allowed.
    if (::fchown(file.get(), existing->st_uid, existing->st_gid) != 0 &&
        ::fchown(file.get(), static_cast<uid_t>(-1), existing->st_gid) != 0) {
      // Neither is needed: the new version then belongs to whoever saves it.
    }
    ::fchmod(file.get(), existing->st_mode & 07777);
  }
  int error = WriteAll(file.get(), bytes);
  if (error == 0 && ::fsync(file.get()) != 0) error = errno;
  if (error == 0 && ::renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) != 0)
    error = errno;
  if (error != 0) {
    ::unlinkat(folder.get(), temporary.c_str(), 0);
    return Failure(error);
  }
  // The rename itself reaches the disk with the folder. The temporary name stays locked
  // until it is gone.
  ::fsync(folder.get());
  file.Close();
  return {};
}

// A device, a pipe or a link: written where it is, as the system opens it.
WriteError WriteInPlace(const std::filesystem::path& path, std::string_view bytes) {
  // Not blocking on a pipe without a reader; the writes themselves then block again.
  Descriptor file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return Failure(errno);
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags >= 0) ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
  int error = WriteAll(file.get(), bytes);
  // Devices and pipes have nothing to flush.
  if (error == 0 && ::fsync(file.get()) != 0 && errno != EINVAL && errno != EROFS &&
      errno != ENOTSUP)
    error = errno;
  if (const int closed = file.Close(); error == 0) error = closed;
  return error ? Failure(error) : WriteError{};
}

#endif

}  // namespace

WriteError WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
#ifdef _WIN32
  return WriteFileAtomicallyOnWindows(path, bytes);
#else
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0) {
    if (errno != ENOENT) return Failure(errno);
    return ReplaceFile(path, bytes, nullptr);
  }
  if (S_ISDIR(named.st_mode)) return Failure(EISDIR);
  if (!S_ISREG(named.st_mode)) return WriteInPlace(path, bytes);
  // Whether the file may be written is the system's to say (ACLs, read-only mounts,
  // the user's rights), not its mode bits; a rename would replace it regardless.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return Failure(errno);
  return ReplaceFile(path, bytes, &named);
#endif
}

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  if (std::filesystem::exists(a, error) && std::filesystem::exists(b, error))
    return std::filesystem::equivalent(a, b, error) && !error;
  const auto full = [](const std::filesystem::path& p) {
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(p, ignored);
    return std::filesystem::weakly_canonical(absolute, ignored).lexically_normal();
  };
  return full(a) == full(b);
}

bool CopyFileIfAbsent(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  return std::filesystem::copy_file(from, to, std::filesystem::copy_options::skip_existing,
                                    error) &&
         !error;
}

}  // namespace rilvex
