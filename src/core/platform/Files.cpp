#include "platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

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

std::string ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
  bytes.clear();
  if (const int error = SpecialFileError(path)) return std::system_category().message(error);
  std::FILE* file = OpenFile(path, "rb");
  if (!file) return std::system_category().message(errno);
  // Straight into its final place: a large file is copied once.
  std::error_code ignored;
  const auto expected = std::filesystem::file_size(path, ignored);
  std::size_t size = 0;
  if (!ignored && expected < (std::uintmax_t{1} << 40)) {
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
  return error ? std::system_category().message(error) : std::string();
}

WriteError WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  // The rename would replace a file the user made read-only, which writing it in place
  // never does; refuse it as that would, whoever runs the program.
  std::error_code unknown;
  const auto status = std::filesystem::status(path, unknown);
  constexpr auto kAnyWrite = std::filesystem::perms::owner_write |
                             std::filesystem::perms::group_write |
                             std::filesystem::perms::others_write;
  if (!unknown && std::filesystem::is_regular_file(status) &&
      (status.permissions() & kAnyWrite) == std::filesystem::perms::none)
    return {EACCES, std::system_category().message(EACCES)};
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  std::FILE* file = OpenFile(temporary, "wb");
  if (!file) return {errno, std::system_category().message(errno)};
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
  int error = written ? 0 : (errno ? errno : EIO);
  if (std::fclose(file) != 0 && error == 0) error = errno ? errno : EIO;
  if (error == 0) {
    std::error_code renamed;
    std::filesystem::rename(temporary, path, renamed);
    error = renamed.value();
  }
  if (error != 0) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return {error, std::system_category().message(error)};
  }
  return {};
}

bool CopyFileIfAbsent(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  return std::filesystem::copy_file(from, to, std::filesystem::copy_options::skip_existing,
                                    error) &&
         !error;
}

}  // namespace rilvex
