// Opening a generated 1,000,000-point drive as a document (the whole open sequence)
// against importing the same file alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "SampleGenerator.h"
#include "document/RilvexDoc.h"
#include "platform/ScriptedPrompts.h"

namespace {

// The static is initialised on the first call, so the drive is written once per process and both
// benchmarks read the same bytes. The fixed seed and layout keep that input the same from run to
// run.
const std::filesystem::path& SampleFile() {
  static const std::filesystem::path path = [] {
    const auto file = std::filesystem::temp_directory_path() / "rilvex-bench-open.csv";
    rilvex::samplegen::SampleOptions options;
    options.layout = rilvex::samplegen::Layout::DatumColumns;
    options.points = 1'000'000;
    options.seed = 7;
    std::ofstream(file, std::ios::binary) << rilvex::samplegen::GenerateSample(options);
    return file;
  }();
  return path;
}

void BM_ImportFromDisk(benchmark::State& state) {
  for (auto _ : state) {
    // A new drive for each iteration, so no import finds points left by the one before; its
    // destruction is part of the iteration too.
    rilvex::CMessFahrtDaten drive;
    rilvex::ScriptedPrompts prompts;
    drive.LoadFromFile(SampleFile(), prompts);
    benchmark::DoNotOptimize(drive.DisplayedCount());
  }
}
BENCHMARK(BM_ImportFromDisk)->Unit(benchmark::kMillisecond);

void BM_OpenDocument(benchmark::State& state) {
  const rilvex::FahrtEinstellungen defaults;
  for (auto _ : state) {
    rilvex::CRilvexDoc doc;
    rilvex::ScriptedPrompts prompts;
    // The callback answers the dialog at once through its own Ok(), so the open sequence runs
    // without a user.
    rilvex::DocumentHost host{prompts, defaults,
                              [](rilvex::VorabanpassungenLogic& dialog) { return dialog.Ok(); }};
    if (!doc.Open(SampleFile(), host)) state.SkipWithError("not opened");
    benchmark::DoNotOptimize(doc.Drive().DisplayedCount());
  }
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond);

}  // namespace
