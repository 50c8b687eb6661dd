/*
 * Exercises the logic of a settings dialog without a window. A test builds it from the current
 * settings, a mode and the defaults for new drives, takes the shown fields, changes them as a user
 * would and hands them to Accept; Result then tells what was taken over. Colours and the two
 * reload questions bypass the fields and change the working copy directly. Scripted prompts stand
 * in for message boxes and show whether one appeared.
 */
#include "settings/AllgEinstellungenLogic.h"

#include <gtest/gtest.h>

#include "platform/MemoryProfile.h"
#include "platform/ScriptedPrompts.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;
using F = FahrtEinstellungen;

TEST(AllgEinstellungenLogic, EmptyProfileShowsTheBuiltInDefaultsAndKeepsThemOnOk) {
  MemoryProfile empty;
  FahrtEinstellungen defaults;
  // This width must not survive the load: a key the profile lacks is set to its built-in value,
  // not left alone. Without the 40, a LoadProfile that did nothing would pass as well.
  defaults.SetNumber(F::kDicke + 2, 40);
  defaults.LoadProfile(empty);
  AllgEinstellungenLogic logic(defaults, SettingsDialogMode::NewDriveDefaults, defaults);
  EXPECT_EQ(logic.Caption(), "Vorgaben für neue Fahrten"_cp1252);
  EXPECT_FALSE(logic.LoadDefaultsEnabled());

  const SettingsFields shown = logic.Fields();
  for (int step : shown.widthSteps)
    EXPECT_EQ(WidthSteps()[static_cast<std::size_t>(step)].label, "Standard");
  EXPECT_EQ(shown.leftMargin, "0");
  EXPECT_TRUE(shown.varKAnzeigen);
  EXPECT_FALSE(shown.nummerierung);
  EXPECT_FALSE(shown.metadatenAufFolgeseiten);
  EXPECT_TRUE(shown.displaySpeed);
  EXPECT_FALSE(shown.checkNegativ);
  EXPECT_EQ(shown.nrAuswertung, "1");
  EXPECT_EQ(shown.nrDiagramme, "2");
  EXPECT_EQ(shown.currency, 0);
  EXPECT_EQ(logic.ColourOf(1), Colour::Rgb(192, 0, 192));
  EXPECT_EQ(logic.ColourOf(14), Colour::Rgb(0, 255, 0));

  // Handing the fields back untouched must give exactly the built-in settings, so showing a value
  // and taking it back may not change it.
  ScriptedPrompts prompts;
  ASSERT_TRUE(logic.Accept(shown, prompts));
  EXPECT_TRUE(prompts.Shown().empty());
  EXPECT_EQ(logic.Result(), FahrtEinstellungen());
}

TEST(AllgEinstellungenLogic, SectionDefaultsBelongToTheDefaultsForNewDrivesOnly) {
  MemoryProfile profile;
  SectionDefaults stored;
  stored.LoadProfile(profile);
  EXPECT_EQ(stored, SectionDefaults{});
  EXPECT_EQ(stored.LimitTenths(), 0);

  const FahrtEinstellungen defaults;
  AllgEinstellungenLogic logic(defaults, SettingsDialogMode::NewDriveDefaults, defaults, stored);
  EXPECT_TRUE(logic.SectionDefaultsShown());
  SettingsFields shown = logic.Fields();
  // Blanks are trimmed, a decimal comma is accepted, and each field gets its own number of
  // decimals: " 4 " becomes "4.0" and "1,5" becomes "1.50". The limit is the first field counted
  // in tenths, so "4.0" gives 40.
  shown.sections = {" 4 ", "1,5", "0,6"};
  ScriptedPrompts prompts;
  ASSERT_TRUE(logic.Accept(shown, prompts));
  EXPECT_EQ(logic.SectionsResult(), (SectionDefaults{"4.0", "1.50", "0.60"}));
  EXPECT_EQ(logic.SectionsResult().LimitTenths(), 40);
  logic.SectionsResult().SaveProfile(profile);
  // Reading back into the object that held the empty defaults proves that all three texts went
  // through the profile.
  stored.LoadProfile(profile);
  EXPECT_EQ(stored, (SectionDefaults{"4.0", "1.50", "0.60"}));

  // A drive's own settings have no section defaults.
  AllgEinstellungenLogic drive(defaults, SettingsDialogMode::Drive, defaults, stored);
  EXPECT_FALSE(drive.SectionDefaultsShown());
  SettingsFields driveShown = drive.Fields();
  // Emptied on purpose: if drive mode read these fields, the result would be empty too. It must
  // hand back the section defaults it was given.
  driveShown.sections = {};
  ASSERT_TRUE(drive.Accept(driveShown, prompts));
  EXPECT_EQ(drive.SectionsResult(), stored);

  // Limits that are none, or none a drive can have.
  for (const char* text : {"", "0", "-3", "abc", "5000"})
    EXPECT_EQ((SectionDefaults{text, "", ""}).LimitTenths(), 0) << text;
}

