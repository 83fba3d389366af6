// One processing pass of each narrow-span state on controls that do nothing, so the figure is
// the program's own work: windowing, the transform, levels, averaging, reduction and labels.
#include <benchmark/benchmark.h>

#include "support/null_window.h"

namespace {

void BM_docalib(benchmark::State& state) {
    benchsupport::NullWindow& w = benchsupport::sharedNullWindow();
    const auto calState = static_cast<int16_t>(state.range(0));
    w.panel->setCheckValue("Check5", calState == 11 ? 1 : 0);
    w.panel->select("Option10");  // "med" averaging: the full arithmetic of a pass
    for (auto _ : state) {
        w.window->st().CalState = calState;
        w.window->acquisition().docalib();
        benchmark::DoNotOptimize(w.window->acquisition().chain().Disp.data());
    }
}
BENCHMARK(BM_docalib)
    ->ArgName("CalState")
    ->Arg(10)
    ->Arg(11)
    ->Arg(20)
    ->Arg(21)
    ->Arg(22)
    ->Arg(40)
    ->Arg(41)
    ->Arg(42)
    ->Arg(43)
    ->Arg(44)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
