#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "measure/noise_density.h"

// The mean that white noise reads through the detection of a trace, in units of its true mean
// power. Each capture's bin of noise is exponential in power (X, mean 1); a bin's level is the
// mean of `powerAverages` of them (G / M) taken in dB, then the exponential average of those dB
// levels, capture by capture, with weights w (1 - w)^j; in the bin's power that average is
// Y = prod_j (G_j / M)^(w_j). A bin merged with its image capture keeps min(Y1, Y2); a point
// keeps the highest of k bins.
//
// E[Y] has a closed form, prod_j Gamma(M + w_j) / (Gamma(M) M^w_j): with M = 1 and w -> 0 it
// tends to exp(-Euler's gamma), the 2.51 dB of the log average. The min and the max need the
// distribution of ln Y, whose characteristic function is the product over j of
// Gamma(M + i w_j t) / (Gamma(M) M^(i w_j t)); it is inverted numerically (Gil-Pelaez) and the
// mean of the detected level integrated from its distribution.

namespace velmora::measure {

namespace {

using Complex = std::complex<double>;

// ln Gamma(z) for Re z >= 1 (Lanczos, g = 7), up to a multiple of 2 pi i.
Complex logGamma(Complex z) {
    static constexpr double kCoefficients[] = {
        0.99999999999980993,  676.5203681218851,     -1259.1392167224028,
        771.32342877765313,   -176.61502916214059,   12.507343278686905,
        -0.13857109526572012, 9.9843695780195716e-6, 1.5056327351493116e-7};
    z -= 1.0;
    Complex x = kCoefficients[0];
    for (int i = 1; i < 9; ++i)
        x += kCoefficients[i] / (z + static_cast<double>(i));
    const Complex t = z + 7.5;
    return 0.5 * std::log(2 * std::numbers::pi) + (z + 0.5) * std::log(t) - t + std::log(x);
}

// The weights of the exponential average from the newest capture back, until they no longer
// count.
std::vector<double> averageWeights(double newest) {
    std::vector<double> weights;
    for (double w = newest; w > 1e-13 && weights.size() < 100000; w *= 1 - newest)
        weights.push_back(w);
    return weights;
}

struct Detection {
    double newest;
    int powerAverages;
    int binsPerPoint;
    bool imageMerged;
    auto key() const { return std::tuple(newest, powerAverages, binsPerPoint, imageMerged); }
};

// ln E[Y], in closed form.
double logMeanOfBin(const Detection& d) {
    const double m = d.powerAverages;
    double sum = 0;
    for (double w : averageWeights(d.newest))
        sum += std::lgamma(m + w) - std::lgamma(m) - w * std::log(m);
    return sum;
}

// E[T] of the detected point, from the distribution of ln Y.
double meanOfPoint(const Detection& d) {
    const std::vector<double> weights = averageWeights(d.newest);
    const double m = d.powerAverages;
    const double lgm = std::lgamma(m);
    const auto characteristic = [&](double t) {
        Complex sum = 0;
        for (double w : weights)
            sum += logGamma(Complex(m, w * t)) - lgm - Complex(0, w * t * std::log(m));
        return std::exp(sum);
    };

    // ln Y on a grid from kLow to kHigh: below kLow the detected level is 0 with certainty
    // less than e^kLow, above kHigh it exceeds e^kHigh with probability below k e^-90.
    constexpr double kLow = -14;
    constexpr double kHigh = 4.5;
    constexpr double kStep = 0.005;
    const int n = static_cast<int>((kHigh - kLow) / kStep) + 1;
    // Gil-Pelaez: F(x) = 1/2 - (1/pi) integral over t > 0 of Im(e^(-itx) phi(t)) / t, by the
    // midpoint rule, until phi has fallen below 1e-14.
    std::vector<double> cdf(static_cast<size_t>(n), 0.5);
    constexpr double kDt = 0.02;
    for (int j = 0; j < 200000; ++j) {
        const double t = (j + 0.5) * kDt;
        const Complex phi = characteristic(t);
        if (std::abs(phi) < 1e-14)
            break;
        Complex turn = std::polar(1.0, -t * kLow);
        const Complex step = std::polar(1.0, -t * kStep);
        const double scale = kDt / (std::numbers::pi * t);
        for (int i = 0; i < n; ++i) {
            cdf[static_cast<size_t>(i)] -= scale * (turn * phi).imag();
            turn *= step;
        }
    }
    // E[T] = integral of (1 - F_T(e^x)) e^x dx, Simpson's rule, plus e^kLow for what lies below.
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const double f = std::clamp(cdf[static_cast<size_t>(i)], 0.0, 1.0);
        const double merged = d.imageMerged ? 1 - (1 - f) * (1 - f) : f;
        const double x = kLow + i * kStep;
        const double tail = (1 - std::pow(merged, d.binsPerPoint)) * std::exp(x);
        const double weight = i == 0 || i == n - 1 ? 1 : i % 2 == 1 ? 4 : 2;
        sum += weight * tail;
    }
    return sum * kStep / 3 + std::exp(kLow);
}

}  // namespace

double noiseDetectionBiasDb(const TraceProcessing& processing) {
    const Detection d{processing.dbAverageWeight, processing.powerAverages, processing.binsPerPoint,
                      processing.imageMerged};
    if (!(d.newest > 0 && d.newest <= 1) || d.powerAverages < 1 || d.binsPerPoint < 1)
        throw std::invalid_argument(
            "noiseDetectionBiasDb: the newest capture's weight must lie in (0, 1], the power "
            "averages and the bins a point at least 1");
    // The integration takes milliseconds, the closed form microseconds: each detection is
    // worked out once.
    static std::mutex mutex;
    static std::map<decltype(d.key()), double> known;
    const std::lock_guard lock(mutex);
    auto [at, added] = known.try_emplace(d.key(), 0.0);
    if (added) {
        at->second = d.binsPerPoint == 1 && !d.imageMerged
                         ? 10 * logMeanOfBin(d) / std::numbers::ln10
                         : 10 * std::log10(meanOfPoint(d));
    }
    return at->second;
}

}  // namespace velmora::measure
