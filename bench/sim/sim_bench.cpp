#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/app_fakes.h"
#include "core/loaded_controls.h"
#include "core/main_panel.h"
#include "core/main_window.h"
#include "numtext/numtext.h"
#include "sim/baseband.h"
#include "sim/simulation.h"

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

void bufferWithTenSignals(benchmark::State& state) {
    sim::Baseband baseband(tenSignals());
    const sim::LoSetting lo{kLo, 125e6, 0, false, 0};
    std::vector<int16_t> buffer(2048);
    for (auto _ : state) {
        baseband.generate(lo, buffer);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}

// The program's window on the real control libraries and the unpaced simulation, with "Remove
// Image" checked so that every 24 KHz pass loads the DDS (sixteen reports through the USB
// control) before it transforms its buffer and draws the chart and the waterfall.
class Program {
  public:
    Program()
        : folder_(std::filesystem::temp_directory_path() /
                  ("velmora-sim-bench-" + std::to_string(::getpid()))),
          panel(velmora::makeMainPanel()) {
        std::filesystem::create_directories(folder_);
        sim::startSimulation(tenSignals(), false);
        const std::string bin =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
        controls = std::make_unique<velmora::LoadedControls>(host, bin, "sim");
        window = std::make_unique<velmora::MainWindow>(
            *panel, controls->controls(), host, [] { return sim::makeSoundInput(); },
            folder_.string());
        window->acquisition().Form_Load();
        panel->setText("Text2", numtext::grouped(kLo));
        panel->click("Command20");
        panel->setCheckValue("Check5", 1);
    }
    ~Program() {
        window.reset();
        controls.reset();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    std::unique_ptr<velmora::PanelModel> panel;
    apptest::FakeHost host;
    std::unique_ptr<velmora::LoadedControls> controls;
    std::unique_ptr<velmora::MainWindow> window;
};

void pass24KHz(benchmark::State& state) {
    Program program;
    for (auto _ : state)
        program.panel->click("btnStart");
    if (!program.host.messages.empty())
        state.SkipWithError(program.host.messages[0].text.c_str());
}

// Both passes of a 24 KHz trace with image removal.
void trace24KHz(benchmark::State& state) {
    Program program;
    for (auto _ : state) {
        program.panel->click("btnStart");
        program.panel->click("btnStart");
    }
    if (!program.host.messages.empty())
        state.SkipWithError(program.host.messages[0].text.c_str());
}

BENCHMARK(bufferWithTenSignals)->Repetitions(9)->DisplayAggregatesOnly(true);
BENCHMARK(pass24KHz)->Repetitions(9)->DisplayAggregatesOnly(true);
BENCHMARK(trace24KHz)->Repetitions(9)->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
