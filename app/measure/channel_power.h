#pragma once

#include "core/trace.h"

namespace velmora::measure {

// The power in a channel, from the bins whose centres lie from lowHz to highHz.
struct ChannelPower {
    double dbfs = 0;   // the bins summed in power over the window's ENBW in bins
    double lowHz = 0;  // centres of the first and the last bin summed
    double highHz = 0;
    int bins = 0;
};

// The power between `lowHz` and `highHz`: a carrier inside reads its level and a band of noise
// its total power. Errors (std::invalid_argument): lowHz not below highHz, no bin between them.
ChannelPower channelPower(const Trace& trace, double lowHz, double highHz);

inline constexpr double kOccupiedPercent = 99;

// The bandwidth holding `percent` of the channel's power, as the edges where (100 - percent) /
// 2 of it lies below and above.
struct OccupiedBandwidth {
    double hz = 0;     // highHz - lowHz
    double lowHz = 0;  // the edges, interpolated within their bins
    double highHz = 0;
    double percent = kOccupiedPercent;
    ChannelPower channel;
};

// Errors (std::invalid_argument): those of channelPower, percent not above 0 and below 100.
OccupiedBandwidth occupiedBandwidth(const Trace& trace, double lowHz, double highHz,
                                    double percent = kOccupiedPercent);

}  // namespace velmora::measure
