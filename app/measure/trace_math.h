#pragma once

#include "core/trace.h"

namespace velmora::measure {

// The level a difference of 0 dB shows at: the middle of the display.
inline constexpr int16_t kDifferenceZeroLevel = 16384;

// Live minus reference, point by point, as a trace the chart shows: each point
// `zeroLevel` + (live - reference), limited to 0..32767, in the live trace's scale; its
// frequencies, span and filled points those of the live trace, no peak, no bins. Errors
// (std::invalid_argument): the traces' start, spacing or scale differ, zeroLevel outside
// 0..32767.
Trace difference(const Trace& live, const Trace& reference,
                 int16_t zeroLevel = kDifferenceZeroLevel);

}  // namespace velmora::measure
