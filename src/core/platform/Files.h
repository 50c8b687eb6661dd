// Reading the program's input files, always read-only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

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

// Replaces the file with `bytes`: written to a temporary file "NAME.tmp.XXXXXX" of its
// own in the same folder, made exclusively (never through a link), flushed to disk,
// then renamed over the old one, so that a failed or killed write leaves the old file
// as it was and two writers at once leave one whole version. Temporary files of this
// name that no running save holds are removed on the way. A name that is not a regular
// file (a device, a pipe, a link) is written in place instead, never replaced; a file
// the system would not let us write is refused with EACCES.
WriteError WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// True when both name the same file: the same file system entry, or, where either does
// not exist, the same absolute path.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Copies `from` to `to` unless `to` exists already; false when nothing was copied.
bool CopyFileIfAbsent(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace rilvex
