#pragma once

#include "core/trace.h"

namespace velmora::measure {

// The noise density at a frequency.
struct NoiseDensity {
    double dbfsPerHz = 0;  // dBFS in 1 Hz
    double lowHz = 0;      // centres of the first and the last bin averaged
    double highHz = 0;
    int bins = 0;  // bins averaged
    // The dB the detection made the mean of noise read below (negative: above) its true mean,
    // added back: the log-average bias of levels averaged in dB, less what taking the highest of
    // several bins (or the smaller of two captures) adds.
    double biasDb = 0;
};

inline constexpr int kNoiseBins = 25;

// The noise density at `hz`: the mean power of the `bins` bins around it (fewer at the trace's
// edges), corrected by the detection's bias for noise and divided by the resolution bandwidth.
// Errors (std::invalid_argument): `hz` outside the trace, `bins` below 1, a trace without a
// resolution bandwidth.
NoiseDensity noiseDensity(const Trace& trace, double hz, int bins = kNoiseBins);

// The detection's bias for noise in dB (the mean level of white noise as detected, in power,
// over its true mean): 0 for single captures of single bins; towards -2.51 dB as the average
// in dB grows long; positive where points take the highest of several bins.
double noiseDetectionBiasDb(const TraceProcessing& processing);

}  // namespace velmora::measure
