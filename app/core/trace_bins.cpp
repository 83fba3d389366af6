/*
 * Maps frequencies and chart points to bin numbers, and gives the full-scale level in dB.
 */
#include <algorithm>
#include <cmath>

#include "core/trace.h"

namespace velmora {

double fullScaleCarrierDb(double coherentGain) {
    return 20 * std::log10(32767.0 * 512 * coherentGain / 256) + 12.041 - 100;
}

std::optional<size_t> TraceBins::binAt(double hz) const {
    const double at = std::floor((hz - startHz) / binHz);
    // The negated test also turns away NaN, as 0 / 0 gives when binHz is 0.
    if (!(at >= 0) || at >= static_cast<double>(dBfs.size()))
        return std::nullopt;
    return static_cast<size_t>(at);
}

size_t TraceBins::highestBinOf(int point, int points) const {
    const size_t n = dBfs.size();
    const size_t m = static_cast<size_t>(points);
    const size_t first = static_cast<size_t>(point) * n / m;
    // With fewer bins than points a range can be empty, so it is widened to one bin: 256 bins on
    // 512 points give point 2 bin 1.
    const size_t end = std::max((static_cast<size_t>(point) + 1) * n / m, first + 1);
    return static_cast<size_t>(
        std::max_element(dBfs.begin() + static_cast<ptrdiff_t>(first),
                         dBfs.begin() + static_cast<ptrdiff_t>(std::min(end, n))) -
        dBfs.begin());
}

}  // namespace velmora
