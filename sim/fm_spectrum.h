#pragma once

#include <cmath>

namespace sim {

// The spectrum of a carrier frequency-modulated by a sine (deviation D, modulating rate R,
// index beta = D / R): lines at the carrier + n R, n = ..., -1, 0, 1, ..., each holding
// J_n(beta)^2 of the carrier's power.
inline double fmLinePower(double beta, int n) {
    const double line = std::cyl_bessel_j(std::abs(n), beta);
    return line * line;
}

// The bandwidth holding `fraction` of an FM signal's power, from its lowest to its highest line
// counted: 2 K R, K the fewest lines each side of the carrier (carrier + -K R) that hold it,
// J_0^2 + 2 (J_1^2 + ... + J_K^2) >= fraction.
inline double fmOccupiedBandwidthHz(double deviationHz, double rateHz, double fraction) {
    const double beta = deviationHz / rateHz;
    double held = fmLinePower(beta, 0);
    int k = 0;
    while (held < fraction) {
        ++k;
        held += 2 * fmLinePower(beta, k);
    }
    return 2 * k * rateHz;
}

}  // namespace sim
