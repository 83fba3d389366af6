/*
 * Shrinks or stretches a row of levels to a given number of points by taking maxima.
 */
#include "wideband/max_per_point.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace velmora::wideband {

void maxPerPoint(std::span<const float> levels, std::span<float> points) {
    if (levels.empty() || points.empty())
        throw std::invalid_argument("maxPerPoint: levels and points must not be empty");
    const uint64_t bins = levels.size();
    const uint64_t count = points.size();
    for (uint64_t p = 0; p < count; ++p) {
        const uint64_t first = p * bins / count;
        // Ten bins in four points give the runs 0-1, 2-4, 5-6 and 7-9. Using first + 1 as the
        // least end keeps the run from being empty when points outnumber bins.
        const uint64_t end = std::max(first + 1, (p + 1) * bins / count);
        points[p] = *std::max_element(levels.begin() + static_cast<std::ptrdiff_t>(first),
                                      levels.begin() + static_cast<std::ptrdiff_t>(end));
    }
}

}  // namespace velmora::wideband
