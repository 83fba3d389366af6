#pragma once

#include <memory>

#include "audio/sound_input.h"
#include "receiver/wideband_receiver.h"
#include "sdr_receiver.h"

namespace soapy {

// The name under which an SDR's board is reached as a HID transport.
inline constexpr const char* kTransportName = "soapy";

// Opens the SoapySDR device of `options` as the process's receiver: its board becomes
// reachable as the HID transport "soapy" and makeSoundInput() hands out its sound input.
// DeviceError when no device matches or it cannot be used. Starting again replaces it.
void startReceiver(const Options& options);
// Lets the device go; call it before the program ends, while SoapySDR is still whole.
void stopReceiver();

// The sound input of the running receiver (nullptr when none was started).
std::unique_ptr<audio::SoundInput> makeSoundInput();

// The running receiver at its own rate, sharing its device with the sound input (nullptr when
// none was started).
std::unique_ptr<receiver::WidebandReceiver> makeWidebandReceiver();

// The running receiver, for the window to hand its DDS reference and messages to, and for tests.
std::shared_ptr<SdrReceiver> runningReceiver();

}  // namespace soapy
