#include "acquisition/acquisition.h"
#include "numtext/numtext.h"

namespace velmora {

// Each point of the lower segment keeps the smaller of its level and the level of the upper
// segment's mirrored point, which holds the same frequency without the image.
void Acquisition::ImageMerge(AcquisitionState::Segment& lower,
                             const AcquisitionState::Segment& upper) {
    const float top = static_cast<float>(st.dBscale * 100.0);
    for (int i = 0; i <= 511; ++i) {
        if (upper[511 - i] < lower[i])
            lower[i] = upper[511 - i];
        double dBval = lower[i];
        if (!(top >= static_cast<float>(dBval)))
            dBval = st.dBscale * 100.0;
        if (!(dBval >= 0))
            dBval = 0;
        lower[i] = numtext::toInteger(dBval);
    }
}

}  // namespace velmora
