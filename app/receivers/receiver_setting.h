#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "receivers/receiver_options.h"

namespace velmora::receivers {

// The receiver as the window remembers it between runs, one short text: "board" (the board and
// the sound card), "demo" (the simulated receiver on its built-in scene), "soapy:ARGS" (an SDR
// by its SoapySDR device arguments) or "replay:PATH" (a SigMF recording).
std::string receiverSetting(const ReceiverOptions& options);
// The options of such a text; nullopt for a text that is none of them.
std::optional<ReceiverOptions> receiverOfSetting(std::string_view setting);

// Whether the options name a receiver (--demo, --soapy, --replay, or --audio-device, which
// chooses the board's sound card): a command line that does so wins over the one remembered.
bool choosesReceiver(const ReceiverOptions& options);

}  // namespace velmora::receivers
