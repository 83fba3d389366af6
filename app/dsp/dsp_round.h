#pragma once

namespace velmora {

// Rounds to the nearest integer, ties to even, for |value| < 2^51: adding 1.5 * 2^52 leaves the
// sum at integer resolution (rounded in the default mode, to nearest even), and subtracting it
// again is exact. Unlike std::rint it needs no branch, so loops over it vectorise. Must not be
// compiled with reassociating options (-ffast-math).
inline double roundHalfEvenSmall(double value) {
    constexpr double kShift = 6755399441055744.0;
    return (value + kShift) - kShift;
}

}  // namespace velmora
