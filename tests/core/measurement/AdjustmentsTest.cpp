/*
 * Checks what can be changed on a drive after it is read: its stations, order, calibration and
 * visible range, along with the dialog logic that asks for these changes. The drive tests build
 * small drives, set the inputs and compare the raw list with the queries. The dialog tests open no
 * window: they pass in typed text and read back what Ok would deliver. Stations are whole
 * decimetres while the dialogs show metres with one decimal, so 5001 reads "500.1".
 */
#include <gtest/gtest.h>

#include "measurement/AdjustmentDialogs.h"
#include "measurement/MessFahrtDaten.h"
#include "support/DriveBuilder.h"

namespace rilvex {
namespace {

// 1000 ... 5000 dm in steps of 1000.
CMessFahrtDaten Drive(std::initializer_list<int> stations = {1000, 2000, 3000, 4000, 5000}) {
  // NumberedValues gives the points the values 1, 2, 3 and so on, so a value later tells which
  // point it came from.
  return testing::DriveBuilder().Stations(stations).NumberedValues().Build();
}

std::vector<int> Stations(const CMessFahrtDaten& drive) {
  std::vector<int> out;
  for (const MESSUNG& m : drive.Raw()) out.push_back(m.station);
  return out;
}

TEST(ApplyKilometrage, Cases) {
  struct Case {
    std::string text;
    bool reverse;
    std::vector<int> stations;
    int shift;
    bool ascending;
    int rangeStart, rangeEnd;
  };
  // The text holds the new first station and 1 for ascending or 0 for descending. In the last row
  // 1000 becomes 200, a shift of 800, and later points count down from there: 200 - (2000 - 1000)
  // = -800. The higher limit of the range lies one above the highest station, such as 4001 for
  // 4000, whichever end of the drive that is.
  const Case cases[] = {
      {"0;1", false, {0, 1000, 2000, 3000, 4000}, 1000, true, 0, 4001},
      {"0;0", false, {0, -1000, -2000, -3000, -4000}, 1000, false, 1, -4000},
      {"0;0", true, {-4000, -3000, -2000, -1000, 0}, 1000, true, -4000, 1},
      {"", true, {5000, 4000, 3000, 2000, 1000}, 0, false, 5001, 1000},
      {"200", false, {200, -800, -1800, -2800, -3800}, 800, false, 201, -3800},  // no ";":
                                                                                 // descending
  };
  for (const auto& c : cases) {
    CMessFahrtDaten drive = Drive();
    drive.SetKilometrageText(c.text);
    drive.SetReverseFlag(c.reverse);
    drive.ApplyKilometrage();
    EXPECT_EQ(Stations(drive), c.stations) << c.text << c.reverse;
    EXPECT_EQ(drive.KilometrageShift(), c.shift) << c.text;
    EXPECT_EQ(drive.RangeStart(), c.rangeStart) << c.text << c.reverse;
    EXPECT_EQ(drive.RangeEnd(), c.rangeEnd) << c.text << c.reverse;
    EXPECT_EQ(drive.IsAscending(), c.ascending) << c.text << c.reverse;
  }
}

TEST(DriveAdjustments, CalibrationShiftAndComparisonReversal) {
  CMessFahrtDaten drive = Drive();
  drive.SetCalibrationValue(-5);
  EXPECT_EQ(drive.ValueAt(0), -4);
  EXPECT_EQ(drive.RecordAt(4).value, 0);
  EXPECT_EQ(drive.Raw()[0].value, 1);  // the raw list keeps its values
  drive.SetCalibrationValue(0);
  EXPECT_EQ(drive.ValueAt(0), 1);

  // Range and stations move together, so the same three points stay visible; a station equal to
  // either limit counts as inside.
  drive.SetRange(2000, 4000);
  drive.ShiftStations(50);
  EXPECT_EQ(drive.RangeStart(), 2050);
  EXPECT_EQ(drive.RangeEnd(), 4050);
  EXPECT_EQ(drive.DisplayedCount(), 3);
  EXPECT_EQ(drive.StationAt(0), 2050);
  EXPECT_EQ(drive.Raw()[0].station, 1050);

  CMessFahrtDaten comparison = Drive({0, 1000, 4000});
  // Each station s becomes 4000 - s and the order turns round, so 1000 moves to 3000.
  comparison.ReverseForComparison();
  EXPECT_EQ(Stations(comparison), (std::vector<int>{0, 3000, 4000}));
  EXPECT_EQ(comparison.Raw()[0].value, 3);  // the point measured at 4000 now stands at 0
}

TEST(VorabanpassungenLogic, Dialog) {
  VorabanpassungenLogic dialog(0, 5001);
  EXPECT_EQ(dialog.DriveStartText(), "0.0");
  EXPECT_EQ(dialog.DriveEndText(), "500.1");
  EXPECT_FALSE(dialog.AdjustFieldsEnabled());
  EXPECT_TRUE(dialog.Ascending());
  EXPECT_EQ(dialog.Refresh().caption, "");
  EXPECT_FALSE(dialog.Refresh().changed);

  dialog.SetAdjust(true);
  EXPECT_TRUE(dialog.AdjustFieldsEnabled());
  EXPECT_EQ(dialog.Ok().kilometrageText, "");  // nothing changed yet
  // The length of 500.1 is kept, so the end follows the start: 100 + 500.1. Ok gives the start in
  // decimetres, then 1 for ascending.
  dialog.EditNewStart("100");
  EXPECT_EQ(dialog.NewEndText(), "600.1");
  auto preview = dialog.Refresh();
  EXPECT_EQ(preview.start, "100.0");
  EXPECT_EQ(preview.end, "600.1");
  EXPECT_EQ(preview.caption, "angepasst");
  EXPECT_TRUE(preview.changed);
  EXPECT_EQ(dialog.Ok().kilometrageText, "1000;1");

  dialog.SetReverse(true);
  preview = dialog.Refresh();
  EXPECT_EQ(preview.start, "600.1");
  EXPECT_EQ(preview.caption, "angepasst und gespiegelt");
  // Now the length is subtracted from the new start: 100 - 500.1 = -400.1.
  dialog.SetAscending(false);
  EXPECT_EQ(dialog.NewEndText(), "-400.1");
  EXPECT_EQ(dialog.Ok().kilometrageText, "1000;0");
  EXPECT_TRUE(dialog.Ok().reverse);

  VorabanpassungenLogic onlyReverse(0, 5001);
  onlyReverse.SetReverse(true);
  EXPECT_EQ(onlyReverse.Refresh().caption, "gespiegelt");
  EXPECT_EQ(onlyReverse.Ok().kilometrageText, "");
  EXPECT_TRUE(onlyReverse.Ok().reverse);

  VorabanpassungenLogic closed(0, 5001);
  closed.SetAdjust(true);
  closed.EditNewStart("abc");  // no number reads as 0
  closed.EditNewStart("12,34");
  EXPECT_EQ(closed.NewStartText(), "12.3");
  closed.SetReverse(true);
  // Closed() drops the new start, which Ok() would deliver, but keeps the reversal.
  EXPECT_EQ(closed.Closed().kilometrageText, "");
  EXPECT_TRUE(closed.Closed().reverse);
}

TEST(MessstellenVonBisLogic, Dialog) {
  MessstellenVonBisLogic unset({0, 5001}, {-1, -1}, 1000);
  EXPECT_EQ(unset.ManualFrom(), "-0.1");
  EXPECT_FALSE(unset.AutomaticSelected());
  EXPECT_EQ(unset.AutomaticTo(), "500.1");
  // Adds the shift of 1000 decimetres back to the given metres: 500.1 + 100.0.
  EXPECT_EQ(unset.AsMeasured("500.1"), "600.1");

  MessstellenVonBisLogic same({0, 5001}, {0, 5001}, 0);
  EXPECT_TRUE(same.AutomaticSelected());
  EXPECT_EQ(same.Ok().from, 0);
  EXPECT_EQ(same.Ok().to, 5001);

  same.SelectAutomatic(false);
  same.SetManualFrom(" 400,25 ");
  same.SetManualTo("100");
  same.ManualFocusLost();
  EXPECT_EQ(same.ManualFrom(), "400.2");  // as "%.1f" writes 400.25
  EXPECT_EQ(same.ManualTo(), "100.0");
  EXPECT_EQ(same.Ok().from, 4002);
  EXPECT_EQ(same.Ok().to, 1000);  // taken as typed: the drive turns descending
}

TEST(MesswertkorrekturLogic, Entries) {
  // Entry i stands for i - 20 tenths, so 15 is preselected at index 35, while 25 lies outside the
  // list and selects nothing. Ok without a selection gives 0.
  const auto entries = MesswertkorrekturLogic::Entries();
  ASSERT_EQ(entries.size(), 41u);
  EXPECT_EQ(entries.front(), "-2.0");
  EXPECT_EQ(entries[20], "0.0");
  EXPECT_EQ(entries.back(), "2.0");
  EXPECT_EQ(MesswertkorrekturLogic(15).Preselected(), 35);
  EXPECT_FALSE(MesswertkorrekturLogic(25).Preselected().has_value());
  EXPECT_EQ(MesswertkorrekturLogic::Ok(std::nullopt), 0);
  EXPECT_EQ(MesswertkorrekturLogic::Ok(35), 15);
  // Each entry stores its own tenths.
  for (int i = 0; i < 41; ++i) {
    const int stored = MesswertkorrekturLogic::Ok(i);
    EXPECT_EQ(MesswertkorrekturLogic(stored).Preselected(), i)
        << entries[static_cast<std::size_t>(i)];
  }
}

}  // namespace
}  // namespace rilvex
