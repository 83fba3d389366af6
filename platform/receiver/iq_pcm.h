#pragma once

#include <complex>
#include <cstdint>
#include <span>

namespace receiver {

// Writes complex baseband as the sound card's frames: 16-bit I on the left, Q on the right,
// 1.0 being full scale (32767), so that a full-scale complex sine reads as a full-scale tone on
// the sound card. `gain` scales first; what lies beyond full scale clips. Inverted, the
// spectrum is mirrored (Q negated), as the board's mixer delivers it from the DDS's image.
void toPcm(std::span<const std::complex<float>> in, float gain, bool inverted,
           std::span<int16_t> interleaved);

}  // namespace receiver
