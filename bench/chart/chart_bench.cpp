// The chart's share of one processing pass: the 512-point trace that the analyzer sends every
// 21.3 ms, plotted in scroll mode and composed into the window, alone and with the reference,
// and on the chart of a 1920 x 1080 window, 1320 x 603 pixels, where each point covers the
// columns it spans.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "chart/corvane_ctrl.h"
#include "fake_site.h"
#include "program_config.h"

namespace {

using automation::Variant;
namespace dispid = corvane::dispid;

// Two spectra, so that consecutive calls draw different traces: a noise floor and a carrier.
std::vector<int16_t> spectrum(int variant) {
    std::vector<int16_t> points(512);
    for (int k = 0; k < 512; ++k) {
        const double floor = 4900 + 600 * std::sin(k * 0.7 + variant * 1.3);
        const double d = (k - 200 - variant * 3) / 3.0;
        points[k] = static_cast<int16_t>(std::fmax(floor, 26000 - 2000 * d * d));
    }
    return points;
}

class ProgramsChart {
  public:
    ProgramsChart() {
        site_.attach(&chart_);
        charttest::setUpAsTheProgramDoes(chart_, site_);
    }
    corvane::CorvaneCtrl& chart() { return chart_; }
    void resize(int width, int height) { site_.resize(width, height); }
    // A window shows what was invalidated and forgets it; the fake site would keep it all.
    void call(automation::DispId id, const Variant& arg) {
        chart_.call(id, {arg});
        site_.invalidated.clear();
    }

  private:
    testsupport::FakeSite site_;
    corvane::CorvaneCtrl chart_{site_};
};

void BM_PlotTrace512(benchmark::State& state) {
    ProgramsChart program;
    program.chart().put(dispid::kChannel, Variant::fromI2(0));
    std::vector<Variant> traces;
    for (int variant = 0; variant < 2; ++variant) {
        const std::vector<int16_t> points = spectrum(variant);
        traces.push_back(
            Variant::fromArray(automation::SafeArray::ofI2(points.data(), points.size())));
    }
    size_t i = 0;
    for (auto _ : state) {
        program.call(dispid::kChart, traces[i++ & 1]);
    }
}

void BM_PlotTraceGrown(benchmark::State& state) {
    constexpr int kWidth = 1320;
    ProgramsChart program;
    program.resize(kWidth, 603);
    program.chart().put(dispid::kChannel, Variant::fromI2(0));
    std::vector<Variant> traces;
    for (int variant = 0; variant < 2; ++variant) {
        const std::vector<int16_t> points = spectrum(variant);
        std::vector<int16_t> columns(kWidth);
        for (int c = 0; c < kWidth; ++c) {
            columns[c] = points[c * points.size() / kWidth];
        }
        traces.push_back(
            Variant::fromArray(automation::SafeArray::ofI2(columns.data(), columns.size())));
    }
    size_t i = 0;
    for (auto _ : state) {
        program.call(dispid::kChart, traces[i++ & 1]);
    }
}

void BM_PlotReference3x512(benchmark::State& state) {
    ProgramsChart program;
    program.chart().put(dispid::kChannel, Variant::fromI2(-1));
    program.chart().put(dispid::kChannelMask, Variant::fromI4(6));
    std::vector<Variant> blocks;
    const std::vector<int16_t> reference = spectrum(5);
    for (int variant = 0; variant < 2; ++variant) {
        const std::vector<int16_t> live = spectrum(variant);
        automation::SafeArray array(automation::VarType::I2, {{3, 0}, {512, 0}});
        for (int k = 0; k < 512; ++k) {
            array.i2()[3 * k + 1] = reference[k];
            array.i2()[3 * k + 2] = live[k];
        }
        blocks.push_back(Variant::fromArray(std::move(array)));
    }
    size_t i = 0;
    for (auto _ : state) {
        program.call(dispid::kChart, blocks[i++ & 1]);
    }
}

BENCHMARK(BM_PlotTrace512)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly();
BENCHMARK(BM_PlotTraceGrown)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly();
BENCHMARK(BM_PlotReference3x512)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
