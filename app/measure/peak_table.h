#pragma once

#include <vector>

#include "core/trace.h"

namespace velmora::measure {

// One peak of a trace at its interpolated frequency and level.
struct Peak {
    double hz = 0;
    double dbfs = 0;
    int bin = 0;  // the bin of the spectrum (see trace_spectrum.h) at its top
};

// What the peak table looks for.
struct PeakSearch {
    int count = 10;               // at most this many, from 1
    double thresholdDbfs = -100;  // peaks below are left out
    double minSeparationHz = 0;   // from a stronger peak; not negative
};

// The strongest peaks of `trace`, strongest first: bins higher than their neighbours (a flat
// top counts once), their frequency and level from a parabola through the top bin and its
// neighbours in dB; a peak nearer than minSeparationHz to a stronger one is left out. Errors
// (std::invalid_argument): count below 1, a negative separation.
std::vector<Peak> peakTable(const Trace& trace, const PeakSearch& search = {});

}  // namespace velmora::measure
