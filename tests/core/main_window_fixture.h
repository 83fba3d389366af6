#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/control_ids.h"
#include "core/main_panel.h"
#include "support/app_fakes.h"
#include "support/test_folder.h"
#include "support/test_instrument.h"

namespace apptest {

// The main window on recording controls, a scripted host and a sound input of prepared buffers,
// with its program folder in a fresh temporary directory.
class MainWindowTest : public ::testing::Test {
  protected:
    MainWindowTest()
        : folder_(apptest::testFolder("velmora-core")),
          sound(std::make_shared<FakeSoundInput::Shared>()) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        window = makeTestInstrument(
            host, velmora::ControlHandles{&usb, &chart, &waterfall},
            [this] { return std::make_unique<FakeSoundInput>(sound); }, folder_.string(), false);
        panel = &window->panel();
    }
    ~MainWindowTest() override { std::filesystem::remove_all(folder_); }

    velmora::StateRecord& st() { return window->st(); }
    velmora::OscillatorState& dds() { return window->oscillator().state(); }
    velmora::AcquisitionState& acq() { return window->acquisition().state(); }
    velmora::CaptureChain& chain() { return window->acquisition().chain(); }
    velmora::StateRecord::Integer& sweepPoint() { return window->sweep().state().SweepPt; }

    // Start-up, then the calls it made are forgotten.
    void load() {
        window->acquisition().Form_Load();
        usb.calls.clear();
        chart.calls.clear();
        waterfall.calls.clear();
    }

    // The values of the calls of one USB member, in order.
    std::vector<int> portWrites(automation::DispId id) const {
        std::vector<int> values;
        for (const auto& call : usb.callsOf(id))
            values.push_back(call.args.at(0).toI2());
        return values;
    }

    int chartTraces() const {
        return static_cast<int>(chart.callsOf(velmora::dispid::chart::Chart).size());
    }

    // One buffer of pseudo-random noise on I, the same for every seed.
    static std::vector<int16_t> noise(unsigned seed) {
        std::vector<int16_t> buffer(2048, 0);
        uint32_t x = seed * 2654435761u + 1;
        for (int n = 0; n < 1024; ++n) {
            x = x * 1664525u + 1013904223u;
            buffer[2 * n] = static_cast<int16_t>(static_cast<int32_t>(x >> 16) - 32768);
        }
        return buffer;
    }

    std::filesystem::path folder_;
    RecordingControl usb, chart, waterfall;
    FakeHost host;
    std::shared_ptr<FakeSoundInput::Shared> sound;
    std::unique_ptr<velmora::Instrument> window;
    velmora::PanelModel* panel = nullptr;
};

}  // namespace apptest
