/*
 * Checks the import of the text export whose first line names the field separator after
 * FELDTRENNER. Records stand between two lines of "***" as value, station and width, and what
 * follows the third separator is the comment.
 */
#include <gtest/gtest.h>

#include "core/measurement/ReaderTests.h"

namespace rilvex {
namespace {

using testing::ExpectPoints;
using testing::Import;

TEST(ReadIMEXPORT001, ReadsRecords) {
  // Comma and point both serve as decimal sign. The station is in kilometres and stored in steps
  // of 0.0001, so 0,0100 gives 100; -2,25 rounds away from zero to -23.
  const CMessFahrtDaten drive = Import(
      "IMEXPORT001 FELDTRENNER=;\r\n"
      "Dienststelle|Amt\r\n"
      "***\r\n"
      "1,5;0,0100;3,5; Riss; quer \r\n"
      "1.5;0.0101;3.25;\r\n"
      "-2,25;0,0102;3;Br\xC3\xBC"
      "cke\r\n"
      "***\r\n");
  EXPECT_TRUE(drive.IsLoaded());
  EXPECT_EQ(drive.FormatType(), 1002);
  // The comment keeps its separators and leading blank and is not repaired.
  ExpectPoints(drive, {{100, 15, 350, " Riss; quer", true},
                       {101, 15, 325},
                       {102, -23, 300,
                        "Br\xC3\xBC"
                        "cke",
                        true}});
  EXPECT_EQ(drive.HeaderText(),
            "\xBF"
            "Amt\xBF\xBF\xBF\xBF\xBF");
  EXPECT_EQ(drive.ExportLines().LineAt(1), "Dienststelle|Amt");
  // Export lines write numbers with six decimals, _D_ for the decimal sign and _S_ for the
  // separator. The semicolon inside the comment is left alone.
  EXPECT_EQ(drive.ExportLines().LineAt(3), "1_D_500000_S_0_D_010000_S_3_D_500000_S_ Riss; quer");
  EXPECT_EQ(drive.FileLines()[3], "1.50 0.0100 3.50  Riss; quer");
}

TEST(ReadIMEXPORT001, Declines) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Each case breaks one condition of the frame; the last has both separators but nothing between
  // them.
  const Case cases[] = {
      {"no FELDTRENNER", "IMEXPORT001\r\n***\r\n1;2;3;x\r\n***\r\n"},
      {"LF line ends", "IMEXPORT001 FELDTRENNER=;\n***\n1;2;3;x\n***\n"},
      {"no closing separator", "IMEXPORT001 FELDTRENNER=;\r\n***\r\n1;2;3;x\r\n"},
      {"no records", "IMEXPORT001 FELDTRENNER=;\r\n***\r\n***\r\n"},
  };
  for (const auto& c : cases) {
    const CMessFahrtDaten drive = Import(c.bytes);
    EXPECT_FALSE(drive.IsLoaded()) << c.name;
    // No other reader is tried after a declining IMEXPORT001.
    EXPECT_EQ(drive.FormatType(), 0) << c.name;
  }
}

TEST(ReadIMEXPORT001, TabulatorSeparator) {
  const CMessFahrtDaten drive =
      Import("IMEXPORT001 FELDTRENNER=TABULATOR\r\n***\r\n1\t0.001\t3\tx\ty\r\n***\r\n");
  ExpectPoints(drive, {{10, 10, 300, "x\ty", true}});
}

}  // namespace
}  // namespace rilvex
