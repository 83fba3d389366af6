#pragma once

#include <functional>
#include <string>
#include <vector>

#include "instrument/instrument.h"
#include "recording/replay.h"

namespace velmora::receivers {

// The replay of `velmora --replay` and `velmora sweep --replay`, for as long as it lives: the
// recording opened and checked, its board as the USB control's hardware and its samples as the
// sound input. Attached to an instrument, it tunes as that instrument's DDS clock settings mean
// and tells `messages` where the recording has nothing.
class ReplaySession {
  public:
    static constexpr const char* kHardware = recording::kTransportName;
    using MessageSink = std::function<void(const std::string&)>;

    // recording::RecordingError naming the file and what is wrong with it.
    explicit ReplaySession(const std::string& path);
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    // Paced as the sound card in the window; as fast as asked otherwise.
    SoundInputFactory soundInput(bool paced) const;
    // The LOs of the recording's captures.
    std::vector<double> recordedLos() const;
    // `instrument` and what `messages` reaches must outlive the session or be detached.
    void attach(Instrument& instrument, MessageSink messages);
    void detach();
};

}  // namespace velmora::receivers
