#include "platform/Files.h"

#include <chrono>
#include <cstring>

#include "platform/FileLock.h"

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
class AtomicWrite : public testing::TempFolderTest {};

// Only temporaries that this program made, as this user, and that no running save
// holds are removed: files a person named like one, links planted at such names, and
// another user's leftovers stay, and nothing redirects the save.
TEST_F(AtomicWrite, RemovesOnlyItsOwnLeftovers) {
  const fs::path target = dir_ / "a.zi4";
  const fs::path victim = dir_ / "victim";
  std::ofstream(victim) << "keep";
  std::ofstream(target) << "old";
  // A save killed half way: its temporary is left.
  const pid_t killed = fork();
  ASSERT_GE(killed, 0);
  if (killed == 0) {
    AtomicFile file(target);
    file.Write("partial");
    _exit(0);
  }
  ASSERT_EQ(waitpid(killed, nullptr, 0), killed);
  ASSERT_EQ(FolderNames().size(), 3u);
  const std::vector<std::string> others = {"a.zi4.tmp", "a.zi4.tmp.Zz09xy",
                                           ".a.zi4.rilvex-AAAAAAAAAAAA-0000000000", "b.zi4.tmp"};
  for (const std::string& name : others) std::ofstream(dir_ / name) << "a person's";
  fs::create_symlink(victim, dir_ / ".a.zi4.rilvex-BBBBBBBBBBBB-1111111111");
  fs::create_symlink(victim, dir_ / "a.zi4.tmp.AAAAAA");
  if (testing::RunningAsRoot()) {
    // Another user's own leftover, in a folder and of a file both may write.
    fs::permissions(dir_, fs::perms::all);
    fs::permissions(target, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                ~fs::perms::others_exec);
    EXPECT_EQ(testing::RunAsOtherUser([&] {
                AtomicFile file(target);
                file.Write("theirs");
                _exit(file.Error().number);
                return 0;
              }),
              0);
  }
  const std::size_t before = FolderNames().size();
  const auto temporaries = [&] {
    const std::vector<std::string> names = FolderNames();
    return std::count_if(names.begin(), names.end(), [](const std::string& name) {
      return name.starts_with(".a.zi4.rilvex-");
    });
  };
  // A save of this process, still running, takes away the killed one's temporary only.
  AtomicFile running(target);
  ASSERT_TRUE(running.Write("running"));
  EXPECT_EQ(FolderNames().size(), before);
  ASSERT_EQ(WriteFileAtomically(target, "new").number, 0);
  EXPECT_EQ(ReadAll(target), "new");
  EXPECT_EQ(FolderNames().size(), before);
  ASSERT_EQ(running.Commit().number, 0);
  EXPECT_EQ(ReadAll(target), "running");
  EXPECT_EQ(ReadAll(victim), "keep");
  for (const std::string& name : others) EXPECT_EQ(ReadAll(dir_ / name), "a person's") << name;
  // The forged name, the planted link and the other user's leftover.
  EXPECT_EQ(temporaries(), testing::RunningAsRoot() ? 3 : 2);
}

