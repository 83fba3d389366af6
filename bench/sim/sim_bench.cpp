#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/control_names.h"
#include "instrument/instrument.h"
#include "numtext/numtext.h"
#include "sim/baseband.h"
#include "sim/simulation.h"
#include "support/app_fakes.h"

namespace {

constexpr double kLo = 7000000;

// Ten carriers within the band of an LO at kLo, above and below it, two of them drifting and
// one keyed, over the default noise floor and DC offset.
sim::Scene tenSignals() {
    sim::Scene scene;
    for (int k = 0; k < 10; ++k) {
        const double offset = -21000 + k * 4567.8;
        scene.signals.push_back(
            {kLo + offset, -20.0 - 4 * k, k % 4 == 1 ? 1.5 : 0, k == 6 ? 0.8 : 0});
    }
    return scene;
}

// Buffers of `scene` at the LO kLo.
void buffers(benchmark::State& state, const sim::Scene& scene) {
    sim::Baseband baseband(scene);
    const sim::LoSetting lo{kLo, 125e6, 0, false, 0};
    std::vector<int16_t> buffer(2048);
    for (auto _ : state) {
        baseband.generate(lo, buffer);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}

void bufferWithTenSignals(benchmark::State& state) {
    buffers(state, tenSignals());
}

// A buffer of a scene holding `bands` (which pass the anti-alias filter) and an FM carrier.
void bufferWith(benchmark::State& state, std::vector<sim::Band> bands) {
    sim::Scene scene;
    scene.bands = std::move(bands);
    sim::Signal fm{kLo - 6000, -30};
    fm.fmDeviationHz = 2500;
    fm.fmRateHz = 500;
    scene.signals = {fm};
    buffers(state, scene);
}

void bufferWithAnFmCarrier(benchmark::State& state) {
    bufferWith(state, {});
}

void bufferWithABandAndAnFmCarrier(benchmark::State& state) {
    bufferWith(state, {{kLo + 10000, 20000, -90}});
}

// One band across the card's edge, one 40 kHz wide around the LO.
void bufferWithTwoBandsAndAnFmCarrier(benchmark::State& state) {
    bufferWith(state, {{kLo + 24000, 10000, -90}, {kLo, 40000, -100}});
}

// What loading a scene costs for each band.
void makingABand(benchmark::State& state) {
    for (auto _ : state) {
        sim::NoiseBand band(20000, 96000, 1);
        benchmark::DoNotOptimize(band.at(0));
    }
}

// The program's window on the real control libraries and the unpaced simulation, with "Remove
// Image" checked so that every 24 KHz pass loads the DDS (sixteen reports through the USB
// control) before it transforms its buffer and draws the chart and the waterfall.
class Program {
  public:
    Program()
        : folder_(std::filesystem::temp_directory_path() /
                  ("velmora-sim-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        sim::startSimulation(tenSignals(), false);
        const std::string bin =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
        velmora::InstrumentSetup setup;
        setup.programFolder = folder_.string();
        setup.controlsFolder = bin;
        setup.hardware = "sim";
        setup.soundInput = [] { return sim::makeSoundInput(); };
        window = std::make_unique<velmora::Instrument>(host, std::move(setup));
        window->oscillator().tuneTo(kLo);
        window->panel().setCheckValue(velmora::names::Check5, 1);
    }
    ~Program() {
        window.reset();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    apptest::FakeHost host;
    std::unique_ptr<velmora::Instrument> window;
};

void pass24KHz(benchmark::State& state) {
    Program program;
    for (auto _ : state)
        program.window->acquisition().start();
    if (!program.host.messages.empty())
        state.SkipWithError(program.host.messages[0].text.c_str());
}

// Both passes of a 24 KHz trace with image removal.
void trace24KHz(benchmark::State& state) {
    Program program;
    for (auto _ : state) {
        program.window->acquisition().start();
        program.window->acquisition().start();
    }
    if (!program.host.messages.empty())
        state.SkipWithError(program.host.messages[0].text.c_str());
}

BENCHMARK(bufferWithTenSignals)->Repetitions(9)->DisplayAggregatesOnly(true);
BENCHMARK(bufferWithAnFmCarrier)->Repetitions(9)->DisplayAggregatesOnly(true);
BENCHMARK(bufferWithABandAndAnFmCarrier)->Repetitions(9)->DisplayAggregatesOnly(true);
BENCHMARK(bufferWithTwoBandsAndAnFmCarrier)->Repetitions(9)->DisplayAggregatesOnly(true);
BENCHMARK(makingABand)->Unit(benchmark::kMillisecond);
BENCHMARK(pass24KHz)->Repetitions(9)->DisplayAggregatesOnly(true);
BENCHMARK(trace24KHz)->Repetitions(9)->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
