// Damaged files: generated drives of every layout, cut, flipped and spliced at random,
// must import without a crash or undefined behaviour (the sanitizer build watches)
// and leave a drive whose queries all answer.
#include <gtest/gtest.h>

#include <random>

#include "SampleGenerator.h"
#include "measurement/HeaderItemReader.h"
#include "measurement/ImportFile.h"
#include "measurement/MessFahrtDaten.h"
#include "platform/ScriptedPrompts.h"

namespace rilvex {
namespace {

using samplegen::Layout;

// Applies up to eight random edits: overwrite a byte, insert a separator or keyword, cut out a
// stretch, or drop the tail. It works on its own copy, so the caller's sample stays sound for the
// next round.
std::string Damage(std::string bytes, std::mt19937& random) {
  static constexpr std::string_view kPieces[] = {"\n", "\r", "\r\n", "***\r\n", "***", "\xBF",
                                                 ";",  "\t", "|",    "Datum:",  "\0"};
  const int edits = std::uniform_int_distribution<int>(1, 8)(random);
  // The empty check protects the next line: with size 0, size() - 1 would wrap to the largest
  // index.
  for (int i = 0; i < edits && !bytes.empty(); ++i) {
    const auto at = std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random);
    switch (random() % 4) {
      case 0:
        bytes[at] = static_cast<char>(random());
        break;
      case 1:
        bytes.insert(at, kPieces[random() % std::size(kPieces)]);
        break;
      case 2:
        bytes.erase(at, random() % 64);
        break;
      default:
        bytes.resize(at);
        break;
    }
  }
  return bytes;
}

TEST(DamagedFiles, ImportNeverFails) {
  // One generator with a fixed seed runs through all layouts, so a failing round depends on the
  // draws before it and cannot be rerun alone.
  std::mt19937 random(2024);
  for (const Layout layout :
       {Layout::PM01BS02, Layout::IMEXPORT001, Layout::PM01BS01, Layout::DatumColumns,
        Layout::StrasseList, Layout::GrenzwertList, Layout::PositionList, Layout::DatedList,
        Layout::PlanographList, Layout::Printout}) {
    const std::string sound = samplegen::GenerateSample(
        {.layout = layout, .points = 60, .seed = 3, .lfInsideDouble = layout == Layout::PM01BS02});
    for (int round = 0; round < 400; ++round) {
      CMessFahrtDaten drive;
      ScriptedPrompts prompts;
      ImportFile(drive, Damage(sound, random), prompts);
      // Asks one index past the last record too; on an empty drive that is index 0.
      for (int i = 0; i <= drive.DisplayedCount(); ++i) {
        const MESSUNG m = drive.RecordAt(i);
        EXPECT_LE(std::abs(m.value), 1'000'000'000);
        EXPECT_LE(std::abs(m.station), 1'000'000'000);
        (void)drive.CommentSourceAt(i);
      }
      HeaderItemReader reader(drive.HeaderText());
      // Ten calls whatever the header holds, so Next must also answer when there are fewer items.
      for (int k = 0; k < 10; ++k) (void)reader.Next();
      (void)drive.FileText();
    }
  }
}

}  // namespace
}  // namespace rilvex
