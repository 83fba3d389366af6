/*
 * Turns a transform bin into an Integer level on a dB scale, limited at both ends; a magnitude of
 * 256 gives 12.041 * 327.67, rounded to 3945.
 */
#include "core/bin_to_level.h"

#include <cmath>

#include "core/dsp_round.h"

namespace velmora {

float binMagnitude(float re, float im) {
    const float pwr = std::fabs(re * re + im * im);
    return std::sqrt(pwr);
}

int16_t levelOfMagnitude(float mag, float dBscale) {
    // The floor keeps the logarithm away from zero; it lies near -48 dB, so it ends as level 0.
    if (mag <= 0.25f) {
        mag = 0.25f;
    }
    double dBval =
        dBscale * (20 * std::log(static_cast<double>(mag / 256)) / std::log(10.0) + 12.041);
    const float upper = dBscale * 100;
    // Written as a negated comparison, so a NaN level also takes the upper limit.
    if (!(upper >= static_cast<float>(dBval))) {
        dBval = upper;
    }
    if (!(dBval >= 0)) {
        dBval = 0;
    }
    // Only a dBscale larger than the program's 327.67 could leave the Integer range.
    if (dBval > 32767) {
        dBval = 32767;
    }
    return static_cast<int16_t>(roundHalfEvenSmall(dBval));
}

int16_t BinToLevel(float re, float im, float dBscale) {
    return levelOfMagnitude(binMagnitude(re, im), dBscale);
}

}  // namespace velmora
