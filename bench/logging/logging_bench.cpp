// A 1 MHz to 30 MHz band log on the window's logic, the real control libraries and the unpaced
// simulated receiver: the program's own time per pass, everything but waiting for a buffer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "instrument/instrument.h"
#include "logging/band_logger.h"
#include "sim/simulation.h"
#include "support/timed_sound_input.h"

namespace {

using Clock = benchsupport::TimedSoundInput::Clock;

constexpr double kBufferSeconds = 1024.0 / 48000;

void log1To30MHz(benchmark::State& state) {
    sim::startSimulation(sim::defaultScene(), false);
    const std::string folder =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    velmora::logging::LoggingHost host;
    Clock::duration waited{};
    velmora::InstrumentSetup setup;
    setup.programFolder = folder;
    setup.hardware = sim::kTransportName;
    setup.soundInput = [&waited] {
        return std::make_unique<benchsupport::TimedSoundInput>(sim::makeSoundInput(), waited);
    };
    velmora::Instrument window(host, std::move(setup));
    const velmora::logging::LogPlan plan =
        velmora::logging::planLog(velmora::wideSpans()[0], 1e6, 30e6);

    Clock::duration total{};
    std::ostringstream out;
    for (auto _ : state) {
        velmora::logging::BandLogger logger(window, host, plan, {1, std::nullopt, 0}, out,
                                            [] { return false; });
        const Clock::time_point begin = Clock::now();
        if (logger.run() != 0)
            state.SkipWithError("the log failed");
        total += Clock::now() - begin;
        out.str({});
    }
    // Each sweep of the plan is 513 passes.
    const double passes = 513.0 * static_cast<double>(plan.starts.size() * state.iterations());
    const double ownPerPass = std::chrono::duration<double>(total - waited).count() / passes;
    state.counters["own_us_per_pass"] = ownPerPass * 1e6;
    state.counters["share_of_buffer_pct"] = 100 * ownPerPass / kBufferSeconds;
}

BENCHMARK(log1To30MHz)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
