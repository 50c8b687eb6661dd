// rilvex-batch with file names that are not UTF-8 or not Windows-1252, run as a program
// with the names' bytes as they are (QProcess would re-encode them). POSIX only: names
// there are bytes; on Windows they are UTF-16 and cannot be other than readable.
#ifndef _WIN32
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SampleGenerator.h"
#include "support/TempFolder.h"

extern char** environ;

namespace rilvex {
namespace {

namespace fs = std::filesystem;
using samplegen::Layout;
using testing::ReadAll;

const std::string kLatin1 = "M\xE4ngel";     // "Mängel" in Latin-1: not UTF-8
const std::string kShown = "M\xC3\xA4ngel";  // how messages spell it

struct RawRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class PathArguments : public ::testing::Test {
 protected:
  std::string At(const std::string& name) const { return dir_ + "/" + name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(At(name), std::ios::binary) << bytes;
  }

  RawRun Batch(const std::vector<std::string>& arguments) const {
    std::vector<std::string> all{RILVEX_BATCH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = At(".out");
    const std::string err = At(".err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    RawRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    // Qt's remark about a missing runtime folder is no message of the program's.
    for (auto at = run.err.find("QStandardPaths:"); at != std::string::npos;
         at = run.err.find("QStandardPaths:"))
      run.err.erase(at, run.err.find('\n', at) + 1 - at);
    return run;
  }

  // Qt cannot name what lies here to remove it.
  void TearDown() override { fs::remove_all(dir_); }

  QTemporaryDir temp_;
  std::string dir_ = temp_.path().toStdString();
  std::string profile_ = At("profile.ini");  // empty: the user's settings play no part
};

TEST_F(PathArguments, EveryCommandReadsAndWritesFilesOfTheGivenBytes) {
  const std::string csv = kLatin1 + ".csv";
  const std::string pbs = kLatin1 + ".pbs";
  Write(csv, samplegen::GenerateSample({.layout = Layout::DatumColumns, .points = 3000}));
  Write(pbs, samplegen::GenerateSample({.layout = Layout::PM01BS02, .points = 800}));

  const RawRun info = Batch({"info", At(csv)});
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_EQ(info.out.substr(0, info.out.find('\n')), At(kShown + ".csv"));

  const RawRun exported = Batch({"export", At(pbs)});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  for (const std::vector<std::string>& output :
       {std::vector<std::string>{"-o", At(kLatin1 + "-1.exp")},
        std::vector<std::string>{"--output=" + At(kLatin1 + "-2.exp")}}) {
    std::vector<std::string> arguments{"export", At(pbs)};
    arguments.insert(arguments.end(), output.begin(), output.end());
    const RawRun run = Batch(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  EXPECT_EQ(ReadAll(At(kLatin1 + "-1.exp")), exported.out);
  EXPECT_EQ(ReadAll(At(kLatin1 + "-2.exp")), exported.out);

  const RawRun stored = Batch({"evaluate", "--profile", profile_, "--store", At(csv)});
  ASSERT_EQ(stored.exitCode, 0) << stored.err;
  EXPECT_EQ(stored.out.substr(0, stored.out.find('\n')), At(kShown + ".csv"));
  EXPECT_TRUE(fs::is_regular_file(At(csv + ".zi4")));

  fs::create_directory(At(kLatin1 + "-Tabellen"));
  const RawRun tables =
      Batch({"evaluate", "--profile", profile_, "--csv", At(kLatin1 + "-Tabellen"), At(csv)});
  ASSERT_EQ(tables.exitCode, 0) << tables.err;
  EXPECT_TRUE(fs::is_regular_file(At(kLatin1 + "-Tabellen/abschnitte.csv")));
  EXPECT_TRUE(fs::is_regular_file(At(kLatin1 + "-Tabellen/ueberschreitungen.csv")));

  const RawRun printed = Batch({"print", At(csv), "--profile", profile_, "--pages", "1-1",
                                "--diagram", At(kLatin1 + ".pdf"), "--evaluation",
                                At(kLatin1 + "-A.pdf"), "--png", At(kLatin1 + "-Bilder")});
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  EXPECT_EQ(Count(printed.out, At(kShown + ".pdf: 1 page\n")), 1) << printed.out;
  for (const std::string& name : {kLatin1 + ".pdf", kLatin1 + "-A.pdf"})
    EXPECT_EQ(ReadAll(At(name)).substr(0, 5), "%PDF-") << name;
  EXPECT_TRUE(fs::is_regular_file(At(kLatin1 + "-Bilder/page-001.png")));
  EXPECT_TRUE(fs::is_regular_file(At(kLatin1 + "-Bilder/evaluation-001.png")));

  // A profile of such a name is read too: two strips a page give more pages than three.
  Write(kLatin1 + ".ini", "[Sonstiges]\nDiagrammeProSeite=2\n");
  Write("two.ini", "[Sonstiges]\nDiagrammeProSeite=2\n");
  const auto pages = [&](const std::string& profile) {
    return Batch({"print", At(csv), "--profile", profile, "--scale", "100", "--diagram",
                  At("pages.pdf")})
        .out;
  };
  EXPECT_EQ(pages(At(kLatin1 + ".ini")), pages(At("two.ini")));
  EXPECT_NE(pages(At(kLatin1 + ".ini")), pages(profile_));
}

TEST_F(PathArguments, MessagesNameAPathOnceAndReadably) {
  struct Case {
    std::string name;   // as the system has it
    std::string shown;  // as the messages give it, UTF-8
  };
  const Case cases[] = {
      {kLatin1 + ".csv", kShown + ".csv"},
      {"\xCE\xA9mega-\xC5\x81\xC3\xB3"
       "d\xC5\xBA.csv",
       "\xCE\xA9mega-\xC5\x81\xC3\xB3"
       "d\xC5\xBA.csv"},
      {"\xE9\x81\x93\xE8\xB7\xAF.csv", "\xE9\x81\x93\xE8\xB7\xAF.csv"},
      {"Baustelle-\xF0\x9F\x9A\xA7.csv", "Baustelle-\xF0\x9F\x9A\xA7.csv"},
      // Broken UTF-8: a cut sequence and an encoded surrogate, byte by byte.
      {"Stra\xC3.csv", "Stra\xC3\x83.csv"},
      {"x\xED\xA0\x80.csv", "x\xC3\xAD\xC2\xA0\xE2\x82\xAC.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // Missing files: every command names each once, and nothing is lost to "?".
    for (const char* command : {"info", "export", "evaluate"}) {
      const RawRun run = Batch({command, At(c.name)});
      EXPECT_EQ(run.exitCode, 2) << command;
      EXPECT_EQ(Count(run.err, At(c.shown)), 1) << command << ": " << run.err;
      EXPECT_EQ(run.err.find('?'), std::string::npos) << command << ": " << run.err;
    }
    // The engine's own message about the edit-state file, which cannot be written where
    // a folder stands in its place.
    Write(c.name, samplegen::GenerateSample({.layout = Layout::DatumColumns, .points = 500}));
    fs::create_directory(At(c.name + ".zi4"));
    const RawRun run = Batch({"evaluate", "--profile", profile_, "--store", At(c.name)});
    EXPECT_EQ(Count(run.err, At(c.shown + ".zi4")), 1) << run.err;
    EXPECT_EQ(run.err.find('?'), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace rilvex

#endif
