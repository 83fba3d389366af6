#pragma once

#include <span>

#include "core/trace.h"
#include "wideband/hop_plan.h"
#include "wideband/spectral_window.h"

namespace velmora {

// The trace of a wideband sweep's levels (dBFS, one a bin of `plan`): its chart points the
// highest bin each covers on the display's scale (`dBscale` a dB, 0 at -100 dB), its peak the
// highest bin at that bin's frequency, and the bins themselves for the readouts. The end of a
// sweep (a Pass) makes a line of the waterfall and has a peak; a step of it (SweepStep) neither.
// Its processing: the plan's resolution, `window`'s figures, and the mean of each hop's
// transforms taken in power.
Trace widebandTrace(std::span<const float> levels, const wideband::HopPlan& plan,
                    wideband::WindowShape window, TraceKind kind, float dBscale);

}  // namespace velmora
