/*
 * Checks the tab-separated PM01BS01 layout: seven header lines in fixed order, then records. The
 * tests share one good header and damage a single line of it to see the file declined.
 */
#include <gtest/gtest.h>

#include "core/measurement/ReaderTests.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;
using testing::ExpectPoints;
using testing::Import;
using testing::ReplaceFirst;

// "Abteilung" has no value on purpose: its header item must stay empty and not shift the ones
// after it.
const std::string kPm1Header =
    "PM01BS01 Messung\r\n"
    " 1. 2.2024\t10:11\r\n"
    "Dienststelle  Amt Nord \r\n"
    "Abteilung\r\n"
    "Pruefer Huber\r\n"
    "Str.-Typ B\r\n"
    "Str.-Nr. 12\r\n";

TEST(ReadPM01BS01, ReadsHeaderAndRecords) {
  const CMessFahrtDaten drive = Import(kPm1Header +
                                       "1,25\tx\tx\tx\t0,1234\t3,5\t Riss \xC3\xA4 \t\t\r\n"
                                       "kurz\t1\t2\r\n"
                                       "-0,5\t\t\t\t0,1235\t3,25\t\t\r\n");
  EXPECT_TRUE(drive.IsLoaded());
  EXPECT_EQ(drive.FormatType(), 1001);
  // Value, station and width are fields 1, 5 and 6; the three between are ignored.
  ExpectPoints(drive, {{1234, 13, 350, "Riss ä"_cp1252, true}, {1235, -5, 325}});
  EXPECT_EQ(drive.HeaderText(),
            " 1. 2.2024 10:11\xBF"
            "Amt Nord\xBF\xBF"
            "Huber\xBF"
            "B\xBF"
            "12\xBF");
  // File lines keep just the used fields, with the comment trimmed but its UTF-8 bytes unrepaired.
  // The short line still takes index 8.
  EXPECT_EQ(drive.FileLines()[7], "1,25\t0,1234\t3,5\tRiss \xC3\xA4");
  EXPECT_EQ(drive.FileLines()[9], "-0,5\t0,1235\t3,25\t");
}

TEST(ReadPM01BS01, Declines) {
  const std::string record = "1\t\t\t\t0,1\t3\r\n";
  // One leading blank before the label is enough to decline.
  const std::string shifted = ReplaceFirst(kPm1Header, "Abteilung", " Abteilung");
  EXPECT_FALSE(Import(shifted + record).IsLoaded());
  EXPECT_FALSE(Import(ReplaceFirst(kPm1Header, "10:11", "10")).IsLoaded());
  EXPECT_FALSE(Import("PM01BS01\r\n 1. 2.2024 10:11\r\n").IsLoaded());
  EXPECT_FALSE(Import(kPm1Header + "1\t2\t3\r\n").IsLoaded());  // no record
  EXPECT_TRUE(Import(kPm1Header + record).IsLoaded());
}

}  // namespace
}  // namespace rilvex
