#include <cmath>

#include "acquisition/acquisition.h"
#include "numtext/numtext.h"

namespace velmora {

// The 24 KHz span through the general transform. Its own constants: 327.8 display units per dB
// and a top of 32767; of the averaging choices only "med" acts on this path.
void Acquisition::acquireFft2(AcquisitionState::Segment& target, AcquisitionState::Segment& memory,
                              bool trackPeak) {
    for (int i = 0; i <= 1023; ++i) {
        Fourier.RealIn(i + 1, as.Isamp[i]);
        Fourier.ImagIn(i + 1, 0);
    }
    const bool med = settings_.averaging == FftAverage::Med;
    for (int i = 0; i <= 511; ++i) {
        float Mag = static_cast<float>(Fourier.ComplexOut(i + 1));
        if (trackPeak && Mag > as.PeakMag) {
            as.PeakMag = Mag;
            as.PeakIdx = static_cast<StateRecord::Integer>(i);
        }
        if (Mag <= 0.25f)
            Mag = 0.25f;
        double dBval =
            (20 * std::log(static_cast<double>(Mag / 256)) / std::log(10.0) + 12.041) * 327.8;
        if (dBval > 32767)
            dBval = 32767;
        if (!(dBval >= 0))
            dBval = 0;
        target[i] = numtext::toInteger(dBval);
        if (med)
            target[i] = AverageBin(target[i], memory[i], FftAverage::Med);
    }
}

}  // namespace velmora
