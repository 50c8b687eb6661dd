/*
 * Checks the readers of the text lists and of the printout. Apart from the companion-file and
 * line-parsing tests, each test hands a small file as bytes to ImportFile and compares the stored
 * integers with the numbers in the text. The companion test loads from disk, since its second file
 * is found beside the first. Stored stations are decimetres, values and limits are tenths of a
 * millimetre, and widths are a hundred times the number in the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "measurement/ImportFile.h"
#include "measurement/MessFahrtDaten.h"
#include "measurement/Readers.h"
#include "platform/ScriptedPrompts.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;

CMessFahrtDaten Import(const std::string& bytes, ScriptedPrompts* seen = nullptr) {
  CMessFahrtDaten drive;
  ScriptedPrompts prompts;
  ImportFile(drive, bytes, seen ? *seen : prompts);
  return drive;
}

// Fields left out of a row keep the values a record has when the file gives none, such as -1 for
// speed and limit.
struct Expected {
  int station;
  int value;
  int width = 0;
  double speed = -1.0;
  int limit = -1;
  std::string comment = {};
  bool marked = false;
};

void ExpectRecords(const CMessFahrtDaten& drive, const std::vector<Expected>& expected) {
  // A failed ASSERT leaves only this helper, before RecordAt is asked for rows that do not exist;
  // the calling test goes on.
  ASSERT_EQ(drive.DisplayedCount(), static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const MESSUNG m = drive.RecordAt(static_cast<int>(i));
    const Expected& e = expected[i];
    EXPECT_EQ(m.station, e.station) << i;
    EXPECT_EQ(m.value, e.value) << i;
    EXPECT_EQ(m.width, e.width) << i;
    EXPECT_EQ(m.speed, e.speed) << i;
    EXPECT_EQ(m.limit, e.limit) << i;
    EXPECT_EQ(m.comment, e.comment) << i;
    EXPECT_EQ(m.marked, e.marked) << i;
  }
}

// Kilometres times 10000 give the station, so 1,2501 becomes 12501. Millimetres times 10 give the
// value: -0,05 is -0.5 tenths, rounded away from zero to -1. Lines without two numbers are
// skipped.
TEST(ReadStrasseList, ReadsKilometresAndMillimetres) {
  const CMessFahrtDaten drive = Import(
      "Strasse: B 12\r\nStart-Km: 1,2\r\n1,250 3,4\r\n1,2501\t-0,05\r\nkein Wert\r\n1,2502\r\n");
  EXPECT_EQ(drive.FormatType(), 6);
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
  // The number after the value is the speed. In "1,5 7 3" reading stops at the comma, so the value
  // is 10 and the speed stays -1 although a 7 follows. A station alone gives no record.
  ExpectRecords(drive, {{125, 15, 0, 4.5, 40},
                        {126, 20, 0, 5.0, 25},
                        {127, -10, 0, 5.0, 40},
                        {128, 10, 0, -1.0, 40}});
}

TEST(ReadGrenzwertList, CommentsFromTheCompanionFile) {
  const auto dir = std::filesystem::temp_directory_path() / "rilvex-companion-test";
  std::filesystem::create_directories(dir);
  const auto file = dir / "fahrt.pgw";
  // The unnamed stream is destroyed at the end of the statement, which closes the file before it
  // is loaded.
  std::ofstream(file, std::ios::binary)
      << "Grenzwert 4\r\nkopf\r\n0.0125 1\r\n0.0130 2\r\n0.0135 3\r\n";
  // Only rows between "table" and "/table" count, matched by station. The comment is the last
  // field and needs at least four before it, so "zu wenig" is ignored, as is a blank comment.
  // UTF-8 text is stored as Windows-1252, and a comment marks its record.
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
  CMessFahrtDaten plain;
  ASSERT_TRUE(plain.LoadFromFile(file, prompts).read);
  EXPECT_TRUE(plain.IsLoaded());
  EXPECT_FALSE(plain.MarkedAt(0));
  std::filesystem::remove_all(dir);
}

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
  // Stations are in metres here, so 12,5 becomes 125. The value 1,25 is 12.5 tenths, rounded to
  // 13, and the width 3,5 is stored as 350. The fourth field sets the mark, and a comma in the
  // comment turns into a point.
  ExpectRecords(drive,
                {{125, 13, 350, -1.0, -1, " Riss. quer", true}, {130, -20, 300}, {140, 10, 300}});
  // Header lines are joined with ", ", and a comma inside a line becomes a point. The line of
  // column titles is left out.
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
  // The third field sets the mark, not the comment: "x" is kept on unmarked records.
  ExpectRecords(drive, {{125, 13, 0, -1.0, -1, "Schacht", true},
                        {130, 20, 0, -1.0, -1, "x"},
                        {140, 20, 0, -1.0, -1, "x"}});
  EXPECT_EQ(drive.HeaderText(), "01.02.2024 10:11:12, Messung 3");
}

TEST(ReadPlanographList, RecordsAndLimitAnywhere) {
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

// A line gives two numbers, a mark if "*" follows the first, and the remaining text. Text without
// numbers gives 0 and 0 with the whole line as rest, a single number gives no result, and an
// overlong number stops at 10^12, which is why the fields are long long.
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
    if (!parsed) continue;
    EXPECT_EQ(parsed->first, c.first) << c.line;
    EXPECT_EQ(parsed->second, c.second) << c.line;
    EXPECT_EQ(parsed->marked, c.marked) << c.line;
    EXPECT_EQ(parsed->rest, c.rest) << c.line;
  }
}

// Everything before the data: header fields, limit and scale line. In the lines appended to it the
// first number is the value and the second the station.
const std::string kPrintoutHead =
    "   MESSUNG NR.  17\r\n"
    "Messfahrt\r\n"
    "01.02.24   xxxxxxxx10:11 Uhr\r\n"
    "Dienststelle Amt Nord\r\n"
    "  Pruefer  Huber\r\n"
    "Str.-Nr. 12\r\n"
    "Grenzwert: 4,0 mm\r\n"
    "   -10   0  +10  +20  +30\r\n";

// Lines with equal stations merge into one record with the largest value: 15, 18 and 16 at 1200
// give 18, while the mark and "Riss" come from the line with 16. "Ende der Messung" parses as 0
// and 0, and a last record at station 0 is dropped.
TEST(ReadPrintout, ReadsMergesAndTrims) {
  const CMessFahrtDaten drive = Import(kPrintoutHead +
                                       "  15   1200\r\n"
                                       "  18   1200\r\n"
                                       "  16*  1200  Riss\r\n"
                                       "  -5   1210\r\n"
                                       "  20*  1220 Schacht \xC3\xBC\r\n"
                                       "Ende der Messung\r\n");
  // A file of unknown layout has type 1 as well, so IsLoaded is needed to show that the printout
  // was read.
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
  // i % 97 runs from 0 to 96, so the merged record must hold 96.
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
  // The limit "4,5" is stored as 45, but "4" alone loads with limit 0. In the last row the only
  // record stands at station 0, so it is dropped and nothing is left to load.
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
  EXPECT_EQ(stations(Import(kPrintoutHead + "1 10\r\n2 0\r\n3 5\r\n4 0\r\n")),
            (std::vector<int>{10, 0, 5}));
  // The two records at 0 merge into one, which then goes; dropping before merging would leave one
  // of them.
  EXPECT_EQ(stations(Import(kPrintoutHead + "1 10\r\n2 0\r\n3 0\r\n")), (std::vector<int>{10}));
}

TEST(ReadPrintout, MultiTrackIsRefusedWithOneMessage) {
  ScriptedPrompts prompts;
  const CMessFahrtDaten drive =
      Import("Planograf\r\n  Sp1   Sp2    Sp3\r\n" + kPrintoutHead + "1 2\r\n", &prompts);
  EXPECT_FALSE(drive.IsLoaded());
  ASSERT_EQ(prompts.Shown().size(), 1u);
  EXPECT_EQ(prompts.Shown()[0].text, "FEHLER\r\nDieses Dateiformat wird nicht unterstützt!"_cp1252);
  EXPECT_EQ(prompts.Shown()[0].icon, PromptIcon::Stop);
  EXPECT_EQ(prompts.Shown()[0].buttons, PromptButtons::Ok);
}

}  // namespace
}  // namespace rilvex
