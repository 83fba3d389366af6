#include "core/main_window.h"

namespace velmora {

namespace {

void enableAveraging(PanelModel& panel) {
    for (const char* name : {"Option2", "Option10", "Option11"})
        panel.setEnabled(name, true);
}

}  // namespace

void MainWindow::Option6_Click() {
    st.CalState = 10;
    enableAveraging(panel_);
    Command20_Click();
}

void MainWindow::Option7_Click() {
    st.CalState = 20;
    enableAveraging(panel_);
}

void MainWindow::Option8_Click() {
    st.CalState = 40;
    enableAveraging(panel_);
}

}  // namespace velmora
