// A whole 12.2 MHz sweep in the program's window on the real control libraries and the simulated
// receiver, in phase (513 passes) and in quadrature (380): unpaced, to measure the program's own
// time per pass, and paced like the real sound card, to measure the wall time of a sweep against
// the buffers the in-phase sweep takes. Argument 1 runs in quadrature.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "core/control_names.h"
#include "instrument/instrument.h"
#include "numtext/numtext.h"
#include "sim/simulation.h"
#include "support/app_fakes.h"
#include "support/timed_sound_input.h"

namespace {

using Clock = benchsupport::TimedSoundInput::Clock;

constexpr double kStart = 1000000;
constexpr int kInPhasePasses = 513;
constexpr double kBufferSeconds = 1024.0 / 48000;

// Carriers spread over the sweep, so that every part of the trace has something to draw.
sim::Scene spreadCarriers() {
    sim::Scene scene;
    for (int k = 0; k < 24; ++k)
        scene.signals.push_back({kStart + 250000 + k * 501234.5, -25.0 - k, 0, 0});
    return scene;
}

class Program {
  public:
    Program(bool paced, bool quadrature)
        : folder_(std::filesystem::temp_directory_path() /
                  ("velmora-sweep-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        sim::startSimulation(spreadCarriers(), paced);
        const std::string bin =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
        velmora::InstrumentSetup setup;
        setup.programFolder = folder_.string();
        setup.controlsFolder = bin;
        setup.hardware = "sim";
        setup.soundInput = [this] {
            return std::make_unique<benchsupport::TimedSoundInput>(sim::makeSoundInput(), waited,
                                                                   &captures);
        };
        window = std::make_unique<velmora::Instrument>(host, std::move(setup));
        window->oscillator().enterLo(kStart);
        window->panel().setCheckValue(velmora::names::chkQuadrature, quadrature ? 1 : 0);
    }
    ~Program() {
        window.reset();
        std::filesystem::remove_all(folder_);
    }

    // One Run on the 12.2 MHz span: one sweep, which stops the run itself.
    void sweep() {
        window->sweep().selectSpan(velmora::wideSpans()[0]);
        window->acquisition().run();
    }

    std::filesystem::path folder_;
    apptest::FakeHost host;
    std::unique_ptr<velmora::Instrument> window;
    Clock::duration waited{};
    long captures = 0;
};

// Sweeps once per iteration; the wall time of all sweeps, and in `waited` of the program the
// time it spent waiting for buffers.
Clock::duration sweeps(benchmark::State& state, Program& program) {
    Clock::duration total{};
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        program.sweep();
        total += Clock::now() - begin;
    }
    if (!program.host.messages.empty())
        state.SkipWithError(program.host.messages[0].text.c_str());
    return total;
}

void sweep12MHzUnpaced(benchmark::State& state) {
    Program program(false, state.range(0) == 1);
    const Clock::duration total = sweeps(state, program);
    const double passes = static_cast<double>(program.captures);
    const double ownPerPass =
        std::chrono::duration<double>(total - program.waited).count() / passes;
    state.counters["captures"] = passes / static_cast<double>(state.iterations());
    state.counters["own_us_per_pass"] = ownPerPass * 1e6;
    state.counters["share_of_buffer_pct"] = 100 * ownPerPass / kBufferSeconds;
}

// Also the program's own time per pass here: after each wait for a buffer it starts cold.
void sweep12MHzPaced(benchmark::State& state) {
    Program program(true, state.range(0) == 1);
    const Clock::duration total = sweeps(state, program);
    const double iterations = static_cast<double>(state.iterations());
    const double seconds = std::chrono::duration<double>(total).count() / iterations;
    state.counters["captures"] = static_cast<double>(program.captures) / iterations;
    state.counters["sweep_s"] = seconds;
    state.counters["of_513_buffers"] = seconds / (kInPhasePasses * kBufferSeconds);
    state.counters["own_us_per_pass"] =
        std::chrono::duration<double>(total - program.waited).count() /
        static_cast<double>(program.captures) * 1e6;
}

BENCHMARK(sweep12MHzUnpaced)
    ->ArgName("quadrature")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(sweep12MHzPaced)
    ->ArgName("quadrature")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
