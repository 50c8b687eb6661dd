/*
 * Checks how a printed measurement listing is read, first one line at a time and then as whole
 * files. The line test calls ParsePrintoutLine directly; the others pass raw bytes through Import,
 * which runs the complete import, and then inspect the drive it returns. The file tests share one
 * printed head and append data lines to it, so a case differs from a readable file mainly in what
 * it adds. They pin down merging of equal stations, the limit, the header fields and the inputs
 * that are refused.
 */
#include <gtest/gtest.h>

#include "core/measurement/ReaderTests.h"
#include "measurement/Readers.h"
#include "platform/ScriptedPrompts.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;
using testing::ExpectRecords;
using testing::Import;

// A line counts as parsed when it has two numbers, or when it has text and no leading number; the
// numbers are then 0 and the whole line becomes the rest. One number alone, or an empty line,
// gives no result. An oversized first number is capped at 1'000'000'000'000 and the line still
// parses.
TEST(ParsePrintoutLine, Cases) {
  struct Case {
    std::string line;
    bool parsed;
    long long first, second;
    bool marked;
    std::string rest;
  };
  const Case cases[] = {
      {"  15   1200", true, 15, 1200, false, ""},
      {"  23*  1210  Schacht", true, 23, 1210, true, "Schacht"},
      {"  -5 1200", true, -5, 1200, false, ""},
      {"*abc", true, 0, 0, false, "*abc"},  // a "*" first does not mark
      {"Ende der Messung", true, 0, 0, false, "Ende der Messung"},
      {"   15   ", false, 0, 0, false, ""},
      {"", false, 0, 0, false, ""},
      {" 99999999999999999999 1", true, 1'000'000'000'000LL, 1, false, ""},
  };
  for (const auto& c : cases) {
    const auto parsed = ParsePrintoutLine(c.line);
    ASSERT_EQ(parsed.has_value(), c.parsed) << c.line;
    // An empty optional must not be dereferenced, so the expected refusals end here.
    if (!parsed) continue;
    EXPECT_EQ(parsed->first, c.first) << c.line;
    EXPECT_EQ(parsed->second, c.second) << c.line;
    EXPECT_EQ(parsed->marked, c.marked) << c.line;
    EXPECT_EQ(parsed->rest, c.rest) << c.line;
  }
}

// The first number of a data line is the value and the second the station. The limit line "4,0 mm"
// becomes FileLimit 40, and the run of x in the date line is dropped, leaving "01.02.24 10:11".
const std::string kPrintoutHead =
    "   MESSUNG NR.  17\r\n"
    "Messfahrt\r\n"
    "01.02.24   xxxxxxxx10:11 Uhr\r\n"
    "Dienststelle Amt Nord\r\n"
    "  Pruefer  Huber\r\n"
    "Str.-Nr. 12\r\n"
    "Grenzwert: 4,0 mm\r\n"
    "   -10   0  +10  +20  +30\r\n";

// The three lines at station 1200 carry 15, 18 and 16 and become one record with the largest
// value, 18. The comment and marker come from the line with 16, so merging must not simply keep
// the winning line whole.
TEST(ReadPrintout, ReadsMergesAndTrims) {
  const CMessFahrtDaten drive = Import(kPrintoutHead +
                                       "  15   1200\r\n"
                                       "  18   1200\r\n"
                                       "  16*  1200  Riss\r\n"
                                       "  -5   1210\r\n"
                                       "  20*  1220 Schacht \xC3\xBC\r\n"
                                       "Ende der Messung\r\n");
  EXPECT_EQ(drive.FormatType(), 1);
  EXPECT_TRUE(drive.IsLoaded());
  EXPECT_EQ(drive.FileLimit(), 40);
  // The neighbour's comment goes through the comment rules; the data line's own does not.
  ExpectRecords(drive, {{1200, 18, 0, -1.0, -1, "Riss", true},
                        {1210, -5},
                        {1220, 20, 0, -1.0, -1, "Schacht \xC3\xBC", true}});
  EXPECT_EQ(drive.HeaderField(0), "17");
  EXPECT_EQ(drive.HeaderField(1), "01.02.24 10:11");
  EXPECT_EQ(drive.HeaderField(2), "Amt Nord");
  EXPECT_EQ(drive.HeaderField(3), "");
  EXPECT_EQ(drive.HeaderField(4), "Huber");
  EXPECT_EQ(drive.HeaderField(6), "12");
  EXPECT_EQ(drive.HeaderText(), "");
}

