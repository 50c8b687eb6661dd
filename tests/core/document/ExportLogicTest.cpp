/*
 * Checks the path of an export from the chosen settings to text and on to a file or a copy.
 * ExportLogic first builds the text with Text(), which yields nothing if the choice is refused;
 * the caller then passes it to SaveToFile or reports a copy with Copied(). Only these last steps,
 * when they succeed, put the choice into the profile. The tests read the outcome from the scripted
 * prompts, the profile and the bytes on disk.
 */
#include "document/ExportLogic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/MemoryProfile.h"
#include "platform/ScriptedPrompts.h"
#include "support/TempFolder.h"

namespace rilvex {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;

class Export : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    path_ = dir_ / "fahrt.exp";
    // Kept as a member so that a test can prove the source file unchanged byte for byte.
    measurement_ =
        "IMEXPORT001 FELDTRENNER=;\r\nPruefer|Huber\r\n***\r\n1.5;0.0000;3.5;Riss\r\n"
        "2.0;0.0001;3.5;\r\n***\r\n";
    std::ofstream(path_, std::ios::binary) << measurement_;
    DocumentHost host{prompts_, defaults_,
                      [](VorabanpassungenLogic& dialog) { return dialog.Ok(); }};
    ASSERT_TRUE(doc_.Open(path_, host));
    // Drops whatever opening the document may have shown, so the tests count only the prompts of
    // the export.
    prompts_ = ScriptedPrompts();
  }
  // The open document holds its lock file, which Windows removes only once it is let go.
  void TearDown() override {
    doc_.Close(prompts_);
    TempFolderTest::TearDown();
  }

  fs::path path_;
  std::string measurement_;
  ScriptedPrompts prompts_;
  FahrtEinstellungen defaults_;
  MemoryProfile profile_;
  CRilvexDoc doc_;
};

TEST_F(Export, SavedFileIsToldAndKeepsTheChoice) {
  ExportLogic logic(doc_, profile_, prompts_);
  EXPECT_EQ(logic.ProposedFileName(), "fahrt.exp");
  // Decimal 1 writes points and separator 3 uses the text in other. Its blanks are trimmed for the
  // file, where " | " becomes "|", but the profile keeps them as typed.
  logic.Settings().decimal = 1;
  logic.Settings().separator = 3;
  logic.Settings().other = " | ";
  const std::optional<std::string> text = logic.Text();
  ASSERT_TRUE(text);
  EXPECT_EQ(
      *text,
      "IMEXPORT001 FELDTRENNER=|\r\nPruefer|Huber\r\n***\r\n1.500000|0.000000|3.500000|Riss\r\n"
      "2.000000|0.000100|3.500000|\r\n***\r\n");
  // Over an older export, which is replaced whole.
  const fs::path target = dir_ / "aus.exp";
  std::ofstream(target, std::ios::binary) << "alt";
  EXPECT_TRUE(logic.SaveToFile(target, *text));
  EXPECT_EQ(ReadAll(target), *text);
  ASSERT_EQ(prompts_.Shown().size(), 1u);
  EXPECT_EQ(prompts_.Shown()[0].text, kExportSavedMessage);
  EXPECT_EQ(prompts_.Shown()[0].icon, PromptIcon::Information);
  EXPECT_EQ(profile_.GetInt("Export", "radioDezimalzeichen", -1), 1);
  EXPECT_EQ(profile_.GetInt("Export", "radioSeperator", -1), 3);
  EXPECT_EQ(profile_.GetString("Export", "SeperatorString", ""), " | ");
}

TEST_F(Export, FilesThatMustNotBeWrittenAreRefused) {
  // The measurement file itself and its edit state stay as they are; a folder that does
  // not exist gets nothing. None is reported as saved, and the choice is not kept.
  std::ofstream(dir_ / "fahrt.exp.zi4", std::ios::binary) << "KALIBRIERWERT=0\r\n";
  // The second path is the measurement file spelled differently, so comparing the path text alone
  // would not catch it.
  const fs::path cases[] = {path_, dir_ / "." / "fahrt.exp", dir_ / "fahrt.exp.zi4",
                            dir_ / "fehlt" / "aus.exp"};
  for (const fs::path& target : cases) {
    prompts_ = ScriptedPrompts();
    ExportLogic logic(doc_, profile_, prompts_);
    const std::optional<std::string> text = logic.Text();
    // The text itself is valid, so the refusal below can only come from the target.
    ASSERT_TRUE(text);
    EXPECT_FALSE(logic.SaveToFile(target, *text)) << target;
    ASSERT_EQ(prompts_.Shown().size(), 1u) << target;
    EXPECT_EQ(prompts_.Shown()[0].icon, PromptIcon::Error);
    EXPECT_NE(prompts_.Shown()[0].text.find("nicht gespeichert"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "fehlt"));
  }
  EXPECT_EQ(ReadAll(path_), measurement_);
  EXPECT_EQ(ReadAll(dir_ / "fahrt.exp.zi4"), "KALIBRIERWERT=0\r\n");
  // Building the text does not store the choice; a refused save leaves the profile without it.
  EXPECT_FALSE(profile_.Contains("Export", "radioSeperator"));
}

TEST_F(Export, RefusedChoiceExportsNothing) {
  ExportLogic logic(doc_, profile_, prompts_);
  logic.Settings().separator = 2;  // "," beside the decimal comma
  EXPECT_FALSE(logic.Text());
  ASSERT_EQ(prompts_.Shown().size(), 1u);
  EXPECT_EQ(prompts_.Shown()[0].icon, PromptIcon::Stop);
  // The same object can be used again after a refusal once the setting is corrected.
  logic.Settings().separator = 1;
  ASSERT_TRUE(logic.Text());
  logic.Copied();
  // The stop message is still first in the list, so the newest prompt is the one to look at.
  EXPECT_EQ(prompts_.Shown().back().text, kExportCopiedMessage);
  EXPECT_EQ(profile_.GetInt("Export", "radioSeperator", -1), 1);
}

}  // namespace
}  // namespace rilvex
