// rilvex-batch on inputs far larger than any file of their kind: sparse files, which
// cost no disk. Each is refused with a message that names its size and the bound,
// never read into memory until it runs out.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

#include "BatchRun.h"
#include "SampleGenerator.h"
#include "platform/Files.h"

namespace rilvex {
namespace {

namespace fs = std::filesystem;

// The braces make the 40 a wide integer before the shift; as a plain int, 40 << 30 would overflow.
// The result is 40 * 1024 = 40960 MB, the figure in the messages below.
constexpr std::uintmax_t k40GB = std::uintmax_t{40} << 30;

// Gives each test a folder of its own with an ordinary drive in it, a way to plant oversized files
// beside that drive, and a runner that works inside the folder and tells a crash from an exit
// status.
class HugeInputs : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(Path("fahrt.pbs"), std::ios::binary) << samplegen::GenerateSample(
        {.layout = samplegen::Layout::PM01BS02, .points = 2000, .seed = 5});
  }
  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
  // A file of `size` bytes that begins with `head`, the rest a hole.
  void Sparse(const char* name, const std::string& head, std::uintmax_t size) const {
    // The temporary stream closes at the end of this statement, so the head is in the file before
    // resize_file extends it. Resizing first would be undone, as opening the stream truncates the
    // file.
    std::ofstream(Path(name), std::ios::binary) << head;
    fs::resize_file(Path(name), size);
  }
  // Run in the test's folder, so that a lang.txt there is the working directory's.
  BatchRun Run(const QStringList& arguments, bool& crashed) const {
    QProcess process;
    process.setWorkingDirectory(dir_.path());
    process.start(QStringLiteral(RILVEX_BATCH), arguments);
    // Two minutes instead of the 30 seconds QProcess waits by default.
    process.waitForFinished(120000);
    // The exit code means something only after a normal exit, so a crash is handed back
    // separately.
    crashed = process.exitStatus() != QProcess::NormalExit;
    return {process.exitCode(), process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
  }

  // Has to stay above profile_, whose initializer uses it: members are initialised in the order of
  // their declaration.
  QTemporaryDir dir_;
  QString profile_ = dir_.filePath(QStringLiteral("profile.ini"));
};

TEST_F(HugeInputs, AreRefusedWithTheirSizeAndBound) {
  const std::string zi4Head =
      "// Diese Datei darf nicht ver\xE4ndert werden!!!\r\nVERSION=40000\r\n";
  // The planting is kept as a function, so that each oversized file comes into being just before
  // its own run and not while the table is built.
  struct Case {
    const char* what;
    std::function<void()> plant;
    QStringList arguments;
    int exitCode;
    QString message;  // part of stderr
  };
  const QString drive = dir_.filePath(QStringLiteral("fahrt.pbs"));
  const QString huge = dir_.filePath(QStringLiteral("huge.pbs"));
  const QString other = dir_.filePath(QStringLiteral("other.zi4"));
  // Sizes in the messages are rounded up to whole MB: one byte over 1024 MB is told as 1025 MB,
  // which keeps the figure above the bound it is compared with. An oversized input that the
  // command depends on ends with 2; an oversized comparison file or lang.txt gives only a message
  // and the command still ends with 0.
  const Case cases[] = {
      {"measurement file",
       [&] { Sparse("huge.pbs", "PM01BS02\r\n", k40GB); },
       {"info", huge},
       2,
       QStringLiteral("zu groß: 40960 MB, höchstens 1024 MB")},
      {"measurement file, evaluate",
       [&] { Sparse("huge.pbs", "PM01BS02\r\n", k40GB); },
       {"evaluate", "--profile", profile_, "--store", huge},
       2,
       QStringLiteral("zu groß: 40960 MB, höchstens 1024 MB")},
      {"measurement file just over the bound",
       [&] { Sparse("huge.pbs", "PM01BS02\r\n", kMaxMeasurementFileBytes + 1); },
       {"export", huge},
       2,
       QStringLiteral("zu groß: 1025 MB, höchstens 1024 MB")},
      {".zi4",
       [&] { Sparse("fahrt.pbs.zi4", zi4Head, kMaxEditStateFileBytes + 1); },
       {"evaluate", "--profile", profile_, drive},
       2,
       QStringLiteral("kann nicht gelesen werden: zu groß: 513 MB, höchstens 512 MB")},
      {"--take-texts",
       [&] { Sparse("other.zi4", zi4Head, k40GB); },
       {"print", "--profile", profile_, "--take-texts", other, "--diagram",
        dir_.filePath("out.pdf"), drive},
       2,
       QStringLiteral("zu groß: 40960 MB, höchstens 512 MB")},
      {"comparison file",
       [&] {
         // The oversized file is not an argument here. It is reached through the path in the small
         // .zi4 file beside the drive.
         Sparse("huge.pbs", "PM01BS02\r\n", k40GB);
         std::ofstream(Path("fahrt.pbs.zi4"), std::ios::binary)
             << zi4Head << "VGL_PATH_1=" << huge.toStdString() << "\r\n";
       },
       {"evaluate", "--profile", profile_, "--section", "0:375:2:1:0,6", "--json", "--comparisons",
        drive},
       0,
       QStringLiteral("ist mit 40960 MB zu groß (höchstens 256 MB) und wird nicht geladen.")},
      {"lang.txt",
       [&] { Sparse("lang.txt", "{PLOTPAGE_HEADLINE}{a}{b}\r\n", kMaxTableFileBytes + 1); },
       {"print", "--profile", profile_, "--diagram", dir_.filePath("out.pdf"), drive},
       0,
       QStringLiteral("lang.txt: zu groß: 17 MB, höchstens 16 MB; die Beschriftungen bleiben "
                      "deutsch")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.plant();
    bool crashed = false;
    const BatchRun run = Run(c.arguments, crashed);
    // Checked on its own, because a crashed process could still carry an exit code that looks like
    // the expected one.
    EXPECT_FALSE(crashed);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    // Refused before anything was written beside it.
    EXPECT_FALSE(fs::exists(Path("huge.pbs.zi4")));
    // A lock file left behind would show that the command had begun work on the edit state before
    // it refused.
    EXPECT_FALSE(fs::exists(Path("huge.pbs.zi4.lock")));
    EXPECT_FALSE(fs::exists(Path("fahrt.pbs.zi4.lock")));
    // Clears all four names whatever the case planted; removing a file that is not there is no
    // error. A leftover .zi4 or lang.txt would take effect in the next case. The ordinary drive
    // stays, as later cases read it.
    for (const char* planted : {"huge.pbs", "fahrt.pbs.zi4", "other.zi4", "lang.txt"})
      fs::remove(Path(planted));
  }
}

// An allocation that fails ends the command with a message, not an abort: a file within
// its bound, read where the process may have less memory than that.
TEST_F(HugeInputs, AFailedAllocationIsToldNotAnAbort) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer maps more address space than the limit leaves";
#elif defined(_WIN32)
  GTEST_SKIP() << "no address-space limit to set for a child process there";
#else
  // 900 MB lies under the 1024 MB bound for measurement files, so the size check lets it through,
  // but over the 700 MB that the child may map below.
  Sparse("huge.pbs", "PM01BS02\r\n", std::uintmax_t{900} << 20);
  QProcess process;
  // The modifier runs in the child between fork and exec, so the limit holds for the program
  // started and not for the test itself. It has to be set before start.
  process.setChildProcessModifier([] {
    const rlim_t bytes = rlim_t{700} << 20;
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_AS, &limit);
  });
  process.start(QStringLiteral(RILVEX_BATCH), {"info", dir_.filePath("huge.pbs")});
  process.waitForFinished(120000);
  // An exception that nobody catches would end in abort, which QProcess reports as a crash and not
  // as a normal exit.
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 2);
  EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError())
                  .contains("rilvex-batch info: nicht genug Arbeitsspeicher; abgebrochen"));
#endif
}

}  // namespace
}  // namespace rilvex
