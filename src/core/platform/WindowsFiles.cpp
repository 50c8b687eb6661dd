#ifdef _WIN32

#include "platform/WindowsFiles.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <cwctype>
#include <chrono>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace rilvex {
namespace {

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_DELETE_PENDING:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
      return EINVAL;
    default:
      return EIO;
  }
}

WriteError Failure(int number) { return {number, std::generic_category().message(number)}; }
WriteError LastFailure() { return Failure(ErrnoOf(::GetLastError())); }

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Close(); }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Close() { Reset(INVALID_HANDLE_VALUE); }
  void Reset(HANDLE handle) {
    if (valid()) ::CloseHandle(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_;
};

std::wstring RandomLetters() {
  static constexpr wchar_t kLetters[] =
      L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::wstring letters;
  for (int i = 0; i < 6; ++i) letters += kLetters[random() % (sizeof kLetters / sizeof *kLetters - 1)];
  return letters;
}

// "NAME.tmp.XXXXXX" of a save, or the "NAME.tmp" that earlier versions left.
bool IsTemporaryOf(const std::wstring& entry, const std::wstring& name) {
  const std::wstring stem = name + L".tmp";
  if (entry.size() < stem.size() || _wcsnicmp(entry.c_str(), stem.c_str(), stem.size()) != 0)
    return false;
  const std::wstring rest = entry.substr(stem.size());
  if (rest.empty()) return true;
  if (rest.size() != 7 || rest[0] != L'.') return false;
  for (const wchar_t c : rest.substr(1)) {
    if (!iswalnum(c)) return false;
  }
  return true;
}

// Temporary files of `name` that killed saves left. A running save holds its own open,
// sharing no write access, until it is renamed, so one that opens exclusively is nobody's.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::wstring& name) {
  WIN32_FIND_DATAW entry{};
  const std::wstring pattern = (folder / (name + L".tmp*")).wstring();
  const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<std::wstring> found;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsTemporaryOf(entry.cFileName, name))
      found.emplace_back(entry.cFileName);
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  for (const std::wstring& stale : found) {
    // A link is opened itself, not what it points to, and removed as such.
    const Handle held(::CreateFileW((folder / stale).c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!held.valid()) continue;
    FILE_DISPOSITION_INFO remove{TRUE};
    ::SetFileInformationByHandle(held.get(), FileDispositionInfo, &remove, sizeof remove);
  }
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 24));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
    if (written == 0) {
      ::SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

WriteError WriteFileAtomicallyOnWindows(const std::filesystem::path& path,
                                        std::string_view bytes) {
  const std::filesystem::path full = path.parent_path().empty() ? std::filesystem::path(".") / path
                                                                : path;
  const DWORD attributes = ::GetFileAttributesW(full.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!exists && ::GetLastError() != ERROR_FILE_NOT_FOUND) return LastFailure();
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return Failure(EISDIR);
  // A read-only file is refused as the system would refuse writing it; a rename would
  // replace it regardless.
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) return Failure(EACCES);
  const std::wstring name = full.filename().wstring();
  const std::filesystem::path folder = full.parent_path();
  RemoveStaleTemporaries(folder, name);

  std::filesystem::path temporary;
  Handle file(INVALID_HANDLE_VALUE);
  for (int attempt = 0; !file.valid(); ++attempt) {
    if (attempt == 100) return Failure(EEXIST);
    temporary = folder / (name + L".tmp." + RandomLetters());
    // Made new (a name taken beforehand is simply passed over) and written through to
    // the disk; readable and renamable by others, not writable.
    file.Reset(::CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                             nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH,
                             nullptr));
    if (!file.valid() && ::GetLastError() != ERROR_FILE_EXISTS &&
        ::GetLastError() != ERROR_ALREADY_EXISTS)
      return LastFailure();
  }
  DWORD error = 0;
  if (!WriteAll(file.get(), bytes) || !::FlushFileBuffers(file.get())) error = ::GetLastError();
  // Renamed while still open (it shares delete access for this), so that no clean-up
  // takes it for a leftover in between. One rename that replaces the old file; a reader
  // or a virus scanner that has the old one open for a moment is waited for, briefly.
  for (int attempt = 0; error == 0; ++attempt) {
    if (::MoveFileExW(temporary.c_str(), full.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      break;
    error = ::GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == 40) break;
    error = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  file.Close();
  if (error != 0) {
    ::DeleteFileW(temporary.c_str());
    return Failure(ErrnoOf(error));
  }
  return {};
}

}  // namespace rilvex

#endif
