#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/control_ids.h"
#include "core/loaded_controls.h"
#include "core/main_panel.h"
#include "numtext/numtext.h"
#include "sim/simulation.h"
#include "support/app_fakes.h"
#include "support/test_folder.h"
#include "support/test_instrument.h"

namespace e2e {

// Hertz between two FFT bins.
inline constexpr double kBinHz = 48000.0 / 1024;
// The Blackman-Harris window's coherent gain (its first coefficient), the program's default.
inline constexpr double kCoherentGain = 0.35875;

// The level the program shows for a carrier of `dbfs` centred on a bin: a full-scale cosine of
// amplitude 32767 gives a bin magnitude of 32767 x 512 x the coherent gain, shown as
// 20 log10(magnitude / 256) + 12.041 dB on a scale whose top is 100 dB.
inline double predictedLevelDb(double dbfs) {
    return dbfs + 20 * std::log10(32767.0 * 512 * kCoherentGain / 256) + 12.041 - 100;
}

// Passes every call on to a control and counts the calls of one member.
class CountingDispatch : public automation::Dispatch {
  public:
    CountingDispatch(automation::Dispatch* inner, automation::DispId counted)
        : inner_(inner), counted_(counted) {}

    automation::Variant invoke(automation::DispId id, automation::InvokeKind kind,
                               std::span<const automation::Variant> args) override {
        if (id == counted_ && kind == automation::InvokeKind::Method)
            ++count;
        return inner_->invoke(id, kind, args);
    }

    int count = 0;

  private:
    automation::Dispatch* inner_;
    automation::DispId counted_;
};

// The main window on the real control libraries of the test's folder and the unpaced
// simulated receiver, with a fresh program folder of its own.
class SimWindow : public ::testing::Test {
  protected:
    SimWindow() : folder_(apptest::testFolder("velmora-e2e")) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~SimWindow() override {
        window.reset();
        controls.reset();
        std::filesystem::remove_all(folder_);
    }

    // Starts the simulation on `scene`, then the window, which loads the board at start-up. The
    // sound input is the simulated card unless `soundInput` makes another.
    void start(const sim::Scene& scene,
               std::function<std::unique_ptr<audio::SoundInput>()> soundInput = {}) {
        sim::startSimulation(scene, false);
        const std::string binFolder =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
        controls = std::make_unique<velmora::LoadedControls>(host, binFolder, "sim");
        velmora::ControlHandles handles = controls->controls();
        waterfallLines =
            std::make_unique<CountingDispatch>(handles.Nimbrel1, velmora::dispid::waterfall::Chart);
        handles.Nimbrel1 = waterfallLines.get();
        if (!soundInput)
            soundInput = [] { return sim::makeSoundInput(); };
        window = apptest::makeTestInstrument(host, handles, std::move(soundInput), folder_.string(),
                                             false);
        panel = &window->panel();
        controls->connectEvents(&window->context().events);
        window->startUp();
        ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
    }

    velmora::StateRecord& st() { return window->st(); }
    velmora::OscillatorState& dds() { return window->oscillator().state(); }
    velmora::AcquisitionState& acq() { return window->acquisition().state(); }
    velmora::CaptureChain& chain() { return window->acquisition().chain(); }
    velmora::StateRecord::Integer& sweepPoint() { return window->sweep().state().SweepPt; }

    void setLo(double hz) {
        panel->setText("Text2", numtext::grouped(hz));
        panel->click("Command20");
    }

    // Runs passes; after each the board must hold the word the program computed last.
    void passes(int count) {
        for (int k = 0; k < count; ++k) {
            panel->click("btnStart");
            ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
            ASSERT_EQ(sim::boardState().tuningWord, std::stoul(dds().TuneHex, nullptr, 16))
                << "pass " << k << " in state " << st().CalState;
        }
    }

    double levelDb(int point) { return st().Shown.levels[point] / 327.67 - 100; }

    // The loudest trace point within `reach` of `point`.
    int peakNear(double point, int reach) {
        const int centre = static_cast<int>(std::lround(point));
        int best = std::max(0, centre - reach);
        for (int p = best; p <= std::min(511, centre + reach); ++p) {
            if (st().Shown.levels[p] > st().Shown.levels[best])
                best = p;
        }
        return best;
    }

    std::filesystem::path folder_;
    velmora::PanelModel* panel = nullptr;
    apptest::FakeHost host;
    std::unique_ptr<velmora::LoadedControls> controls;
    // The traces the waterfall received.
    std::unique_ptr<CountingDispatch> waterfallLines;
    std::unique_ptr<velmora::Instrument> window;
};

}  // namespace e2e
