/*
 * Ties the acquisition object to the window it works in: it keeps references to the shared
 * context, registers its button handlers and processing states, and closes a sound input still
 * held at the end.
 */
#include "core/acquisition.h"

namespace velmora {

Acquisition::Acquisition(WindowContext& context, SoundInputFactory soundInputFactory)
    : ctx_(context),
      st(context.st),
      panel_(context.panel),
      soundInputFactory_(std::move(soundInputFactory)) {}

Acquisition::~Acquisition() {
    if (waveIn_)
        waveIn_->close();
}

// The handlers capture this object, so it must outlive the bindings. States 20 to 22 share one
// handler, as do 40 to 44.
void Acquisition::bind(Bindings& bindings) {
    bindings.click("btnStart", [this] { btnStart_Click(); });
    bindings.click("btnStop", [this] { btnStop_Click(); });
    bindings.click("Command25", [this] { Command25_Click(); });
    bindings.click("Command24", [this] { Command24_Click(); });
    bindings.click("cmdExit", [this] { cmdExit_Click(); });
    bindings.click("menuHahn", [this] { menuHahn_Click(); });
    bindings.click("menuBlackman", [this] { menuBlackman_Click(); });
    bindings.click("menuBlackHarris", [this] { menuBlackHarris_Click(); });
    bindings.states(10, 10, [this] { state10(); });
    bindings.states(11, 11, [this] { state11(); });
    bindings.states(20, 22, [this] { state2x(); });
    bindings.states(40, 44, [this] { state4x(); });
}

}  // namespace velmora
