#pragma once

#include "core/main_window_fixture.h"

namespace apptest {

// The window at a start frequency of 1 MHz, passes started one at a time.
class SweepTest : public MainWindowTest {
  protected:
    void SetUp() override {
        load();
        panel->setText("Text2", "1,000,000");
    }

    void passes(int n) {
        for (int i = 0; i < n; ++i)
            panel->click("btnStart");
    }

    // The traces the chart received as three channels (with the reference).
    int threeChannelTraces() const {
        int count = 0;
        for (const auto& call : chart.callsOf(velmora::dispid::chart::Chart))
            count += call.args[0].array()->dimensions() == 2;
        return count;
    }
};

}  // namespace apptest
