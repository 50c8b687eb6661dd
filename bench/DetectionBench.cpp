// Detection in each mode over a generated 1,000,000-point drive, against the import of
// the same drive (BM_Import).
#include <benchmark/benchmark.h>

#include "SampleGenerator.h"
#include "evaluation/Detection.h"
#include "measurement/ImportFile.h"
#include "platform/ScriptedPrompts.h"

namespace {

const rilvex::CMessFahrtDaten& Drive() {
  static const rilvex::CMessFahrtDaten drive = [] {
    rilvex::samplegen::SampleOptions options;
    options.layout = rilvex::samplegen::Layout::DatumColumns;
    options.points = 1'000'000;
    options.seed = 7;
    rilvex::CMessFahrtDaten d;
    rilvex::ScriptedPrompts prompts;
    rilvex::ImportFile(d, rilvex::samplegen::GenerateSample(options), prompts);
    return d;
  }();
  return drive;
}

void BM_Detect(benchmark::State& state) {
  const rilvex::CMessFahrtDaten& drive = Drive();
  rilvex::ABSCHNITT section;
  section.start = drive.RangeStart();
  section.end = drive.RangeEnd();
  section.limit = 3;  // 0.3 mm: tens of thousands of candidates on this drive
  section.evaluate = true;
  const rilvex::ExcludedRanges excluded;
  int found = 0;
  for (auto _ : state) {
    rilvex::ExceedanceList list;
    rilvex::DetectExceedances(
        section, drive, {rilvex::ToDetectionMode(static_cast<int>(state.range(0))), 0.5, 0, 0, 400},
        excluded, list);
    found = list.Count();
    benchmark::DoNotOptimize(found);
  }
  state.counters["exceedances"] = found;
}
BENCHMARK(BM_Detect)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// How many peak candidates the drive offers at that limit (mode 1 without the bin rule
// would keep all of them): what the detection has to go through.
void BM_CandidateCount(benchmark::State& state) {
  const rilvex::CMessFahrtDaten& drive = Drive();
  long long candidates = 0;
  for (auto _ : state) {
    candidates = 0;
    for (int i = 1; i + 1 < drive.DisplayedCount(); ++i) {
      const int v = drive.ValueAt(i);
      candidates += v > 3 && v > drive.ValueAt(i - 1) && v >= drive.ValueAt(i + 1);
    }
    benchmark::DoNotOptimize(candidates);
  }
  state.counters["candidates"] = static_cast<double>(candidates);
}
BENCHMARK(BM_CandidateCount)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
