// The wideband pieces: the spectrum estimator's throughput against the 20 MS/s of the fastest
// device, the reduction of a wide spectrum to the chart's points, and planning a sweep.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <complex>
#include <random>
#include <vector>

#include "wideband/hop_plan.h"
#include "wideband/max_per_point.h"
#include "wideband/spectrum_estimator.h"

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
BENCHMARK(BM_HopPlan)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", fastest)
    ->DisplayAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
