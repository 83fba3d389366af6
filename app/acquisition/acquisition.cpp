/*
 * Wires the acquisition core into its window: construction keeps references to the shared context,
 * oscillator and display, and bind() routes button clicks and the narrow spans' processing states
 * to member handlers. The quadrature or in-phase path is picked each time a state runs, not at
 * binding, so a mode change needs no new binding. The closures hold `this`, so the object must
 * outlive their last call.
 */
#include "acquisition/acquisition.h"

#include "core/control_names.h"

namespace velmora {

Acquisition::Acquisition(WindowContext& context, Oscillator& oscillator, Display& display,
                         SoundInputFactory soundInputFactory)
    : ctx_(context),
      st(context.st),
      panel_(context.panel),
      oscillator_(oscillator),
      display_(display),
      soundInputFactory_(std::move(soundInputFactory)) {}

Acquisition::~Acquisition() {
    if (waveIn_)
        waveIn_->close();
}

void Acquisition::bind(Bindings& bindings) {
    bindings.click(names::btnStart, [this] { btnStart_Click(); });
    bindings.click(names::btnStop, [this] { btnStop_Click(); });
    bindings.click(names::run, [this] { Command25_Click(); });
    bindings.click(names::runStop, [this] { Command24_Click(); });
    bindings.click(names::cmdExit, [this] { cmdExit_Click(); });
    bindings.click(names::menuHahn, [this] { menuHahn_Click(); });
    bindings.click(names::menuBlackman, [this] { menuBlackman_Click(); });
    bindings.click(names::menuBlackHarris, [this] { menuBlackHarris_Click(); });
    // The narrow spans' processing states, one capture each.
    for (const SpanInfo& narrow : spans()) {
        if (narrow.isWide())
            continue;
        // `narrow` is captured by reference, so the entries of spans() must live as long as the
        // bindings do.
        bindings.states(narrow.firstState, narrow.lastState, [this, &narrow] {
            if (quadrature()) {
                quadratureCapture(narrow);
            } else {
                inPhaseCapture(narrow);
            }
        });
    }
}

}  // namespace velmora
