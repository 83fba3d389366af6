#include "dsp/bin_to_level.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "dsp/dsp_round.h"

namespace velmora {

namespace {

// Pwr and Mag in single precision. Kept internal so that it is inlined into the loops even where
// the public function could be interposed (position-independent code).
float magnitude(float re, float im) {
    const float pwr = std::fabs(re * re + im * im);
    return std::sqrt(pwr);
}

// The level of a magnitude exactly as defined, step by step.
int16_t exactLevel(float mag, float dBscale) {
    if (mag <= 0.25f) {
        mag = 0.25f;
    }
    double dBval =
        dBscale * (20 * std::log(static_cast<double>(mag / 256)) / std::log(10.0) + 12.041);
    const float upper = dBscale * 100;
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

// A close estimate of dBval before the clamps, for magnitudes above 0.25, cheap enough to
// vectorise. ln(mag) = e * ln 2 + ln f with f in [sqrt(1/2), sqrt(2)) taken from the bits of
// mag, and ln f = 2 atanh(s), s = (f - 1) / (f + 1), |s| < 0.1716, from the series up to s^11.
// The truncation error is below 2 |s|^13 / 13 / (1 - s^2) < 2e-11, which with the factor
// dBscale * 20 / ln 10 stays below dBscale * 2e-10 level units; rounding adds far less.
double estimateDbVal(float mag, float dBscale) {
    const uint32_t bits = std::bit_cast<uint32_t>(mag);
    const uint32_t mantissa = bits & 0x007fffffu;
    // Above sqrt(2) the mantissa is taken as f / 2 with the exponent one higher.
    const uint32_t high = mantissa > 0x3504f3u ? 1u : 0u;
    const int exponent = static_cast<int>(bits >> 23) - 127 + static_cast<int>(high);
    const double f = std::bit_cast<float>(mantissa | (0x3f800000u - (high << 23)));
    const double s = (f - 1) / (f + 1);
    const double s2 = s * s;
    const double series =
        1 + s2 * (1.0 / 3 + s2 * (1.0 / 5 + s2 * (1.0 / 7 + s2 * (1.0 / 9 + s2 * (1.0 / 11)))));
    constexpr double kLn2 = 0.69314718055994530942;
    constexpr double kInvLn10 = 0.43429448190325182765;
    // mag / 256 takes 8 off the exponent.
    const double lnq = (exponent - 8) * kLn2 + 2 * s * series;
    return dBscale * (20 * lnq * kInvLn10 + 12.041);
}

template <bool TrackPeak>
void levelsOf(std::span<const float> re, std::span<const float> im, std::span<int16_t> levels,
              float dBscale, float* peakMag, int16_t* peakIdx) {
    if (re.size() < levels.size() || im.size() < levels.size()) {
        throw std::invalid_argument("binsToLevels needs as many bins as levels");
    }
    // The estimate decides a level where it lies far enough from a rounding boundary of .5 and
    // below the upper clamp. The allowed distance, dBscale * 1e-8, is fifty times the estimate's
    // error bound, so the exact computation, which agrees with the true value far more closely
    // still, rounds the same way. Every other bin, including magnitudes that are not finite,
    // is computed the exact way. Magnitudes up to the floor of 0.25 lie far below level 0.
    const double margin = dBscale * 1e-8;
    const double top = static_cast<double>(dBscale * 100) - 1;
    const bool unestimable = !(dBscale > 0);
    // Chunks keep the vectorisable part apart from the few bins that need more.
    constexpr size_t kChunk = 64;
    float mags[kChunk];
    bool exact[kChunk];
    for (size_t start = 0; start < levels.size(); start += kChunk) {
        const size_t count = std::min(kChunk, levels.size() - start);
        const float* r = re.data() + start;
        const float* i = im.data() + start;
        int16_t* out = levels.data() + start;
        for (size_t n = 0; n < count; ++n) {
            const float mag = magnitude(r[n], i[n]);
            const double estimate = estimateDbVal(mag, dBscale);
            const double rounded = roundHalfEvenSmall(estimate);
            const bool nearTie = std::fabs(estimate - rounded) > 0.5 - margin;
            const bool above = !(mag <= 0.25f);  // NaN included: it goes the exact way
            const bool infinite = !(mag <= std::numeric_limits<float>::max());
            const bool outOfRange = !(estimate < top);
            const double low = rounded < 0 ? 0 : rounded;
            const auto level = static_cast<int16_t>(low < 32767 ? low : 32767);
            mags[n] = mag;
            out[n] = above ? level : int16_t{0};
            // Bitwise operators: no short-circuit branches, so the loop stays vectorisable.
            exact[n] = above & (infinite | nearTie | outOfRange | unestimable);
        }
        for (size_t n = 0; n < count; ++n) {
            if constexpr (TrackPeak) {
                if (mags[n] > *peakMag) {
                    *peakMag = mags[n];
                    *peakIdx = static_cast<int16_t>(start + n);
                }
            }
            if (exact[n]) {
                out[n] = exactLevel(mags[n], dBscale);
            }
        }
    }
}

}  // namespace

float binMagnitude(float re, float im) {
    return magnitude(re, im);
}

int16_t levelOfMagnitude(float mag, float dBscale) {
    return exactLevel(mag, dBscale);
}

int16_t BinToLevel(float re, float im, float dBscale) {
    return exactLevel(magnitude(re, im), dBscale);
}

void binsToLevels(std::span<const float> re, std::span<const float> im, std::span<int16_t> levels,
                  float dBscale) {
    levelsOf<false>(re, im, levels, dBscale, nullptr, nullptr);
}

void binsToLevels(std::span<const float> re, std::span<const float> im, std::span<int16_t> levels,
                  float dBscale, float& peakMag, int16_t& peakIdx) {
    levelsOf<true>(re, im, levels, dBscale, &peakMag, &peakIdx);
}

}  // namespace velmora
