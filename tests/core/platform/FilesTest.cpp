#include "platform/Files.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>
#endif

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/OtherUser.h"
#include "support/TempFolder.h"

namespace rilvex {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;

// POSIX only: file kinds, permissions, locks and processes of their own.
#ifndef _WIN32
class AtomicWrite : public testing::TempFolderTest {
 protected:
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Links planted where a save puts its temporary file never redirect it, and what
// killed saves left is removed; a temporary file that a running save holds is not,
// nor are the files of other names.
TEST_F(AtomicWrite, PlantedLinksAndLeftoversBesideTheTarget) {
  const fs::path target = dir_ / "a.zi4";
  const fs::path victim = dir_ / "victim";
  std::ofstream(victim) << "keep";
  std::ofstream(target) << "old";
  for (const char* link : {"a.zi4.tmp", "a.zi4.tmp.AAAAAA"})
    fs::create_symlink(victim, dir_ / link);
  for (const char* left : {"a.zi4.tmp.Zz09xy", "b.zi4.tmp.AAAAAA", "a.zi4.tmpx", "a.zi4.tmp.ABC"})
    std::ofstream(dir_ / left) << "left";
  std::ofstream(dir_ / "a.zi4.tmp.Held00") << "being written";
  const int held = ::open((dir_ / "a.zi4.tmp.Held00").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  ASSERT_EQ(WriteFileAtomically(target, "new").number, 0);
  EXPECT_EQ(ReadAll(target), "new");
  EXPECT_EQ(ReadAll(victim), "keep");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a.zi4", "a.zi4.tmp.ABC", "a.zi4.tmp.Held00",
                                                 "a.zi4.tmpx", "b.zi4.tmp.AAAAAA", "victim"}));
  ::close(held);
}