// The dialog shows a width as a step of a fixed list, while the settings hold a number: choosing
// step 0, 2 or 4 stores 5, 20 or 40. A stored 15 is shown as the first step, so OK turns it into 5
// even though nobody touched the control.
TEST(AllgEinstellungenLogic, WidthStepsShownAndStored) {
  struct Case {
    int stored;
    const char* shows;
    int chosenStep;  // -1: left as shown
    int becomes;
  };
  const Case cases[] = {
      {15, "d\xFCnn", -1, 5},  // a width that is no step shows as the first
      {10, "Standard", 2, 20}, {40, "4-fach", -1, 40}, {30, "3-fach", 0, 5}, {0, "d\xFCnn", 4, 40},
  };
  for (const Case& c : cases) {
    FahrtEinstellungen settings;
    settings.SetNumber(F::kDicke + 3, c.stored);
    AllgEinstellungenLogic logic(settings, SettingsDialogMode::NewDriveDefaults, settings);
    SettingsFields shown = logic.Fields();
    EXPECT_EQ(WidthSteps()[static_cast<std::size_t>(shown.widthSteps[3])].label, c.shows)
        << c.stored;
    if (c.chosenStep >= 0) shown.widthSteps[3] = c.chosenStep;
    ScriptedPrompts prompts;
    ASSERT_TRUE(logic.Accept(shown, prompts));
    EXPECT_EQ(logic.Result().Dicke(3), c.becomes) << c.stored;
  }

  // "2-fach" for the data curve reaches the profile as Dicke3 = 20.
  FahrtEinstellungen defaults;
  AllgEinstellungenLogic logic(defaults, SettingsDialogMode::NewDriveDefaults, defaults);
  SettingsFields shown = logic.Fields();
  shown.widthSteps[3] = 2;
  ScriptedPrompts prompts;
  ASSERT_TRUE(logic.Accept(shown, prompts));
  MemoryProfile profile;
  logic.Result().SaveProfile(profile);
  EXPECT_EQ(profile.GetInt("Dicken", "Dicke3", 0), 20);
  // The neighbouring width keeps its default of 10, so the choice reached only its own key.
  EXPECT_EQ(profile.GetInt("Dicken", "Dicke2", 0), 10);
}

