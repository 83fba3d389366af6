#include "display/peak_readout.h"

#include "core/control_names.h"
#include "display/level_units.h"
#include "numtext/numtext.h"

namespace velmora {

std::string peakReadoutText(const StateRecord& st) {
    const Trace& trace = st.Shown;
    const float dB = static_cast<float>(trace.peakLevel / st.dBscale - 100);
    const LevelUnits units(st);
    return numtext::grouped(trace.readoutStartHz + trace.peakOffsetHz) + " Hz " + " " +
           units.text(units.shown(trace, dB));
}

// The chart's sink took the trace before: the shown trace is this one, with its attenuation.
void PeakReadout::traceMade(const Trace& trace) {
    if (trace.hasPeak)
        panel_.setCaptionOf(names::Label19, peakReadoutText(st_));
}

}  // namespace velmora
