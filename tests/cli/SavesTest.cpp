// What rilvex-batch writes, run as programs: the .zi4 under concurrent and killed
// runs, failed writes and their exit status, outputs that must not be overwritten.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "BatchRun.h"
#include "SampleGenerator.h"
#include "platform/FileLock.h"
#include "support/OtherUser.h"

namespace rilvex {
namespace {

using samplegen::Layout;

class Saves : public ::testing::Test {
 protected:
  void SetUp() override {
    // Others may look in, for the runs as another user.
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup);
    std::ofstream(profile_.toStdString()) << "";
  }
  QString Write(const QString& name, Layout layout = Layout::DatumColumns, int points = 3000) {
    const QString path = dir_.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    std::ofstream(path.toStdString(), std::ios::binary)
        << samplegen::GenerateSample({.layout = layout, .points = points, .seed = 5});
    return path;
  }
  // The options of run k: each its own mode and sections.
  QStringList Options(int k) const {
    return {"evaluate",  "--profile",
            profile_,    "--store",
            "--mode",    QString::number(k % 7),
            "--section", QStringLiteral("0:%1:%2:1:0,6").arg(300 + k).arg(2 + k % 3),
            "--section", QStringLiteral("150:%1:3:1:0,6").arg(250 + k)};
  }
  // What run k alone writes into the .zi4 of a copy of `file`.
  QByteArray AloneVersion(const QString& file, int k) {
    const QString copy =
        dir_.filePath(QStringLiteral("alone%1/%2").arg(k).arg(QFileInfo(file).fileName()));
    QDir().mkpath(QFileInfo(copy).path());
    QFile::copy(file, copy);
    const BatchRun run = RunBatch(Options(k) << copy);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return Contents(copy + ".zi4");
  }
  QStringList Leftovers(const QString& folder) const {
    return QDir(folder).entryList({"*.tmp*", "*.lock"}, QDir::Files | QDir::System | QDir::Hidden);
  }
  QTemporaryDir dir_;
  QString profile_ = dir_.filePath(QStringLiteral("profile.ini"));
};

// Many runs storing one file at once: each waits for the one before it, and the .zi4
// is the whole version of one of them; with no waiting, the losers say so by their exit
// status and the .zi4 is the version of a winner.
TEST_F(Saves, ConcurrentStoresLeaveOneWholeVersion) {
  const QString file = Write("race/fahrt.csv");
  constexpr int kRuns = 10;
  std::vector<QByteArray> versions;
  for (int k = 0; k < kRuns; ++k) versions.push_back(AloneVersion(file, k));
  for (const bool wait : {true, false}) {
    QFile::remove(file + ".zi4");
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int k = 0; k < kRuns; ++k) {
      runs.push_back(std::make_unique<QProcess>());
      QStringList arguments = Options(k);
      if (!wait)
        arguments << "--wait"
                  << "0";
      runs.back()->start(QStringLiteral(RILVEX_BATCH), arguments << file);
    }
    std::vector<QByteArray> winners;
    for (int k = 0; k < kRuns; ++k) {
      ASSERT_TRUE(runs[k]->waitForFinished(120000));
      const int status = runs[k]->exitCode();
      const QString err = QString::fromUtf8(runs[k]->readAllStandardError());
      if (status == 0) {
        winners.push_back(versions[k]);
        EXPECT_EQ(err, "");
      } else {
        EXPECT_FALSE(wait) << k << ": " << err.toStdString();
        EXPECT_EQ(status, 6);
        EXPECT_TRUE(err.contains(QStringLiteral("Die Datei wird gerade von ")))
            << err.toStdString();
      }
    }
    ASSERT_FALSE(winners.empty());
    const QByteArray final = Contents(file + ".zi4");
    EXPECT_NE(std::find(winners.begin(), winners.end(), final), winners.end())
        << "wait " << wait << ": " << final.size() << " bytes";
    EXPECT_EQ(Leftovers(QFileInfo(file).path()), QStringList());
  }
}

