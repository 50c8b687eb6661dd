// The number and field conversions run once per record line of a measurement file and
// per value of the edit state; these keep an eye on their cost.
#include <benchmark/benchmark.h>

#include "text/Fields.h"
#include "text/Numbers.h"

namespace {

void BM_ParseDecimal(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(rilvex::ParseDecimal("  -1234,567"));
}
BENCHMARK(BM_ParseDecimal);

void BM_FormatDecimal(benchmark::State& state) {
  double x = 1234.567;
  for (auto _ : state) benchmark::DoNotOptimize(rilvex::FormatDecimal(x, 2));
}
BENCHMARK(BM_FormatDecimal);

void BM_FieldAt(benchmark::State& state) {
  const std::string line = "12345;-0,75;350;12,5;Kommentar";
  for (auto _ : state) benchmark::DoNotOptimize(rilvex::FieldAt(line, ';', 3));
}
BENCHMARK(BM_FieldAt);

}  // namespace
