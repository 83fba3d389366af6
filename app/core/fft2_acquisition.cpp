#include <cmath>

#include "core/acquisition.h"
#include "numtext/numtext.h"

namespace velmora {

// The 24 KHz span through the general transform. Its own constants: 327.8 display units per dB
// and a top of 32767; of the averaging choices only "med" acts on this path.
void Acquisition::acquireFft2(StateRecord::IntegerArray<512>& target,
                              StateRecord::IntegerArray<512>& memory, bool trackPeak) {
    for (int i = 0; i <= 1023; ++i) {
        Fourier.RealIn(i + 1, st.Isamp[i]);
        Fourier.ImagIn(i + 1, 0);
    }
    const bool med = panel_.isSelected("Option10");
    for (int i = 0; i <= 511; ++i) {
        st.Mag = static_cast<float>(Fourier.ComplexOut(i + 1));
        if (trackPeak && st.Mag > st.PeakMag) {
            st.PeakMag = st.Mag;
            st.PeakIdx = static_cast<StateRecord::Integer>(i);
        }
        if (st.Mag <= 0.25f)
            st.Mag = 0.25f;
        st.dBval =
            (20 * std::log(static_cast<double>(st.Mag / 256)) / std::log(10.0) + 12.041) * 327.8;
        if (st.dBval > 32767)
            st.dBval = 32767;
        if (!(st.dBval >= 0))
            st.dBval = 0;
        target[i] = numtext::toInteger(st.dBval);
        if (med)
            target[i] = AverageBin(target[i], memory[i], FftAverage::Med);
    }
}

}  // namespace velmora
