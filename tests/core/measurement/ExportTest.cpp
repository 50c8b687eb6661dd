/*
 * Checks the IMEXPORT001 text written from a drive, the settings behind it and the proposed file
 * name. The drives come from bytes put through the importer, so an error in reading can fail these
 * tests as well as one in writing. Exact texts pin the format on small drives; the round trip then
 * exports generated drives, reads them back and compares them record by record.
 */
#include "measurement/Export.h"

#include <gtest/gtest.h>

#include "SampleGenerator.h"
#include "measurement/ImportFile.h"
#include "platform/MemoryProfile.h"
#include "platform/ScriptedPrompts.h"

namespace rilvex {
namespace {

CMessFahrtDaten Import(std::string bytes) {
  CMessFahrtDaten drive;
  ScriptedPrompts prompts;
  ImportFile(drive, std::move(bytes), prompts);
  return drive;
}

// Builds one PM01BS02 record: five doubles of 8 bytes, with the value in mm first, the station in
// km third and the width in m fourth, then the comment and CR LF. Shifting puts the lowest byte
// first, whatever the byte order of the machine.
std::string Pm2Record(double mm, double km, double m, std::string_view comment) {
  std::string line;
  for (double x : {mm, 0.0, km, m, 0.0}) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    for (int i = 0; i < 8; ++i) line += static_cast<char>((bits >> (8 * i)) & 0xFF);
  }
  return line + std::string(comment) + "\r\n";
}

// A PM01BS02 header has its "|" replaced by the chosen separator, and numbers keep the units of
// the source file, with six decimals.
TEST(Export, TextOfAPm01bs02Drive) {
  const CMessFahrtDaten drive =
      Import("PM01BS02 x\r\nPruefer|Huber\r\n***\r\n" + Pm2Record(1.5, 0.1234, 3.5, "Riss") +
             Pm2Record(-0.25, 0.1235, 3.25, "a_S_b") + "***\r\n");
  EXPECT_EQ(BuildExportText(drive, true, "\t"),
            "IMEXPORT001 FELDTRENNER=TABULATOR\r\n"
            "Pruefer\tHuber\r\n"
            "***\r\n"
            "1,500000\t0,123400\t3,500000\tRiss\r\n"
            "-0,250000\t0,123500\t3,250000\ta\tb\r\n"  // the comment's marker too
            "***\r\n");
  EXPECT_TRUE(
      BuildExportText(drive, false, ";")
          .starts_with("IMEXPORT001 FELDTRENNER=;\r\nPruefer;Huber\r\n***\r\n1.500000;0.123400;"));
}

TEST(Export, HeaderOfAnImexportDriveKeepsItsBar) {
  const CMessFahrtDaten drive =
      Import("IMEXPORT001 FELDTRENNER=;\r\nPruefer|Huber\r\n***\r\n1,5;0,1;3;x\r\n***\r\n");
  EXPECT_EQ(BuildExportText(drive, true, "#"),
            "IMEXPORT001 FELDTRENNER=#\r\nPruefer|Huber\r\n***\r\n"
            "1,500000#0,100000#3,000000#x\r\n***\r\n");
}

TEST(Export, RoundTripGivesTheSameRecords) {
  using samplegen::Layout;
  for (const Layout layout : {Layout::PM01BS02, Layout::IMEXPORT001}) {
    const samplegen::SampleOptions options{
        .layout = layout, .points = 3000, .seed = 31, .lfInsideDouble = layout == Layout::PM01BS02};
    const CMessFahrtDaten source = Import(samplegen::GenerateSample(options));
    // The same options give the same points as the sample, so comments can be compared with what
    // was generated and not just with what the first import made of them.
    const auto written = samplegen::GeneratePoints(options);
    for (const auto& [comma, separator] :
         {std::pair{true, std::string("\t")}, std::pair{false, std::string(";")},
          std::pair{true, std::string("||")}}) {
      const CMessFahrtDaten back = Import(BuildExportText(source, comma, separator));
      ASSERT_TRUE(back.IsLoaded());
      ASSERT_EQ(back.DisplayedCount(), source.DisplayedCount());
      for (int i = 0; i < source.DisplayedCount(); ++i) {
        const MESSUNG a = source.RecordAt(i);
        const MESSUNG b = back.RecordAt(i);
        ASSERT_EQ(a.value, b.value) << i;
        ASSERT_EQ(a.station, b.station) << i;
        ASSERT_EQ(a.width, b.width) << i;
        ASSERT_EQ(a.marked, b.marked) << i;
        // The comment as the file had it: no umlaut repair, leading blanks kept.
        ASSERT_EQ(b.comment, written[static_cast<std::size_t>(i)].comment) << i;
      }
      // Left out for PM01BS02, because its header is exported with "|" replaced by the separator.
      if (layout == Layout::IMEXPORT001) {
        EXPECT_EQ(back.HeaderText(), source.HeaderText());
      }
    }
  }
}

TEST(Export, SettingsChecksAndFileName) {
  MemoryProfile profile;
  ExportSettings settings = LoadExportSettings(profile);
  EXPECT_EQ(settings.decimal, 0);
  EXPECT_EQ(settings.separator, 0);
  EXPECT_EQ(settings.other, "#");
  EXPECT_EQ(SeparatorOf(settings), "\t");

  struct Case {
    int decimal, separator;
    std::string other;
    std::optional<std::string> problem;
  };
  // Separator 3 stands for the user's own text, trimmed before the check: " . " becomes the point
  // and clashes with decimal 1. Separator 2 clashes with decimal 0 but not with 1.
  const Case cases[] = {
      {0, 3, "   ", "Bitte Feldtrenner eingeben!\r\nLeerzeichen sind nicht zul\xE4ssig."},
      {0, 2, "", "Dezimalzeichen und Feldtrenner m\xFCssen sich unterscheiden."},
      {1, 3, " . ", "Dezimalzeichen und Feldtrenner m\xFCssen sich unterscheiden."},
      {1, 2, "", std::nullopt},
      {0, 3, " ## ", std::nullopt},
  };
  for (const auto& c : cases) {
    const ExportSettings s{c.decimal, c.separator, c.other};
    EXPECT_EQ(ExportProblem(s), c.problem) << c.decimal << c.separator << c.other;
  }
  EXPECT_EQ(SeparatorOf({0, 3, " ## "}), "##");

  SaveExportSettings(profile, {1, 3, "|"});
  EXPECT_EQ(LoadExportSettings(profile).other, "|");
  // Only the ending .pbs, in either case, is replaced; "pbs" has no dot and stays.
  EXPECT_EQ(ProposedExportFileName("fahrt.PBS"), "fahrt.exp");
  EXPECT_EQ(ProposedExportFileName("fahrt.pbs"), "fahrt.exp");
  EXPECT_EQ(ProposedExportFileName("fahrt.txt"), "fahrt.txt");
  EXPECT_EQ(ProposedExportFileName("pbs"), "pbs");
}

}  // namespace
}  // namespace rilvex
