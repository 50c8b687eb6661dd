/*
 * Checks the PM01BS02 layout, where text header lines and binary records share one file, parted by
 * lines of "***". AppendDouble and Pm2Record build the records byte by byte, and the tests add
 * them to kPm2Header with or without a closing separator. One import yields several views that
 * treat the same input differently: rounded records, a header text, export lines and file lines.
 * The other tests cover broken frames, unusable numbers and key matching.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "core/measurement/ReaderTests.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;
using testing::ExpectPoints;
using testing::Import;

// Shifting the bits puts the lowest byte first whatever the byte order of the machine.
void AppendDouble(std::string& out, double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  for (int i = 0; i < 8; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// A record is five doubles, 40 bytes, then the comment and the line end. The second and fifth
// doubles are filled with 0 and show up in none of the results.
std::string Pm2Record(double mm, double km, double m, std::string_view comment = {},
                      std::string_view end = "\r\n") {
  std::string line;
  for (double x : {mm, 0.0, km, m, 0.0}) AppendDouble(line, x);
  line += comment;
  line += end;
  return line;
}

const std::string kPm2Header =
    "PM01BS02 Planograf\r\n"
    "Zeitstempel|01.02.2024 10:11\r\n"
    " Dienststelle|Amt Nord \r\n"
    "Pruefer|Huber|Meier\r\n"
    "Farbe|blau\r\n"
    "***\r\n";

TEST(ReadPM01BS02, ReadsRecordsHeaderAndLines) {
  const CMessFahrtDaten drive =
      Import(kPm2Header + Pm2Record(1.25, 0.1234, 3.5, "  Schacht \xC3\xBC  ") +
             Pm2Record(-0.05, 0.12345, 3.25) + Pm2Record(0.04, 0.1236, 3.0) + "***\r\n");
  EXPECT_TRUE(drive.IsLoaded());
  EXPECT_EQ(drive.FormatType(), 1002);
  EXPECT_FALSE(drive.IsIncomplete());
  // Half away from zero; 3.25 m holds the byte 0x0A and reads all the same.
  ExpectPoints(drive, {{1234, 13, 350, "Schacht ü"_cp1252, true}, {1235, -1, 325}, {1236, 0, 300}});
  // The bar after the first one belongs to the value, so "Huber|Meier" stays whole. "Farbe" has no
  // place among the six items and is left out here, though the lines below keep it.
  EXPECT_EQ(drive.HeaderText(),
            "01.02.2024 10:11\xBF"
            "Amt Nord\xBF\xBF"
            "Huber|Meier\xBF\xBF\xBF");
  EXPECT_EQ(drive.RangeStart(), 1234);
  EXPECT_EQ(drive.RangeEnd(), 1237);

  // Export lines hold the numbers unrounded with six decimals, and the comment with its leading
  // blanks and original bytes. Bars in header lines become _S_ too.
  const std::vector<std::string> exportLines = {
      "PM01BS02 Planograf",
      "Zeitstempel_S_01.02.2024 10:11",
      "Dienststelle_S_Amt Nord",
      "Pruefer_S_Huber_S_Meier",
      "Farbe_S_blau",
      "***",
      "1_D_250000_S_0_D_123400_S_3_D_500000_S_  Schacht \xC3\xBC",
      "-0_D_050000_S_0_D_123450_S_3_D_250000_S_",
      "0_D_040000_S_0_D_123600_S_3_D_000000_S_",
      "***"};
  EXPECT_EQ(drive.ExportLines().ToVector(), exportLines);
  // File lines show the rounded values: 1.25 is stored as 13 and printed as 1.30, and 0.12345 km
  // as 0.1235. The comment is trimmed and repaired.
  const std::vector<std::string> fileLines = {"PM01BS02 Planograf",
                                              "Zeitstempel|01.02.2024 10:11",
                                              "Dienststelle|Amt Nord",
                                              "Pruefer|Huber|Meier",
                                              "Farbe|blau",
                                              "***",
                                              "1.30 0.1234 3.50 Schacht ü"_cp1252,
                                              "-0.10 0.1235 3.25 ",
                                              "0.00 0.1236 3.00 ",
                                              "***\r\n"};
  EXPECT_EQ(drive.FileLines().ToVector(), fileLines);
}

TEST(ReadPM01BS02, Frames) {
  struct Case {
    const char* name;
    std::string bytes;
    bool loaded;
    bool incomplete;
    int points;
  };
  const std::string record = Pm2Record(1.0, 0.001, 3.0);
  // A missing closing separator still loads the records and sets the incomplete flag; a missing
  // opening one loads nothing.
  const Case cases[] = {
      {"no closing separator", kPm2Header + record + record, true, true, 2},
      {"no opening separator", "PM01BS02\r\n" + record, false, false, 0},
      {"separators only", kPm2Header + "***\r\n", false, false, 0},
      {"empty comment, LF alone: dropped",
       kPm2Header + record + Pm2Record(2, 0.002, 3, "", "\n") + "***\r\n", true, false, 1},
      // A header line starting with "***" opens the records early; its short lines are
      // skipped, not read past their end, and the real separator then closes.
      {"header line *** Messung", "PM01BS02\r\n*** Messung\r\nKopf|x\r\n***\r\n" + record, false,
       false, 0},
  };
  for (const auto& c : cases) {
    const CMessFahrtDaten drive = Import(c.bytes);
    EXPECT_EQ(drive.IsLoaded(), c.loaded) << c.name;
    EXPECT_EQ(drive.IsIncomplete(), c.incomplete) << c.name;
    EXPECT_EQ(drive.DisplayedCount(), c.points) << c.name;
    if (!c.loaded) {
      EXPECT_EQ(drive.FormatType(), 0) << c.name;
    }
  }
}

TEST(ReadPM01BS02, SkipsRecordsWithUnusableNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The bad numbers sit in value, station and width in turn; 1e9 km would be 1e13 steps, more than
  // a 32-bit int holds. The good record comes last to show that reading goes on after the skipped
  // ones.
  const CMessFahrtDaten drive =
      Import(kPm2Header + Pm2Record(nan, 0.001, 3) + Pm2Record(1, inf, 3) + Pm2Record(1, 1e9, 3) +
             Pm2Record(1e300, 0.001, 3) + Pm2Record(1, 0.001, -inf) + Pm2Record(2.0, 0.002, 3.0) +
             "***\r\n");
  EXPECT_TRUE(drive.IsLoaded());
  ExpectPoints(drive, {{20, 20, 300}});
}

TEST(ReadPM01BS02, KeyWithTrailingBlankIsNoKey) {
  // A blank before the key is harmless, as in kPm2Header, but one between key and bar prevents the
  // match, so all six items stay empty.
  const CMessFahrtDaten drive =
      Import("PM01BS02\r\nDienststelle |Amt\r\n***\r\n" + Pm2Record(1, 0.001, 3) + "***\r\n");
  EXPECT_EQ(drive.HeaderText(), "\xBF\xBF\xBF\xBF\xBF\xBF");
}

}  // namespace
}  // namespace rilvex