// The whole text must be one number: blanks around it and a single sign are fine, but anything
// after the digits is refused, and so is an empty field, which does not count as 0. A value
// outside the range of int is refused and does not wrap: 2147483647 passes, 2147483648 does not.
TEST(AllgEinstellungenLogic, LeftMarginMustBeAnInteger) {
  struct Case {
    const char* typed;
    std::optional<int> value;
  };
  const Case cases[] = {
      {"0", 0},
      {"120", 120},
      {" -40 ", -40},
      {"+7", 7},
      {"", {}},
      {"  ", {}},
      {"1.5", {}},
      {"1,5", {}},
      {"12mm", {}},
      {"abc", {}},
      {"+-5", {}},
      {"- 5", {}},
      {"2147483647", 2147483647},
      {"2147483648", {}},
      {"-2147483649", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseIntegerField(c.typed), c.value) << '"' << c.typed << '"';
    FahrtEinstellungen settings;
    // 33 is none of the typed values, so a margin that was taken can be told from one left alone.
    settings.SetNumber(F::kLinkerRand, 33);
    AllgEinstellungenLogic logic(settings, SettingsDialogMode::Drive, settings);
    SettingsFields shown = logic.Fields();
    EXPECT_EQ(shown.leftMargin, "33");
    shown.leftMargin = c.typed;
    // A second, valid change goes along with the margin. When the margin is refused, this one must
    // not be taken either, so Accept may not store anything before the margin has been checked.
    shown.checkNegativ = true;
    ScriptedPrompts prompts;
    EXPECT_EQ(logic.Accept(shown, prompts), c.value.has_value()) << c.typed;
    if (c.value) {
      EXPECT_TRUE(prompts.Shown().empty());
      EXPECT_EQ(logic.Result().LinkerRand(), *c.value);
      EXPECT_TRUE(logic.Result().CheckNegativ());
    } else {
      ASSERT_EQ(prompts.Shown().size(), 1u);
      EXPECT_EQ(prompts.Shown()[0].text, "Geben Sie eine ganze Zahl ein.");
      EXPECT_EQ(logic.Result(), settings);  // nothing taken while the dialog stays open
    }
  }
}

TEST(AllgEinstellungenLogic, OkTakesEveryControlAndCarriesTheMirrorSwitch) {
  FahrtEinstellungen settings;
  settings.SetNumber(F::kSpiegelabfrageAbschalten, 1);
  // The defaults passed here lack the mirror switch. It is not among the fields the test sets, so
  // the 1 can only come from the drive's own settings.
  AllgEinstellungenLogic logic(settings, SettingsDialogMode::Drive, FahrtEinstellungen());
  EXPECT_EQ(logic.Caption(), "Einstellungen für diese Fahrt"_cp1252);
  EXPECT_TRUE(logic.LoadDefaultsEnabled());
  logic.SetColour(3, Colour::Rgb(1, 2, 3));
  // Text colours follow the other colours in one numbering that starts them at 9: 9 + 5 = 14 ends
  // up in kTextFarbe + 5, whereas 3 ends up in kFarbe + 3.
  logic.SetColour(9 + 5, Colour::Rgb(250, 0, 7));
  logic.SetColour(15, Colour::Rgb(9, 9, 9));  // no such colour: nothing
  SettingsFields shown = logic.Fields();
  shown.leftMargin = "-250";
  shown.varKAnzeigen = false;
  shown.nummerierung = true;
  shown.metadatenAufFolgeseiten = true;
  shown.displaySpeed = false;
  shown.checkNegativ = true;
  shown.nrAuswertung = "Anl. 3a";
  // An empty text is a valid choice and is stored as such; it does not fall back to the default
  // "2".
  shown.nrDiagramme = "";
  shown.currency = 1;
  ScriptedPrompts prompts;
  ASSERT_TRUE(logic.Accept(shown, prompts));

  // Starting from a copy of the settings and comparing whole objects also catches a control that
  // writes to the wrong place or disturbs a value it does not own.
  FahrtEinstellungen expected = settings;
  expected.SetNumber(F::kFarbe + 3, static_cast<int>(Colour::Rgb(1, 2, 3).ref));
  expected.SetNumber(F::kTextFarbe + 5, static_cast<int>(Colour::Rgb(250, 0, 7).ref));
  expected.SetNumber(F::kLinkerRand, -250);
  expected.SetNumber(F::kVarKAnzeigen, 0);
  expected.SetNumber(F::kNummerierung, 1);
  expected.SetNumber(F::kMetadatenAufFolgeseiten, 1);
  expected.SetNumber(F::kDisplaySpeed, 0);
  expected.SetNumber(F::kCheckNegativ, 1);
  expected.SetText(F::kNrAuswertung, "Anl. 3a");
  expected.SetText(F::kNrDiagramme, "");
  expected.SetNumber(F::kWaehrung, 1);
  EXPECT_EQ(logic.Result(), expected);
  EXPECT_TRUE(logic.Result().SpiegelabfrageAbschalten());
}

