#pragma once

#include <string>
#include <vector>

#include "core/main_window_fixture.h"
#include "remote/rig_control.h"

namespace remotetest {

// The command set on the main window of recording controls, after start-up. Clicks it asks to
// make later are kept in `later`.
class RigControlTest : public apptest::MainWindowTest {
  protected:
    RigControlTest()
        : rig(window->context(), window->oscillator(), window->sweep(), window->acquisition(),
              window->wideband(),
              [this](std::string name, std::function<void()>) { later.push_back(name); }) {
        load();
    }

    std::string ask(const std::string& line) { return rig.execute(line).text; }

    velmora::remote::RigControl rig;
    std::vector<std::string> later;
};

}  // namespace remotetest
