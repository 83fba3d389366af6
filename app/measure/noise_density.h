#pragma once

#include "core/trace.h"

namespace velmora::measure {

// The noise density at a frequency.
struct NoiseDensity {
    double dbfsPerHz = 0;  // dBFS in 1 Hz
    double lowHz = 0;      // centres of the first and the last bin averaged
    double highHz = 0;
    int bins = 0;  // bins averaged
    // What the detection makes the mean of noise read over its true mean, in dB, taken off:
    // negative for levels averaged in dB (the log-average bias) and for the smaller of two
    // captures, positive for the highest of several bins.
    double biasDb = 0;
};

inline constexpr int kNoiseBins = 25;

// The noise density at `hz`: the mean power of the `bins` bins around it (fewer at the trace's
// edges), corrected by the detection's bias for noise and divided by the resolution bandwidth.
// Errors (std::invalid_argument): `hz` outside the trace, `bins` below 1, a trace without a
// resolution bandwidth.
NoiseDensity noiseDensity(const Trace& trace, double hz, int bins = kNoiseBins);

// The detection's bias for noise in dB: 10 log10 of the mean power white noise reads through
// `processing`'s detection over its true mean. 0 for single captures of single bins and for
// means taken in power; for the exponential average in dB -0.87 ("low"), -1.51 ("med") and
// -2.04 dB ("high"), tending to -2.51 dB as the average grows long; -3.01 dB for the smaller of
// two captures; +1.76 and +3.19 dB for the highest of 2 and of 4 bins. Errors
// (std::invalid_argument): a newest weight outside (0, 1], power averages or bins a point
// below 1.
double noiseDetectionBiasDb(const TraceProcessing& processing);

}  // namespace velmora::measure
