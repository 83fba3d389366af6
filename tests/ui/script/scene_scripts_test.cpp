#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "calibration/calibration_menu.h"
#include "core/loaded_controls.h"
#include "core/main_panel.h"
#include "fake_script_platform.h"
#include "instrument/instrument.h"
#include "readings/measurement_lines.h"
#include "sim/simulation.h"
#include "sim/wideband_device.h"
#include "support/memory_settings.h"
#include "ui/script/script_runner.h"

namespace {

namespace fs = std::filesystem;

// Sorted because a directory iterator gives no fixed order. The stems become test names, so a
// script's file name may hold only letters, digits and underscores.
std::vector<std::string> scriptNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(VELMORA_TEST_SCRIPTS)) {
        if (entry.path().extension() == ".script")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Each script of tests/ui/script/scripts runs in the main window on the real control libraries and
// the simulated receiver, unpaced, with the scene of tests/ui/script/scenes/narrow.scene (and
// the wideband dialog on that scene at a dongle's rate).
class SceneScript : public ::testing::TestWithParam<std::string> {
  protected:
    SceneScript()
        : folder_(fs::temp_directory_path() /
                  ("velmora-script-" + std::to_string(::getpid()) + "-" + GetParam())) {
        // A folder left by an earlier process with the same id would bring old files into the run.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        sim::startSimulation(sim::loadScene(VELMORA_TEST_SCENE), false);
    }
    ~SceneScript() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_P(SceneScript, RunsToTheEnd) {
    const fs::path binFolder = fs::read_symlink("/proc/self/exe").parent_path();
    scripttest::FakeScriptPlatform program;
    std::unique_ptr<velmora::PanelModel> panel = velmora::makeMainPanel();
    std::ostringstream out;
    std::ostringstream err;
    velmora::script::ScriptSession session(*panel, program, out);
    velmora::PanelModel& shown = *panel;
    velmora::InstrumentSetup setup;
    setup.programFolder = folder_.string();
    setup.controlsFolder = binFolder.string();
    setup.hardware = sim::kTransportName;
    setup.soundInput = [] { return sim::makeSoundInput(); };
    // The same scene at a dongle's rate, for the wideband dialog.
    sim::DongleModel dongle;
    dongle.lowHz = 100e3;
    sim::WidebandDevice wideband(sim::loadScene(VELMORA_TEST_SCENE), false, dongle);
    setup.wideband = [&wideband] { return &wideband; };
    setup.panel = std::move(panel);
    setup.startUp = false;
    velmora::Instrument window(session, std::move(setup));
    velmora::LoadedControls& controls = *window.loadedControls();
    // A mouse line reaches the control as the window's view hands it a user's mouse.
    program.onMouse = [&controls](const std::string& name, const automation::MouseEvent& event) {
        velmora::HostedControl* control = controls.find(name);
        if (control == nullptr)
            throw std::runtime_error("the window has no control " + name);
        control->control().onMouse(event);
    };
    // The measurements as the program has them: a calibration of the simulated receiver, and
    // the measure lines.
    apptest::MemorySettings settings;
    velmora::CalibrationMenu calibration(window.context(), window.display(), settings,
                                         [] { return std::optional<std::string>("simulated"); });
    const velmora::MeasurementLines measurements(window.st(), window.display(), window.peakTable());
    session.setMeasurer([&measurements](const std::string& name, const std::string& argument) {
        return measurements.text(name, argument);
    });
    window.startUp();

    const auto script =
        velmora::script::readScript(fs::path(VELMORA_TEST_SCRIPTS) / (GetParam() + ".script"));
    EXPECT_EQ(velmora::script::runScript(script, shown, session, out, err),
              velmora::script::kExitOk)
        << err.str() << out.str();
}

INSTANTIATE_TEST_SUITE_P(Scripts, SceneScript, ::testing::ValuesIn(scriptNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
