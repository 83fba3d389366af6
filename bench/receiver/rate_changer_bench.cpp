#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <vector>

#include "receiver/iq_pcm.h"
#include "receiver/rate_changer.h"

namespace {

// One sound-card buffer (1024 frames at 48 kHz, 21.33 ms) from a device at the benchmark's
// rate: the rate change and the conversion to 16-bit frames, as an SDR capture does them.
void bufferAtDeviceRate(benchmark::State& state) {
    const double rate = static_cast<double>(state.range(0));
    receiver::RateChanger changer(rate);
    const auto perBuffer = static_cast<size_t>(std::lround(1024 * rate / 48000));
    std::vector<std::complex<float>> in(perBuffer);
    for (size_t n = 0; n < in.size(); ++n)
        in[n] = std::polar(0.5f, static_cast<float>(0.001 * static_cast<double>(n * n % 7919)));
    std::vector<std::complex<float>> out;
    std::vector<int16_t> frames(2048);
    for (auto _ : state) {
        out.clear();
        changer.process(in, out);
        receiver::toPcm(out, 1, false, frames);
        benchmark::DoNotOptimize(frames.data());
        benchmark::ClobberMemory();
    }
}
// 50 kHz is a recording's rate that the resampler alone changes. 288 kHz is the rate chosen for an
// RTL-SDR and the test device (the lowest multiple of 96 kHz they offer), 240 kHz an odd multiple;
// 960 kHz and 2.4 MHz are multiples for devices without low rates; 2.5 MHz and 10 MHz (Airspy) need
// the arbitrary resampler.
BENCHMARK(bufferAtDeviceRate)
    ->Arg(50000)
    ->Arg(288000)
    ->Arg(240000)
    ->Arg(960000)
    ->Arg(2400000)
    ->Arg(2500000)
    ->Arg(10000000)
    ->Unit(benchmark::kMicrosecond);

// Designing the filters for a rate, as opening a device or a recording at it does, against
// copying a design, as each frequency of a recording does.
void designAtRate(benchmark::State& state) {
    for (auto _ : state) {
        receiver::RateChanger changer(static_cast<double>(state.range(0)));
        benchmark::DoNotOptimize(&changer);
    }
}
BENCHMARK(designAtRate)->Arg(50000)->Arg(250000)->Arg(2400000)->Unit(benchmark::kMillisecond);

void copyOfADesign(benchmark::State& state) {
    const receiver::RateChanger design(static_cast<double>(state.range(0)));
    for (auto _ : state) {
        receiver::RateChanger changer(design);
        benchmark::DoNotOptimize(&changer);
    }
}
BENCHMARK(copyOfADesign)->Arg(50000)->Arg(250000)->Arg(2400000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
