// A trace on its way to the chart, on controls that do nothing: as the front panel sends it, and
// with both holds and both markers on. The difference is what the holds and markers add.
#include <benchmark/benchmark.h>

#include "core/control_ids.h"
#include "support/null_window.h"

namespace {

void traceToChart(benchmark::State& state) {
    benchsupport::NullWindow w;
    w.window->st().CalState = 10;
    w.window->acquisition().docalib();
    if (state.range(0) != 0) {
        w.panel->click("chkMaxHold");
        w.panel->click("chkMinHold");
        w.panel->click("cmdMarkerPeak");
        const automation::Variant column[] = {automation::Variant::fromI4(100)};
        w.window->context().events.fire("Corvane1", velmora::dispid::chart::CrossHair, column);
        w.panel->click("cmdMarkerB");
    }
    const velmora::Trace trace = w.window->st().Shown;
    for (auto _ : state) {
        w.window->display().traceMade(trace);
        benchmark::DoNotOptimize(w.window->display().holds().max().data());
    }
}
BENCHMARK(traceToChart)
    ->ArgName("holdsAndMarkers")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
