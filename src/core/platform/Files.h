// Reading the program's input files, always read-only, and writing its own outputs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rilvex {

// fopen for a path of any characters, on Windows too.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);
// Zero for a plain file, a folder or a name that does not exist; EINVAL for a pipe, a
// socket or a device, which opening would wait on or reading never end.
int SpecialFileError(const std::filesystem::path& path);

// The largest file of each kind that is read whole. Far above any real file of the
// kind; beyond them memory would run out (a sparse file of many GB) before the reader
// could say no.
inline constexpr std::uintmax_t kMaxMeasurementFileBytes = std::uintmax_t{1} << 30;
inline constexpr std::uintmax_t kMaxEditStateFileBytes = std::uintmax_t{512} << 20;
inline constexpr std::uintmax_t kMaxTableFileBytes = std::uintmax_t{16} << 20;  // lang, recent

// The whole file into `bytes`, with room for two more bytes; returns the system's
// reason when it cannot be read, else the empty text. `number` takes the system's error
// number (ENOENT for a file that does not exist), 0 when the file was read. A file of
// more than `limit` bytes is not read (EFBIG, with the reason in German that names the
// size and the limit), nor is more than `limit` of a pipe or of a growing file.
std::string ReadWholeFile(const std::filesystem::path& path, std::string& bytes,
                          int* number = nullptr, std::uintmax_t limit = kMaxMeasurementFileBytes);

// "zu groß: 40960 MB, höchstens 1024 MB" in UTF-8, as the system's reasons are.
std::string TooLargeReason(std::uintmax_t size, std::uintmax_t limit);

struct WriteError {
  int number = 0;  // the system's error number; 0 when the write succeeded
  std::string reason;
};

// Replaces the file with `bytes`: written to a temporary file of its own beside it
// (".NAME.rilvex-…", a name no person chooses, that carries a check of its name and
// owner), made exclusively and never through a link, flushed to disk, then renamed over
// the old one, so that a failed or killed write leaves the old file as it was and two
// writers at once leave one whole version. Such temporaries of this name and user that
// no running save holds are removed on the way; nothing else is.
// What is at the name decides the rest. A link is followed only when the user or the
// folder's owner made it (as the system's protected links), else refused with EACCES;
// it may end at a device, a pipe or a descriptor of the process (/dev/stdout), and only
// through the user's own links at a file, new or the user's with no second name, which
// is then replaced in its own folder. A device or a pipe
// is written where it is (a pipe without a reader at once ENXIO), a folder is refused,
// and a file the system would not let us write is refused with EACCES. None of
// `untouchable` (the measurement file and its own) is ever the target, by whatever
// name or link: EPERM.
WriteError WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                               std::span<const std::filesystem::path> untouchable = {});

// The same, written by parts as they are made: for outputs too large to hold whole.
// Nothing is in the target's place before Commit; one not committed leaves no trace.
class AtomicFile {
 public:
  explicit AtomicFile(const std::filesystem::path& path,
                      std::span<const std::filesystem::path> untouchable = {});
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();

  // False from the first failure on; the failure is kept for Commit.
  bool Write(std::string_view bytes);
  // The file in its place, or why not.
  WriteError Commit();
  const WriteError& Error() const { return error_; }

 private:
  WriteError error_;
#ifdef _WIN32
  std::filesystem::path path_;
  std::vector<std::filesystem::path> untouchable_;
  std::string bytes_;
#else
  int folder_ = -1;        // where the file is replaced
  int fd_ = -1;            // the temporary, or the device or pipe written in place
  std::string name_;       // in folder_
  std::string temporary_;  // in folder_; empty when written in place
  template <typename Guarded>
  void OpenInPlace(const std::filesystem::path& path, const Guarded& isGuarded);
#endif
  bool done_ = false;
};

// True when both name the same file: the same file system entry, or, where either does
// not exist, the same absolute path.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Copies `from` to `to` unless `to` exists already; false when nothing was copied.
bool CopyFileIfAbsent(const std::filesystem::path& from, const std::filesystem::path& to);

// The first page of the guide for a program in `programFolder`: installed beside it in
// ../share/doc/rilvex/guide, or, run from a build tree, the repository's docs/guide in
// one of the folders above. Empty when there is none.
std::filesystem::path FindGuide(const std::filesystem::path& programFolder);

}  // namespace rilvex