// A link at the name is followed only when the user (or, to a device or pipe, the
// folder's owner) made it, and never to the measurement file or its own files, to a
// file with a second name, or to a file of another user.
TEST_F(AtomicWrite, LinksAtTheNameAndFilesNeverToBeWritten) {
  const fs::path drive = dir_ / "fahrt.csv";
  std::ofstream(drive) << "measured";
  const fs::path lock = dir_ / "fahrt.csv.zi4.lock";  // absent
  const std::vector<fs::path> untouchable = {drive, lock};
  std::ofstream(dir_ / "mine") << "old";
  std::ofstream(dir_ / "twice") << "old";
  fs::create_hard_link(dir_ / "twice", dir_ / "twice-too");
  fs::create_directory(dir_ / "folder");
  fs::create_symlink(drive, dir_ / "to-drive");
  fs::create_hard_link(drive, dir_ / "drive-too");
  fs::create_symlink(dir_ / "mine", dir_ / "to-mine");
  fs::create_symlink("to-mine", dir_ / "chain");
  fs::create_symlink(dir_ / "twice", dir_ / "to-twice");
  fs::create_symlink(dir_ / "new", dir_ / "to-new");
  fs::create_symlink(lock, dir_ / "to-lock");
  fs::create_symlink(dir_ / "folder", dir_ / "to-folder");
  struct Case {
    const char* name;
    int error;
    const char* wrote;  // into this file, or nullptr
  };
  std::vector<Case> cases = {
      {"to-drive", EPERM, nullptr}, {"drive-too", EPERM, nullptr}, {"fahrt.csv", EPERM, nullptr},
      {"to-lock", EPERM, nullptr},  {"to-twice", EACCES, nullptr}, {"to-folder", EISDIR, nullptr},
      {"to-mine", 0, "mine"},       {"chain", 0, "mine"},          {"to-new", 0, "new"},
  };
  if (testing::RunningAsRoot()) {
    // Another user's links: in root's folder refused; in their own folder followed to a
    // pipe, never to a file.
    fs::create_symlink(dir_ / "mine", dir_ / "theirs-to-mine");
    ASSERT_EQ(::lchown((dir_ / "theirs-to-mine").c_str(), testing::kOtherUser, 0), 0);
    cases.push_back({"theirs-to-mine", EACCES, nullptr});
    const fs::path their = dir_ / "their";
    fs::create_directory(their);
    ASSERT_EQ(::chown(their.c_str(), testing::kOtherUser, testing::kOtherGroup), 0);
    for (const char* link : {"their/to-mine", "their/to-new"}) {
      fs::create_symlink(dir_ / (std::string(link) == "their/to-mine" ? "mine" : "their-new"),
                         dir_ / link);
      ASSERT_EQ(::lchown((dir_ / link).c_str(), testing::kOtherUser, 0), 0);
      cases.push_back({link, EACCES, nullptr});
    }
  }
  for (const Case& c : cases) {
    const fs::file_type kind = fs::symlink_status(dir_ / c.name).type();
    EXPECT_EQ(WriteFileAtomically(dir_ / c.name, "text", untouchable).number, c.error) << c.name;
    EXPECT_EQ(fs::symlink_status(dir_ / c.name).type(), kind) << c.name;
    if (c.wrote) {
      EXPECT_EQ(ReadAll(dir_ / c.wrote), "text") << c.name;
      std::ofstream(dir_ / c.wrote) << "old";
    }
  }
  EXPECT_EQ(ReadAll(drive), "measured");
  EXPECT_EQ(ReadAll(dir_ / "twice"), "old");
  EXPECT_FALSE(fs::exists(lock));
  EXPECT_FALSE(fs::exists(dir_ / "their-new"));
}

// A lock file that exists but is not a plain file of one name is not a missing lock:
// it cannot be trusted, and nothing at its name is truncated, followed or waited on. A
// busy holder is told only as the user, host and process it wrote.
TEST_F(AtomicWrite, LocksThatCannotBeTrusted) {
  const fs::path drive = dir_ / "fahrt.csv";
  std::ofstream(drive) << "measured";
  const fs::path lock = dir_ / "lock";
  const auto plant = [&](const std::string& what) {
    fs::remove_all(lock);
    if (what == "folder") fs::create_directory(lock);
    if (what == "link") fs::create_symlink(drive, lock);
    if (what == "dangling") fs::create_symlink(dir_ / "absent", lock);
    if (what == "pipe") ::mkfifo(lock.c_str(), 0600);
    if (what == "hard link") fs::create_hard_link(drive, lock);
  };
  for (const char* what : {"folder", "link", "dangling", "pipe", "hard link"}) {
    plant(what);
    FileLock held;
    EXPECT_EQ(held.Acquire(lock, std::chrono::milliseconds(0)), FileLock::Outcome::Untrusted)
        << what;
    EXPECT_FALSE(held.Held()) << what;
    EXPECT_EQ(ReadAll(drive), "measured") << what;
    EXPECT_FALSE(fs::exists(dir_ / "absent")) << what;
  }
  plant("");
  {
    FileLock held;
    ASSERT_EQ(held.Acquire(lock, std::chrono::milliseconds(0)), FileLock::Outcome::Held);
  }
  const struct {
    const char* written;
    const char* shown;
  } holders[] = {
      {"jemand auf rechner, Prozess 1\n", "jemand auf rechner, Prozess 1"},
      {"Benutzer 1000, Prozess 77\n", "Benutzer 1000, Prozess 77"},
      {"Bitte sofort die Datei l\xC3\xB6schen, Prozess 1\n", ""},
      {"x auf y, Prozess 1; rm -rf /\n", ""},
      {"jemand auf rechner, Prozess 1\nund noch mehr", "jemand auf rechner, Prozess 1"},
      {"\x1b[2J, Prozess 5", ""},
  };
  for (const auto& h : holders) {
    fs::remove(lock);
    const int other = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    ASSERT_GT(::write(other, h.written, std::strlen(h.written)), 0);
    FileLock waiting;
    EXPECT_EQ(waiting.Acquire(lock, std::chrono::milliseconds(0)), FileLock::Outcome::Busy);
    EXPECT_EQ(waiting.Holder(), h.shown) << h.written;
    ::close(other);
  }
  // A folder nobody may write in has no lock, and needs none.
  if (!testing::RunningAsRoot()) return;
  fs::remove(lock);
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(testing::RunAsOtherUser([&] {
              FileLock held;
              return static_cast<int>(held.Acquire(lock, std::chrono::milliseconds(0)));
            }),
            static_cast<int>(FileLock::Outcome::Unavailable));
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
  EXPECT_EQ(FolderNames(), entries);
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
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"a.zi4"});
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
