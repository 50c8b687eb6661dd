// rilvex-batch evaluate|print --take-texts: the office's texts into the empty fields of
// each drive, kept only with --store.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>

#include "BatchRun.h"
#include "SampleGenerator.h"
#include "editstate/Bearbeitungsstand.h"
#include "platform/ScriptedPrompts.h"

namespace rilvex {
namespace {

// Each test gets its own temporary folder. A drive's edit state lies beside it under the drive's
// full name plus .zi4, so fresh.pbs goes with fresh.pbs.zi4, and every run is given the same empty
// profile.
class TakeTexts : public ::testing::Test {
 protected:
  void SetUp() override { std::ofstream(profile_.toStdString()) << ""; }
  QString Write(const QString& name, unsigned seed) {
    const QString path = dir_.filePath(name);
    // The unnamed stream is closed at the end of this statement, so the file is complete before a
    // run opens it. Binary mode keeps Windows from widening newline bytes in the sample.
    std::ofstream(path.toStdString(), std::ios::binary) << samplegen::GenerateSample(
        {.layout = samplegen::Layout::PM01BS02, .points = 2000, .seed = seed});
    return path;
  }
  // An edit state for `file` with these fields and heading line 1.
  static void StoreTexts(const QString& file,
                         std::initializer_list<std::pair<int, std::string>> set,
                         const std::string& heading) {
    CBearbeitungsstand state;
    // The result is ignored because a newly written drive has no .zi4 yet. The call is still
    // needed: SaveFile takes no path, and this is the only place the state is given one.
    state.LoadFile((file + ".zi4").toStdString(), FahrtEinstellungen());
    auto fields = state.HeaderFooterFields();
    for (const auto& [i, text] : set) fields[static_cast<std::size_t>(i)] = text;
    state.SetHeaderFooterFields(fields);
    state.SetHeading(1, heading);
    ScriptedPrompts prompts;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(state.SaveFile(prompts));
  }
  static CBearbeitungsstand Stored(const QString& file) {
    CBearbeitungsstand state;
    // EXPECT instead of ASSERT, because ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(state.LoadFile((file + ".zi4").toStdString(), FahrtEinstellungen()));
    return state;
  }
  // Must stay declared before profile_, whose initializer already asks it for a path.
  QTemporaryDir dir_;
  QString profile_ = dir_.filePath(QStringLiteral("profile.ini"));
};

TEST_F(TakeTexts, EmptyFieldsOfEveryDriveTakeTheOfficeTexts) {
  const QString office = Write("office.pbs", 1);
  StoreTexts(office,
             {{kClient1, "Landesamt"},
              {kContractor1, "Bau GmbH"},
              {kOrderNumber, "A-17"},
              {kPresent2, "Herr B"}},
             "Ebenheitsmessung B 7");
  const QString fresh = Write("fresh.pbs", 2);
  const QString own = Write("own.pbs", 3);
  StoreTexts(own, {{kClient1, "Stadt"}}, "");

  // Printing alone writes no .zi4.
  const QString pdf = dir_.filePath("ev.pdf");
  BatchRun run = RunBatch({"print", fresh, "--profile", profile_, "--evaluation", pdf,
                           "--take-texts", office + ".zi4"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_FALSE(QFile::exists(fresh + ".zi4"));
  EXPECT_TRUE(QFile::exists(pdf));

  run = RunBatch({"evaluate", fresh, own, "--profile", profile_, "--store", "--section",
                  "0:300:4:1:0,6", "--take-texts", office + ".zi4"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const auto freshFields = Stored(fresh).HeaderFooterFields();
  EXPECT_EQ(freshFields[kClient1], "Landesamt");
  EXPECT_EQ(freshFields[kContractor1], "Bau GmbH");
  EXPECT_EQ(freshFields[kOrderNumber], "A-17");
  // The office state holds "Herr B" here and the drive's field was empty, yet it stays empty: not
  // every field is carried over.
  EXPECT_EQ(freshFields[kPresent2], "");
  EXPECT_EQ(Stored(fresh).Heading(1), "Ebenheitsmessung B 7");
  const auto ownFields = Stored(own).HeaderFooterFields();
  EXPECT_EQ(ownFields[kClient1], "Stadt");  // filled fields stay
  EXPECT_EQ(ownFields[kContractor1], "Bau GmbH");
}

TEST_F(TakeTexts, AnUnreadableFileStopsTheRunBeforeAnythingIsWritten) {
  const QString drive = Write("drive.pbs", 4);
  StoreTexts(drive, {{kClient1, "Stadt"}}, "");
  const QByteArray before = Contents(drive + ".zi4");
  QDir().mkpath(dir_.filePath("folder.zi4"));
  // Three ways to be unreadable: no such file, a folder with the right extension, and an existing
  // file that is a drive and not an edit state.
  for (const QString& other : {dir_.filePath("missing.zi4"), dir_.filePath("folder.zi4"), drive}) {
    const BatchRun run =
        RunBatch({"evaluate", drive, "--profile", profile_, "--store", "--take-texts", other});
    EXPECT_EQ(run.exitCode, 2) << other.toStdString();
    EXPECT_TRUE(run.err.contains("--take-texts " + other + ": not read as a .zi4 file"))
        << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    // With --store the run would rewrite this file, so equal bytes show that the refusal came
    // first.
    EXPECT_EQ(Contents(drive + ".zi4"), before);
  }
  const BatchRun help = RunBatch({"print", "--help"});
  EXPECT_TRUE(help.out.contains("--take-texts <OTHER.zi4>"));
}

}  // namespace
}  // namespace rilvex
