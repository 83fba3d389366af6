/*
 * Removes images by taking, bin by bin, the minimum of one capture and the next one read
 * backwards, then limits the result to the display's range.
 */
#include "acquisition/capture_chain.h"
#include "numtext/numtext.h"

namespace velmora {

void mergeImage(Segment& lower, const Segment& upper, float dBscale) {
    const float top = static_cast<float>(dBscale * 100.0);
    for (int i = 0; i <= 511; ++i) {
        // Bin 0 is paired with bin 511, bin 100 with bin 411; `upper` itself stays unchanged.
        if (upper[511 - i] < lower[i])
            lower[i] = upper[511 - i];
        double dBval = lower[i];
        if (!(top >= static_cast<float>(dBval)))
            dBval = dBscale * 100.0;
        if (!(dBval >= 0))
            dBval = 0;
        lower[i] = numtext::toInteger(dBval);
    }
}

}  // namespace velmora
