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
    bindings.click(names::Command25, [this] { Command25_Click(); });
    bindings.click(names::Command24, [this] { Command24_Click(); });
    bindings.click(names::cmdExit, [this] { cmdExit_Click(); });
    bindings.click(names::menuHahn, [this] { menuHahn_Click(); });
    bindings.click(names::menuBlackman, [this] { menuBlackman_Click(); });
    bindings.click(names::menuBlackHarris, [this] { menuBlackHarris_Click(); });
    // The narrow spans' processing states, one capture each.
    const SpanInfo& span24 = span(names::Option6);
    bindings.states(span24.firstState, span24.firstState, [this, &span24] { state24(span24); });
    bindings.states(span24.lastState, span24.lastState, [this, &span24] { state24Image(span24); });
    for (const char* option : {names::Option7, names::Option8}) {
        const SpanInfo& segmented = span(option);
        bindings.states(segmented.firstState, segmented.lastState,
                        [this, &segmented] { stateSegments(segmented); });
    }
}

}  // namespace velmora
