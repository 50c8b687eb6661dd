#include "platform/Files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif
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

std::string TooLargeReason(std::uintmax_t size, std::uintmax_t limit) {
  // UTF-8 like the system's reasons. Rounded up, so that a file just over the limit does
  // not read as the limit itself.
  const auto megabytes = [](std::uintmax_t n) { return std::to_string((n + (1 << 20) - 1) >> 20); };
  return "zu groß: " + megabytes(size) + " MB, höchstens " + megabytes(limit) + " MB";
}

std::string ReadWholeFile(const std::filesystem::path& path, std::string& bytes, int* number,
                          std::uintmax_t limit) {
  bytes.clear();
  const auto failed = [&](int error) {
    if (number) *number = error;
    return std::system_category().message(error);
  };
  const auto tooLarge = [&](std::uintmax_t size) {
    bytes.clear();
    bytes.shrink_to_fit();
    if (number) *number = EFBIG;
    return TooLargeReason(size, limit);
  };
  if (number) *number = 0;
  if (const int error = SpecialFileError(path)) return failed(error);
  std::FILE* file = OpenFile(path, "rb");
  if (!file) return failed(errno);
  // Straight into its final place: a large file is copied once.
  std::error_code ignored;
  const auto expected = std::filesystem::file_size(path, ignored);
  if (!ignored && expected > limit) {
    std::fclose(file);
    return tooLarge(expected);
  }
  std::size_t size = 0;
  if (!ignored) {
    bytes.reserve(static_cast<std::size_t>(expected) + 2);
    PreferLargePages(bytes.data(), bytes.capacity());
    bytes.resize(static_cast<std::size_t>(expected) + 2);
    size = std::fread(bytes.data(), 1, static_cast<std::size_t>(expected), file);
  }
  bytes.resize(size);
  // The size may have been unknown (a pipe) or changed since it was asked for.
  char block[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
    if (got > limit - bytes.size()) {
      std::fclose(file);
      return tooLarge(bytes.size() + got);
    }
    bytes.append(block, got);
  }
  const int error = std::ferror(file) ? (errno ? errno : EIO) : 0;
  std::fclose(file);
  return error ? failed(error) : std::string();
}

namespace {

#ifndef _WIN32

WriteError Failure(int number) { return {number, std::system_category().message(number)}; }

[[maybe_unused]] constexpr std::string_view kTemporaryMark = ".tmp";
constexpr std::size_t kTemporaryLetters = 6;

std::string RandomLetters(std::size_t count = kTemporaryLetters) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string letters;
  for (std::size_t i = 0; i < count; ++i) letters += kLetters[random() % (sizeof kLetters - 1)];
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
  int release() { return std::exchange(fd_, -1); }
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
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

// Temporary files are ".NAME.rilvex-LETTERS-CHECK": twelve random letters and a check of
// name, letters and owner, which no name a person gives a file has by chance.
constexpr std::string_view kTemporaryTag = ".rilvex-";
constexpr std::size_t kSaveLetters = 12;
constexpr std::size_t kCheckLength = 10;
constexpr std::size_t kNameKept = 160;  // of a long name, so that the temporary's still fits

std::string TemporaryCheck(std::string_view name, std::string_view letters, uid_t owner) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  const auto mix = [&](std::string_view bytes) {
    for (const char c : bytes) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211ull;
    }
    hash ^= 0xFF;
    hash *= 1099511628211ull;
  };
  mix("rilvex temporary");
  mix(name);
  mix(letters);
  mix(std::to_string(owner));
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(text, kCheckLength);
}

std::string TemporaryPrefix(std::string_view name) {
  std::string prefix(1, '.');
  prefix.append(name.substr(0, kNameKept)).append(kTemporaryTag);
  return prefix;
}

std::string TemporaryName(std::string_view name, std::string_view letters) {
  return TemporaryPrefix(name) + std::string(letters) + "-" +
         TemporaryCheck(name, letters, ::geteuid());
}

// Whether `entry` is a temporary file that this program made for `name`, as this user.
bool IsTemporaryOf(std::string_view entry, std::string_view name) {
  const std::string prefix = TemporaryPrefix(name);
  if (!entry.starts_with(prefix)) return false;
  entry.remove_prefix(prefix.size());
  if (entry.size() != kSaveLetters + 1 + kCheckLength || entry[kSaveLetters] != '-') return false;
  const std::string_view letters = entry.substr(0, kSaveLetters);
  return std::all_of(letters.begin(), letters.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }) &&
         entry.substr(kSaveLetters + 1) == TemporaryCheck(name, letters, ::geteuid());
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

// What a temporary of ours is: a plain file of this user with no second name.
bool LooksLikeOurs(const struct stat& s) {
  return S_ISREG(s.st_mode) && s.st_uid == ::geteuid() && s.st_nlink == 1;
}

