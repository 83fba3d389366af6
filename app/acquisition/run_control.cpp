#include "acquisition/acquisition.h"
#include "core/control_ids.h"
#include "core/control_names.h"

namespace velmora {

using automation::Variant;

namespace {

// The buttons a Run disables until it ends.
constexpr const char* kRunDisables[] = {names::run, names::cmdExit, names::scan, names::runStop};

}  // namespace

void Acquisition::start() {
    ctx_.handlers.run("btnStart_Click", [this] { btnStart_Click(); });
}

void Acquisition::run() {
    ctx_.handlers.run("Command25_Click", [this] { Command25_Click(); });
}

void Acquisition::stop() {
    ctx_.handlers.run("btnStop_Click", [this] { btnStop_Click(); });
}

void Acquisition::btnStart_Click() {
    if (as.hWaveIn == 0) {
        st.SampleRate = kCaptureRate;
        openWave();
        if (as.hWaveIn == 0) {
            ctx_.host.messageBox("Wave input device did not open!", "Darn!",
                                 MessageIcon::Exclamation);
            return;
        }
    }
    GetWave();
}

void Acquisition::Command25_Click() {
    panel_.setFocus(names::showReference);
    for (const char* name : kRunDisables)
        panel_.setEnabled(name, false);
    // The buttons come back whichever way the loop ends, an error in a pass included.
    struct Reenable {
        PanelModel& panel;
        ~Reenable() {
            for (const char* name : kRunDisables)
                panel.setEnabled(name, true);
        }
    } reenable{panel_};

    ctx_.controls.Corvane1->put(dispid::chart::Lock, Variant::fromBool(true));
    // A Run of a wide span is one sweep from its start: the span's own handler prepares it.
    for (const SpanInfo& wide : wideSpans()) {
        if (panel_.isSelected(wide.option))
            panel_.runClick(wide.option);
    }
    st.RunFlag = 1;
    as.CapDone = -1;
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
        if (as.CapDone) {
            ctx_.host.doEvents();
        } else {
            // No pass is under way (the input did not open): wait for the user, don't spin.
            ctx_.host.waitForEvents(20);
        }
        // A Stop (or a loaded file) handled in this turn of events ends the run here: another
        // pass would reopen the input and overwrite what is shown.
        if (as.CapDone && st.RunFlag == 1) {
            as.CapDone = 0;
            btnStart_Click();
        }
    } while (st.RunFlag == 1);
}

void Acquisition::btnStop_Click() {
    st.RunFlag = 0;
    panel_.setEnabled(names::btnStart, true);
    ctx_.controls.Corvane1->put(dispid::chart::Lock, Variant::fromBool(true));
    StopWave();
    for (const char* name : {names::averageLow, names::averageMed, names::averageHigh})
        panel_.setEnabled(name, true);
}

void Acquisition::Command24_Click() {
    panel_.setEnabled(names::run, true);
    st.RunFlag = 0;
    st.ScanNext = 0;
    panel_.setCaptionOf(names::scan, "Scan");
    panel_.setEnabled(names::btnStart, true);
    ctx_.controls.Corvane1->put(dispid::chart::Lock, Variant::fromBool(true));
    StopWave();
}

bool Acquisition::runOnePass() {
    btnStart_Click();
    return as.hWaveIn != 0;
}

}  // namespace velmora
