// A large file is split and read in blocks on several cores. Whatever the seams, the
// drive must be the one a single pass gives: here the blocks are made as small as one
// line, so that every line of the fixtures starts a block once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/measurement/ReaderTests.h"
#include "measurement/FileSplitter.h"
#include "platform/ParallelBlocks.h"
#include "SampleGenerator.h"

namespace rilvex {
namespace {

using testing::Import;

void ExpectSameDrive(const CMessFahrtDaten& one, const CMessFahrtDaten& split, std::size_t blocks) {
  SCOPED_TRACE(blocks);
  EXPECT_EQ(split.IsLoaded(), one.IsLoaded());
  EXPECT_EQ(split.FormatType(), one.FormatType());
  EXPECT_EQ(split.HeaderText(), one.HeaderText());
  EXPECT_EQ(split.FileLines().ToVector(), one.FileLines().ToVector());
  ASSERT_EQ(split.Raw().size(), one.Raw().size());
  for (std::size_t i = 0; i < one.Raw().size(); ++i) {
    const MESSUNG& a = one.Raw()[i];
    const MESSUNG& b = split.Raw()[i];
    EXPECT_TRUE(a.value == b.value && a.station == b.station && a.width == b.width &&
                a.limit == b.limit && a.speed == b.speed && a.comment == b.comment &&
                a.marked == b.marked)
        << "record " << i;
  }
}

// One block, then every line a block of its own, then a few counts between.
void ExpectSeamless(const std::string& bytes) {
  const CMessFahrtDaten one = Import(bytes);
  const std::size_t lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) +
                            static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r'));
  for (const std::size_t blocks : {lines + 2, std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
    const ScopedSmallBlocks small(blocks);
    ExpectSameDrive(one, Import(bytes), blocks);
  }
}

TEST(ParallelImport, DatumSeamsAtAwkwardLines) {
  // Continuations at a block's first line (of the record in the block before, also
  // twice over and after a skipped line), a station repeated by a line too short to be
  // a record, unreadable lines, comments with blanks and umlauts, CR-only line ends
  // and a control byte inside a record.
  const std::string file =
      "Messung\r\n"
      "Datum: 1.2.2024 Zeit: 9:05:07\r\n"
      "Strasse:;B 12\r\n"
      "Station;H\xC3\xB6he;Geschw;Breite;Grenze;Kommentar;x;y\r\n"
      "[m];[mm];[km/h];[m];[mm];;[m];[m]\r\n"
      "12,3;  Vorher\r\n"
      "0,1;1;5;3;4;;1;2\r\n"
      "0,1;Schacht\r\n"
      "0,1;  zweimal \r\n"
      "zu;kurz\r\n"
      "0,1;dreimal\r\n"
      "0,2;2;5;3;4;R\xC3\xBC" "cken;1;2\r\n"
      "0,3;3;5;3\r\n"
      "0,3;nach kurzem\r\n"
      "0,4;x;5;3;4;;1;2\r\n"
      "0,4;nach unlesbarem\r\n"
      "0,5;1e12;5;3;4;;1;2\r\n"
      "0,6;4;5;3;4; Riss ;1;2\r"
      "0,6;\r"
      "0,7;5;5;\x01" "3;4;;1;2\n"
      "0,7;5;5;3;4;wieder;1;2\r\n"
      "0,8;6;5;3;4;;1;2\r\n"
      "0,8;letzte\r\n";
  ExpectSeamless(file);
  ExpectSeamless(testing::ReplaceFirst(file, "12,3;  Vorher\r\n", ""));
}

TEST(ParallelImport, GeneratedFilesOfEveryLayout) {
  using samplegen::Layout;
  for (const Layout layout :
       {Layout::DatumColumns, Layout::PM01BS02, Layout::IMEXPORT001, Layout::PM01BS01,
        Layout::StrasseList, Layout::GrenzwertList, Layout::PositionList, Layout::DatedList,
        Layout::PlanographList, Layout::Printout}) {
    for (const bool crOnly : {false, true}) {
      if (crOnly && (layout == Layout::PM01BS02 || layout == Layout::IMEXPORT001)) continue;
      SCOPED_TRACE(static_cast<int>(layout));
      ExpectSeamless(samplegen::GenerateSample({.layout = layout,
                                                .points = 40,
                                                .seed = 5,
                                                .lfInsideDouble = layout == Layout::PM01BS02,
                                                .crOnly = crOnly}));
    }
  }
}

TEST(ParallelImport, TextSplitStopsAtTheFirstOverlongLine) {
  // Control bytes end a long line; the first line of 2047 bytes ends the split, also
  // when a later block would go on.
  const std::string longLine(200, 'a');
  const std::string file = "eins\r\n" + longLine + "\x02" + "b\r\n\r\n\x7f\x03zwei\n" +
                           std::string(2100, 'c') + "\r\nnicht mehr\r\n" + "drei\r\n";
  const std::vector<std::string> one = SplitTextMode(file).ToVector();
  ASSERT_EQ(one.size(), 4u);
  for (std::size_t blocks = 2; blocks < 12; ++blocks) {
    const ScopedSmallBlocks small(blocks);
    EXPECT_EQ(SplitTextMode(file).ToVector(), one) << blocks;
  }
}

}  // namespace
}  // namespace rilvex
