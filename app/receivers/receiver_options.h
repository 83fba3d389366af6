#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::receivers {

enum class ReceiverKind { Board, Simulated, Sdr, Replay };

// The options that choose the receiver, alike for the window and for `velmora sweep`.
struct ReceiverOptions {
    bool demo = false;      // the simulated receiver instead of the board and the sound card
    std::string sceneFile;  // the simulated RF world (with demo); empty: the built-in one
    std::string soapy;      // SoapySDR device arguments: an SDR as the receiver; empty: none
    // The SDR's settling time after a retune; none: the receiver's default.
    std::optional<std::chrono::microseconds> settle;
    // The ALSA capture PCM of the board's I/Q; empty: the window's remembered one, else
    // "default".
    std::string audioDevice;
    std::string replay;  // a SigMF recording as the receiver; empty: none
    // The receiver is used at its own rate only (velmora sweep --rbw): a replay opens as the
    // device it was recorded from.
    bool wideband = false;
};

// The value of `--settle MS`, milliseconds from 0 to 10000 (fractions allowed); nullopt for a
// text that is not one, which kSettleRule then explains.
std::optional<std::chrono::microseconds> parseSettle(std::string_view text);
inline constexpr const char* kSettleRule =
    "--settle needs milliseconds from 0 to 10000, for example 20";

// What is wrong with a choice of receiver options (--demo, --soapy, --replay, --settle,
// --audio-device), for the window and for `velmora sweep` alike; empty when they go together.
std::string receiverOptionsConflict(const ReceiverOptions& options);

// The receiver the options choose, as a recording's core:hw and the window's title name it.
std::string receiverDescription(const ReceiverOptions& options);

}  // namespace velmora::receivers
