#pragma once

#include "automation/dispatch.h"

namespace velmora {

// The three controls the main window hosts, called late-bound by member identifier. The
// controls themselves are owned elsewhere (LoadedControls in the program, fakes in tests).
struct ControlHandles {
    automation::Dispatch* USB1 = nullptr;
    automation::Dispatch* Corvane1 = nullptr;
    automation::Dispatch* Nimbrel1 = nullptr;
};

}  // namespace velmora
