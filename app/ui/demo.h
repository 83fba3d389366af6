#pragma once

#include "instrument/instrument.h"
#include "sim/simulation.h"

namespace velmora::ui {

// The start of the 24 KHz span that shows the most signals of a scene, the strongest one on a
// tie; 0 for a scene without signals.
double demoStartFrequency(const sim::Scene& scene);

// Tunes the window to a start frequency on the 24 KHz span, as a user would: the LO entry,
// then the span option (which loads the LO).
void tuneTo(Instrument& instrument, double startHz);

}  // namespace velmora::ui
