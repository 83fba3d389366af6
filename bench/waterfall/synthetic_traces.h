#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "automation/variant.h"

namespace nimbrel::bench {

// Display levels (0 ... 32767 for -100 ... 0 dB) of a carrier that drifts across the span over
// a noise floor, as a receiver shows a slowly tuning signal.
class SyntheticSpectra {
  public:
    explicit SyntheticSpectra(int points, unsigned seed = 1) : points_(points), random_(seed) {}

    std::vector<int16_t> next() {
        constexpr double kLevelPerDb = 327.67;
        const double centre = points_ * (0.2 + 0.6 * (0.5 + 0.5 * std::sin(line_ * 0.02))) +
                              6.0 * std::sin(line_ * 0.31);
        std::normal_distribution<double> noise(0.0, 2.5);
        std::vector<int16_t> levels(static_cast<size_t>(points_));
        for (int i = 0; i < points_; ++i) {
            const double offset = (i - centre) / 3.0;
            const double carrierDb = -25.0 - 3.0 * offset * offset;
            const double floorDb = -88.0 + noise(random_);
            // A second, weaker carrier that stays put.
            const double spurOffset = (i - points_ * 0.7) / 1.5;
            const double spurDb = -60.0 - 6.0 * spurOffset * spurOffset;
            const double db = std::max({carrierDb, floorDb, spurDb});
            levels[i] = static_cast<int16_t>(std::clamp((db + 100.0) * kLevelPerDb, 0.0, 32767.0));
        }
        ++line_;
        return levels;
    }

    static automation::Variant asVariant(const std::vector<int16_t>& levels) {
        return automation::Variant::fromArray(
            automation::SafeArray::ofI2(levels.data(), levels.size()));
    }

  private:
    int points_;
    int line_ = 0;
    std::mt19937 random_;
};

}  // namespace nimbrel::bench
