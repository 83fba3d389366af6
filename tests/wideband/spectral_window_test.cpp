#include "wideband/spectral_window.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <vector>

namespace {

using velmora::wideband::equivalentNoiseBandwidth;
using velmora::wideband::WindowShape;
using velmora::wideband::windowTable;

// The documented noise bandwidth and coherent gain are those of the table the estimator uses,
// at any size it runs.
TEST(SpectralWindow, TablesHaveTheirDocumentedNoiseBandwidthAndGain) {
    struct Case {
        WindowShape shape;
        double enbwBins;
        double coherentGain;
        double firstValue;
    };
    for (const Case& c : {Case{WindowShape::Hann, 1.5, 0.5, 0},
                          Case{WindowShape::Blackman, 1.7268, 0.42, 0},
                          Case{WindowShape::BlackmanHarris, 2.0044, 0.35875, 6e-5}}) {
        EXPECT_NEAR(equivalentNoiseBandwidth(c.shape), c.enbwBins, 1e-4);
        for (int size : {256, 4096, 65536}) {
            SCOPED_TRACE(size);
            const std::vector<float> w = windowTable(c.shape, size);
            ASSERT_EQ(w.size(), static_cast<size_t>(size));
            const double sum = std::accumulate(w.begin(), w.end(), 0.0);
            const double squares = std::inner_product(w.begin(), w.end(), w.begin(), 0.0);
            EXPECT_NEAR(size * squares / (sum * sum), c.enbwBins, 1e-4);
            EXPECT_NEAR(sum / size, c.coherentGain, 1e-6);
            // Periodic: the first point is the minimum and the middle one the peak of 1.
            EXPECT_NEAR(w[0], c.firstValue, 1e-6);
            EXPECT_NEAR(w[static_cast<size_t>(size / 2)], 1.0, 1e-4);
        }
    }
}

TEST(SpectralWindow, RejectsAnEmptyTable) {
    EXPECT_THROW(windowTable(WindowShape::Hann, 0), std::invalid_argument);
}

}  // namespace