TEST(ReadPrintout, LongRunOfEqualStationsMergesLikeOneAtATime) {
  std::string data;
  // The values cycle through 0 to 96 and the run ends on 82, since 199999 % 97 is 82. Expecting 96
  // therefore tells the largest value apart from the last one.
  for (int i = 0; i < 200000; ++i) data += "  " + std::to_string(i % 97) + "   1200\r\n";
  data += "  3   1210\r\n";
  const CMessFahrtDaten drive = Import(kPrintoutHead + data);
  ExpectRecords(drive, {{1200, 96}, {1210, 3}});
}

TEST(ReadPrintout, Refusals) {
  struct Case {
    const char* name;
    std::string bytes;
    bool loaded;
    int limit;
  };
  const Case cases[] = {
      {"control measurement", "Planograf - Kontrollpruefung\r\n" + kPrintoutHead + "1 2\r\n", false,
       0},
      {"Datum: on line 1", "Datum: heute\r\n" + kPrintoutHead + "1 2\r\n", false, 0},
      {"file on line 1", "file x\r\n" + kPrintoutHead + "1 2\r\n", false, 0},
      {"no limit line", "x\r\n   -10   0  +10  +20  +30\r\n1 2\r\n", false, 0},
      // A first line beginning with "Grenzwert" would make a "Grenzwert" list.
      {"limit without digits", "Protokoll\r\nGrenzwert\r\n1 2\r\n", false, 0},
      {"single-digit limit", "Protokoll\r\nGrenzwert 4 mm\r\n1 2\r\n", true, 0},
      {"no scale line: data after the limit line", "Protokoll\r\nGrenzwert 4,5\r\n1 2\r\n3 4\r\n",
       true, 45},
      {"nothing after the limit line", "x\r\nGrenzwert 4,5\r\n", false, 0},
      {"only station 0", kPrintoutHead + "5 0\r\n", false, 0},
  };
  for (const auto& c : cases) {
    const CMessFahrtDaten drive = Import(c.bytes);
    EXPECT_EQ(drive.IsLoaded(), c.loaded) << c.name;
    // The limit is compared only for loaded files; the 0 in a refused row is just a filler.
    if (c.loaded) {
      EXPECT_EQ(drive.FileLimit(), c.limit) << c.name;
    }
  }
  // A last record at station 0 goes, once, after the merging.
  auto stations = [](const CMessFahrtDaten& drive) {
    std::vector<int> out;
    for (const MESSUNG& m : drive.Raw()) out.push_back(m.station);
    return out;
  };
  // Only the trailing station 0 goes; the one between 10 and 5 stays.
  EXPECT_EQ(stations(Import(kPrintoutHead + "1 10\r\n2 0\r\n3 5\r\n4 0\r\n")),
            (std::vector<int>{10, 0, 5}));
  // The two lines at station 0 merge first and then go as one record. Dropping before merging
  // would leave a 0 behind.
  EXPECT_EQ(stations(Import(kPrintoutHead + "1 10\r\n2 0\r\n3 0\r\n")), (std::vector<int>{10}));
}

TEST(ReadPrintout, MultiTrackIsRefusedWithOneMessage) {
  ScriptedPrompts prompts;
  const CMessFahrtDaten drive =
      Import("Planograf\r\n  Sp1   Sp2    Sp3\r\n" + kPrintoutHead + "1 2\r\n", &prompts);
  EXPECT_FALSE(drive.IsLoaded());
  // Checked with ASSERT because the lines below index the first prompt.
  ASSERT_EQ(prompts.Shown().size(), 1u);
  EXPECT_EQ(prompts.Shown()[0].text, "FEHLER\r\nDieses Dateiformat wird nicht unterstützt!"_cp1252);
  EXPECT_EQ(prompts.Shown()[0].icon, PromptIcon::Stop);
  EXPECT_EQ(prompts.Shown()[0].buttons, PromptButtons::Ok);
}

}  // namespace
}  // namespace rilvex
