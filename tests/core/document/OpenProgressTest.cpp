// The open tells how far it has come and can be stopped between its steps: a stopped
// open leaves no document and writes nothing, whether the file is new or known.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "SampleGenerator.h"
#include "document/RilvexDoc.h"
#include "platform/ScriptedPrompts.h"
#include "support/TempFolder.h"

namespace rilvex {
namespace {

namespace fs = std::filesystem;

class OpenProgress : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    path_ = dir_ / fs::path(u8"Fahrt mit Ümlaut.txt");
    std::ofstream(path_, std::ios::binary) << samplegen::GenerateSample({.points = 3000});
  }
  // The percentages told; `stopAt` (when >= 0) is the call that answers false.
  bool Open(CRilvexDoc& doc, std::vector<int>& told, int stopAt = -1) {
    DocumentHost host{prompts_, defaults_, [](VorabanpassungenLogic& d) { return d.Ok(); }};
    host.progress = [&told, stopAt](int percent) {
      told.push_back(percent);
      return static_cast<int>(told.size()) - 1 != stopAt;
    };
    return doc.Open(path_, host);
  }
  std::vector<fs::path> Files() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir_)) files.push_back(entry.path());
    return files;
  }
  fs::path Zi4() const {
    fs::path zi4 = path_;
    zi4 += ".zi4";
    return zi4;
  }
  fs::path path_;
  ScriptedPrompts prompts_;
  FahrtEinstellungen defaults_;
};

TEST_F(OpenProgress, RisesFromZeroToAHundred) {
  CRilvexDoc doc;
  std::vector<int> told;
  ASSERT_TRUE(Open(doc, told));
  ASSERT_GE(told.size(), 3u);
  EXPECT_EQ(told.front(), 0);
  EXPECT_EQ(told.back(), 100);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  EXPECT_GT(doc.Drive().DisplayedCount(), 0);
}

TEST_F(OpenProgress, StoppedAtAnyStepOpensNothingAndWritesNothing) {
  const std::string measurement = testing::ReadAll(path_);
  std::vector<int> all;
  {
    CRilvexDoc probe;
    ASSERT_TRUE(Open(probe, all));
  }  // not closed: nothing written
  ASSERT_EQ(Files(), std::vector<fs::path>{path_});

  // A new file, and a known one whose ".zi4" must stay byte for byte.
  for (const bool known : {false, true}) {
    std::string zi4;
    if (known) {
      CRilvexDoc first;
      std::vector<int> ignored;
      ASSERT_TRUE(Open(first, ignored));
      ASSERT_TRUE(first.Close(prompts_));
      zi4 = testing::ReadAll(Zi4());
      ASSERT_FALSE(zi4.empty());
    }
    for (int stop = 0; stop < static_cast<int>(all.size()); ++stop) {
      SCOPED_TRACE(::testing::Message() << (known ? "known" : "new") << ", stopped at " << stop);
      const std::size_t messages = prompts_.Shown().size();
      {
        CRilvexDoc doc;
        std::vector<int> told;
        EXPECT_FALSE(Open(doc, told, stop));
        EXPECT_EQ(doc.Refusal(), OpenRefusal::Cancelled);
        EXPECT_EQ(static_cast<int>(told.size()), stop + 1);
        doc.Close(prompts_);  // as a window that never opened
      }
      EXPECT_EQ(prompts_.Shown().size(), messages);  // the user knows: no message
      EXPECT_EQ(testing::ReadAll(path_), measurement);
      if (known) {
        EXPECT_EQ(testing::ReadAll(Zi4()), zi4);
        EXPECT_EQ(Files().size(), 2u);  // no lock left behind
      } else {
        EXPECT_EQ(Files(), std::vector<fs::path>{path_});
      }
    }
  }
}

}  // namespace
}  // namespace rilvex