// Runs killed at any moment leave the old or a new .zi4, whole; the next run removes
// what they left behind.
TEST_F(Saves, KilledStoresNeverLeaveAPartialEditState) {
  const QString file = Write("kill/fahrt.csv");
  const QByteArray first = AloneVersion(file, 1);
  const QByteArray second = AloneVersion(file, 2);
  std::mt19937 random(11);
  for (int round = 0; round < 16; ++round) {
    QProcess run;
    run.start(QStringLiteral(RILVEX_BATCH), Options(1 + round % 2) << file);
    ASSERT_TRUE(run.waitForStarted());
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 120));
    run.kill();
    run.waitForFinished();
    const QByteArray now = Contents(file + ".zi4");
    EXPECT_TRUE(now.isEmpty() || now == first || now == second)
        << "round " << round << ": " << now.size() << " bytes";
  }
  ASSERT_EQ(RunBatch(Options(1) << file).exitCode, 0);
  EXPECT_EQ(Contents(file + ".zi4"), first);
  EXPECT_EQ(Leftovers(QFileInfo(file).path()), QStringList());
}

#ifndef _WIN32  // QFile::link makes a shortcut there
// Links planted at the names the program writes redirect nothing: at an old
// temporary's name it is left alone, at the .zi4 itself (by another user, or the user's
// own to the measurement file) the store is refused and the file it points to stays.
TEST_F(Saves, PlantedLinksBesideTheEditStateRedirectNothing) {
  const QString file = Write("planted/fahrt.csv");
  const QByteArray measurement = Contents(file);
  const QString victim = dir_.filePath("victim");
  std::ofstream(victim.toStdString()) << "keep";
  ASSERT_TRUE(QFile::link(victim, file + ".zi4.tmp"));
  const BatchRun run = RunBatch(Options(0) << file);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(Contents(victim), "keep");
  EXPECT_TRUE(Contents(file + ".zi4").startsWith("// Diese Datei"));
  EXPECT_EQ(Leftovers(QFileInfo(file).path()), QStringList{"fahrt.csv.zi4.tmp"});

  QFile::remove(file + ".zi4");
  ASSERT_TRUE(QFile::link(file, file + ".zi4"));
  const BatchRun own = RunBatch(Options(0) << file);
  EXPECT_EQ(own.exitCode, 5) << own.err.toStdString();
  EXPECT_TRUE(own.err.contains("Fehler 7722")) << own.err.toStdString();
  EXPECT_EQ(Contents(file), measurement);
  if (testing::RunningAsRoot()) {
    QFile::remove(file + ".zi4");
    ASSERT_TRUE(QFile::link(victim, file + ".zi4"));
    ASSERT_EQ(::lchown((file + ".zi4").toLocal8Bit().constData(), testing::kOtherUser, 0), 0);
    const BatchRun theirs = RunBatch(Options(0) << file);
    EXPECT_EQ(theirs.exitCode, 5) << theirs.err.toStdString();
    EXPECT_EQ(Contents(victim), "keep");
  }
}

// Something planted at the lock's name keeps the lock from working: the drive is still
// evaluated, but --store tells why and writes nothing, and the plant stays as it was.
TEST_F(Saves, UntrustedLockStoresNothing) {
  const QString file = Write("lock/fahrt.csv");
  const QByteArray measurement = Contents(file);
  const QString lock = file + ".zi4.lock";
  const std::string lockPath = lock.toStdString();
  for (const char* plant : {"folder", "link", "pipe", "hard link"}) {
    std::filesystem::remove_all(lockPath);
    if (std::string(plant) == "folder") std::filesystem::create_directory(lockPath);
    if (std::string(plant) == "link") std::filesystem::create_symlink(file.toStdString(), lockPath);
    if (std::string(plant) == "pipe") ::mkfifo(lockPath.c_str(), 0600);
    if (std::string(plant) == "hard link")
      std::filesystem::create_hard_link(file.toStdString(), lockPath);
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int k = 0; k < 4; ++k) {
      runs.push_back(std::make_unique<QProcess>());
      runs.back()->start(QStringLiteral(RILVEX_BATCH), Options(k) << "--wait"
                                                                  << "0" << file);
    }
    for (auto& run : runs) {
      ASSERT_TRUE(run->waitForFinished(120000));
      const QString err = QString::fromUtf8(run->readAllStandardError());
      EXPECT_EQ(run->exitCode(), 5) << plant << ": " << err.toStdString();
      EXPECT_TRUE(err.contains(QStringLiteral("kann nicht gesperrt werden")))
          << plant << ": " << err.toStdString();
      EXPECT_TRUE(run->readAllStandardOutput().contains("sections")) << plant;
    }
    EXPECT_FALSE(QFile::exists(file + ".zi4")) << plant;
    EXPECT_EQ(Contents(file), measurement) << plant;
  }
}

