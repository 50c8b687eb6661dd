/*
 * The logic behind two dialogs, one for the measurement's header data and one for the header and
 * footer texts, is exercised without opening a window. Where a whole command is tested, a callback
 * plays the user: it changes the dialog object and returns true for OK or false for cancel. The
 * tests then read what reached the edit state, the file on disk and the lists of recent entries.
 * Those lists live in a temporary folder, so a second object can read them back.
 */
#include "view/HeaderDialogs.h"

#include <gtest/gtest.h>

#include <fstream>

#include "editstate/EditStateValues.h"
#include "platform/MemoryProfile.h"
#include "platform/ScriptedPrompts.h"
#include "support/TempFolder.h"

namespace rilvex {
namespace {

using Group = KopfFussTexteLogic::Group;

TEST(HeaderDialogs, MeasurementHeaderRows) {
  MessungskopfdatenLogic labelled("Datum: 1.1.2024\xBFKunde: X");
  EXPECT_TRUE(labelled.Labelled());
  EXPECT_EQ(labelled.Label(0), "Datum:");
  EXPECT_EQ(labelled.Value(0), "1.1.2024");
  EXPECT_EQ(labelled.Label(1), "Kunde:");
  EXPECT_EQ(labelled.Value(1), "X");
  labelled.SetValue(1, "Y");
  // Row 7 drops the new value, which leaves no trace in the result. Writing also removes the blank
  // after each colon and pads the text to seven separators, however few rows came in.
  labelled.SetValue(7, "read-only");
  EXPECT_EQ(labelled.Ok(), "Datum:1.1.2024\xBFKunde:Y\xBF\xBF\xBF\xBF\xBF\xBF");

  // The literal is split before Amt because A is a hex digit and would be read as part of the
  // escape; the K of Kunde above is not.
  MessungskopfdatenLogic plain(
      "1.1.2024\xBF"
      "Amt");
  EXPECT_FALSE(plain.Labelled());
  EXPECT_EQ(plain.Label(1), "Dienststelle");
  EXPECT_EQ(plain.Value(1), "Amt");
  EXPECT_EQ(plain.Ok(),
            "1.1.2024\xBF"
            "Amt\xBF\xBF\xBF\xBF\xBF\xBF");

  for (const auto& [format, offered] :
       {std::pair{1001, true}, {1002, true}, {1003, true}, {1, false}, {7, false}})
    EXPECT_EQ(CanEditHeaderData(format), offered) << format;

  CBearbeitungsstand state;
  state.SetHeaderData(
      "a\xBF"
      "b");
  // Cancelling must leave the string byte for byte as it was; a pass through Ok would have added
  // trailing separators.
  EXPECT_FALSE(EditHeaderData(state, [](MessungskopfdatenLogic&) { return false; }));
  EXPECT_EQ(state.HeaderData(),
            "a\xBF"
            "b");
  EXPECT_TRUE(EditHeaderData(state, [](MessungskopfdatenLogic& d) {
    d.SetValue(0, "c");
    return true;
  }));
  EXPECT_EQ(MessungskopfdatenLogic(state.HeaderData()).Value(0), "c");
}

class HeaderFooterTexts : public testing::TempFolderTest {
 protected:
  // The base class goes first because the path below is built from dir_. A failed assertion here
  // keeps the test body from running on lists that were not loaded.
  void SetUp() override {
    TempFolderTest::SetUp();
    ASSERT_TRUE(recent.Load(dir_ / "recent.txt", prompts));
  }
  // Fields not named stay empty. Indices must lie below kHeaderFooterFields, as the array access
  // is unchecked.
  std::string Fields(std::initializer_list<std::pair<int, std::string>> set) {
    std::array<std::string, kHeaderFooterFields> fields;
    for (const auto& [i, text] : set) fields[static_cast<std::size_t>(i)] = text;
    return FormatHeaderFooterFields(fields);
  }

