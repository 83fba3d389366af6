/*
 * Writes a receiver choice as text and reads it back through the same four constants, so both
 * directions agree on the format. Only the kind and its argument survive the trip: scene file,
 * settling time, audio device and wideband come back at their defaults.
 */
#include "receivers/receiver_setting.h"

namespace velmora::receivers {

namespace {

constexpr std::string_view kBoard = "board";
constexpr std::string_view kDemo = "demo";
constexpr std::string_view kSoapy = "soapy:";
constexpr std::string_view kReplay = "replay:";

}  // namespace

std::string receiverSetting(const ReceiverOptions& options) {
    if (options.demo)
        return std::string(kDemo);
    if (!options.soapy.empty())
        return std::string(kSoapy) + options.soapy;
    if (!options.replay.empty())
        return std::string(kReplay) + options.replay;
    return std::string(kBoard);
}

std::optional<ReceiverOptions> receiverOfSetting(std::string_view setting) {
    ReceiverOptions options;
    if (setting == kDemo) {
        options.demo = true;
    } else if (setting.starts_with(kSoapy) && setting.size() > kSoapy.size()) {
        options.soapy = setting.substr(kSoapy.size());
    } else if (setting.starts_with(kReplay) && setting.size() > kReplay.size()) {
        options.replay = setting.substr(kReplay.size());
    } else if (setting != kBoard) {
        // A bare "soapy:" or "replay:" ends here too, since the size tests above want at least one
        // character after the prefix.
        return std::nullopt;
    }
    return options;
}

bool choosesReceiver(const ReceiverOptions& options) {
    return options.demo || !options.soapy.empty() || !options.replay.empty() ||
           !options.audioDevice.empty();
}

}  // namespace velmora::receivers