#endif

// A program that holds the lock of a file: a storing run waits for it as long as
// --wait says, then gives up and tells who has it; a run that only reads is not held up.
TEST_F(Saves, StoreWaitsForTheProgramEditingTheFile) {
  const QString file = Write("held/fahrt.csv");
  const QString lock = file + ".zi4.lock";
#ifdef _WIN32
  // Held as the desktop program holds it, which tells its own name and process.
  FileLock held;
  ASSERT_EQ(held.Acquire(lock.toStdWString(), std::chrono::milliseconds(0)),
            FileLock::Outcome::Held);
  const QString holder =
      QStringLiteral(", Prozess %1 bearbeitet").arg(QCoreApplication::applicationPid());
  const auto letGo = [&] { held.Release(); };
#else
  const int held = ::open(lock.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ASSERT_EQ(::write(held, "jemand auf rechner, Prozess 1\n", 30), 30);
  const QString holder = QStringLiteral("von jemand auf rechner, Prozess 1 bearbeitet");
  const auto letGo = [&] { ::close(held); };
#endif

  const BatchRun refused = RunBatch(Options(0) << "--wait"
                                               << "0.3" << file);
  EXPECT_EQ(refused.exitCode, 6);
  EXPECT_TRUE(refused.err.contains(QStringLiteral("Die Datei wird gerade von ")) &&
              refused.err.contains(holder))
      << refused.err.toStdString();
  EXPECT_FALSE(QFile::exists(file + ".zi4"));
  EXPECT_EQ(RunBatch({"evaluate", "--profile", profile_, file}).exitCode, 0);

  // Let go while it waits.
  QProcess waiting;
  waiting.start(QStringLiteral(RILVEX_BATCH), Options(0) << file);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  letGo();
  ASSERT_TRUE(waiting.waitForFinished(60000));
  EXPECT_EQ(waiting.exitCode(), 0) << waiting.readAllStandardError().toStdString();
  EXPECT_TRUE(QFile::exists(file + ".zi4"));
}

#ifndef _WIN32  // permissions and users of their own
// A .zi4 that could not be written is no success, and one that could not be read is
// not replaced: each its exit status and message, the files as they were. Run as a
// user whom permissions bind.
TEST_F(Saves, StoresThatCannotWriteOrReadTheEditState) {
  struct Case {
    const char* name;
    QFileDevice::Permissions folder;  // besides reading and looking in for all
    QFileDevice::Permissions zi4;     // none: no .zi4
    int status;
    const char* message;
  };
  const auto all = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther |
                   QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
  const auto writable = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  const Case cases[] = {
      {"read-only", writable, readOnly, 5, "Fehler 7722"},
      {"unwritable-folder", {}, {}, 5, "Fehler 7722"},
      {"unreadable", writable,
       testing::RunningAsRoot() ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                : QFileDevice::Permissions(),
       2, "kann nicht gelesen werden"},
  };
  if (!OtherUserCanRunIn(dir_.path()))
    GTEST_SKIP() << "\"nobody\" can reach neither the program nor a copy of it in "
                 << QDir::tempPath().toStdString();
  for (const Case& c : cases) {
    const QString file = Write(QStringLiteral("%1/fahrt.csv").arg(c.name));
    const QString zi4 = file + ".zi4";
    const QByteArray edits = "MANUVONBIS=0;2000\r\nTPEBENE2017=3\r\n";
    if (c.zi4 || c.status == 2) {
      std::ofstream(zi4.toStdString(), std::ios::binary) << edits.toStdString();
      QFile::setPermissions(zi4, c.zi4);
    }
    QFile::setPermissions(QFileInfo(file).path(), all | c.folder);
    const BatchRun run = RunBatch(Options(0) << file, true);
    EXPECT_EQ(run.exitCode, c.status) << c.name << ": " << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message)))
        << c.name << ": " << run.err.toStdString();
    QFile::setPermissions(QFileInfo(file).path(), all | writable);
    QFile::setPermissions(zi4, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(Contents(zi4), c.zi4 || c.status == 2 ? edits : QByteArray()) << c.name;
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files).size(),
              c.zi4 || c.status == 2 ? 2 : 1)
        << c.name;
  }
}

