// The lock and the atomic write on Windows, with processes of their own: the test
// program starts itself again as the other writer.
#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileLock.h"
#include "platform/Files.h"
#include "support/TempFolder.h"

namespace rilvex {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ReadAll;

constexpr wchar_t kChildVariable[] = L"RILVEX_TEST_CHILD";

std::string Version(int writer) {
  return std::string(static_cast<std::size_t>(100000 + writer * 7919),
                     static_cast<char>('a' + writer));
}

// The child's part, chosen by the variable "WHAT|PATH|N": "lock" holds the lock on PATH
// and makes PATH.ready, then waits to be killed; "write" saves version N to PATH over and
// over.
[[maybe_unused]] const bool kChildRan = [] {
  wchar_t value[2048] = {};
  if (!::GetEnvironmentVariableW(kChildVariable, value, 2048)) return false;
  const std::wstring text = value;
  const std::size_t first = text.find(L'|');
  const std::size_t second = text.rfind(L'|');
  const std::wstring what = text.substr(0, first);
  const fs::path path = text.substr(first + 1, second - first - 1);
  const int n = std::stoi(text.substr(second + 1));
  if (what == L"lock") {
    FileLock lock;
    if (lock.Acquire(path, 0ms) != FileLock::Outcome::Held) std::_Exit(3);
    WriteFileAtomically(fs::path(path) += ".ready", "");
    std::this_thread::sleep_for(10min);
  } else {
    const std::string bytes = Version(n);
    for (int i = 0; i < 1000000; ++i) {
      if (WriteFileAtomically(path, bytes).number != 0) std::_Exit(1);
      if (i == 30 && n >= 0) break;
    }
  }
  std::_Exit(0);
}();

class Child {
 public:
  Child(const std::wstring& what, const fs::path& path, int n) {
    const std::wstring value = what + L"|" + path.wstring() + L"|" + std::to_wstring(n);
    ::SetEnvironmentVariableW(kChildVariable, value.c_str());
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started_ = ::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                &startup, &process_);
    ::SetEnvironmentVariableW(kChildVariable, nullptr);
  }
  ~Child() {
    if (!started_) return;
    Kill();
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
  }
  bool Started() const { return started_; }
  DWORD Id() const { return process_.dwProcessId; }
  void Kill() {
    ::TerminateProcess(process_.hProcess, 9);
    ::WaitForSingleObject(process_.hProcess, INFINITE);
  }
  // The exit code once it ended by itself; STILL_ACTIVE while it runs.
  DWORD ExitCode(DWORD waitMs) const {
    ::WaitForSingleObject(process_.hProcess, waitMs);
    DWORD code = 0;
    ::GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

 private:
  bool started_ = false;
  PROCESS_INFORMATION process_{};
};

class WindowsFiles : public testing::TempFolderTest {};

// Another process's lock is seen, with its holder; killing that process frees the
// file, and letting go removes the lock file.
TEST_F(WindowsFiles, LockHeldElsewhereIsSeenAndDiesWithItsProcess) {
  const fs::path lockFile = dir_ / "Fahrt Straße.zi4.lock";
  Child holder(L"lock", lockFile, 0);
  ASSERT_TRUE(holder.Started());
  for (int i = 0; i < 500 && !fs::exists(fs::path(lockFile) += ".ready"); ++i)
    std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(fs::exists(fs::path(lockFile) += ".ready"));

  FileLock mine;
  EXPECT_EQ(mine.Acquire(lockFile, 100ms), FileLock::Outcome::Busy);
  EXPECT_NE(mine.Holder().find(", Prozess " + std::to_string(holder.Id())), std::string::npos)
      << mine.Holder();
  EXPECT_FALSE(mine.Held());

  holder.Kill();
  EXPECT_EQ(mine.Acquire(lockFile, 100ms), FileLock::Outcome::Held);
  EXPECT_TRUE(mine.Held());
  // In this process too, a second holder waits.
  FileLock second;
  EXPECT_EQ(second.Acquire(lockFile, 50ms), FileLock::Outcome::Busy);
  mine.Release();
  EXPECT_FALSE(fs::exists(lockFile));
  EXPECT_EQ(second.Acquire(lockFile, 0ms), FileLock::Outcome::Held);
  second.Release();
  fs::remove(fs::path(lockFile) += ".ready");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{});
}

// Several processes writing one file at once: it always holds one version whole, and
// no temporary file is left.
TEST_F(WindowsFiles, ConcurrentWritersLeaveOneWholeVersion) {
  const fs::path target = dir_ / "a.zi4";
  constexpr int kWriters = 4;
  std::vector<std::unique_ptr<Child>> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.push_back(std::make_unique<Child>(L"write", target, w));
    ASSERT_TRUE(writers.back()->Started());
  }
  int mixed = 0;
  bool running = true;
  while (running) {
    running = false;
    for (const auto& w : writers) running = running || w->ExitCode(0) == STILL_ACTIVE;
    const std::string now = ReadAll(target);
    if (now.empty()) continue;  // not yet written, or being replaced as we opened it
    bool whole = false;
    for (int w = 0; w < kWriters; ++w) whole = whole || now == Version(w);
    mixed += !whole;
  }
  for (const auto& w : writers) EXPECT_EQ(w->ExitCode(INFINITE), 0u);
  EXPECT_EQ(mixed, 0);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"a.zi4"});
}

// A save killed at any moment leaves the old or the new file, whole; what it left goes
// with the next save.
TEST_F(WindowsFiles, KilledSavesNeverLeaveAPartialFile) {
  const fs::path target = dir_ / "a.zi4";
  ASSERT_EQ(WriteFileAtomically(target, Version(1)).number, 0);
  std::mt19937 random(7);
  for (int round = 0; round < 8; ++round) {
    Child writer(L"write", target, -1 - round % 2 * 2);  // versions 1 and 3, endlessly
    ASSERT_TRUE(writer.Started());
    std::this_thread::sleep_for(std::chrono::milliseconds(50 + random() % 200));
    writer.Kill();
    const std::string survivor = ReadAll(target);
    ASSERT_TRUE(survivor == Version(1) || survivor == Version(-1) || survivor == Version(-3))
        << "round " << round << ": " << survivor.size() << " bytes";
  }
  ASSERT_EQ(WriteFileAtomically(target, "last").number, 0);
  EXPECT_EQ(ReadAll(target), "last");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"a.zi4"});
}

// A read-only file is refused and stays; a folder is refused.
TEST_F(WindowsFiles, RefusesReadOnlyFilesAndFolders) {
  const fs::path target = dir_ / "a.zi4";
  ASSERT_EQ(WriteFileAtomically(target, "old").number, 0);
  ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(WriteFileAtomically(target, "new").number, EACCES);
  EXPECT_EQ(ReadAll(target), "old");
  ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  fs::create_directory(dir_ / "folder");
  EXPECT_EQ(WriteFileAtomically(dir_ / "folder", "x").number, EISDIR);
  EXPECT_EQ(WriteFileAtomically(dir_ / "none" / "x", "x").number, ENOENT);
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"a.zi4", "folder"}));
}

}  // namespace
}  // namespace rilvex

#endif
