#include "measure/channel_power.h"

namespace velmora::measure {

ChannelPower channelPower(const Trace&, double, double) {
    return {};
}
OccupiedBandwidth occupiedBandwidth(const Trace&, double, double, double) {
    return {};
}

}  // namespace velmora::measure
