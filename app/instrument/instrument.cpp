#include "instrument/instrument.h"

#include "core/main_panel.h"

namespace velmora {

namespace {

std::unique_ptr<PanelModel> panelOf(InstrumentSetup& setup) {
    return setup.panel ? std::move(setup.panel) : makeMainPanel();
}

std::unique_ptr<LoadedControls> loadedControlsOf(WindowHost& host, const InstrumentSetup& setup) {
    if (setup.controls)
        return nullptr;
    return std::make_unique<LoadedControls>(
        host, setup.controlsFolder.empty() ? setup.programFolder : setup.controlsFolder,
        setup.hardware);
}

}  // namespace

Instrument::Instrument(WindowHost& host, InstrumentSetup setup)
    : panel_(panelOf(setup)),
      loaded_(loadedControlsOf(host, setup)),
      context_(*panel_, setup.controls ? *setup.controls : loaded_->controls(), host),
      oscillator_(context_),
      display_(context_),
      waterfall_(context_.controls),
      peakReadout_(*panel_, context_.st),
      acquisition_(context_, oscillator_, display_, std::move(setup.soundInput)),
      sweep_(context_, acquisition_, oscillator_),
      scan_(context_, oscillator_, acquisition_),
      files_(context_, acquisition_, oscillator_, setup.programFolder),
      recording_(context_, acquisition_, oscillator_),
      wideband_(context_, acquisition_, std::move(setup.wideband)),
      peakTable_(context_, display_.units()) {
    // The way of a trace: the chart (with holds and markers, which keeps it as the shown trace
    // that the readouts, the spectrum files and the remote commands read), the waterfall, the
    // peak readout, the peak table; the band logger adds itself while it logs.
    context_.traces.add(display_);
    context_.traces.add(waterfall_);
    context_.traces.add(peakReadout_);
    context_.traces.add(peakTable_);

    Bindings bindings(*panel_, context_.handlers, context_.states, context_.events);
    acquisition_.bind(bindings);
    sweep_.bind(bindings);
    oscillator_.bind(bindings);
    scan_.bind(bindings);
    files_.bind(bindings);
    recording_.bind(bindings);
    display_.bind(bindings);
    wideband_.bind(bindings);
    peakTable_.bind(bindings);
    if (loaded_)
        loaded_->connectEvents(&context_.events);
    if (setup.startUp)
        startUp();
}

}  // namespace velmora
