#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "measure/channel_power.h"
#include "measure/noise_density.h"
#include "measure/peak_table.h"
#include "measure/trace_spectrum.h"
#include "numtext/numtext.h"
#include "remote/rig_control.h"
#include "remote/rig_request.h"

// The measurement commands: each reads the trace the chart shows and answers in the unit of the
// level scale the window gave (dBFS until a calibration is made, dBm after).

namespace velmora::remote {

namespace {

// The numbers of a request's arguments, separated by blanks; nullopt for anything else, or for
// fewer than `least` or more than `most` of them.
std::optional<std::vector<double>> measureArguments(std::string_view text, size_t least,
                                                    size_t most) {
    std::vector<double> numbers;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find_first_of(" \t", at), text.size());
        if (end > at) {
            double value = 0;
            const auto [stop, ec] = std::from_chars(text.data() + at, text.data() + end, value);
            if (ec != std::errc() || stop != text.data() + end || !std::isfinite(value))
                return std::nullopt;
            numbers.push_back(value);
        }
        at = end + 1;
    }
    if (numbers.size() < least || numbers.size() > most)
        return std::nullopt;
    return numbers;
}

}  // namespace

measure::LevelScale RigControl::levelScale() const {
    return levelScale_ ? levelScale_() : measure::LevelScale{};
}

RigControl::Answer RigControl::measured(const std::function<Answer(const Trace&)>& body) const {
    const Trace& trace = ctx_.st.Shown;
    if (!(trace.hertzPerPoint > 0))
        return Answer::failure(RigError::NotAvailable);
    try {
        return body(trace);
    } catch (const std::invalid_argument&) {
        return Answer::failure(RigError::InvalidArgument);
    }
}

// \velmora_get_rbw: the resolution bandwidth in hertz.
RigControl::Answer RigControl::getRbw() {
    return measured([](const Trace& trace) {
        const std::optional<double> rbw = measure::knownResolutionBandwidthHz(trace);
        if (!rbw)
            return Answer::failure(RigError::NotAvailable);
        return Answer::value("RBW", numtext::fixed(*rbw, 2));
    });
}

// \velmora_get_unit: the unit of every level the measurements answer, dBFS or dBm.
RigControl::Answer RigControl::getUnit() {
    return Answer::value("Unit", levelScale().calibration.unit());
}

// \velmora_get_channel_power LOW HIGH: the power of the bins from LOW to HIGH hertz.
RigControl::Answer RigControl::getChannelPower(const Request& request) {
    const auto args = measureArguments(request.args, 2, 2);
    if (!args)
        return Answer::failure(RigError::InvalidArgument);
    return measured([&](const Trace& trace) {
        const measure::ChannelPower power = measure::channelPower(trace, (*args)[0], (*args)[1]);
        return Answer::value("Channel Power", numtext::fixed(levelScale().level(power.dbfs), 2));
    });
}

// \velmora_get_obw LOW HIGH [PERCENT]: the bandwidth holding PERCENT (99) of the channel's
// power, its edges and that power.
RigControl::Answer RigControl::getObw(const Request& request) {
    const auto args = measureArguments(request.args, 2, 3);
    if (!args)
        return Answer::failure(RigError::InvalidArgument);
    return measured([&](const Trace& trace) {
        const double percent = args->size() == 3 ? (*args)[2] : measure::kOccupiedPercent;
        const measure::OccupiedBandwidth obw =
            measure::occupiedBandwidth(trace, (*args)[0], (*args)[1], percent);
        return Answer{RigError::Ok,
                      {{"Occupied Bandwidth", numtext::fixed(obw.hz, 1)},
                       {"Low Edge", numtext::fixed(obw.lowHz, 1)},
                       {"High Edge", numtext::fixed(obw.highHz, 1)},
                       {"Channel Power", numtext::fixed(levelScale().level(obw.channel.dbfs), 2)}},
                      false};
    });
}

// \velmora_get_noise HZ: the noise density at HZ, in the level's unit a hertz.
RigControl::Answer RigControl::getNoise(const Request& request) {
    const auto args = measureArguments(request.args, 1, 1);
    if (!args)
        return Answer::failure(RigError::InvalidArgument);
    return measured([&](const Trace& trace) {
        if (!measure::knownResolutionBandwidthHz(trace))
            return Answer::failure(RigError::NotAvailable);
        const measure::NoiseDensity noise = measure::noiseDensity(trace, (*args)[0]);
        return Answer::value("Noise Density",
                             numtext::fixed(levelScale().level(noise.dbfsPerHz), 2));
    });
}

// \velmora_get_peaks N [THRESHOLD [SEPARATION]]: the strongest N peaks above THRESHOLD (in the
// level's unit; -100 dBFS) at least SEPARATION hertz (0) apart, strongest first, each its
// frequency and level on a line.
RigControl::Answer RigControl::getPeaks(const Request& request) {
    const auto args = measureArguments(request.args, 1, 3);
    if (!args || (*args)[0] != std::floor((*args)[0]) || (*args)[0] < 1 || (*args)[0] > 1000)
        return Answer::failure(RigError::InvalidArgument);
    return measured([&](const Trace& trace) {
        const measure::LevelScale scale = levelScale();
        measure::PeakSearch search;
        search.count = static_cast<int>((*args)[0]);
        if (args->size() > 1)
            search.thresholdDbfs = scale.dbfs((*args)[1]);
        if (args->size() > 2)
            search.minSeparationHz = (*args)[2];
        Answer answer;
        int n = 0;
        for (const measure::Peak& peak : measure::peakTable(trace, search)) {
            answer.values.emplace_back(
                "Peak " + std::to_string(++n),
                numtext::fixed(peak.hz, 1) + " " + numtext::fixed(scale.level(peak.dbfs), 2));
        }
        return answer;
    });
}

}  // namespace velmora::remote
