/*
 * Imports a position list and a dated list from memory and checks the format number, the records
 * and the header text.
 */
#include <gtest/gtest.h>

#include "core/measurement/ReaderTests.h"

namespace rilvex {
namespace {

using testing::ExpectRecords;
using testing::Import;

TEST(ReadPositionList, RecordsAndHeader) {
  const CMessFahrtDaten drive = Import(
      "01.02.2024 10:11:12\r\n"
      "Strasse: B 12, Nord\r\n"
      "Position;Abweichung;Breite\r\n"
      "12,5;1,25;3,5;1; Riss, quer\r\n"
      "13,0;-2;3;0;\r\n"
      "kein;Datensatz\r\n"  // line 6: still a header line
      "14;1;3;0;\r\n"
      "zu;viele;Felder;hier;x;y\r\n");  // line 8: skipped
  EXPECT_EQ(drive.FormatType(), 7);
  // Values are kept in tenths and widths in hundredths: 1,25 becomes 13 and 3,5 becomes 350.
  ExpectRecords(drive,
                {{125, 13, 350, -1.0, -1, " Riss. quer", true}, {130, -20, 300}, {140, 10, 300}});
  // Header lines are joined with ", ", so a comma inside a line turns into a point.
  EXPECT_EQ(drive.HeaderText(), "01.02.2024 10:11:12, Strasse: B 12. Nord, kein;Datensatz");
}

TEST(ReadDatedList, RecordsAndHeader) {
  const CMessFahrtDaten drive = Import(
      "01.02.2024 10:11:12\r\n"
      "Messung 3\r\n"
      "  \r\n"
      "12,5;1,25;1;Schacht\r\n"
      "13;2;0;x\r\n"
      "14;2;0;x\r\n"
      "spaet;kein Kopf\r\n");  // line 7: past the header lines
  EXPECT_EQ(drive.FormatType(), 3);
  // The third field sets the mark, not the comment: "x" with 0 stays unmarked.
  ExpectRecords(drive, {{125, 13, 0, -1.0, -1, "Schacht", true},
                        {130, 20, 0, -1.0, -1, "x"},
                        {140, 20, 0, -1.0, -1, "x"}});
  EXPECT_EQ(drive.HeaderText(), "01.02.2024 10:11:12, Messung 3");
}

}  // namespace
}  // namespace rilvex
