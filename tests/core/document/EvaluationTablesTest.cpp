/*
 * Checks that the exceedance list, the stored edit state, the CSV tables and the report tell the
 * same story about one drive. A small text measurement is opened as a document, then given two
 * sections and four exceedances, from which the tables are written and compared whole. The last
 * test edits through the list logic and, after each step, stores the document, reads it back and
 * rebuilds the report, so a change that reaches only some of these places fails at the step that
 * made it.
 */
#include "document/EvaluationTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "evaluation/Abschnitte.h"
#include "evaluation/ExceedanceListLogic.h"
#include "platform/ScriptedPrompts.h"
#include "support/TempFolder.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;
namespace fs = std::filesystem;

// A semicolon, a quote or a line break puts the cell in quotes, and inner quotes are doubled, so a
// lone quote becomes four. A decimal comma needs no quoting because the columns are split at
// semicolons.
TEST(CsvCell, QuotesWhatASpreadsheetWouldSplit) {
  const struct {
    std::string text;
    std::string cell;
  } cases[] = {
      {"Riss", "Riss"},
      {"", ""},
      {"a;b", "\"a;b\""},
      {"er sagte \"tief\"", "\"er sagte \"\"tief\"\"\""},
      {"\"", "\"\"\"\""},
      {"Zeile\r\nzwei", "\"Zeile\r\nzwei\""},
      {"Ölfleck über Fuge"_cp1252, "Ölfleck über Fuge"_cp1252},
      {"1,5 mm / 2 m", "1,5 mm / 2 m"},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvCell(c.text), c.cell) << c.text;
}

class Tables : public testing::TempFolderTest {
 protected:
  // 50 m of drive, points every 0.1 m; two sections, the second not evaluated.
  void SetUp() override {
    TempFolderTest::SetUp();
    const fs::path path = dir_ / "fahrt.exp";
    std::string text = "IMEXPORT001 FELDTRENNER=;\r\nPruefer|Huber\r\n***\r\n";
    // Stations are written in kilometres: i = 500 gives 0.050000, which is 50 m, so one station
    // step is a decimetre.
    for (int i = 0; i <= 500; ++i) text += "1;" + std::to_string(i / 10000.0) + ";3.5;\r\n";
    text += "***\r\n";
    std::ofstream(path, std::ios::binary) << text;
    // The callback accepts the dialog as it comes up, so opening needs no user.
    DocumentHost host{prompts_, defaults_, [](VorabanpassungenLogic& d) { return d.Ok(); }};
    ASSERT_TRUE(doc_.Open(path, host));
    // A section gives only its start. The first runs from 0 to the next start, 300 (0,0300 km);
    // the last ends at 0,0501 km, one step past the final point at 500.
    SetSections(doc_.EditState(),
                "[0|375|40|10|1.00|0,60|1|AC 11 D S||||]"
                "[300|350|25|10|2|3|0|Beton; \"alt\"||||]",
                doc_.Drive());
    // Added out of station order on purpose, since the table must come out sorted. Values are in
    // tenths of a millimetre: 61 is printed as 6,1.
    ExceedanceList& list = doc_.Exceedances();
    list.Add(200, 61, 2, -1.0, 1, false);
    list.Add(100, 55, 2, 42.0, 1, true);
    list.Add(150, 72, 3, 0.0, 1, true);
    list.Add(400, 9, 1, 7.26, 2, true);
    list.SetRemark(100, RemarkEntry("Riss; \"tief\"{{CRLF}}Ölfleck"_cp1252, true));
    list.SetRemark(150, RemarkEntry("nur Text", false));
  }
  void TearDown() override { doc_.Close(prompts_); }

  ScriptedPrompts prompts_;
  FahrtEinstellungen defaults_;
  CRilvexDoc doc_;
};

TEST_F(Tables, SectionsAndExceedancesAsASpreadsheetReadsThem) {
  const TablesWriteResult written = WriteEvaluationTables(doc_, dir_);
  // Station 200 is not considered, so its p² of 4 is missing from the 13. The second section gives
  // 1 x 3.50 x 2.00 x 3.00 = 21.00.
  ASSERT_EQ(written.error.number, 0) << written.error.reason;
  // 4 + 9 considered in the first section: 13 x 3.75 x 1.00 x 0.60 = 29.25. The
  // second, not evaluated, has the figures the report computes for it, as the JSON does.
  EXPECT_EQ(testing::ReadAll(dir_ / "abschnitte.csv"),
            "von [km];bis [km];ausgewertet;Breite [m];Grenzwert [mm];Faktor k;Einheitspreis;"
            "Fahrbahnoberfläche;Summe p² [mm²];Abzug\r\n"
            "0,0000;0,0300;ja;3,75;4,0;1,00;0,60;AC 11 D S;13;29,25\r\n"
            "0,0300;0,0501;nein;3,50;0,0;2,00;3,00;\"Beton; \"\"alt\"\"\";1;21,00\r\n"_cp1252);
  // A speed of -1.0 leaves the cell empty while 0.0 is printed as 0,0, and 7.26 is rounded to 7,3.
  // The {{CRLF}} mark in a remark becomes " / ", which keeps each exceedance on one line.
  EXPECT_EQ(testing::ReadAll(dir_ / "ueberschreitungen.csv"),
            "Nr.;Station [km];Messwert [mm];p [mm];p² [mm²];Geschw. [km/h];berücksichtigt;"
            "Bemerkung\r\n"
            "1;0,0100;5,5;2;4;42,0;ja;\"Riss; \"\"tief\"\" / Ölfleck\"\r\n"
            "2;0,0150;7,2;3;9;0,0;ja;nur Text\r\n"
            "3;0,0200;6,1;2;4;;nein;\r\n"
            "4;0,0400;0,9;1;1;7,3;ja;\r\n"_cp1252);
}

