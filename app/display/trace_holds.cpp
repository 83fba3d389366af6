/*
 * Folds each trace into running extremes, with held_ telling real levels from the zero fill.
 */
#include "display/trace_holds.h"

#include <algorithm>

namespace velmora {

void TraceHolds::restart() {
    max_.fill(0);
    min_.fill(0);
    held_.reset();
}

void TraceHolds::update(std::span<const int16_t> live, int filled) {
    const int n = std::clamp(filled, 0, std::min(kPoints, static_cast<int>(live.size())));
    for (int i = 0; i < n; ++i) {
        // A first level replaces the fill; otherwise the minimum of positive levels would stay 0.
        if (held_[i]) {
            max_[i] = std::max(max_[i], live[i]);
            min_[i] = std::min(min_[i], live[i]);
        } else {
            max_[i] = min_[i] = live[i];
            held_[i] = true;
        }
    }
}

}  // namespace velmora
