#pragma once

#include <memory>
#include <optional>
#include <string>

#include "acquisition/acquisition.h"
#include "core/control_handles.h"
#include "core/loaded_controls.h"
#include "core/panel_model.h"
#include "core/window_context.h"
#include "display/display.h"
#include "display/peak_readout.h"
#include "display/waterfall_sink.h"
#include "files/files.h"
#include "files/iq_recording.h"
#include "oscillator/oscillator.h"
#include "oscillator/scan.h"
#include "peaks/peak_table_dialog.h"
#include "sweep/sweep.h"
#include "widebandmode/wideband_mode.h"

namespace velmora {

// What an instrument is built from. Without `controls` the three control libraries are loaded
// from `programFolder`, the USB control reaching the board through the HID transport
// `hardware`; without `panel` the main window's panel is made here.
struct InstrumentSetup {
    std::string programFolder;
    // Where the control libraries are, when not in the program's folder.
    std::string controlsFolder;
    SoundInputFactory soundInput;
    std::string hardware = "hid";
    std::optional<ControlHandles> controls;
    std::unique_ptr<PanelModel> panel;
    // The receiver at its own rate for the wideband mode; without it the mode says that the
    // receiver has none.
    WidebandMode::ReceiverSource wideband;
    // Runs start-up (Form_Load) once everything is built; a caller that has more to build
    // first (the window's view) runs startUp() itself.
    bool startUp = true;
};

// The instrument: the panel, the controls and every subsystem of the main window, each given
// what it uses, with the trace sinks in the order a trace reaches them. The one place the
// program, band logging, the tests, the benchmarks and the fuzz targets build it.
class Instrument {
  public:
    // Raises automation::LoadError naming a control library that could not be loaded.
    Instrument(WindowHost& host, InstrumentSetup setup);
    Instrument(const Instrument&) = delete;
    Instrument& operator=(const Instrument&) = delete;

    // Start-up, as the window's Form_Load.
    void startUp() { acquisition_.Form_Load(); }

    PanelModel& panel() { return *panel_; }
    WindowContext& context() { return context_; }
    StateRecord& st() { return context_.st; }
    // The loaded control libraries; nullptr when the controls were given.
    LoadedControls* loadedControls() { return loaded_.get(); }

    Acquisition& acquisition() { return acquisition_; }
    Sweep& sweep() { return sweep_; }
    Oscillator& oscillator() { return oscillator_; }
    Scan& scan() { return scan_; }
    Files& files() { return files_; }
    IqRecording& recording() { return recording_; }
    Display& display() { return display_; }
    WidebandMode& wideband() { return wideband_; }
    PeakTableDialog& peakTable() { return peakTable_; }

  private:
    std::unique_ptr<PanelModel> panel_;
    std::unique_ptr<LoadedControls> loaded_;
    WindowContext context_;
    Oscillator oscillator_;
    Display display_;
    WaterfallSink waterfall_;
    PeakReadout peakReadout_;
    Acquisition acquisition_;
    Sweep sweep_;
    Scan scan_;
    Files files_;
    IqRecording recording_;
    WidebandMode wideband_;
    PeakTableDialog peakTable_;
};

}  // namespace velmora
