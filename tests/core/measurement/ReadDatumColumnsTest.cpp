/*
 * Checks the import of files with a Datum line and named columns. DatumFile puts a fixed header of
 * six lines before the column line and the records, so a test varies just those two, or damages
 * one header line with ReplaceFirst.
 */
#include <gtest/gtest.h>

#include "core/measurement/ReaderTests.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;
using testing::ExpectRecords;
using testing::Import;
using testing::ReplaceFirst;

// One key has its umlaut in UTF-8 and another in CP1252; both must come out as CP1252. The line
// without a value must not reach the header text.
std::string DatumFile(std::string_view columnLine, std::string_view records) {
  return "Messung\r\n"
         "Datum: 1.2.2024 Zeit: 9:05:07\r\n"
         "Pr\xC3\xBC"
         "fer:;Huber\r\n"
         "Strasse:;B 12\r\n"
         "Gesamtl\xE4nge:;300 m\r\n"
         "Ohne Schl\xFCssel\r\n" +
         std::string(columnLine) + "\r\n" + std::string(records);
}

TEST(ReadDatumColumns, ReadsColumnsByName) {
  // The columns are out of their usual order, so reading by position would fail. Lines with too
  // few fields either replace the comment of the same station or, like "13;1;2", are skipped.
  const CMessFahrtDaten drive =
      Import(DatumFile("Station;Grenze;Kommentar;H\xC3\xB6he;Breite;Geschwindigkeit;x",
                       "12,3;4,0;Riss;1,25;3,5;4,5;x\r\n"
                       "12,3;  Schacht \r\n"
                       "12,3;zweiter Stra\xC3\x9F" "e\r\n"
                       "-0,5;4;;-1;3;5;\r\n"
                       "zu;kurz\r\n"
                       "13;1;2\r\n"));
  EXPECT_TRUE(drive.IsLoaded());
  EXPECT_EQ(drive.FormatType(), 1003);
  // Each repeat of a station replaces the comment, its UTF-8 umlauts repaired.
  ExpectRecords(drive,
                {{123, 13, 350, 4.5, 40, "zweiter Stra\xDF" "e", true}, {-5, -10, 300, 5.0, 40}});
  EXPECT_EQ(drive.HeaderText(),
            "Datum: 01.02.2024 09:05:07¿Prüfer:Huber¿Strasse:B 12¿Gesamtlänge:300 m¿"_cp1252);
  EXPECT_EQ(drive.FileLines()[1], "Datum: 01.02.2024 09:05:07");
}

TEST(ReadDatumColumns, DefaultColumnsAndNoLimit) {
  // Without "Höhe" the value is column 1; without "Grenze" every limit is 0.
  const CMessFahrtDaten drive = Import(DatumFile("Station;a;b;c;d;e;f", "5;1,5;3;x;3,25;y;z\r\n"));
  // The speed 3 comes from column 2 and the width 3,25 from column 4, counted from 0.
  ExpectRecords(drive, {{50, 15, 325, 3.0, 0}});
}

TEST(ReadDatumColumns, Declines) {
  const std::string good = DatumFile("Station", "1;2;3;4;5;6\r\n");
  EXPECT_TRUE(Import(good).IsLoaded());
  EXPECT_TRUE(
      Import(ReplaceFirst(good, "Datum: 1.2.2024 Zeit: 9:05:07", "Datum:;1.2.2024, 9:05:07"))
          .IsLoaded());
  EXPECT_FALSE(Import(ReplaceFirst(good, "Zeit: 9:05:07", "9:05")).IsLoaded());
  // The record stays on the eighth line as in the good file, but Datum moves from the second line
  // to the fourth.
  EXPECT_FALSE(
      Import("Messung\r\nx\r\nx\r\nDatum: 1.2.2024 Zeit: 9:05:07\r\na\r\nb\r\nc\r\n1;2;3;4;5;6\r\n")
          .IsLoaded());
  EXPECT_FALSE(Import(DatumFile("Station", "")).IsLoaded());  // no record line
  EXPECT_FALSE(Import("Datum: 1.2.2024 Zeit: 9:05:07\r\n1;2;3;4;5;6\r\n").IsLoaded());
}

}  // namespace
}  // namespace rilvex
