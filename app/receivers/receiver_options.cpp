/*
 * Works on the receiver options as plain values and opens nothing: it parses the settling time,
 * finds options that clash and names the chosen receiver.
 */
#include "receivers/receiver_options.h"

#include <charconv>
#include <cmath>

namespace velmora::receivers {

std::optional<std::chrono::microseconds> parseSettle(std::string_view text) {
    double ms = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // The end check refuses trailing text such as "20ms". The negated range test also refuses NaN,
    // which from_chars can parse and which fails both comparisons.
    if (error != std::errc() || end != text.data() + text.size() || !(ms >= 0 && ms <= 10000))
        return std::nullopt;
    // Rounds to whole microseconds: "2.5" gives 2500.
    return std::chrono::microseconds(std::llround(ms * 1000));
}

std::string receiverOptionsConflict(const ReceiverOptions& options) {
    const bool soapy = !options.soapy.empty();
    const bool replay = !options.replay.empty();
    // An option with an empty text counts as not given, so it raises no conflict here.
    if (int(options.demo) + int(soapy) + int(replay) > 1)
        return "--demo, --soapy and --replay each choose the receiver: give one of them";
    if (options.settle && !soapy)
        return "--settle is the SDR's settling time: use it with --soapy";
    if (!options.audioDevice.empty() && (options.demo || soapy || replay))
        return "--audio-device chooses the sound card, which --demo, --soapy and --replay do "
               "not use";
    return {};
}

std::string receiverDescription(const ReceiverOptions& options) {
    if (options.demo)
        return "simulated receiver";
    if (!options.soapy.empty())
        return "SDR " + options.soapy;
    if (!options.replay.empty())
        return "replay of " + options.replay;
    return "receiver board and sound card";
}

}  // namespace velmora::receivers