TEST_F(Tables, AFolderThatCannotTakeThemIsTold) {
  const TablesWriteResult written = WriteEvaluationTables(doc_, dir_ / "fehlt");
  EXPECT_NE(written.error.number, 0);
  EXPECT_EQ(written.failed, dir_ / "fehlt" / "abschnitte.csv");
  // A failed write must not create the missing folder either.
  EXPECT_FALSE(fs::exists(dir_ / "fehlt"));
}

// What the exceedance list shows after each edit is what the .zi4 holds, what the table
// says and what the evaluation counts.
TEST_F(Tables, TheListShowsWhatIsStoredTabledAndEvaluated) {
  doc_.Exceedances().SetRemark(400, RemarkEntry("Fuge", false));
  ExceedanceListLogic logic;
  logic.Fill(doc_.EditState(), doc_.Exceedances(), doc_.Excluded());
  // 10.0, 15.0, 20.0 m in the first section, a separator, 40.0 m in the second.
  ASSERT_EQ(logic.Rows().size(), 6u);
  ASSERT_TRUE(logic.Rows()[3].IsSeparator());

  // Stores the document, then holds each exceedance row against the reread file, the table and the
  // report. Its ASSERTs leave only the lambda, so later steps still run.
  const auto agree = [&](const std::string& step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(doc_.StoreEditState(prompts_));
    CBearbeitungsstand stored;
    ASSERT_TRUE(stored.LoadFile(dir_ / "fahrt.exp.zi4", defaults_));
    ExceedanceList reread;
    reread.Load(stored, 0);
    std::istringstream table(ExceedancesTable(doc_));
    std::string line;
    std::getline(table, line);  // the header
    int sectionSum = 0;
    for (const EvaluationRow& row : logic.Rows()) {
      if (!row.IsExceedance()) continue;
      const int station = std::stoi(row.s[8]);
      // A station missing from the reread list counts as not considered, so a lost entry fails for
      // a row that is considered.
      bool storedFlag = false;
      for (const UEBERSCHREITUNG& e : reread.Items())
        if (e.station == station) storedFlag = e.considered;
      EXPECT_EQ(storedFlag, row.Considered()) << station;
      // Only the beginning is compared, so the stored remark may run on past the text the row
      // shows.
      EXPECT_EQ(reread.Remark(station).substr(0, row.s[1].size()), row.s[1]) << station;
      // One table line is read per exceedance row, so both must be in the same order; separators
      // were skipped above and have no line.
      ASSERT_TRUE(std::getline(table, line));
      const std::string considered = row.Considered() ? ";ja;" : ";nein;";
      EXPECT_NE(line.find(considered), std::string::npos) << line;
      if (row.Considered() && station < 300) sectionSum += std::stoi(row.s[12]);
    }
    // The report is computed anew here, before its sum is compared with the edited flags.
    doc_.RebuildReport();
    EXPECT_EQ(doc_.Report().Section(0).sumP2, sectionSum);
  };
  agree("filled");
  // F7 right below the separator: nothing to take, the remark stays.
  EXPECT_FALSE(logic.TakeFromRowAbove(4, doc_.Exceedances()));
  EXPECT_EQ(logic.Rows()[4].s[1], "Fuge");
  agree("F7 below the separator");
  // Row 2 takes over the flag of row 1, so the first section's sum rises from 13 to 17.
  EXPECT_TRUE(logic.TakeFromRowAbove(2, doc_.Exceedances()));  // 20.0 m counts now
  agree("F7");
  // Stations 100 and 150 drop out, which leaves only the 4 of station 200.
  EXPECT_TRUE(logic.ToggleConsidered({0, 1}, doc_.Exceedances()));
  agree("Space on two rows");
  // Row 1 is now left out, so row 2 follows it and the sum falls to 0.
  EXPECT_TRUE(logic.TakeFromRowAbove(2, doc_.Exceedances()));  // and is left out again
  agree("F7 again");
  logic.SetRemark(1, "Riss", true, doc_.Exceedances());
  agree("remark");
  EXPECT_TRUE(logic.SetConsidered(4, false, doc_.Exceedances()));
  agree("check column");
}

}  // namespace
}  // namespace rilvex
