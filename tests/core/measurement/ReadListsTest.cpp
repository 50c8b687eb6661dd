/*
 * Checks three plain list layouts: Strasse, Grenzwert and Planograph. They share the scaling of
 * stations from kilometres to steps of 0.0001 and of values from millimetres to tenths, but differ
 * in where the limit comes from. Most cases import bytes from memory; the companion comments need
 * real files, because they are found beside the loaded file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/measurement/ReaderTests.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;
using testing::ExpectRecords;
using testing::Import;

TEST(ReadStrasseList, ReadsKilometresAndMillimetres) {
  const CMessFahrtDaten drive = Import(
      "Strasse: B 12\r\nStart-Km: 1,2\r\n1,250 3,4\r\n1,2501\t-0,05\r\nkein Wert\r\n1,2502\r\n");
  EXPECT_EQ(drive.FormatType(), 6);
  // 1,250 km gives 12500, and -0,05 rounds away from zero to -1. The last two lines have no usable
  // pair of numbers and add no record.
  ExpectRecords(drive, {{12500, 34}, {12501, -1}});
  EXPECT_EQ(drive.FileLimit(), 0);
  EXPECT_FALSE(Import("Strasse: B 12\r\nStart:\r\n1 2\r\n").IsLoaded());
}

TEST(ReadGrenzwertList, LimitsAndSpeeds) {
  const CMessFahrtDaten drive = Import(
      "Grenzwert 4.0\r\nkm mm km/h mm\r\n"
      "0.0125 1.5 4.5\r\n"  // three numbers: speed, the file's limit
      "0.0126 2 5 2.5\r\n"  // the fourth number is the limit
      "0.0127 -1 5 -1\r\n"  // -1: the file's limit
      "0.0128 1,5 7 3\r\n"  // the comma ends the value: 1, nothing more
      "0.0129\r\n");
  EXPECT_EQ(drive.FormatType(), 5);
  EXPECT_EQ(drive.FileLimit(), 40);
  // The fourth record loses its speed as well as its limit, since reading ends at the comma; the
  // line with a station alone is dropped.
  ExpectRecords(drive, {{125, 15, 0, 4.5, 40},
                        {126, 20, 0, 5.0, 25},
                        {127, -10, 0, 5.0, 40},
                        {128, 10, 0, -1.0, 40}});
}

TEST(ReadGrenzwertList, CommentsFromTheCompanionFile) {
  const auto dir = std::filesystem::temp_directory_path() / "rilvex-companion-test";
  std::filesystem::create_directories(dir);
  const auto file = dir / "fahrt.pgw";
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // load.
  std::ofstream(file, std::ios::binary)
      << "Grenzwert 4\r\nkopf\r\n0.0125 1\r\n0.0130 2\r\n0.0135 3\r\n";
  // Only rows between "table" and "/table" count, matched by station. Four fields are too few, and
  // a blank comment sets no mark. With six fields the last one is the comment, so "Riss" is taken
  // and not "4".
  std::ofstream(dir / "fahrt.PGC", std::ios::binary) << "0.0130\ta\tb\tc\tvor der Tabelle\r\n"
                                                     << "table\r\n"
                                                     << "0.0125\t1\t2\t3\tSchacht \xC3\xBC\r\n"
                                                     << "0.0130\t1\t2\tzu wenig\r\n"
                                                     << "0.0135\t1\t2\t3\t  \r\n"
                                                     << "0.0135\t1\t2\t3\t4\tRiss\r\n"
                                                     << "/table\r\n"
                                                     << "0.0130\t1\t2\t3\tnach der Tabelle\r\n";
  CMessFahrtDaten drive;
  ScriptedPrompts prompts;
  ASSERT_TRUE(drive.LoadFromFile(file, prompts).read);
  ExpectRecords(drive, {{125, 10, 0, -1.0, 40, "Schacht ü"_cp1252, true},
                        {130, 20, 0, -1.0, 40},
                        {135, 30, 0, -1.0, 40, "Riss", true}});
  // No companion: no comments, no error.
  std::filesystem::remove(dir / "fahrt.PGC");
  // A fresh drive makes sure that no comment is left from the first load.
  CMessFahrtDaten plain;
  ASSERT_TRUE(plain.LoadFromFile(file, prompts).read);
  EXPECT_TRUE(plain.IsLoaded());
  EXPECT_FALSE(plain.MarkedAt(0));
  std::filesystem::remove_all(dir);
}

TEST(ReadPlanographList, RecordsAndLimitAnywhere) {
  // The limit must be found before the records as well as after them, even behind a line that is
  // no record.
  for (const bool limitFirst : {true, false}) {
    const std::string limit = "Grenzwert [mm]:;3,5;\r\n";
    const std::string records = "0,0010;1,5;\r\n0,0011;2;\r\nunbekannt;\r\n";
    const CMessFahrtDaten drive = Import("PLANOGRAPH: Meßdatensätze;x\r\n"_cp1252 +
                                         (limitFirst ? limit + records : records + limit));
    EXPECT_EQ(drive.FormatType(), 4);
    EXPECT_EQ(drive.FileLimit(), 35);
    ExpectRecords(drive, {{10, 15}, {11, 20}});
  }
}

}  // namespace
}  // namespace rilvex
