/*
 * Builds measurement files in memory, imports them and checks the resulting drive for the layouts
 * PM01BS02, IMEXPORT001, PM01BS01 and the one with a "Datum:" line and named columns. The helpers
 * assemble the bytes, run ImportFile with throwaway prompts and compare the displayed points.
 * Beyond the points, the tests check the header text and the lines kept for export and for the
 * file view, which can differ from the points in rounding and encoding. Declining inputs are
 * mostly small changes to a file that loads.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "measurement/ImportFile.h"
#include "measurement/MessFahrtDaten.h"
#include "platform/ScriptedPrompts.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;

// Writes the low byte first by shifting, so the result does not depend on the byte order of the
// machine. 1.0 has the bits 0x3FF0000000000000 and gives six zero bytes, then F0 and 3F.
void AppendDouble(std::string& out, double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  for (int i = 0; i < 8; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// A record is five doubles, 40 bytes, followed by the comment text and the line end. The second
// and fifth doubles are always 0 here. Because the numbers are binary, they can contain bytes that
// look like line ends, so a record cannot be found by splitting at line feeds.
std::string Pm2Record(double mm, double km, double m, std::string_view comment = {},
                      std::string_view end = "\r\n") {
  std::string line;
  for (double x : {mm, 0.0, km, m, 0.0}) AppendDouble(line, x);
  line += comment;
  line += end;
  return line;
}

// Text that does not contain the searched part comes back unchanged, so a test that relies on a
// replacement needs the exact spelling.
std::string ReplaceFirst(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The prompts live only for this call, so messages shown during the import are not visible to the
// caller.
CMessFahrtDaten Import(std::string bytes) {
  CMessFahrtDaten drive;
  ScriptedPrompts prompts;
  ImportFile(drive, std::move(bytes), prompts);
  return drive;
}

// The integers are scaled: value in tenths of a millimetre, station in tenths of a metre, width in
// centimetres. A record of 1.25 mm at 0.1234 km and 3.5 m is {1234, 13, 350}.
struct Point {
  int station;
  int value;
  int width;
  std::string comment = {};
  bool marked = false;
};

void ExpectPoints(const CMessFahrtDaten& drive, const std::vector<Point>& points) {
  // A wrong count ends this helper before RecordAt is called with an index the drive may not have.
  // The calling test carries on.
  ASSERT_EQ(drive.DisplayedCount(), static_cast<int>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    const MESSUNG m = drive.RecordAt(static_cast<int>(i));
    EXPECT_EQ(m.station, points[i].station) << i;
    EXPECT_EQ(m.value, points[i].value) << i;
    EXPECT_EQ(m.width, points[i].width) << i;
    EXPECT_EQ(m.comment, points[i].comment) << i;
    EXPECT_EQ(m.marked, points[i].marked) << i;
  }
}

// The blanks around the "Dienststelle" line are trimmed, and only the first bar separates key from
// value, so "Huber|Meier" stays one value. The "***" line opens the records.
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
  // The header text has six slots, each closed by the byte 0xBF, and a slot without a value stays
  // empty. "Farbe" has no slot and appears only in the line lists below.
  EXPECT_EQ(drive.HeaderText(),
            "01.02.2024 10:11\xBF"
            "Amt Nord\xBF\xBF"
            "Huber|Meier\xBF\xBF\xBF");
  // The range end is one past the last station, 1236.
  EXPECT_EQ(drive.RangeStart(), 1234);
  EXPECT_EQ(drive.RangeEnd(), 1237);

  // Export lines hold the numbers as read, with six decimals and no rounding: _S_ stands where a
  // separator was and _D_ where the decimal point was. The comment keeps its leading blanks and
  // its UTF-8 bytes but loses the trailing blanks.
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
  // File lines show the rounded figures instead: 1.25 becomes 1.30, -0.05 becomes -0.10 and
  // 0.12345 becomes 0.1235. Here the comment is trimmed and converted to code page 1252.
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
  // The record lies at station 10. Used twice in the first case it still gives two points, so this
  // reader does not merge equal stations.
  const std::string record = Pm2Record(1.0, 0.001, 3.0);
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

// Each of the first five records has one number that is not finite or does not fit: 1e9 km would
// be 10^13 in station units, beyond a 32-bit int. Such a record is skipped alone, and the sixth
// still loads.
TEST(ReadPM01BS02, SkipsRecordsWithUnusableNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const CMessFahrtDaten drive =
      Import(kPm2Header + Pm2Record(nan, 0.001, 3) + Pm2Record(1, inf, 3) + Pm2Record(1, 1e9, 3) +
             Pm2Record(1e300, 0.001, 3) + Pm2Record(1, 0.001, -inf) + Pm2Record(2.0, 0.002, 3.0) +
             "***\r\n");
  EXPECT_TRUE(drive.IsLoaded());
  ExpectPoints(drive, {{20, 20, 300}});
}

// A blank before a key is accepted, as in kPm2Header, but one after it makes the key unknown. The
// header text is then six empty slots.
TEST(ReadPM01BS02, KeyWithTrailingBlankIsNoKey) {
  const CMessFahrtDaten drive =
      Import("PM01BS02\r\nDienststelle |Amt\r\n***\r\n" + Pm2Record(1, 0.001, 3) + "***\r\n");
  EXPECT_EQ(drive.HeaderText(), "\xBF\xBF\xBF\xBF\xBF\xBF");
}

// The first line names the field separator. Decimal comma and decimal point are both read, and
// -2,25 rounds away from zero to -23.
TEST(ReadIMEXPORT001, ReadsRecords) {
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
  // Header lines keep their bar here, while the record lines are rewritten with _S_ and _D_.
  EXPECT_EQ(drive.ExportLines().LineAt(1), "Dienststelle|Amt");
  EXPECT_EQ(drive.ExportLines().LineAt(3), "1_D_500000_S_0_D_010000_S_3_D_500000_S_ Riss; quer");
  // Two blanks follow the width: one separates the fields, the other is the comment's own leading
  // blank.
  EXPECT_EQ(drive.FileLines()[3], "1.50 0.0100 3.50  Riss; quer");
}

TEST(ReadIMEXPORT001, Declines) {
  struct Case {
    const char* name;
    std::string bytes;
  };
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

// The word TABULATOR stands for the tab character. Only the first three tabs split the line, so
// the one inside "x\ty" stays in the comment.
TEST(ReadIMEXPORT001, TabulatorSeparator) {
  const CMessFahrtDaten drive =
      Import("IMEXPORT001 FELDTRENNER=TABULATOR\r\n***\r\n1\t0.001\t3\tx\ty\r\n***\r\n");
  ExpectPoints(drive, {{10, 10, 300, "x\ty", true}});
}

const std::string kPm1Header =
    "PM01BS01 Messung\r\n"
    " 1. 2.2024\t10:11\r\n"
    "Dienststelle  Amt Nord \r\n"
    "Abteilung\r\n"
    "Pruefer Huber\r\n"
    "Str.-Typ B\r\n"
    "Str.-Nr. 12\r\n";

// Counted from 0, column 0 is the value, 4 the station, 5 the width and 6 the comment. The tab in
// the date line becomes a blank, and "Abteilung" without a value leaves the third header slot
// empty.
TEST(ReadPM01BS01, ReadsHeaderAndRecords) {
  const CMessFahrtDaten drive = Import(kPm1Header +
                                       "1,25\tx\tx\tx\t0,1234\t3,5\t Riss \xC3\xA4 \t\t\r\n"
                                       "kurz\t1\t2\r\n"
                                       "-0,5\t\t\t\t0,1235\t3,25\t\t\r\n");
  EXPECT_TRUE(drive.IsLoaded());
  EXPECT_EQ(drive.FormatType(), 1001);
  ExpectPoints(drive, {{1234, 13, 350, "Riss ä"_cp1252, true}, {1235, -5, 325}});
  EXPECT_EQ(drive.HeaderText(),
            " 1. 2.2024 10:11\xBF"
            "Amt Nord\xBF\xBF"
            "Huber\xBF"
            "B\xBF"
            "12\xBF");
  // The file line keeps the number text and comment bytes as read and leaves out columns 1 to 3.
  // The short "kurz" line gives no point but still takes up index 8, so the next record is at 9.
  EXPECT_EQ(drive.FileLines()[7], "1,25\t0,1234\t3,5\tRiss \xC3\xA4");
  EXPECT_EQ(drive.FileLines()[9], "-0,5\t0,1235\t3,25\t");
}

TEST(ReadPM01BS01, Declines) {
  // Six columns without a comment are enough; the last check loads this record with the unchanged
  // header, so the refusals above it come from what each one alters.
  const std::string record = "1\t\t\t\t0,1\t3\r\n";
  const std::string shifted = ReplaceFirst(kPm1Header, "Abteilung", " Abteilung");
  EXPECT_FALSE(Import(shifted + record).IsLoaded());
  EXPECT_FALSE(Import(ReplaceFirst(kPm1Header, "10:11", "10")).IsLoaded());
  EXPECT_FALSE(Import("PM01BS01\r\n 1. 2.2024 10:11\r\n").IsLoaded());
  EXPECT_FALSE(Import(kPm1Header + "1\t2\t3\r\n").IsLoaded());  // no record
  EXPECT_TRUE(Import(kPm1Header + record).IsLoaded());
}

std::string DatumFile(std::string_view columnLine, std::string_view records) {
  // The literal is split after \xBC because the following "fe" are hex digits and would be read as
  // part of the escape.
  return "Messung\r\n"
         "Datum: 1.2.2024 Zeit: 9:05:07\r\n"
         "Pr\xC3\xBC"
         "fer:;Huber\r\n"
         "Strasse:;B 12\r\n"
         "Gesamtl\xE4nge:;300 m\r\n"
         "Ohne Schl\xFCssel\r\n" +
         std::string(columnLine) + "\r\n" + std::string(records);
}

// Stations are in metres here, so 12,3 becomes 123. The two-field lines that repeat this station
// only change its comment, while "zu;kurz" and the three-field line add no point.
TEST(ReadDatumColumns, ReadsColumnsByName) {
  const CMessFahrtDaten drive =
      Import(DatumFile("Station;Grenze;Kommentar;H\xC3\xB6he;Breite;Geschwindigkeit;x",
                       "12,3;4,0;Riss;1,25;3,5;4,5;x\r\n"
                       "12,3;  Schacht \r\n"
                       "12,3;zweiter\r\n"
                       "-0,5;4;;-1;3;5;\r\n"
                       "zu;kurz\r\n"
                       "13;1;2\r\n"));
  EXPECT_TRUE(drive.IsLoaded());
  EXPECT_EQ(drive.FormatType(), 1003);
  ASSERT_EQ(drive.DisplayedCount(), 2);
  const MESSUNG first = drive.RecordAt(0);
  EXPECT_EQ(first.station, 123);
  EXPECT_EQ(first.value, 13);
  EXPECT_EQ(first.width, 350);
  EXPECT_EQ(first.speed, 4.5);
  EXPECT_EQ(first.limit, 40);
  EXPECT_EQ(first.comment, "zweiter");  // each repeat replaces the comment
  EXPECT_TRUE(first.marked);
  const MESSUNG second = drive.RecordAt(1);
  EXPECT_EQ(second.station, -5);
  EXPECT_EQ(second.value, -10);
  EXPECT_FALSE(second.marked);
  // Date and time are padded to two digits, the semicolon after each key is dropped, and the line
  // without a key does not appear.
  EXPECT_EQ(drive.HeaderText(),
            "Datum: 01.02.2024 09:05:07¿Prüfer:Huber¿Strasse:B 12¿Gesamtlänge:300 m¿"_cp1252);
  EXPECT_EQ(drive.FileLines()[1], "Datum: 01.02.2024 09:05:07");
}

// Unnamed columns fall back to fixed places: speed is column 2 and width column 4. The text in
// column 5 does not become a comment.
TEST(ReadDatumColumns, DefaultColumnsAndNoLimit) {
  // Without "Höhe" the value is column 1; without "Grenze" every limit is 0.
  const CMessFahrtDaten drive = Import(DatumFile("Station;a;b;c;d;e;f", "5;1,5;3;x;3,25;y;z\r\n"));
  ASSERT_EQ(drive.DisplayedCount(), 1);
  const MESSUNG m = drive.RecordAt(0);
  EXPECT_EQ(m.value, 15);
  EXPECT_EQ(m.speed, 3.0);
  EXPECT_EQ(m.width, 325);
  EXPECT_EQ(m.limit, 0);
  EXPECT_EQ(m.comment, "");
}

TEST(ReadDatumColumns, Declines) {
  const std::string good = DatumFile("Station", "1;2;3;4;5;6\r\n");
  EXPECT_TRUE(Import(good).IsLoaded());
  EXPECT_TRUE(
      Import(ReplaceFirst(good, "Datum: 1.2.2024 Zeit: 9:05:07", "Datum:;1.2.2024, 9:05:07"))
          .IsLoaded());
  EXPECT_FALSE(Import(ReplaceFirst(good, "Zeit: 9:05:07", "9:05")).IsLoaded());
  EXPECT_FALSE(
      Import("Messung\r\nx\r\nx\r\nDatum: 1.2.2024 Zeit: 9:05:07\r\na\r\nb\r\nc\r\n1;2;3;4;5;6\r\n")
          .IsLoaded());
  EXPECT_FALSE(Import(DatumFile("Station", "")).IsLoaded());  // no record line
  EXPECT_FALSE(Import("Datum: 1.2.2024 Zeit: 9:05:07\r\n1;2;3;4;5;6\r\n").IsLoaded());
}

// Unlike a declining IMEXPORT001, which leaves format type 0, unrecognised text ends with type 1,
// the one printouts also have, and its lines stay readable although nothing is loaded.
TEST(ImportFile, UnknownLayoutIsRefused) {
  const CMessFahrtDaten drive = Import("just some text\r\n");
  EXPECT_FALSE(drive.IsLoaded());
  EXPECT_EQ(drive.FormatType(), 1);
  EXPECT_EQ(drive.FileLines().ToVector(), (std::vector<std::string>{"just some text"}));
}

}  // namespace
}  // namespace rilvex