  ScriptedPrompts prompts;
  CRecentVerwaltung recent;
};

TEST_F(HeaderFooterTexts, FieldsCleanedAndRemembered) {
  recent.Remember("IDC_EDI_6", "A-17", {});
  KopfFussTexteLogic dialog(Fields({{6, "A-18"}, {25, "50"}}), false, recent);
  EXPECT_EQ(dialog.Field(6), "A-18");
  EXPECT_EQ(dialog.Choices(6), std::vector<std::string>{"A-17"});
  EXPECT_TRUE(dialog.FieldEnabled(25));
  EXPECT_FALSE(KopfFussTexteLogic("", true, recent).FieldEnabled(25));

  // Square brackets delimit the fields in the stored text, so Ok trims the input and turns them
  // into round ones.
  dialog.SetField(6, " [A] ");
  // A group entry holds its fields joined by tabs. The client group has three, so two parts fill
  // fields 0 and 1 and leave field 2 empty.
  dialog.ChooseGroupEntry(Group::Client, "Land\tBauamt");
  EXPECT_EQ(dialog.Field(0), "Land");
  EXPECT_EQ(dialog.Field(1), "Bauamt");
  EXPECT_EQ(dialog.Field(2), "");
  const std::string text = dialog.Ok(recent, prompts);
  const auto fields = ParseHeaderFooterFields(text);
  EXPECT_EQ(fields[6], "(A)");
  EXPECT_EQ(fields[25], "50");
  EXPECT_EQ(text.substr(0, 4), "[1][");

  // Reading the file with a second object shows that Ok saved the lists and did not just change
  // them in memory. The newest entry comes first.
  CRecentVerwaltung reread;
  ASSERT_TRUE(reread.Load(dir_ / "recent.txt", prompts));
  EXPECT_EQ(reread.Fill("IDC_EDI_6"), (std::vector<std::string>{"(A)", "A-17"}));
  EXPECT_EQ(reread.Fill("UEB_AUFTRAGGEBER"), std::vector<std::string>{"Land\tBauamt"});
  EXPECT_EQ(reread.Fill("UEB_AUFTRAGNEHMER"), std::vector<std::string>{""});  // nothing typed
}

TEST_F(HeaderFooterTexts, TakesEmptyFieldsFromAnotherEditState) {
  const auto other = dir_ / "other.pbs.zi4";
  // The temporary stream is destroyed at the end of this statement, so the file is complete and
  // closed before ImportFrom opens it.
  std::ofstream(other) << "KOPFFUSSDATEN=" << Fields({{0, "Theirs"}, {1, "Their 1"}, {26, "x"}})
                       << "\n";
  // Field 1 holds just a blank and a tab and counts as empty, so the import fills it, while field
  // 0 keeps its own text.
  KopfFussTexteLogic dialog(Fields({{0, "Mine"}, {1, " \t"}}), false, recent);
  MemoryProfile profile;
  // The second argument is the fallback while the profile holds no folder yet.
  EXPECT_EQ(KopfFussTexteLogic::ImportFolder(profile, "/cwd"), "/cwd");
  EXPECT_FALSE(dialog.ImportFrom(dir_ / "missing.zi4", profile));
  // The folder of a file not read is where the next choice starts all the same.
  EXPECT_EQ(KopfFussTexteLogic::ImportFolder(profile, "/cwd"), (dir_ / "").string());

  ASSERT_TRUE(dialog.ImportFrom(other, profile));
  EXPECT_EQ(dialog.Field(0), "Mine");
  EXPECT_EQ(dialog.Field(1), "Their 1");
  EXPECT_EQ(dialog.Field(26), "");  // the last field is not taken
  EXPECT_EQ(KopfFussTexteLogic::ImportFolder(profile, "/cwd"), (dir_ / "").string());
}

TEST_F(HeaderFooterTexts, ListsEditedWhileOpenAreNotRestoredOnOk) {
  // A list passed to Remember replaces the stored one, which is how the later calls take an entry
  // out.
  recent.Remember("IDC_EDI_23", "", std::vector<std::string>{"Planograph 1", "Planograph 2"});
  recent.Remember("UEB_BAUMASSNAHME", "", std::vector<std::string>{"B 7\tLos 1", "B 9"});
  KopfFussTexteLogic dialog("", false, recent);
  EXPECT_EQ(KopfFussTexteLogic::GroupFieldCount(Group::Client), 3);
  EXPECT_EQ(KopfFussTexteLogic::GroupFieldCount(Group::Project), 2);
  // "Auswahlliste bearbeiten" took an entry out of each list meanwhile.
  recent.Remember("IDC_EDI_23", "", std::vector<std::string>{"Planograph 2"});
  recent.Remember("UEB_BAUMASSNAHME", "", std::vector<std::string>{"B 9"});
  dialog.RefreshChoices(recent);
  EXPECT_EQ(dialog.Choices(kDevice), std::vector<std::string>{"Planograph 2"});
  dialog.SetField(kDevice, "Planograph 3");
  dialog.Ok(recent, prompts);
  // The typed entry heads the refreshed list. Planograph 1 would reappear if Ok wrote back the
  // choices read when the dialog opened.
  EXPECT_EQ(recent.Fill("IDC_EDI_23"), (std::vector<std::string>{"Planograph 3", "Planograph 2"}));
  EXPECT_EQ(recent.Fill("UEB_BAUMASSNAHME"), std::vector<std::string>{"B 9"});  // nothing typed
}

TEST_F(HeaderFooterTexts, CommandStoresTheFieldsOnOk) {
  CRilvexDoc doc;
  doc.EditState().SetPath(dir_ / "fahrt.pbs.zi4");
  EXPECT_FALSE(EditHeaderFooterTexts(doc, recent, prompts, [](KopfFussTexteLogic& d) {
    d.SetField(kClient1, "verworfen");
    return false;
  }));
  EXPECT_EQ(doc.EditState().HeaderFooterFields()[kClient1], "");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "fahrt.pbs.zi4"));

  EXPECT_TRUE(EditHeaderFooterTexts(doc, recent, prompts, [](KopfFussTexteLogic& d) {
    d.SetField(kClient1, " Amt [Nord] ");
    return true;
  }));
  EXPECT_EQ(doc.EditState().HeaderFooterFields()[kClient1], "Amt (Nord)");
  CBearbeitungsstand stored;
  ASSERT_TRUE(stored.LoadFile(dir_ / "fahrt.pbs.zi4", FahrtEinstellungen()));
  EXPECT_EQ(stored.HeaderFooterFields()[kClient1], "Amt (Nord)");
  // The recent list receives the cleaned text, without trailing tabs for the group's two empty
  // fields.
  EXPECT_EQ(recent.Fill("UEB_AUFTRAGGEBER"), std::vector<std::string>{"Amt (Nord)"});
}

}  // namespace
}  // namespace rilvex
