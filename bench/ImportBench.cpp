// Import of generated 1,000,000-point files of the four main layouts, from bytes in
// memory: the splitter and the readers, without the disk.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "SampleGenerator.h"
#include "measurement/ImportFile.h"
#include "measurement/MessFahrtDaten.h"
#include "platform/ScriptedPrompts.h"

namespace {

using rilvex::samplegen::Layout;

// Generates the bytes of a layout on its first request and keeps them for later calls. The
// returned reference stays valid when other layouts are added, because inserting into a std::map
// does not move its existing elements.
const std::string& SampleBytes(Layout layout) {
  static std::map<Layout, std::string> files;
  auto it = files.find(layout);
  if (it == files.end()) {
    rilvex::samplegen::SampleOptions options;
    options.layout = layout;
    options.points = 1'000'000;
    options.seed = 7;
    it = files.emplace(layout, rilvex::samplegen::GenerateSample(options)).first;
  }
  return it->second;
}

void BM_Import(benchmark::State& state, Layout layout) {
  // Fetched ahead of the loop, so generating the sample is not counted as import time.
  const std::string& bytes = SampleBytes(layout);
  for (auto _ : state) {
    rilvex::CMessFahrtDaten drive;
    rilvex::ScriptedPrompts prompts;
    rilvex::ImportFile(drive, bytes, prompts);
    if (!drive.IsLoaded()) state.SkipWithError("not loaded");
    benchmark::DoNotOptimize(drive.DisplayedCount());
  }
  // Total bytes over all iterations, from which the library derives the throughput: 10 iterations
  // over 30,000,000 bytes give 300,000,000.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
  // Must agree with options.points in SampleBytes.
  state.counters["points"] = 1'000'000;
}

BENCHMARK_CAPTURE(BM_Import, PM01BS02, Layout::PM01BS02)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, IMEXPORT001, Layout::IMEXPORT001)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, PM01BS01, Layout::PM01BS01)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, DatumColumns, Layout::DatumColumns)->Unit(benchmark::kMillisecond);

}  // namespace
