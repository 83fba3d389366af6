/*
 * Times how long the waterfall control takes to add one line, for four pairs of chart type and
 * direction. Each benchmark hands its pair to addLine, which sets the control up, makes its
 * spectra before the timing starts and then issues one Chart call per iteration.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "program_waterfall.h"
#include "synthetic_traces.h"

namespace nimbrel::bench {
namespace {

// One 512-value line added to the program's 512 x 177 waterfall through Chart, including the
// copies of the picture to the show layer and to the window.
void addLine(benchmark::State& state, int chartType, int direction) {
    QuietSite site;
    NimbrelControl control(site);
    configureAsTheProgram(control, site);
    // These puts must follow configureAsTheProgram, whose property bag carries a type and a
    // direction of its own.
    control.put(dispid::kChartType, automation::Variant::fromI2(static_cast<int16_t>(chartType)));
    control.put(dispid::kChartDirection,
                automation::Variant::fromI2(static_cast<int16_t>(direction)));

    SyntheticSpectra spectra(512);
    std::vector<automation::Variant> lines;
    for (int i = 0; i < 256; ++i)
        lines.push_back(SyntheticSpectra::asVariant(spectra.next()));
    size_t next = 0;
    for (auto _ : state) {
        control.call(dispid::kChart, {lines[next]});
        next = (next + 1) % lines.size();
        benchmark::DoNotOptimize(site.window().data());
        benchmark::ClobberMemory();
    }
}

void flatTopToBottom(benchmark::State& state) {
    addLine(state, nb2D, nbT2B);
}
void reliefTopToBottom(benchmark::State& state) {
    addLine(state, nb3D, nbT2B);
}
void reliefSlanted(benchmark::State& state) {
    addLine(state, nb3D, nbNSlope);
}
void reliefBars(benchmark::State& state) {
    addLine(state, nb3D, nbB2T);
}

BENCHMARK(flatTopToBottom)->Repetitions(9)->DisplayAggregatesOnly(true);
BENCHMARK(reliefTopToBottom)->Repetitions(9)->DisplayAggregatesOnly(true);
BENCHMARK(reliefSlanted)->Repetitions(9)->DisplayAggregatesOnly(true);
BENCHMARK(reliefBars)->Repetitions(9)->DisplayAggregatesOnly(true);

}  // namespace
}  // namespace nimbrel::bench

BENCHMARK_MAIN();