// Temporary files of `name` left by saves that were killed. A running save holds a
// lock on its own until it is renamed, so one that can be locked is nobody's.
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
    if (::fstatat(folder, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !LooksLikeOurs(named))
      continue;
    const Descriptor held(
        ::openat(folder, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (held.get() < 0 || ::fstat(held.get(), &opened) != 0 || !LooksLikeOurs(opened) ||
        ::flock(held.get(), LOCK_EX | LOCK_NB) != 0)
      continue;
    if (StillNamedBy(folder, entry.c_str(), held.get())) ::unlinkat(folder, entry.c_str(), 0);
  }
}

std::string LinkText(int folder, const char* name, const struct stat& link) {
  std::string text(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : 255) + 1, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(folder, name, text.data(), text.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < text.size()) {
      text.resize(static_cast<std::size_t>(n));
      return text;
    }
    text.resize(text.size() * 2);
  }
}

// Whether the folder lies in /proc, whose links are the process's open files.
bool OnProcessFiles(int folder) {
#ifdef __linux__
  constexpr long kProcMagic = 0x9fa0;
  struct statfs kind {};
  return ::fstatfs(folder, &kind) == 0 && static_cast<long>(kind.f_type) == kProcMagic;
#else
  (void)folder;
  return false;
#endif
}

std::filesystem::path FullPath(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored)
      .lexically_normal();
}

#endif

}  // namespace

#ifndef _WIN32

AtomicFile::AtomicFile(const std::filesystem::path& path,
                       std::span<const std::filesystem::path> untouchable) {
  // The files that must stay as they are: by identity, and by name where absent.
  std::vector<struct stat> guarded;
  std::vector<std::filesystem::path> guardedNames;
  for (const std::filesystem::path& file : untouchable) {
    struct stat s {};
    if (::stat(file.c_str(), &s) == 0) {
      guarded.push_back(s);
    } else {
      guardedNames.push_back(FullPath(file));
    }
  }
  const auto isGuarded = [&](const struct stat& s) {
    return std::any_of(guarded.begin(), guarded.end(),
                       [&](const struct stat& g) { return SameEntry(g, s); });
  };
  const auto fail = [&](int number) { error_ = Failure(number); };

  std::filesystem::path current = path;
  bool ownLinks = true;  // every link followed so far is the user's
  Descriptor folder(-1);
  std::string name;
  struct stat named {};
  bool exists = false;
  for (int hop = 0;; ++hop) {
    if (hop == 40) {
      fail(ELOOP);
      return;
    }
    const std::filesystem::path parent = current.parent_path();
    folder.Reset(::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
      fail(errno);
      return;
    }
    name = current.filename().string();
    if (name.empty() || name == "." || name == "..") {
      fail(EISDIR);
      return;
    }
    if (::fstatat(folder.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) {
        fail(errno);
        return;
      }
      const std::filesystem::path full = FullPath(current);
      if (std::find(guardedNames.begin(), guardedNames.end(), full) != guardedNames.end()) {
        fail(EPERM);
        return;
      }
      // A new file through a link only through the user's own links.
      if (!ownLinks) {
        fail(EACCES);
        return;
      }
      break;
    }
    if (isGuarded(named)) {
      fail(EPERM);
      return;
    }
    if (S_ISLNK(named.st_mode)) {
      // Followed only when the user or the folder's owner made it, as the system's
      // protected links are: a link planted by anyone else would choose what the user's
      // program writes.
      struct stat place {};
      if (named.st_uid != ::geteuid() &&
          (::fstat(folder.get(), &place) != 0 || place.st_uid != named.st_uid)) {
        fail(EACCES);
        return;
      }
      ownLinks = ownLinks && named.st_uid == ::geteuid();
      // The process's own descriptors (/dev/stdout, /dev/fd/1): written where they lead,
      // as the system opens them.
      if (OnProcessFiles(folder.get())) {
        OpenInPlace(current, isGuarded);
        return;
      }
      const std::string target = LinkText(folder.get(), name.c_str(), named);
      if (target.empty()) {
        fail(EACCES);
        return;
      }
      const std::filesystem::path next(target);
      current = next.is_absolute() || parent.empty() ? next : parent / next;
      continue;
    }
    if (S_ISDIR(named.st_mode)) {
      fail(EISDIR);
      return;
    }
    if (!S_ISREG(named.st_mode)) {
      // A device or a pipe: written where it is. Not blocking on a pipe without a
      // reader; the writes themselves then block again.
      Descriptor file(
          ::openat(folder.get(), name.c_str(),
                   O_WRONLY | O_TRUNC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
      if (file.get() < 0) {
        fail(errno);
        return;
      }
      struct stat opened {};
      if (::fstat(file.get(), &opened) != 0 || !SameEntry(opened, named)) {
        fail(EAGAIN);
        return;
      }
      const int flags = ::fcntl(file.get(), F_GETFL);
      if (flags >= 0) ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
      fd_ = file.release();
      return;
    }
    // The end of a link must be the user's own file, and its only name: a link must not
    // reach another user's file or, through a second name, one that is not meant.
    if (hop > 0 && (!ownLinks || named.st_uid != ::geteuid() || named.st_nlink != 1)) {
      fail(EACCES);
      return;
    }
    // Whether the file may be written is the system's to say (ACLs, read-only mounts,
    // the user's rights), not its mode bits; a rename would replace it regardless.
    if (::faccessat(folder.get(), name.c_str(), W_OK, AT_EACCESS) != 0) {
      fail(errno);
      return;
    }
    exists = true;
    break;
  }

  RemoveStaleTemporaries(folder.get(), name);
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    if (attempt == 100) {
      fail(EEXIST);
      return;
    }
    temporary = TemporaryName(name, RandomLetters(kSaveLetters));
    // Exclusive and never through a link: a name planted beforehand is simply taken.
    fd = ::openat(folder.get(), temporary.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, exists ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) {
      fail(errno);
      return;
    }
    if (fd < 0) continue;
    // Locked at once; a clean-up that came between the two has removed the name.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (!StillNamedBy(folder.get(), temporary.c_str(), fd)) {
      ::close(fd);
      fd = -1;
    }
  }
  if (exists) {
    // The new version keeps the owner, group and permissions of the old where allowed;
    // the owner of a file with a second name is not taken over.
    if (named.st_nlink == 1 && ::fchown(fd, named.st_uid, named.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), named.st_gid) != 0) {
      // Neither is needed: the new version then belongs to whoever saves it.
    }
    ::fchmod(fd, named.st_mode & 07777);
  }
  fd_ = fd;
  folder_ = folder.release();
  name_ = name;
  temporary_ = temporary;
}

