#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/window_host.h"
#include "instrument/instrument.h"
#include "soapy/soapy.h"

namespace velmora::receivers {

// The SDR receiver of `velmora --soapy` and `velmora sweep --soapy`, for as long as it lives:
// the device opened from the options, its board as the USB control's hardware and its stream
// as the sound input. Attached to a window, it tunes to the LO that window's DDS clock settings
// mean and tells the window's user what it cannot tune to.
class SdrSession {
  public:
    // The USB control's hardware name for the SDR's board.
    static constexpr const char* kHardware = soapy::kTransportName;

    // The device of `--soapy args` with `--settle`, if given; soapy::DeviceError when no
    // device matches or it cannot be used.
    explicit SdrSession(const soapy::Options& options);
    SdrSession(const std::string& args, std::optional<std::chrono::microseconds> settle);
    ~SdrSession();
    SdrSession(const SdrSession&) = delete;
    SdrSession& operator=(const SdrSession&) = delete;

    SoundInputFactory soundInput() const;
    // Until the session ends, the SDR reads the instrument's crystal and folding and shows its
    // messages through `host`; both must outlive the session or be detached with detach(). The
    // instrument explains from now on an LO that it clamps to its DDS clock.
    void attach(Instrument& instrument, WindowHost& host);
    void detach();
};

}  // namespace velmora::receivers
