/*
 * Estimates noise density by averaging bins around a frequency. The levels come from spectrumOf as
 * dBFS and are averaged in power. The detection's bias and the resolution bandwidth are then taken
 * off in dB, which divides the mean by both.
 */
#include "measure/noise_density.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "measure/trace_spectrum.h"

namespace velmora::measure {

NoiseDensity noiseDensity(const Trace& trace, double hz, int bins) {
    if (bins < 1)
        throw std::invalid_argument("noiseDensity: the bins averaged must be at least 1");
    const TraceSpectrum spectrum = spectrumOf(trace);
    if (!(spectrum.rbwHz > 0))
        throw std::invalid_argument("noiseDensity: the trace must carry its resolution bandwidth");
    const int centre = spectrum.binAt(hz);
    if (centre < 0)
        throw std::invalid_argument("noiseDensity: the frequency must lie within the trace");
    // The window is cut at the trace's edges, not shifted: 25 bins around bin 100 are 88 to 112,
    // around bin 3 only 0 to 15. An even count takes one more below: 4 bins around 100 are 98 to
    // 101.
    const int first = std::max(centre - bins / 2, 0);
    const int last = std::min(centre - bins / 2 + bins - 1, spectrum.size() - 1);
    double sum = 0;
    for (int b = first; b <= last; ++b)
        sum += spectrum.power(b);
    const int count = last - first + 1;

    // The bins read are the trace's own or its points, each the highest of binsPerBin bins.
    TraceProcessing detection = trace.processing;
    // When the trace's bins were read this is 1, so no highest-of-several bias is taken off.
    detection.binsPerPoint = spectrum.binsPerBin;
    NoiseDensity density;
    density.biasDb = noiseDetectionBiasDb(detection);
    density.dbfsPerHz =
        10 * std::log10(sum / count) - density.biasDb - 10 * std::log10(spectrum.rbwHz);
    density.lowHz = spectrum.centreOf(first);
    density.highHz = spectrum.centreOf(last);
    density.bins = count;
    return density;
}

}  // namespace velmora::measure
