// The wideband pieces: the spectrum estimator's throughput against the 20 MS/s of the fastest
// device, a whole sweep from samples to the chart's trace, the reduction of a wide spectrum to
// the chart's points, and planning a sweep.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <complex>
#include <random>
#include <vector>

#include "wideband/hop_plan.h"
#include "wideband/max_per_point.h"
#include "wideband/spectrum_estimator.h"
#include "wideband/wideband_sweep.h"
#include "widebandmode/wideband_trace.h"

namespace {

using velmora::wideband::SpectrumEstimator;
using velmora::wideband::WindowShape;

std::vector<std::complex<float>> noise(size_t count) {
    std::mt19937 rng(1);
    std::normal_distribution<float> gauss(0, 0.1f);
    std::vector<std::complex<float>> x(count);
    for (auto& s : x)
        s = {gauss(rng), gauss(rng)};
    return x;
}

// Window, transform, power and mean of `transforms` blocks of `size`, then their levels in dB:
// one average as a live view or a hop makes it. MS/s is millions of complex samples a second.
void BM_SpectrumEstimate(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int transforms = static_cast<int>(state.range(1));
    SpectrumEstimator estimator(size, WindowShape::BlackmanHarris);
    const std::vector<std::complex<float>> samples = noise(static_cast<size_t>(size) * transforms);
    std::vector<float> levels(static_cast<size_t>(size));
    for (auto _ : state) {
        estimator.accumulate(samples);
        estimator.average(levels);
        benchmark::DoNotOptimize(levels.data());
        benchmark::ClobberMemory();
    }
    state.counters["MS/s"] = benchmark::Counter(
        static_cast<double>(samples.size()) * 1e-6 * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

// A hop's 65536 bins onto the chart's 512 points.
void BM_MaxPerPoint(benchmark::State& state) {
    std::vector<float> levels(65536);
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> level(-120, 0);
    std::generate(levels.begin(), levels.end(), [&] { return level(rng); });
    std::vector<float> points(512);
    for (auto _ : state) {
        velmora::wideband::maxPerPoint(levels, points);
        benchmark::DoNotOptimize(points.data());
        benchmark::ClobberMemory();
    }
}

// A receiver that hands out the same noise at once, so that only the processing is timed.
class RecordedNoise : public receiver::WidebandReceiver {
  public:
    RecordedNoise() : noise_(noise(1 << 16)) {}
    std::string description() const override { return "recorded noise"; }
    double sampleRateHz() const override { return 2.4e6; }
    double usableFraction() const override { return 0.8; }
    std::vector<receiver::FrequencyRange> frequencyRanges() const override {
        return {{24e6, 1766e6}};
    }
    bool hasDcSpike() const override { return true; }
    double settleSeconds() const override { return 0.005; }
    void tune(double) override {}
    void read(std::span<std::complex<float>> samples) override {
        for (size_t at = 0; at < samples.size(); at += noise_.size()) {
            const size_t count = std::min(noise_.size(), samples.size() - at);
            std::copy_n(noise_.begin(), count, samples.begin() + static_cast<ptrdiff_t>(at));
        }
    }
    void pause() override {}

  private:
    std::vector<std::complex<float>> noise_;
};

// One sweep of the FM band at a 10 kHz RBW with 10 transforms a hop, from the samples read to
// the trace the chart and the readouts take (window, transform, levels, average, the hops'
// bins, the reduction to the chart's points): MS/s is the rate of samples it keeps up with.
void BM_SweepToTrace(benchmark::State& state) {
    RecordedNoise receiver;
    const velmora::wideband::SweepRequest request{
        88e6, 108e6, 10e3, WindowShape::Hann, 0, velmora::wideband::Integration::transforms(10)};
    velmora::wideband::WidebandSweep sweep(
        receiver, velmora::wideband::planSweep(receiver, request), request.window);
    const auto& plan = sweep.plan();
    const double samplesPerSweep =
        static_cast<double>(plan.hops().size()) * plan.transformsPerHop() * plan.fftSize();
    for (auto _ : state) {
        while (sweep.next() != velmora::wideband::WidebandSweep::Step::SweepDone) {
        }
        const velmora::Trace trace = velmora::widebandTrace(sweep.levels(), plan, request.window,
                                                            velmora::TraceKind::Pass, 327.67f);
        benchmark::DoNotOptimize(trace.levels.data());
    }
    state.counters["MS/s"] =
        benchmark::Counter(samplesPerSweep * 1e-6 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

// The plan of an RTL-SDR's whole range at 1 kHz: 1866 hops.
void BM_HopPlan(benchmark::State& state) {
    const velmora::wideband::HopRequest request{
        24e6, 1.7e9, 1e3, 2.4e6, 0.25, 2.0044, velmora::wideband::Integration::seconds(0.1), 0.05};
    for (auto _ : state) {
        velmora::wideband::HopPlan plan(request);
        benchmark::DoNotOptimize(plan.hops().data());
    }
}

constexpr int kRepetitions = 5;

// On a machine shared with other work the fastest repetition is the one least disturbed.
double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_SpectrumEstimate)
    ->ArgNames({"size", "transforms"})
    ->ArgsProduct({{1024, 8192, 65536}, {1, 16}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", fastest)
    ->DisplayAggregatesOnly();
BENCHMARK(BM_MaxPerPoint)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", fastest)
    ->DisplayAggregatesOnly();
BENCHMARK(BM_SweepToTrace)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", fastest)
    ->DisplayAggregatesOnly();
BENCHMARK(BM_HopPlan)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", fastest)
    ->DisplayAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
