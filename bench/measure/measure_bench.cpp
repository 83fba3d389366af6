/*
 * Times the measurements on a trace, each alone and then several together, on a synthetic spectrum
 * instead of a receiver's. The live trace is built once, on first use, and shared by the
 * benchmarks; those that take a difference build a second one as the reference. DoNotOptimize
 * keeps the compiler from dropping the unused results.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "measure/calibration.h"
#include "measure/channel_power.h"
#include "measure/noise_density.h"
#include "measure/peak_table.h"
#include "measure/trace_math.h"
#include "measure/trace_spectrum.h"

namespace {

namespace measure = velmora::measure;
using velmora::Trace;

// 1024 bins over 48 kHz are 46.875 Hz each, so 512 of them cover the 24000 Hz measured below.
constexpr double kBinHz = 48000.0 / 1024;
constexpr double kLo = 7e6;

// A 24 KHz span's trace with Blackman-Harris averaged "med": 512 points and their 512 bins, noise
// at -90 dB a bin and a few carriers.
Trace spanTrace() {
    // The fixed seed gives each call the same levels, so a reference trace equals the live one.
    std::mt19937 random(3);
    std::exponential_distribution<double> noise(1.0);
    auto bins = std::make_shared<velmora::TraceBins>();
    bins->dBfs.resize(Trace::kPoints);
    Trace trace;
    for (int b = 0; b < Trace::kPoints; ++b) {
        double db = -90 + 10 * std::log10(noise(random));
        // A parabola in dB: -30 at the carrier's bin, -40 one bin away, -70 two away and -120
        // three away, where the noise takes over.
        for (int carrier : {53, 210, 377})
            db = std::max(db, -30.0 - 10 * (b - carrier) * (b - carrier));
        bins->dBfs[static_cast<size_t>(b)] = static_cast<float>(db);
        // -100 dB is 0 and 0 dB is 32767, so a carrier's -30 dB becomes 22936, the fraction cut
        // off.
        trace.levels[static_cast<size_t>(b)] =
            static_cast<int16_t>(std::clamp((db + 100) * 327.67, 0.0, 32767.0));
    }
    bins->binHz = kBinHz;
    // Half a bin below the first point, which puts the middle of bin b on point b's frequency.
    bins->startHz = kLo - kBinHz / 2;
    bins->rbwHz = 2.0044 * kBinHz;
    trace.startHz = kLo;
    trace.hertzPerPoint = kBinHz;
    trace.processing.rbwHz = bins->rbwHz;
    trace.processing.binHz = kBinHz;
    trace.processing.enbwBins = 2.0044;
    trace.processing.fullScaleDb = -0.53;
    trace.processing.dbAverageWeight = 0.5;
    trace.narrowBins = std::move(bins);
    return trace;
}

const Trace& liveTrace() {
    static const Trace trace = spanTrace();
    return trace;
}

void BM_ChannelPower(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(measure::channelPower(liveTrace(), kLo, kLo + 24000));
}
BENCHMARK(BM_ChannelPower);

void BM_OccupiedBandwidth(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(measure::occupiedBandwidth(liveTrace(), kLo, kLo + 24000));
}
BENCHMARK(BM_OccupiedBandwidth);

// 6000 Hz above kLo is bin 128, clear of the carriers at 53, 210 and 377.
void BM_NoiseDensity(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(measure::noiseDensity(liveTrace(), kLo + 6000));
}
BENCHMARK(BM_NoiseDensity);

void BM_PeakTable(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(measure::peakTable(liveTrace(), {10, -80, 500}));
}
BENCHMARK(BM_PeakTable);

void BM_Difference(benchmark::State& state) {
    // Made before the loop, so that building it is not timed.
    const Trace reference = spanTrace();
    for (auto _ : state)
        benchmark::DoNotOptimize(measure::difference(liveTrace(), reference));
}
BENCHMARK(BM_Difference);

// Everything the window shows of a trace at once: the RBW, a marker in dBm, the noise marker,
// channel power and occupied bandwidth over the whole span, the peak table, the difference.
void BM_AllMeasurements(benchmark::State& state) {
    const Trace reference = spanTrace();
    const measure::LevelScale scale{measure::calibrationFrom(-30, -50, 0), 10};
    for (auto _ : state) {
        benchmark::DoNotOptimize(measure::resolutionBandwidthHz(liveTrace()));
        // 9843.75 Hz is 210 bins, so this marker sits on the middle carrier.
        benchmark::DoNotOptimize(scale.level(measure::dbfsAt(liveTrace(), kLo + 9843.75)));
        benchmark::DoNotOptimize(measure::noiseDensity(liveTrace(), kLo + 6000));
        benchmark::DoNotOptimize(measure::occupiedBandwidth(liveTrace(), kLo, kLo + 24000));
        benchmark::DoNotOptimize(measure::peakTable(liveTrace(), {10, -80, 500}));
        benchmark::DoNotOptimize(measure::difference(liveTrace(), reference));
    }
}
BENCHMARK(BM_AllMeasurements);

}  // namespace

BENCHMARK_MAIN();
