#include "core/acquisition.h"
#include "core/control_ids.h"

namespace velmora {

using automation::Variant;

namespace {

constexpr const char* kWideSpanOptions[] = {"Option3",  "Option15", "Option16", "Option17",
                                            "Option18", "Option19", "Option20"};

}  // namespace

void Acquisition::btnStart_Click() {
    if (st.hWaveIn == 0) {
        st.SampleRate = 48000;
        openWave();
        if (st.hWaveIn == 0) {
            ctx_.host.messageBox("Wave input device did not open!", "Darn!",
                                 MessageIcon::Exclamation);
            return;
        }
    }
    GetWave();
}

void Acquisition::Command25_Click() {
    panel_.setFocus("Check3");
    for (const char* name : {"Command25", "cmdExit", "Command29", "Command24"}) {
        panel_.setEnabled(name, false);
    }
    // The buttons come back whichever way the loop ends, an error in a pass included.
    struct Reenable {
        PanelModel& panel;
        ~Reenable() {
            for (const char* name : {"Command25", "cmdExit", "Command29", "Command24"}) {
                panel.setEnabled(name, true);
            }
        }
    } reenable{panel_};

    ctx_.controls.Corvane1->put(dispid::chart::Lock, Variant::fromBool(true));
    for (const char* option : kWideSpanOptions) {
        if (panel_.isSelected(option))
            panel_.runClick(option);
    }
    st.RunFlag = 1;
    st.CapDone = -1;
    try {
        runPasses();
    } catch (...) {
        // A pass that fails ends the run as Stop would: input closed, RunFlag 0. The error
        // itself is reported once, by the handler runner.
        st.RunFlag = 0;
        StopWave();
        try {
            btnStop_Click();
        } catch (const std::exception&) {
            // The first error is the one the user is told about.
        }
        throw;
    }
}

void Acquisition::runPasses() {
    do {
        if (st.CapDone) {
            ctx_.host.doEvents();
        } else {
            // No pass is under way (the input did not open): wait for the user, don't spin.
            ctx_.host.waitForEvents(20);
        }
        if (st.CapDone) {
            st.CapDone = 0;
            btnStart_Click();
        }
    } while (st.RunFlag == 1);
}

void Acquisition::btnStop_Click() {
    st.RunFlag = 0;
    panel_.setEnabled("btnStart", true);
    ctx_.controls.Corvane1->put(dispid::chart::Lock, Variant::fromBool(true));
    StopWave();
    for (const char* name : {"Option2", "Option10", "Option11"})
        panel_.setEnabled(name, true);
}

void Acquisition::Command24_Click() {
    panel_.setEnabled("Command25", true);
    st.RunFlag = 0;
    st.ScanNext = 0;
    panel_.setCaptionOf("Command29", "Scan");
    panel_.setEnabled("btnStart", true);
    ctx_.controls.Corvane1->put(dispid::chart::Lock, Variant::fromBool(true));
    StopWave();
}

}  // namespace velmora
