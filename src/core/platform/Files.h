// Reading the program's input files, always read-only.
#pragma once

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

// The whole file into `bytes`, with room for two more bytes; returns the system's
// reason when it cannot be read, else the empty text.
std::string ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

struct WriteError {
  int number = 0;  // the system's error number; 0 when the write succeeded
  std::string reason;
};

// Replaces the file with `bytes`: written to a temporary file in the same folder,
// flushed, then renamed over the old one, so that a failed write leaves the old file
// as it was.
WriteError WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Copies `from` to `to` unless `to` exists already; false when nothing was copied.
bool CopyFileIfAbsent(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace rilvex
