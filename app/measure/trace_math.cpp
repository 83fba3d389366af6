/*
 * Subtracts a reference trace from a live one in display levels. Levels are logarithmic, so their
 * difference is a ratio in dB, provided both traces share one scale. The start, spacing and scale
 * are therefore compared before any point is read.
 */
#include "measure/trace_math.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace velmora::measure {

namespace {

// The tolerance is relative: at 100 MHz it allows 0.1 Hz. Two zeros match, but zero matches no
// other ordinary value.
bool same(double a, double b) {
    return std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b));
}

}  // namespace

Trace difference(const Trace& live, const Trace& reference, int16_t zeroLevel) {
    if (zeroLevel < 0)
        throw std::invalid_argument("difference: the zero level must lie within 0..32767");
    if (!same(live.startHz, reference.startHz) ||
        !same(live.hertzPerPoint, reference.hertzPerPoint))
        throw std::invalid_argument(
            "difference: the traces must start at the same frequency with the same spacing");
    if (!same(live.processing.levelsPerDb, reference.processing.levelsPerDb))
        throw std::invalid_argument("difference: the traces must have the same levels a dB");
    Trace diff;
    diff.kind = live.kind;
    diff.startHz = live.startHz;
    diff.hertzPerPoint = live.hertzPerPoint;
    diff.span = live.span;
    // A point needs a level in both traces, so the shorter fill sets the length.
    diff.filled = std::min(live.filled, reference.filled);
    diff.processing = live.processing;
    for (int p = 0; p < diff.filled; ++p) {
        const auto at = static_cast<size_t>(p);
        // The sum is formed in int so that it cannot wrap before the limit: 16384 + 30000 - 1000 =
        // 45384 becomes 32767.
        const int level = zeroLevel + live.levels[at] - reference.levels[at];
        diff.levels[at] = static_cast<int16_t>(std::clamp(level, 0, 32767));
    }
    return diff;
}

}  // namespace velmora::measure
