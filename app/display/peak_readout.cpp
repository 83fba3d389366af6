#include "display/peak_readout.h"

#include "core/control_names.h"
#include "display/level_units.h"
#include "numtext/numtext.h"

namespace velmora {

// The chart's sink took the trace before: the shown trace is this one, with its attenuation.
void PeakReadout::traceMade(const Trace& trace) {
    if (!trace.hasPeak)
        return;
    const float dB = static_cast<float>(trace.peakLevel / st_.dBscale - 100);
    const LevelUnits units(st_);
    panel_.setCaptionOf(names::Label19,
                        numtext::grouped(trace.readoutStartHz + trace.peakOffsetHz) + " Hz " + " " +
                            units.text(units.shown(st_.Shown, dB)));
}

}  // namespace velmora
