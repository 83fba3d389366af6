/*
 * Measures the power in a band of a trace, and the width that holds a given share of it. Both
 * measurements convert the trace to a spectrum and let channelOf() pick the bins and sum their
 * linear powers. powerOf() turns the sum into a level, and crossing() walks the same bins to find
 * the edges of the occupied bandwidth.
 */
#include "measure/channel_power.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "measure/trace_spectrum.h"

namespace velmora::measure {

namespace {

// The bins whose centres lie from lowHz to highHz, and their powers.
struct Channel {
    // powers[i] belongs to bin first + i of the spectrum.
    int first = 0;
    std::vector<double> powers;
    double sum = 0;
};

Channel channelOf(const TraceSpectrum& spectrum, double lowHz, double highHz, const char* caller) {
    if (!(lowHz < highHz))
        throw std::invalid_argument(std::string(caller) +
                                    ": the low frequency must lie below the high");
    // Written as a negation so that NaN is refused as well; powerOf() divides by this value.
    if (!(spectrum.enbwBins > 0))
        throw std::invalid_argument(std::string(caller) +
                                    ": the trace must carry its window's noise bandwidth");
    // Rounded inwards, then clamped to the trace: with bins of 10 Hz from 100 Hz, 125 to 160 Hz
    // takes bins 3 to 6. A range between two centres, such as 121 to 129 Hz, gives first 3 and
    // last 2, and is refused below.
    const int first =
        std::max(static_cast<int>(std::ceil((lowHz - spectrum.firstHz) / spectrum.binHz)), 0);
    const int last =
        std::min(static_cast<int>(std::floor((highHz - spectrum.firstHz) / spectrum.binHz)),
                 spectrum.size() - 1);
    if (first > last)
        throw std::invalid_argument(std::string(caller) +
                                    ": no bin of the trace lies between the frequencies");
    Channel channel;
    channel.first = first;
    channel.powers.resize(static_cast<size_t>(last - first + 1));
    for (int b = first; b <= last; ++b) {
        const double p = spectrum.power(b);
        channel.powers[static_cast<size_t>(b - first)] = p;
        channel.sum += p;
    }
    return channel;
}

ChannelPower powerOf(const TraceSpectrum& spectrum, const Channel& channel) {
    ChannelPower power;
    // The window spreads a tone over several bins, whose sum is too high by its noise bandwidth: a
    // sum of 1.5 with 1.5 bins is 0 dBFS. A sum of 0 gives minus infinity.
    power.dbfs = 10 * std::log10(channel.sum / spectrum.enbwBins);
    power.bins = static_cast<int>(channel.powers.size());
    power.lowHz = spectrum.centreOf(channel.first);
    power.highHz = spectrum.centreOf(channel.first + power.bins - 1);
    return power;
}

// Where, in hertz, the power summed from the channel's low edge reaches `share`: within the bin
// that crosses it, in proportion to its power, each bin spanning its centre +- binHz / 2.
double crossing(const TraceSpectrum& spectrum, const Channel& channel, double share) {
    const double target = share * channel.sum;
    double below = 0;
    for (size_t i = 0; i < channel.powers.size(); ++i) {
        const double p = channel.powers[i];
        // Requiring p > 0 avoids a division by zero. With powers 1, 2, 1 and a share of 0.5 the
        // target is 2: the second bin crosses it halfway, at its centre.
        if (below + p >= target && p > 0) {
            const double lowerEdge =
                spectrum.centreOf(channel.first + static_cast<int>(i)) - spectrum.binHz / 2;
            return lowerEdge + (target - below) / p * spectrum.binHz;
        }
        below += p;
    }
    // Reached when rounding leaves the running sum just short of the target, or when every power
    // is zero: the upper edge of the last bin is the answer.
    return spectrum.centreOf(channel.first + static_cast<int>(channel.powers.size()) - 1) +
           spectrum.binHz / 2;
}

}  // namespace

ChannelPower channelPower(const Trace& trace, double lowHz, double highHz) {
    const TraceSpectrum spectrum = spectrumOf(trace);
    return powerOf(spectrum, channelOf(spectrum, lowHz, highHz, "channelPower"));
}

OccupiedBandwidth occupiedBandwidth(const Trace& trace, double lowHz, double highHz,
                                    double percent) {
    if (!(percent > 0 && percent < 100))
        throw std::invalid_argument(
            "occupiedBandwidth: the percentage must lie above 0 and below 100");
    const TraceSpectrum spectrum = spectrumOf(trace);
    const Channel channel = channelOf(spectrum, lowHz, highHz, "occupiedBandwidth");
    OccupiedBandwidth obw;
    obw.percent = percent;
    obw.channel = powerOf(spectrum, channel);
    // What is left out is split evenly between the two sides: 99 percent leaves 0.005 on each, so
    // the edges lie where the sum reaches 0.005 and 0.995.
    const double outside = (1 - percent / 100) / 2;
    obw.lowHz = crossing(spectrum, channel, outside);
    obw.highHz = crossing(spectrum, channel, 1 - outside);
    obw.hz = obw.highHz - obw.lowHz;
    return obw;
}

}  // namespace velmora::measure
