#include "document/ComparisonDrives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/MemoryProfile.h"
#include "text/Cp1252.h"
#include "platform/ScriptedPrompts.h"
#include "support/DriveBuilder.h"
#include "support/TempFolder.h"

namespace rilvex {
namespace {

namespace fs = std::filesystem;
using namespace literals;

class ComparisonDrives : public testing::TempFolderTest {
 protected:
  // An IMEXPORT001 file with points at the given stations (dm), values 1, 2, ...
  std::string File(const std::string& name, std::initializer_list<int> stations) {
    std::string text = "IMEXPORT001 FELDTRENNER=;\r\n***\r\n";
    int value = 0;
    for (int s : stations)
      text += std::to_string(++value) + ";" + std::to_string(s / 10000.0) + ";3;\r\n";
    text += "***\r\n";
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  std::vector<int> Stations(const CMessFahrtDaten& drive) {
    std::vector<int> out;
    for (int i = 0; i < drive.DisplayedCount(); ++i) out.push_back(drive.StationAt(i));
    return out;
  }

  ScriptedPrompts prompts_;
  ComparisonSlots slots_;
  CMessFahrtDaten main_ = MainDrive(0, 4000);

  static CMessFahrtDaten MainDrive(int first, int last) {
    CMessFahrtDaten drive;
    testing::DriveBuilder().Range(first, last, first < last ? 100 : -100).Into(drive);
    return drive;
  }
};

TEST_F(ComparisonDrives, AlignedWithTheMainDrive) {
  CBearbeitungsstand state;
  state.SetComparisonDrive(1, {File("a.exp", {1000, 2000, 3000}), "125,0", false});
  state.SetComparisonDrive(2, {File("b.exp", {0, 1000, 4000}), "", true});
  state.SetComparisonDrive(3, {(dir_ / "missing.exp").string(), "", false});
  state.SetKilometrageText("0;1");
  LoadComparisonDrives(state, slots_, prompts_);

  EXPECT_EQ(Stations(slots_[0]), (std::vector<int>{0, 1000, 2000}));  // the main start
  EXPECT_DOUBLE_EQ(slots_[0].ComparisonOffset(), 125.0);
  // Turned around (the point measured at 4000 first, now at 0), then adjusted.
  EXPECT_EQ(Stations(slots_[1]), (std::vector<int>{0, 3000, 4000}));
  EXPECT_EQ(slots_[1].RecordAt(0).value, 30);  // 3 mm
  EXPECT_FALSE(slots_[2].IsLoaded());
  EXPECT_FALSE(slots_[3].IsLoaded());

  // The same mirror as the main drive: not turned, reversed with the main drive.
  state.SetMirrored(true);
  state.SetKilometrageText("");
  ComparisonDriveEntry first = state.ComparisonDrive(1);
  first.mirror = true;
  state.SetComparisonDrive(1, first);
  LoadComparisonDrives(state, slots_, prompts_);
  EXPECT_EQ(Stations(slots_[0]), (std::vector<int>{3000, 2000, 1000}));
  // A comparison drive keeps no file or export lines, so a reload cannot pile them up.
  EXPECT_EQ(slots_[0].ExportLines().size(), 0u);
  EXPECT_EQ(slots_[0].FileLines().size(), 0u);
}

TEST_F(ComparisonDrives, OneFileInSeveralSlotsAndAFileTooLarge) {
  CBearbeitungsstand state;
  const std::string a = File("a.exp", {1000, 2000, 4000});
  state.SetComparisonDrive(1, {a, "", false});
  state.SetComparisonDrive(2, {a, "", true});
  // Larger than a comparison file may be, without taking the disk space.
  const fs::path large = dir_ / "large.exp";
  std::ofstream(large, std::ios::binary) << "IMEXPORT001 FELDTRENNER=;\r\n***\r\n";
  fs::resize_file(large, kMaxComparisonFileBytes + 1);
  state.SetComparisonDrive(3, {large.string(), "", false});
  state.SetComparisonDrive(4, {large.string(), "7,5", false});
  LoadComparisonDrives(state, slots_, prompts_);

  // Each slot aligned on its own, whichever of them read the file.
  EXPECT_EQ(Stations(slots_[0]), (std::vector<int>{1000, 2000, 4000}));
  EXPECT_EQ(Stations(slots_[1]), (std::vector<int>{-1000, 1000, 2000}));  // turned around
  EXPECT_FALSE(slots_[2].IsLoaded());
  EXPECT_FALSE(slots_[3].IsLoaded());
  EXPECT_DOUBLE_EQ(slots_[3].ComparisonOffset(), 7.5);
  ASSERT_EQ(prompts_.Shown().size(), 1u);  // once for the file, not per slot
  const std::string& text = prompts_.Shown()[0].text;
  EXPECT_NE(text.find(large.string()), std::string::npos) << text;
  EXPECT_NE(text.find("(h\xF6"
                      "chstens 256 MB) und wird nicht geladen."),
            std::string::npos)
      << text;
  // The dialog's preview of it reads nothing either.
  EXPECT_EQ(PreviewComparisonFile(large.string(), prompts_).from, "");
}

TEST_F(ComparisonDrives, DialogOffsetsPreviewsAndDelete) {
  CBearbeitungsstand state;
  state.SetComparisonDrive(1, {File("a.exp", {1000, 2000, 3000}), "125,0", true});
  std::ofstream(dir_ / "nonsense.txt") << "nichts\r\n";
  state.SetComparisonDrive(2, {(dir_ / "nonsense.txt").string(), "", false});

  VergleichsKurvenLogic dialog(state, main_, prompts_);
  EXPECT_EQ(dialog.SlotAt(0).offset, "0,1250");
  EXPECT_TRUE(dialog.SlotAt(0).mirror);
  // The stations as the file has them, with the offsets' decimal comma.
  EXPECT_EQ(dialog.SlotAt(0).preview.from, "0,1000 km");
  EXPECT_EQ(dialog.SlotAt(0).preview.to, "0,3000 km");
  EXPECT_EQ(dialog.SlotAt(1).preview.from, "-");
  EXPECT_EQ(dialog.SlotAt(2).preview.from, "");

  MemoryProfile profile;
  const std::string chosen = File("c.exp", {0, 500});
  dialog.ChooseFile(2, chosen, profile);
  EXPECT_EQ(dialog.SlotAt(2).preview.to, "0,0500 km");
  EXPECT_EQ(VergleichsKurvenLogic::InitialFileName(profile, 2), chosen);
  EXPECT_EQ(profile.GetString("Sonstiges", "OldVPath3", ""), chosen);

  dialog.SlotAt(0).offset = "0,5";
  dialog.Delete(1);
  EXPECT_EQ(dialog.SlotAt(1).preview.from, "-");  // the preview stays
  dialog.Ok(state);
  EXPECT_EQ(state.ComparisonDrive(1).offset, "500,0");
  EXPECT_EQ(state.ComparisonDrive(2), ComparisonDriveEntry{});
  EXPECT_EQ(state.ComparisonDrive(3).path, chosen);
  LoadComparisonDrives(state, slots_, prompts_);
  EXPECT_DOUBLE_EQ(slots_[0].ComparisonOffset(), 500.0);  // drawn 5000 dm further
  EXPECT_FALSE(slots_[1].IsLoaded());
}

// An offset never stored reads as its default 0 (kilometres in the dialog, metres once
// stored); one stored empty, as the delete button leaves it, stays empty.
TEST_F(ComparisonDrives, DialogShowsAnOffsetNeverStoredAsZero) {
  CBearbeitungsstand state;
  state.Set("VGL_PATH_2", File("a.exp", {0, 500}));
  state.Set("VGL_OFF_3", "");
  VergleichsKurvenLogic dialog(state, main_, prompts_);
  const char* const shown[] = {"0,0000", "0,0000", "", "0,0000"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dialog.SlotAt(i).offset, shown[i]) << i;
  dialog.Ok(state);
  const char* const stored[] = {"0,0", "0,0", "", "0,0"};
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(state.ComparisonDrive(n).offset, stored[n - 1]) << n;
}

// The dialog says where each curve will lie on the diagram, after mirror, kilometrage
// and offset, and when it misses the main drive.
TEST_F(ComparisonDrives, DialogShowsTheRangeOnTheDiagram) {
  CBearbeitungsstand state;
  // The other direction of travel on the road's stations, and one counted from its start.
  state.SetComparisonDrive(1, {File("gegen.exp", {4000, 3000, 0}), "", false});
  state.SetComparisonDrive(2, {File("eigen.exp", {0, 1000, 4000}), "", true});
  state.SetComparisonDrive(3, {File("weit.exp", {50000, 51000}), "", false});
  VergleichsKurvenLogic dialog(state, main_, prompts_);
  EXPECT_EQ(dialog.MainRangeText(), "Hauptfahrt: 0,0000 bis 0,4000 km");
  EXPECT_EQ(dialog.DiagramRangeText(0), "im Diagramm: 0,4000 bis 0,0000 km");
  EXPECT_EQ(dialog.DiagramRangeText(1), "im Diagramm: 0,0000 bis 0,4000 km");
  const std::string outside = " – liegt außerhalb der Hauptfahrt, die Kurve erscheint nicht"_cp1252;
  EXPECT_EQ(dialog.DiagramRangeText(2), "im Diagramm: 5,0000 bis 5,1000 km" + outside);
  EXPECT_EQ(dialog.DiagramRangeText(3), "");

  const struct {
    int slot;
    bool mirror;
    std::string offset;  // km, as typed
    std::string text;
  } cases[] = {
      // Mirrored, the drive in the other direction leaves the road: -0,4 to -0,8 km.
      {0, true, "0,0000", "im Diagramm: -0,4000 bis -0,8000 km" + outside},
      {0, true, "0.8", "im Diagramm: 0,4000 bis 0,0000 km"},  // a point is a mark too
      {2, false, "-4,7", "im Diagramm: 0,3000 bis 0,4000 km"},
      {2, false, "-4,59999", "im Diagramm: 0,4000 bis 0,5000 km"},  // one decimal of metres
      {1, true, "abc", "im Diagramm: 0,0000 bis 0,4000 km"},        // no number counts as 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    dialog.SlotAt(c.slot).mirror = c.mirror;
    dialog.SlotAt(c.slot).offset = c.offset;
    EXPECT_EQ(dialog.DiagramRangeText(c.slot), c.text);
  }

  // The main drive's kilometrage moves the curve with it; what the diagram then draws
  // lies where the dialog said.
  state.SetKilometrageText("0;1");
  VergleichsKurvenLogic adjusted(state, main_, prompts_);
  EXPECT_EQ(adjusted.DiagramRangeText(2), "im Diagramm: 0,0000 bis 0,1000 km");
  LoadComparisonDrives(state, slots_, prompts_);
  EXPECT_EQ(Stations(slots_[2]), (std::vector<int>{0, 1000}));

  // A slot deleted shows nothing.
  dialog.Delete(1);
  EXPECT_EQ(dialog.DiagramRangeText(1), "");
}

}  // namespace
}  // namespace rilvex
