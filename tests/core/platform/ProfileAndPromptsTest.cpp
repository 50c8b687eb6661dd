/*
 * Checks a settings store kept by section and key, a prompt object that answers from a queue and
 * records what it was asked, and the texts made from a program version. Each test builds its own
 * objects, so no state passes from one to the next.
 */
#include <gtest/gtest.h>

#include "platform/MemoryProfile.h"
#include "platform/ProgramVersion.h"
#include "platform/ScriptedPrompts.h"

namespace rilvex {
namespace {

TEST(MemoryProfile, ValuesByTypeWithFallbacks) {
  MemoryProfile profile;
  EXPECT_EQ(profile.GetInt("Druck", "linkerRand", 7), 7);
  profile.SetInt("Druck", "linkerRand", 25);
  profile.SetString("Sonstiges", "LastFileOpen", "C:\\m\xE4ssung.dat");
  EXPECT_EQ(profile.GetInt("Druck", "linkerRand", 7), 25);
  EXPECT_EQ(profile.GetString("Sonstiges", "LastFileOpen", ""), "C:\\m\xE4ssung.dat");
  // A string is not an integer, and keys are per section.
  EXPECT_EQ(profile.GetInt("Sonstiges", "LastFileOpen", -1), -1);
  EXPECT_EQ(profile.GetString("Druck", "LastFileOpen", "none"), "none");
}

TEST(MemoryProfile, RemoveSectionTakesItsSubsections) {
  MemoryProfile profile;
  profile.SetInt("Spaltenbreiten", "a", 1);
  profile.SetInt("Spaltenbreiten\\Liste1", "b", 2);
  profile.SetInt("Spaltenbreiten2", "c", 3);
  // The subsection goes because a backslash follows the removed name. "Spaltenbreiten2" shares
  // only the leading letters, so a plain prefix match would wrongly take it too.
  profile.RemoveSection("Spaltenbreiten");
  EXPECT_FALSE(profile.Contains("Spaltenbreiten", "a"));
  EXPECT_FALSE(profile.Contains("Spaltenbreiten\\Liste1", "b"));
  EXPECT_TRUE(profile.Contains("Spaltenbreiten2", "c"));
}

TEST(ScriptedPrompts, KeepsMessagesAndAnswersFromTheScript) {
  ScriptedPrompts prompts;
  prompts.Error("Fehler", "Fehler 7722");
  prompts.QueueAnswer(PromptAnswer::No);
  EXPECT_EQ(prompts.AskYesNoCancel("Speichern?", PromptAnswer::Yes), PromptAnswer::No);
  // Script used up: the default answers.
  EXPECT_EQ(prompts.AskOkCancel("Weiter?", PromptAnswer::Cancel), PromptAnswer::Cancel);

  // The error message and both questions are recorded in call order, including the question that
  // got its default answer.
  ASSERT_EQ(prompts.Shown().size(), 3u);
  EXPECT_EQ(prompts.Shown()[0].icon, PromptIcon::Error);
  EXPECT_EQ(prompts.Shown()[0].title, "Fehler 7722");
  EXPECT_EQ(prompts.Shown()[1].buttons, PromptButtons::YesNoCancel);
  EXPECT_EQ(prompts.Shown()[2].buttons, PromptButtons::OkCancel);
}

TEST(ProgramVersion, Texts) {
  const ProgramVersion running = RunningProgramVersion();
  EXPECT_EQ(DottedVersionText(running), "4.5.51.0");
  EXPECT_EQ(EditStateVersionText(running), "040551000");
  EXPECT_EQ(ProductNameText(running), "Rilvex 4.5.51");
  EXPECT_EQ(EditStateVersionText({12, 0, 123, 4567}), "12001234567");
}

}  // namespace
}  // namespace rilvex
