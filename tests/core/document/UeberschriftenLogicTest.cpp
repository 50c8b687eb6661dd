/*
 * Checks the dialog logic for three heading lines against a real store file in a temporary folder.
 * Lines start from given values, are changed by hand or filled from another edit state, and reach
 * the store only through Ok. EditHeadings wraps this round for a document: it passes the dialog to
 * a callback, whose result decides whether edit state and store change at all.
 */
#include "document/UeberschriftenLogic.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/MemoryProfile.h"
#include "platform/ScriptedPrompts.h"
#include "support/TempFolder.h"

namespace rilvex {
namespace {

namespace fs = std::filesystem;
using Lines = std::array<std::string, 3>;
using Entries = std::vector<std::string>;

class Headings : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // No test has written recent.txt yet, so loading a missing file must succeed; the path given
    // here is also where Ok saves later.
    ASSERT_TRUE(recent.Load(dir_ / "recent.txt", prompts));
  }
  ScriptedPrompts prompts;
  CRecentVerwaltung recent;
  MemoryProfile profile;
};

TEST_F(Headings, OkRemembersEveryLineAndSavesTheStore) {
  recent.Remember("UEBERSCHRIFT_1", "", Entries{"A", "B", "C", "D"});
  UeberschriftenLogic dialog({"x", "", ""}, recent);
  EXPECT_EQ(dialog.Choices(0), (Entries{"A", "B", "C", "D"}));
  EXPECT_EQ(dialog.Choices(1), Entries{""});  // never stored: one empty choice
  dialog.SetLine(0, "C");                     // the third entry moves to the front
  // Square brackets come back from the store as round ones, "Los (3)".
  dialog.SetLine(2, "Los [3]");
  dialog.Ok(recent, prompts);

  CRecentVerwaltung reread;
  ASSERT_TRUE(reread.Load(dir_ / "recent.txt", prompts));
  EXPECT_EQ(reread.Fill("UEBERSCHRIFT_1"), (Entries{"C", "A", "B", "D"}));
  EXPECT_EQ(reread.Fill("UEBERSCHRIFT_3"), Entries{"Los (3)"});
  EXPECT_EQ(reread.Value("UEBERSCHRIFT_2"), "");
}

TEST_F(Headings, TakesOnlyEmptyLinesFromAnotherEditState) {
  const fs::path other = dir_ / "andere" / "b.pbs.zi4";
  fs::create_directories(other.parent_path());
  std::ofstream(other) << "UBERSCHRIFT_ZEILE_1=Theirs 1\nUBERSCHRIFT_ZEILE_2=Theirs 2\n";
  // A line of one blank counts as empty and is replaced; "Mine" stays although the other file has
  // a first heading, and the third stays empty because that file has none.
  UeberschriftenLogic dialog({"Mine", " ", ""}, recent);
  EXPECT_EQ(UeberschriftenLogic::ImportFolder(profile, "/cwd"), "/cwd");

  EXPECT_FALSE(dialog.ImportFrom(dir_ / "missing.zi4", profile));
  EXPECT_EQ(dialog.Lines(), (Lines{"Mine", " ", ""}));
  // The folder of a file not read is where the next choice starts all the same.
  EXPECT_EQ(UeberschriftenLogic::ImportFolder(profile, "/cwd"), (dir_ / "").string());

  ASSERT_TRUE(dialog.ImportFrom(other, profile));
  EXPECT_EQ(dialog.Lines(), (Lines{"Mine", "Theirs 2", ""}));
  EXPECT_EQ(UeberschriftenLogic::ImportFolder(profile, "/cwd"),
            (other.parent_path() / "").string());
}

TEST_F(Headings, CommandStoresTheLinesOnOkOnly) {
  CRilvexDoc doc;  // never opened: its edit state alone
  // Without an open there is no path yet, and storing needs one.
  doc.EditState().SetPath(dir_ / "fahrt.pbs.zi4");
  doc.EditState().SetHeading(1, "alt");
  EXPECT_FALSE(EditHeadings(doc, recent, prompts, [](UeberschriftenLogic& d) {
    d.SetLine(0, "verworfen");
    return false;
  }));
  EXPECT_EQ(doc.EditState().Heading(1), "alt");
  EXPECT_EQ(recent.Value("UEBERSCHRIFT_1"), "");

  EXPECT_TRUE(EditHeadings(doc, recent, prompts, [](UeberschriftenLogic& d) {
    EXPECT_EQ(d.Line(0), "alt");
    d.SetLine(1, "neu");
    return true;
  }));
  EXPECT_EQ(doc.EditState().Heading(1), "alt");
  EXPECT_EQ(doc.EditState().Heading(2), "neu");
  EXPECT_EQ(recent.Fill("UEBERSCHRIFT_2"), Entries{"neu"});
  // The heading is in the file already, without a Close.
  EXPECT_NE(testing::ReadAll(dir_ / "fahrt.pbs.zi4").find("UBERSCHRIFT_ZEILE_2=neu\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace rilvex