#endif

// Outputs that are not regular files are written where they are, their failures seen;
// the measurement file and its own files are never an output.
TEST_F(Saves, OutputsThatMustNotBeReplaced) {
  const QString file = Write("out/fahrt.pbs", Layout::PM01BS02, 400);
  const QByteArray measurement = Contents(file);
  const QString zi4 = file + ".zi4";
  ASSERT_EQ(RunBatch(Options(0) << file).exitCode, 0);
  const QByteArray edits = Contents(zi4);
  const QString pgc = dir_.filePath("out/fahrt.PGC");
#ifndef _WIN32
  const QString linked = dir_.filePath("out/link");
  QFile::link(file, linked);
  QDir().mkpath(dir_.filePath("out/linked"));
  QFile::link(file, dir_.filePath("out/linked/page-001.png"));
  QDir().mkpath(dir_.filePath("out/hard"));
  std::filesystem::create_hard_link(file.toStdString(),
                                    dir_.filePath("out/hard/page-001.png").toStdString());
  const QString pipe = dir_.filePath("out/pipe");
  ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
#endif
  struct Case {
    QStringList arguments;
    int status;
    const char* message;
  };
  const char* own = "is the measurement file or one of its own";
  std::vector<Case> cases = {
      {{"export", file, "-o", file}, 2, own},
      {{"export", file, "-o", zi4}, 2, own},
      {{"export", file, "-o", pgc}, 2, own},
      {{"print", "--profile", profile_, file, "--diagram", file}, 2, own},
      {{"print", "--profile", profile_, file, "--diagram", dir_.filePath("out/../out/fahrt.pbs")},
       2,
       own},
      {{"print", "--profile", profile_, file, "--evaluation", zi4}, 2, own},
  };
#ifndef _WIN32  // no links, pipes nor /dev/stdout there
  cases.insert(cases.end(), {
      {{"export", file, "-o", linked}, 2, own},
      {{"export", file, "-o", "/dev/stdout"}, 0, "erfolgreich"},
      {{"export", file, "-o", "/dev/fd/1"}, 0, "erfolgreich"},
      // PNG pages are outputs too, and a pipe without a reader is not waited on.
      {{"print", "--profile", profile_, file, "--diagram", dir_.filePath("out/a.pdf"), "--png",
        dir_.filePath("out/linked")},
       4,
       own},
      {{"print", "--profile", profile_, file, "--diagram", dir_.filePath("out/a.pdf"), "--png",
        dir_.filePath("out/hard")},
       4,
       own},
      {{"print", "--profile", profile_, file, "--diagram", pipe}, 4, "No such device or address"},
      {{"print", "--profile", pipe, file, "--diagram", dir_.filePath("out/a.pdf")}, 2, "--profile"},
  });
#endif
  const QString device = dir_.filePath("out/full");
  const bool full = testing::MakeFullDevice(device.toStdString());
  if (full) {
    cases.push_back({{"export", file, "-o", device}, 1, "No space left on device"});
    cases.push_back(
        {{"print", "--profile", profile_, file, "--diagram", device}, 4, "cannot be written"});
  }
  for (const Case& c : cases) {
    const BatchRun run = RunBatch(c.arguments);
    const std::string what = c.arguments.join(' ').toStdString();
    EXPECT_EQ(run.exitCode, c.status) << what << ": " << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message)))
        << what << ": " << run.err.toStdString();
    EXPECT_EQ(Contents(file), measurement) << what;
    EXPECT_EQ(Contents(zi4), edits) << what;
    EXPECT_FALSE(QFile::exists(pgc)) << what;
    if (full) {
      EXPECT_EQ(std::filesystem::symlink_status(device.toStdString()).type(),
                std::filesystem::file_type::character)
          << what;
    }
  }
}