TEST(AllgEinstellungenLogic, CurrencyAndEnclosureChoices) {
  EXPECT_EQ(Currencies()[0], "EUR");
  EXPECT_EQ(Currencies()[1], "CHF");
  const std::vector<std::string> enclosures = EnclosureChoices();
  ASSERT_EQ(enclosures.size(), 20u);
  EXPECT_EQ(enclosures.front(), "1");
  EXPECT_EQ(enclosures.back(), "20");

  // A stored currency the list does not hold selects nothing and survives OK.
  FahrtEinstellungen settings;
  // The list has no entry for 7, so the field shows -1. Accept must read -1 as "leave the stored
  // number", or pressing OK would silently change the currency.
  settings.SetNumber(F::kWaehrung, 7);
  AllgEinstellungenLogic logic(settings, SettingsDialogMode::Drive, settings);
  EXPECT_EQ(logic.Fields().currency, -1);
  ScriptedPrompts prompts;
  ASSERT_TRUE(logic.Accept(logic.Fields(), prompts));
  EXPECT_EQ(logic.Result().Waehrung(), 7);
}

TEST(AllgEinstellungenLogic, QuestionsReloadTheWorkingCopyOnlyOnOk) {
  FahrtEinstellungen defaults;
  // These values make the defaults for new drives differ from the built-in ones, and the drive
  // differs from both, so each outcome below can be recognised from the result.
  defaults.SetNumber(F::kDicke + 0, 30);
  defaults.SetText(F::kNrDiagramme, "9");
  FahrtEinstellungen drive;
  drive.SetNumber(F::kFarbe + 2, 4242);
  drive.SetNumber(F::kLinkerRand, 77);

  struct Case {
    bool standard;  // else the defaults for new drives
    PromptAnswer answer;
    bool changes;
  };
  const Case cases[] = {{true, PromptAnswer::Ok, true},
                        {true, PromptAnswer::Cancel, false},
                        {false, PromptAnswer::Ok, true},
                        {false, PromptAnswer::Cancel, false}};
  for (const Case& c : cases) {
    AllgEinstellungenLogic logic(drive, SettingsDialogMode::Drive, defaults);
    ScriptedPrompts prompts;
    prompts.QueueAnswer(c.answer);
    const bool changed =
        c.standard ? logic.AskLoadStandard(prompts) : logic.AskLoadNewDriveDefaults(prompts);
    EXPECT_EQ(changed, c.changes);
    ASSERT_EQ(prompts.Shown().size(), 1u);
    const PromptMessage& asked = prompts.Shown()[0];
    EXPECT_EQ(asked.text, c.standard ? "Rilvex Standard Einstellungen laden ?"
                                     : "Vorgabe Einstellungen laden ?");
    EXPECT_EQ(asked.buttons, PromptButtons::OkCancel);
    EXPECT_EQ(asked.icon, PromptIcon::Information);
    // Cancel leaves the working copy as it was. Ok replaces it as a whole, so the drive's own
    // colour and margin are gone and nothing is merged.
    const FahrtEinstellungen expected = !c.changes   ? drive
                                        : c.standard ? FahrtEinstellungen()
                                                     : defaults;
    EXPECT_EQ(logic.Result(), expected);
    // Fields follows the working copy, so it has to be read again after a reload. Both sources
    // give "0" because the defaults above never set a margin.
    EXPECT_EQ(logic.Fields().leftMargin, c.changes ? "0" : "77");
  }

  // In defaults mode the button is off and asks nothing.
  AllgEinstellungenLogic logic(drive, SettingsDialogMode::NewDriveDefaults, defaults);
  ScriptedPrompts prompts;
  EXPECT_FALSE(logic.AskLoadNewDriveDefaults(prompts));
  EXPECT_TRUE(prompts.Shown().empty());
  EXPECT_EQ(logic.Result(), drive);
}

}  // namespace
}  // namespace rilvex
