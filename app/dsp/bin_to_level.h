#pragma once

#include <cstdint>
#include <span>

namespace velmora {

// The steps of BinToLevel, apart so that a pass can track the peak magnitude between them.

// Pwr = |re*re + im*im| and Mag = its square root, both in single precision.
float binMagnitude(float re, float im);

// The display level 0..32767 (L / dBscale - 100 dB) of a bin magnitude: magnitudes up to 0.25
// count as 0.25; dBscale * (20 * ln(Mag / 256) / ln(10) + 12.041) in double precision, limited
// to dBscale * 100 (as Single) from above and to 0 from below, rounded ties to even. A magnitude
// of 64 or less gives 0, 6,400,000 gives 32767 (dBscale = 327.67).
int16_t levelOfMagnitude(float mag, float dBscale);

// The level of one bin (re, im) of the fixed FFT.
int16_t BinToLevel(float re, float im, float dBscale);

// BinToLevel for bins 0..levels.size()-1 at once, with identical results. re and im must hold
// at least as many elements as levels (std::invalid_argument otherwise).
void binsToLevels(std::span<const float> re, std::span<const float> im, std::span<int16_t> levels,
                  float dBscale);
// The same, also tracking the largest magnitude as a pass does before the floor of 0.25: a bin
// whose magnitude is greater than peakMag replaces peakMag and peakIdx.
void binsToLevels(std::span<const float> re, std::span<const float> im, std::span<int16_t> levels,
                  float dBscale, float& peakMag, int16_t& peakIdx);

}  // namespace velmora