#ifndef _WIN32  // mounts, file size limits and /dev/full are POSIX
// A small file system of its own, mounted while it lives: root only.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const QString& folder) : folder_(folder) {
    QDir().mkpath(folder);
    mounted_ = testing::RunningAsRoot() && ::mount("tmpfs", QFile::encodeName(folder).constData(),
                                                   "tmpfs", 0, "size=400k,mode=0777") == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  // Fills it up to the last `free` bytes.
  void Fill(qint64 free) const {
    QFile filler(folder_ + QStringLiteral("/filler"));
    filler.open(QIODevice::WriteOnly);
    const QByteArray block(4096, 'x');
    struct statvfs space {};
    while (::statvfs(QFile::encodeName(folder_).constData(), &space) == 0 &&
           static_cast<qint64>(space.f_bavail * space.f_bsize) > free &&
           filler.write(block) == block.size() && filler.flush()) {
    }
  }

 private:
  QString folder_;
  bool mounted_ = false;
};

// A print that cannot be written whole, on a full disk or past the file size a process
// may write, says so by its exit status and leaves the old PDF and PNG as they were;
// what cannot be written to standard output is no success either.
TEST_F(Saves, FailedWritesKeepTheOldFilesAndSaySo) {
  const QString file = Write("full/fahrt.pbs", Layout::PM01BS02, 6000);
  const SmallFileSystem disk(dir_.filePath("disk"));
  const QString where = disk.Mounted() ? dir_.filePath("disk") : dir_.filePath("limited");
  QDir().mkpath(where + "/pages");
  const QString pdf = where + "/fahrt.pdf";
  const QString png = where + "/pages/page-001.png";
  for (const QString& old : {pdf, png}) std::ofstream(old.toStdString()) << "old";
  BatchSetup limited;
  limited.fileSizeLimit = disk.Mounted() ? 0 : 20000;
  if (disk.Mounted()) {
    disk.Fill(20000);
  } else {
    std::cerr << "no small file system of its own (needs root): a file size limit instead\n";
  }
  const QStringList print = {"print", "--profile", profile_, file, "--diagram", pdf};
  const BatchRun pages = RunBatch(print, limited);
  EXPECT_EQ(pages.exitCode, 4) << pages.err.toStdString();
  EXPECT_TRUE(pages.err.contains("cannot be written")) << pages.err.toStdString();
  EXPECT_FALSE(pages.out.contains("page")) << pages.out.toStdString();
  QStringList withImages = print;
  withImages[5] = where + "/small.pdf";
  const BatchRun images = RunBatch(withImages << "--png" << where + "/pages", limited);
  EXPECT_EQ(images.exitCode, 4) << images.err.toStdString();
  EXPECT_EQ(Contents(pdf), "old");
  EXPECT_EQ(Contents(png), "old");
  EXPECT_FALSE(QFile::exists(where + "/small.pdf"));
  EXPECT_EQ(QDir(where).entryList(QDir::Hidden | QDir::Files).filter("rilvex-"), QStringList());

  // Standard output into a full device, and into a full disk or past the size limit.
  const QStringList info = {"info", "--json", "--points", file};
  const QStringList evaluate = {"evaluate",  "--json",        "--profile", profile_,
                                "--section", "0:300:3:1:0,6", file};
  const QStringList exported = {"export", file};
  const std::vector<std::pair<QStringList, QString>> outputs = {{info, "/dev/full"},
                                                                {evaluate, "/dev/full"},
                                                                {exported, "/dev/full"},
                                                                {info, where + "/out.txt"},
                                                                {exported, where + "/out.txt"}};
  for (const auto& [arguments, out] : outputs) {
    if (out == "/dev/full" && !QFile::exists(out)) continue;
    BatchSetup setup = limited;
    setup.standardOutput = out;
    const BatchRun run = RunBatch(arguments, setup);
    EXPECT_NE(run.exitCode, 0) << arguments.join(' ').toStdString() << " > " << out.toStdString();
    EXPECT_TRUE(run.err.contains("could not be written") || run.err.contains("No space"))
        << arguments.join(' ').toStdString() << ": " << run.err.toStdString();
  }
}

#endif

TEST(ExitStatus, ListedInTheHelpOfEveryCommand) {
  const struct {
    const char* command;
    const char* status;
  } cases[] = {
      {"evaluate", "5 a .zi4 not written; 6 a .zi4 in use by another program"},
      {"print", "4 pages not written"},
      {"export", "1 the output could not be written"},
  };
  for (const auto& c : cases) {
    const BatchRun run = RunBatch({c.command, "--help"});
    EXPECT_TRUE(QString::fromUtf8(run.out).simplified().contains(QString::fromUtf8(c.status)))
        << c.command;
  }
}

}  // namespace
}  // namespace rilvex
