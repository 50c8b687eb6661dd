/*
 * Checks how heading and header texts are taken from the edit state of another measurement.
 * WriteOffice saves such a state to a file, ReadOtherMeasurementTexts reads it into an optional,
 * and TakeTexts fills the gaps of a second state from it, returning whether anything changed.
 * ImportOtherMeasurementTexts does the reading for a chosen file and also stores its folder in the
 * profile. The states are compared by their key maps, so a value merely rewritten in another form
 * would be noticed.
 */
#include "editstate/OtherMeasurementTexts.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/MemoryProfile.h"
#include "platform/ScriptedPrompts.h"
#include "settings/FahrtEinstellungen.h"
#include "support/TempFolder.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;
namespace fs = std::filesystem;

class OtherMeasurement : public testing::TempFolderTest {
 protected:
  // The office's edit state: client, contractor, project, the second line of those
  // present and heading lines 1 and 3.
  fs::path WriteOffice() {
    CBearbeitungsstand office;
    // There is no such file yet; the call gives the state the path that SaveFile and Path use.
    office.LoadFile(dir_ / "office.pbs.zi4", FahrtEinstellungen());
    std::array<std::string, kHeaderFooterFields> fields;
    fields[kClient1] = "Landesamt";
    fields[kClient2] = "Straßenbau"_cp1252;
    fields[kContractor1] = "Bau GmbH";
    fields[kProject1] = "B 7 (neu)";
    fields[kMeanSpeed] = "45";
    // Filled in the source so that the test can show this field is not taken over.
    fields[kPresent2] = "Herr B";
    office.SetHeaderFooterFields(fields);
    office.SetHeading(1, "Ebenheitsmessung");
    office.SetHeading(3, "Los 3");
    EXPECT_TRUE(office.SaveFile(prompts_));
    return office.Path();
  }

  ScriptedPrompts prompts_;
};

TEST_F(OtherMeasurement, OnlyEmptyFieldsAndLinesAreTaken) {
  const auto office = ReadOtherMeasurementTexts(WriteOffice());
  ASSERT_TRUE(office);

  CBearbeitungsstand mine;
  mine.LoadFile(dir_ / "mine.pbs.zi4", FahrtEinstellungen());
  std::array<std::string, kHeaderFooterFields> fields;
  fields[kClient1] = "Stadt";  // stays
  fields[kClient2] = " \t";    // blank counts as empty
  fields[kMeanSpeed] = "";
  mine.SetHeaderFooterFields(fields);
  mine.SetHeading(1, "Meine Messung");
  ASSERT_TRUE(TakeTexts(mine, *office));

  const auto taken = mine.HeaderFooterFields();
  EXPECT_EQ(taken[kClient1], "Stadt");
  EXPECT_EQ(taken[kClient2], "Straßenbau"_cp1252);
  EXPECT_EQ(taken[kContractor1], "Bau GmbH");
  EXPECT_EQ(taken[kProject1], "B 7 (neu)");
  EXPECT_EQ(taken[kMeanSpeed], "45");
  EXPECT_EQ(taken[kPresent2], "");  // not among the fields taken
  EXPECT_EQ(mine.Heading(1), "Meine Messung");
  EXPECT_EQ(mine.Heading(2), "");
  EXPECT_EQ(mine.Heading(3), "Los 3");

  // Everything filled already: nothing changes, not even the stored form.
  const CMapString2String before = mine.Map();
  EXPECT_FALSE(TakeTexts(mine, *office));
  EXPECT_EQ(mine.Map(), before);
}

TEST_F(OtherMeasurement, AnEditStateWithoutTextsAddsNoKeys) {
  CBearbeitungsstand empty;
  empty.LoadFile(dir_ / "empty.pbs.zi4", FahrtEinstellungen());
  // The saved file holds default keys but no texts. It therefore counts as readable, and the
  // optional is set although there is nothing to take.
  ASSERT_TRUE(empty.SaveFile(prompts_));
  const auto none = ReadOtherMeasurementTexts(empty.Path());
  ASSERT_TRUE(none);
  CBearbeitungsstand mine;
  mine.LoadFile(dir_ / "mine.pbs.zi4", FahrtEinstellungen());
  const CMapString2String before = mine.Map();
  EXPECT_FALSE(TakeTexts(mine, *none));
  EXPECT_EQ(mine.Map(), before);
}

TEST_F(OtherMeasurement, UnreadableFilesGiveNothingAndSayWhy) {
  fs::create_directories(dir_ / "folder.zi4");
  std::ofstream(dir_ / "text.txt", std::ios::binary) << "PM01BS02\r\nZeitstempel|1.1.2024\r\n";
  // Binary records that happen to hold the byte of "=".
  static constexpr char kRecords[] = "PM01BS02\r\n***\r\n\x12=\0\0\x08@\r\n";
  // The records contain zero bytes, so the length is given explicitly; a string built from the
  // bare pointer would end at the first of them. The 1 taken off is the terminating zero of the
  // literal.
  std::ofstream(dir_ / "drive.pbs", std::ios::binary) << std::string(kRecords, sizeof kRecords - 1);
  struct Case {
    fs::path path;
    std::string reason;  // empty: any reason
  };
  const Case cases[] = {
      {dir_ / "missing.zi4", "no such file"},
      {dir_ / "folder.zi4", ""},
      {dir_ / "text.txt", "holds no edit state"},
      {dir_ / "drive.pbs", "holds no edit state"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop, so a reason from one case cannot pass for that of the next.
    std::string failure;
    EXPECT_FALSE(ReadOtherMeasurementTexts(c.path, &failure)) << c.path;
    if (c.reason.empty())
      EXPECT_FALSE(failure.empty()) << c.path;
    else
      EXPECT_EQ(failure, c.reason) << c.path;
  }
}

TEST_F(OtherMeasurement, TheChosenFolderIsRememberedReadOrNot) {
  fs::create_directories(dir_ / "ablage");
  std::ofstream(dir_ / "ablage" / "text.txt", std::ios::binary) << "kein Bearbeitungsstand\r\n";
  const fs::path office = WriteOffice();
  const struct {
    fs::path chosen;
    bool read;
  } cases[] = {
      {dir_ / "ablage" / "text.txt", false},
      {office, true},
      {dir_ / "ablage" / "missing.zi4", false},
  };
  // One profile serves the three cases. The folder changes from each case to the next, so a value
  // left by the case before would be noticed.
  MemoryProfile profile;
  for (const auto& c : cases) {
    EXPECT_EQ(ImportOtherMeasurementTexts(c.chosen, profile).has_value(), c.read) << c.chosen;
    // The fallback "unset" would appear if no folder had been stored. Joining the parent path with
    // "" adds the separator the stored path ends with.
    EXPECT_EQ(profile_values::LetzterImportPfad(profile, "unset"),
              (c.chosen.parent_path() / "").string())
        << c.chosen;
  }
}

}  // namespace
}  // namespace rilvex