// What the target is decides how it is written: a regular file is replaced whole and
// keeps its permissions; a device, or a link, is written where it is and stays what it
// was; a folder is refused.
TEST_F(AtomicWrite, TargetsOfEveryKind) {
  const fs::path file = dir_ / "file";
  std::ofstream(file) << "old";
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const fs::path linked = dir_ / "linked";
  std::ofstream(linked) << "old";
  fs::create_symlink(linked, dir_ / "link");
  fs::create_directory(dir_ / "folder");
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir_ / "unread-pipe").c_str(), 0600), 0);
  const int reader = ::open((dir_ / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
  // A device of our own, where the test may lose it: one like /dev/full.
  const bool device = testing::MakeFullDevice(dir_ / "full");
  struct Case {
    fs::path target;
    int error;
    fs::file_type kind;
  };
  const Case cases[] = {
      {file, 0, fs::file_type::regular},
      {dir_ / "new", 0, fs::file_type::regular},
      {dir_ / "link", 0, fs::file_type::symlink},
      {dir_ / "pipe", 0, fs::file_type::fifo},
      {dir_ / "unread-pipe", ENXIO, fs::file_type::fifo},  // no reader: not waited for
      {dir_ / "full", ENOSPC, fs::file_type::character},
      {dir_ / "folder", EISDIR, fs::file_type::directory},
      {dir_ / "no-folder" / "x", ENOENT, fs::file_type::not_found},
  };
  for (const Case& c : cases) {
    if (c.target == dir_ / "full" && !device) continue;
    EXPECT_EQ(WriteFileAtomically(c.target, "text").number, c.error) << c.target;
    EXPECT_EQ(fs::symlink_status(c.target).type(), c.kind) << c.target;
  }
  EXPECT_EQ(ReadAll(file), "text");
  EXPECT_EQ(fs::status(file).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(ReadAll(linked), "text");
  char piped[8] = {};
  EXPECT_EQ(::read(reader, piped, sizeof piped), 4);
  EXPECT_EQ(std::string(piped), "text");
  ::close(reader);
  std::vector<std::string> entries = {"file", "folder", "link",       "linked",
                                      "new",  "pipe",   "unread-pipe"};
  if (device) entries.insert(entries.begin() + 2, "full");
  EXPECT_EQ(Entries(), entries);
}

// Whether a file may be written is what the system says for whoever writes it, not
// what its mode bits show: a file of another user with owner write permission is not
// replaced, even where the folder would allow the rename.
TEST_F(AtomicWrite, RefusesWhatTheSystemWouldNotLetItWrite) {
  if (!testing::RunningAsRoot()) GTEST_SKIP() << "needs a second user";
  const fs::path target = dir_ / "a.zi4";
  std::ofstream(target) << "theirs";
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
  fs::permissions(dir_, fs::perms::all);
  EXPECT_EQ(testing::RunAsOtherUser([&] { return WriteFileAtomically(target, "mine").number; }),
            EACCES);
  EXPECT_EQ(ReadAll(target), "theirs");
}

// Many processes writing one file at once: it always holds one version whole, and no
// temporary file is left.
TEST_F(AtomicWrite, ConcurrentWritersLeaveOneWholeVersion) {
  const fs::path target = dir_ / "a.zi4";
  constexpr int kWriters = 8;
  const auto version = [](int writer) {
    return std::string(static_cast<std::size_t>(100000 + writer * 7919),
                       static_cast<char>('a' + writer));
  };
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const std::string text = version(w);
      for (int i = 0; i < 50; ++i) {
        if (WriteFileAtomically(target, text).number != 0) _exit(1);
      }
      _exit(0);
    }
    children.push_back(child);
  }
  int failed = 0;
  int mixed = 0;
  while (true) {
    int status = 0;
    const pid_t done = waitpid(-1, &status, WNOHANG);
    if (done < 0) break;
    if (done > 0) {
      failed += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
      continue;
    }
    std::ifstream in(target, std::ios::binary);
    if (!in) continue;  // not yet written
    const std::string now{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    bool whole = false;
    for (int w = 0; w < kWriters; ++w) whole = whole || now == version(w);
    mixed += !whole;
  }
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(mixed, 0);
  EXPECT_EQ(Entries(), std::vector<std::string>{"a.zi4"});
}

#endif

class SameFile : public testing::TempFolderTest {};

TEST_F(SameFile, ByIdentityAndByPath) {
  const fs::path& dir = dir_;
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "f") << "x";
  fs::create_hard_link(dir / "f", dir / "hard");
  EXPECT_TRUE(IsSameFile(dir / "f", dir / "hard"));
  // Windows lets few users make symbolic links.
  std::error_code noLinks;
  fs::create_symlink(dir / "f", dir / "soft", noLinks);
  if (!noLinks) {
    EXPECT_TRUE(IsSameFile(dir / "f", dir / "soft"));
  }
  EXPECT_TRUE(IsSameFile(dir / "f", dir / "sub" / ".." / "f"));
  EXPECT_TRUE(IsSameFile(dir / "absent", dir / "sub" / ".." / "absent"));
  EXPECT_FALSE(IsSameFile(dir / "f", dir / "absent"));
  EXPECT_FALSE(IsSameFile(dir / "f", dir / "sub"));
}

class Guide : public testing::TempFolderTest {};

TEST_F(Guide, IsFoundInstalledOrInTheRepository) {
  const auto page = [](const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "README.md") << "# Handbuch\n";
    return folder / "README.md";
  };
  fs::create_directories(dir_ / "usr" / "bin");
  EXPECT_EQ(FindGuide(dir_ / "usr" / "bin"), fs::path());
  const fs::path repository = page(dir_ / "docs" / "guide");
  fs::create_directories(dir_ / "build" / "release" / "src" / "ui");
  EXPECT_EQ(FindGuide(dir_ / "build" / "release" / "src" / "ui"), repository);
  // Installed, the package's own copy wins over any repository above.
  const fs::path installed = page(dir_ / "usr" / "share" / "doc" / "rilvex" / "guide");
  EXPECT_EQ(FindGuide(dir_ / "usr" / "bin"), installed);
}

}  // namespace
}  // namespace rilvex
