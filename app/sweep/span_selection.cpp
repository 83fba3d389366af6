#include "oscillator/oscillator.h"
#include "sweep/sweep.h"

namespace velmora {

namespace {

void enableAveraging(PanelModel& panel) {
    for (const char* name : {"Option2", "Option10", "Option11"})
        panel.setEnabled(name, true);
}

}  // namespace

void Sweep::Option6_Click() {
    st.CalState = 10;
    enableAveraging(panel_);
    ctx_.oscillator().Command20_Click();
}

void Sweep::Option7_Click() {
    st.CalState = 20;
    enableAveraging(panel_);
}

void Sweep::Option8_Click() {
    st.CalState = 40;
    enableAveraging(panel_);
}

}  // namespace velmora
