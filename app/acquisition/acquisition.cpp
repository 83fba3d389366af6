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
    // The narrow spans' processing states, one capture each; in quadrature mode a span runs
    // from its first state through one state per capture of its plan.
    const auto narrowState = [this](const SpanInfo& span,
                                    void (Acquisition::*inPhase)(const SpanInfo&)) {
        return [this, &span, inPhase] {
            if (quadrature()) {
                stateQuadrature(span);
            } else {
                (this->*inPhase)(span);
            }
        };
    };
    const SpanInfo& span24 = span(names::span24k);
    bindings.states(span24.firstState, span24.firstState,
                    narrowState(span24, &Acquisition::state24));
    bindings.states(span24.lastState, span24.lastState,
                    narrowState(span24, &Acquisition::state24Image));
    for (const char* option : {names::span48k, names::span96k}) {
        const SpanInfo& segmented = span(option);
        bindings.states(segmented.firstState, segmented.lastState,
                        narrowState(segmented, &Acquisition::stateSegments));
    }
}

}  // namespace velmora
