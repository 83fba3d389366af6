#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/control_names.h"
#include "instrument/instrument.h"
#include "numtext/numtext.h"
#include "receivers/sdr_session.h"
#include "support/app_fakes.h"
#include "support/timed_sound_input.h"

namespace {

constexpr double kLo = 7000000;

// The program's window on the test SDR module at its real pace (one buffer's worth of samples
// per 21.33 ms), its capture timed.
class Program {
  public:
    explicit Program(bool removeImage)
        : folder_(std::filesystem::temp_directory_path() /
                  ("velmora-soapy-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        // Only the project's module: no installed one looks for devices on the network.
        ::setenv("SOAPY_SDR_PLUGIN_PATH", SOAPY_MODULES, 1);
        ::setenv("SOAPY_SDR_ROOT", NO_SOAPY_ROOT, 1);
        const std::string scene = (folder_ / "world.scene").string();
        std::ofstream(scene) << "signal 7005000 -20\nsignal 7017000 -35\n";
        session = std::make_unique<velmora::receivers::SdrSession>(
            soapy::Options{"driver=velmorasim,scene=" + scene});
        const std::string bin =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
        velmora::InstrumentSetup setup;
        setup.programFolder = folder_.string();
        setup.controlsFolder = bin;
        setup.hardware = velmora::receivers::SdrSession::kHardware;
        setup.soundInput = [this] {
            return std::make_unique<benchsupport::TimedSoundInput>(session->soundInput()(), waited);
        };
        setup.startUp = false;
        window = std::make_unique<velmora::Instrument>(host, std::move(setup));
        panel = &window->panel();
        session->attach(*window, host);
        window->startUp();
        window->oscillator().tuneTo(kLo);
        panel->setCheckValue(velmora::names::Check5, removeImage ? 1 : 0);
        window->acquisition().start();
    }
    ~Program() {
        window.reset();
        session.reset();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    apptest::FakeHost host;
    std::unique_ptr<velmora::receivers::SdrSession> session;
    std::unique_ptr<velmora::Instrument> window;
    velmora::PanelModel* panel = nullptr;
    benchsupport::TimedSoundInput::Clock::duration waited{};
};

// Wall time per pass of a Run on the 24 KHz span, against the 21.33 ms a buffer takes to
// arrive; "capture_ms" is the part spent in the capture (device pacing, draining what the
// reset drops, settling after a retune, the rate change).
void runPass(benchmark::State& state) {
    Program program(state.range(0) != 0);
    program.waited = {};
    for (auto _ : state)
        program.panel->click("btnStart");
    using Ms = std::chrono::duration<double, std::milli>;
    state.counters["capture_ms"] =
        benchmark::Counter(Ms(program.waited).count() / static_cast<double>(state.iterations()));
    if (!program.host.messages.empty())
        state.SkipWithError(program.host.messages[0].text.c_str());
}

// 0: the LO stays; 1: "Remove Image" retunes by 24 kHz every pass, which then settles.
BENCHMARK(runPass)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(100)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