template <typename Guarded>
void AtomicFile::OpenInPlace(const std::filesystem::path& path, const Guarded& isGuarded) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  struct stat opened {};
  if (file.get() < 0 || ::fstat(file.get(), &opened) != 0) {
    error_ = Failure(errno);
    return;
  }
  if (isGuarded(opened)) {
    error_ = Failure(EPERM);
    return;
  }
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags >= 0) ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
  fd_ = file.release();
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) {
    if (!temporary_.empty() && StillNamedBy(folder_, temporary_.c_str(), fd_))
      ::unlinkat(folder_, temporary_.c_str(), 0);
    ::close(fd_);
  }
  if (folder_ >= 0) ::close(folder_);
}

bool AtomicFile::Write(std::string_view bytes) {
  if (error_.number != 0 || done_) return false;
  if (const int error = WriteAll(fd_, bytes)) {
    error_ = Failure(error);
    return false;
  }
  return true;
}

WriteError AtomicFile::Commit() {
  if (done_) return error_;
  done_ = true;
  if (error_.number != 0) return error_;
  Descriptor file(std::exchange(fd_, -1));
  int error = 0;
  if (temporary_.empty()) {
    // Devices and pipes have nothing to flush.
    if (::fsync(file.get()) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
      error = errno;
    if (const int closed = file.Close(); error == 0) error = closed;
    if (error != 0) error_ = Failure(error);
    return error_;
  }
  if (::fsync(file.get()) != 0) error = errno;
  // Someone who may rename in this folder could have put another file in its place.
  if (error == 0 && !StillNamedBy(folder_, temporary_.c_str(), file.get())) error = EAGAIN;
  if (error == 0 && ::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0)
    error = errno;
  if (error != 0) {
    if (StillNamedBy(folder_, temporary_.c_str(), file.get()))
      ::unlinkat(folder_, temporary_.c_str(), 0);
    error_ = Failure(error);
    return error_;
  }
  // The rename itself reaches the disk with the folder. The temporary name stays locked
  // until it is gone.
  ::fsync(folder_);
  return error_;
}

#else

AtomicFile::AtomicFile(const std::filesystem::path& path,
                       std::span<const std::filesystem::path> untouchable)
    : path_(path), untouchable_(untouchable.begin(), untouchable.end()) {}

AtomicFile::~AtomicFile() = default;

bool AtomicFile::Write(std::string_view bytes) {
  if (done_) return false;
  bytes_ += bytes;
  return true;
}

WriteError AtomicFile::Commit() {
  if (done_) return error_;
  done_ = true;
  error_ = WriteFileAtomically(path_, bytes_, untouchable_);
  return error_;
}

#endif

WriteError WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                               std::span<const std::filesystem::path> untouchable) {
#ifdef _WIN32
  for (const std::filesystem::path& file : untouchable) {
    if (IsSameFile(file, path)) return {EPERM, std::generic_category().message(EPERM)};
  }
  return WriteFileAtomicallyOnWindows(path, bytes);
#else
  AtomicFile file(path, untouchable);
  file.Write(bytes);
  return file.Commit();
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

std::filesystem::path FindGuide(const std::filesystem::path& programFolder) {
  const std::filesystem::path page = "README.md";
  std::error_code error;
  const std::filesystem::path installed =
      programFolder.parent_path() / "share" / "doc" / "rilvex" / "guide" / page;
  if (std::filesystem::is_regular_file(installed, error)) return installed;
  for (std::filesystem::path folder = programFolder; !folder.empty();
       folder = folder.parent_path()) {
    const std::filesystem::path repository = folder / "docs" / "guide" / page;
    if (std::filesystem::is_regular_file(repository, error)) return repository;
    if (folder == folder.parent_path()) break;  // the root
  }
  return {};
}

}  // namespace rilvex
