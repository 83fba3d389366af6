#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include "measure/noise_density.h"

namespace {

using velmora::TraceProcessing;
using velmora::measure::noiseDetectionBiasDb;

TraceProcessing detection(double newest, int binsPerPoint, bool merged, int powerAverages = 1) {
    TraceProcessing p;
    p.dbAverageWeight = newest;
    p.binsPerPoint = binsPerPoint;
    p.imageMerged = merged;
    p.powerAverages = powerAverages;
    return p;
}

double harmonic(int k) {
    double h = 0;
    for (int i = 1; i <= k; ++i)
        h += 1.0 / i;
    return h;
}

// Cases with a closed form. Unaveraged bins are exponential: the highest of k has the mean
// H_k, the smaller of two captures is exponential of mean 1/2. The exponential average in dB
// of one bin has the mean prod_j Gamma(1 + w (1 - w)^j) (worked out independently to the digits
// below), tending to exp(-Euler's gamma) for a long average. The highest of k and the smaller of
// two go through the numerical inversion, the rest through the closed form.
TEST(NoiseDetectionBias, ClosedFormCases) {
    struct Case {
        double newest;
        int binsPerPoint;
        bool merged;
        int powerAverages;
        double biasDb;
    };
    const Case cases[] = {
        {1, 1, false, 1, 0},
        {1, 1, false, 64, 0},  // a mean in power
        {0.75, 1, false, 1, -0.86968},
        {0.5, 1, false, 1, -1.50723},
        {0.25, 1, false, 1, -2.03783},
        {0.001, 1, false, 1, -10 * 0.5772156649 / std::log(10.0)},
        {1, 2, false, 1, 10 * std::log10(harmonic(2))},
        {1, 4, false, 1, 10 * std::log10(harmonic(4))},
        {1, 512, false, 1, 10 * std::log10(harmonic(512))},
        {1, 1, true, 1, 10 * std::log10(0.5)},
        {1, 4, true, 1, 10 * std::log10(harmonic(4) / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "weight " << c.newest << ", " << c.binsPerPoint
                                          << " bins, merged " << c.merged);
        EXPECT_NEAR(
            noiseDetectionBiasDb(detection(c.newest, c.binsPerPoint, c.merged, c.powerAverages)),
            c.biasDb, 0.002);
    }
}

// An averaged trace's highest of several bins, or smaller of two captures, has no closed form:
// the inversion against a simulation of the chain's statistics (200,000 points, 0.01 dB).
TEST(NoiseDetectionBias, AveragedAndGroupedBinsMatchASimulation) {
    struct Case {
        double newest;
        int binsPerPoint;
        bool merged;
    };
    const Case cases[] = {{0.5, 1, true}, {0.25, 4, false}, {0.75, 2, true}};
    for (const Case& c : cases) {
        std::mt19937_64 random(7);
        std::exponential_distribution<double> noise(1.0);
        constexpr int kPoints = 200000;
        // The average's memory runs in from its start before each point is read.
        const auto averagedBin = [&] {
            double db = 10 * std::log10(noise(random));
            for (int j = 0; j < 40; ++j)
                db = c.newest * 10 * std::log10(noise(random)) + (1 - c.newest) * db;
            return std::pow(10.0, db / 10);
        };
        double sum = 0;
        for (int p = 0; p < kPoints; ++p) {
            double point = 0;
            for (int b = 0; b < c.binsPerPoint; ++b)
                point = std::max(point,
                                 c.merged ? std::min(averagedBin(), averagedBin()) : averagedBin());
            sum += point;
        }
        SCOPED_TRACE(::testing::Message() << "weight " << c.newest << ", " << c.binsPerPoint
                                          << " bins, merged " << c.merged);
        EXPECT_NEAR(noiseDetectionBiasDb(detection(c.newest, c.binsPerPoint, c.merged)),
                    10 * std::log10(sum / kPoints), 0.03);
    }
}

TEST(NoiseDetectionBias, RefusesWhatNoDetectionIs) {
    EXPECT_THROW(noiseDetectionBiasDb(detection(0, 1, false)), std::invalid_argument);
    EXPECT_THROW(noiseDetectionBiasDb(detection(1.5, 1, false)), std::invalid_argument);
    EXPECT_THROW(noiseDetectionBiasDb(detection(1, 0, false)), std::invalid_argument);
    EXPECT_THROW(noiseDetectionBiasDb(detection(1, 1, false, 0)), std::invalid_argument);
}

}  // namespace
