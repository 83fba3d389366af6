/*
 * Feeds 1024 windowed samples as purely real input to the Fourier object, whose indices start at
 * 1, and turns its first 512 outputs into display levels.
 */
#include <cmath>

#include "acquisition/capture_chain.h"
#include "numtext/numtext.h"

namespace velmora {

void GeneralTransform::process(std::span<const int16_t> isamp, std::span<int16_t> levels,
                               TransformPeak* peak) {
    for (int i = 0; i <= 1023; ++i) {
        Fourier.RealIn(i + 1, isamp[i]);
        Fourier.ImagIn(i + 1, 0);
    }
    for (int i = 0; i <= 511; ++i) {
        float Mag = static_cast<float>(Fourier.ComplexOut(i + 1));
        if (peak != nullptr && Mag > peak->PeakMag) {
            peak->PeakMag = Mag;
            peak->PeakIdx = static_cast<int16_t>(i);
        }
        // Keeps the logarithm finite for a magnitude of 0. The floor comes to about -48.2 dB
        // below, which the later clamp turns into level 0.
        if (Mag <= 0.25f)
            Mag = 0.25f;
        double dBval =
            (20 * std::log(static_cast<double>(Mag / 256)) / std::log(10.0) + 12.041) * 327.8;
        if (dBval > 32767)
            dBval = 32767;
        // Written as a negation so that a NaN also becomes 0.
        if (!(dBval >= 0))
            dBval = 0;
        levels[i] = numtext::toInteger(dBval);
    }
}

}  // namespace velmora
