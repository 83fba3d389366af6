// The fixed 1024-point transform against its plain transcription and against FFTW's
// single-precision real-to-complex transform, and one whole processing step of a pass.

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <span>
#include <vector>

#include "dsp/audio_fft.h"
#include "dsp/audio_fft_paths.h"
#include "dsp/averaging.h"
#include "dsp/bin_to_level.h"
#include "dsp/fft_window.h"
#include "plain_fft1024.h"

namespace {

constexpr int kN = 1024;

// A captured buffer: a strong tone over a noise floor in I, something else in Q.
std::vector<int16_t> capturedFrames() {
    // The fixed seed gives the same frames on every call, so the benchmarks work on equal input.
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> noise(-2000, 2000);
    std::vector<int16_t> raw(2 * kN + 1, 0);
    for (int n = 0; n < kN; ++n) {
        // 117.3 cycles per buffer falls between two bins, so the tone spreads over its neighbours.
        // The sum stays within 16 bits: at most 20000 + 2000 = 22000.
        const double tone = 20000 * std::cos(2 * std::numbers::pi * 117.3 * n / kN);
        raw[2 * n] = static_cast<int16_t>(std::lround(tone) + noise(rng));
        raw[2 * n + 1] = static_cast<int16_t>(noise(rng));
    }
    return raw;
}

std::vector<int16_t> iSamples() {
    const std::vector<int16_t> raw = capturedFrames();
    std::vector<int16_t> x(kN + 1, 0);
    for (int n = 0; n < kN; ++n) {
        x[n] = raw[2 * n];
    }
    return x;
}

void BM_PlainTranscription(benchmark::State& state) {
    const std::vector<int16_t> x = iSamples();
    std::vector<float> re(kN + 1), im(kN + 1);
    for (auto _ : state) {
        plainfft::fft1024(x.data(), re.data(), im.data());
        benchmark::DoNotOptimize(re.data());
        benchmark::DoNotOptimize(im.data());
        // Makes the compiler treat the results as read, so it cannot drop the stores of an
        // iteration.
        benchmark::ClobberMemory();
    }
}

void BM_FFT1024(benchmark::State& state) {
    // Built once outside the loop, so the table's cost is not part of the transform's figure.
    velmora::AudioFFT::BuildRevTab();
    const std::vector<int16_t> x = iSamples();
    std::vector<float> re(kN + 1), im(kN + 1);
    for (auto _ : state) {
        velmora::AudioFFT::FFT1024(x, re, im);
        benchmark::DoNotOptimize(re.data());
        benchmark::DoNotOptimize(im.data());
        benchmark::ClobberMemory();
    }
}

// Each code path the processor runs, to see what the wider vectors give.
void BM_FFT1024Path(benchmark::State& state) {
    using velmora::AudioFFT::detail::Path;
    const auto path = static_cast<Path>(state.range(0));
    if (!velmora::AudioFFT::detail::available(path)) {
        state.SkipWithError("this processor does not run the path");
        // SkipWithError only marks the run as failed and does not leave the function, hence the
        // return.
        return;
    }
    const std::vector<int16_t> x = iSamples();
    std::vector<float> re(kN + 1), im(kN + 1);
    for (auto _ : state) {
        velmora::AudioFFT::detail::FFT1024On(path, x, re, im);
        benchmark::DoNotOptimize(re.data());
        benchmark::DoNotOptimize(im.data());
        benchmark::ClobberMemory();
    }
}

void BM_FftwRealToComplex(benchmark::State& state) {
    // A real input of 1024 points has 513 distinct output bins, 0 to 512; the others are their
    // conjugates.
    float* in = fftwf_alloc_real(kN);
    fftwf_complex* out = fftwf_alloc_complex(kN / 2 + 1);
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(kN, in, out, FFTW_MEASURE);
    const std::vector<int16_t> x = iSamples();
    // Filled only after planning, because FFTW_MEASURE overwrites both arrays while it times
    // candidates. The transform leaves its input intact, so one fill serves all iterations.
    for (int n = 0; n < kN; ++n) {
        in[n] = x[n];
    }
    for (auto _ : state) {
        fftwf_execute(plan);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    fftwf_destroy_plan(plan);
    fftwf_free(out);
    fftwf_free(in);
}

// Window the I samples, transform, turn bins 0..511 into levels and average them ("med").
void BM_ProcessingStep(benchmark::State& state) {
    velmora::AudioFFT::BuildRevTab();
    velmora::WindowTable hahn, blackman, blackHarris;
    velmora::fillWindowTables(hahn, blackman, blackHarris);
    const std::vector<int16_t> raw = capturedFrames();
    // memory lives outside the loop, so what averageBins leaves there carries over into the next
    // pass.
    std::vector<int16_t> isamp(kN + 1), levels(513), memory(513);
    std::vector<float> re(kN + 1), im(kN + 1);
    const std::span<int16_t> bins(levels.data(), 512);
    for (auto _ : state) {
        velmora::applyWindow(blackHarris, raw, isamp);
        velmora::AudioFFT::FFT1024(isamp, re, im);
        velmora::binsToLevels(re, im, bins, 327.67f);
        velmora::averageBins(bins, memory, velmora::FftAverage::Med);
        benchmark::DoNotOptimize(levels.data());
        benchmark::ClobberMemory();
    }
}

constexpr int kRepetitions = 9;

// On a machine shared with other work the fastest repetition is the one least disturbed.
double fastest(const std::vector<double>& times) {
    // Needs at least one time, as an empty vector would dereference end(); the library passes one
    // value per repetition.
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_PlainTranscription)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", fastest)
    ->DisplayAggregatesOnly();
BENCHMARK(BM_FFT1024)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", fastest)
    ->DisplayAggregatesOnly();
BENCHMARK(BM_FftwRealToComplex)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", fastest)
    ->DisplayAggregatesOnly();
// DenseRange includes both ends, so the path values 0, 1 and 2 each get their own run.
BENCHMARK(BM_FFT1024Path)
    ->ArgName("path")
    ->DenseRange(0, 2)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", fastest)
    ->DisplayAggregatesOnly();
BENCHMARK(BM_ProcessingStep)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", fastest)
    ->DisplayAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
