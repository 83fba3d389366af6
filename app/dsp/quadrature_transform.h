#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace velmora {

// One capture transformed as the complex signal I + jQ: 1024 bins from rate/2 below the LO up
// to one bin short of rate/2 above it, level i standing for LO + (i - kQuadratureCentre) x
// rate / 1024.
inline constexpr int kQuadratureBins = 1024;
inline constexpr int kQuadratureCentre = 512;

class QuadratureTransform {
  public:
    // The display levels (0..32767, dBscale a dB) of windowed I and Q samples (1024 each), so
    // that a carrier reads the level the I-only transform gives it above the LO. `mirrored`:
    // the capture's spectrum is inverted (an LO taken from the DDS image), so the level of LO + f
    // is read at -f. Each span must hold at least 1024 elements (std::invalid_argument
    // otherwise).
    void levels(std::span<const int16_t> isamp, std::span<const int16_t> qsamp,
                std::span<int16_t> levels, float dBscale, bool mirrored);

  private:
    std::array<float, kQuadratureBins> reI_{}, imI_{}, reQ_{}, imQ_{}, re_{}, im_{};
};

// Takes the bins `inner` to `outer` either side of a capture's centre from its levels into the
// points of a trace, point p covering bins p x binsPerPoint onward and the capture's centre
// lying at bin `centre`: each point keeps the largest level it receives, so captures that
// overlap build one trace.
void stitchSlices(std::span<const int16_t> levels, int centre, int binsPerPoint, int inner,
                  int outer, std::span<int16_t> points);

}  // namespace velmora
