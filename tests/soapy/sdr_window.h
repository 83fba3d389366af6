#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "e2e/sim_window.h"
#include "module/sim_sdr_control.h"
#include "receivers/sdr_session.h"

namespace sdrtest {

// The module's clock runs this much faster than the wall clock, so that sweeps take less time
// while the device still paces its stream and buffers what is not read.
inline constexpr double kSpeed = 4;

// The main window on the real control libraries and the test SDR module, found by the real
// libSoapySDR through SOAPY_SDR_PLUGIN_PATH, with the window's DDS settings and message box
// attached as the program attaches them.
class SdrWindow : public e2e::SimWindow {
  protected:
    ~SdrWindow() override {
        window.reset();
        controls.reset();
        session.reset();
        simsdr::setPresent(true);
        simsdr::setOverflowEvery(0);
    }

    // The module's device arguments for a scene given as the text of a scene file.
    std::string deviceArgs(const std::string& sceneText, const std::string& extra, double speed) {
        const std::string scene = (folder_ / "world.scene").string();
        std::ofstream(scene) << sceneText;
        return "driver=velmorasim,speed=" + std::to_string(speed) + ",scene=" + scene + extra;
    }

    void startSdr(const std::string& sceneText, const std::string& extra = "",
                  std::chrono::microseconds settle = std::chrono::microseconds(5000),
                  double speed = kSpeed) {
        session = std::make_unique<velmora::receivers::SdrSession>(
            soapy::Options{deviceArgs(sceneText, extra, speed), settle});
        const std::string binFolder =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
        velmora::InstrumentSetup setup;
        setup.programFolder = folder_.string();
        setup.controlsFolder = binFolder;
        setup.hardware = velmora::receivers::SdrSession::kHardware;
        setup.soundInput = session->soundInput();
        setup.startUp = false;
        window = std::make_unique<velmora::Instrument>(host, std::move(setup));
        panel = &window->panel();
        session->attach(*window, host);
        window->startUp();
    }

    std::shared_ptr<soapy::SdrReceiver> sdr() { return soapy::runningReceiver(); }

    // Passes that must each complete without a message.
    void sdrPasses(int count) {
        for (int k = 0; k < count; ++k) {
            panel->click("btnStart");
            ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
        }
    }

    std::unique_ptr<velmora::receivers::SdrSession> session;
};

}  // namespace sdrtest
