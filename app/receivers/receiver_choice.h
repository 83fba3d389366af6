#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/window_host.h"
#include "instrument/instrument.h"
#include "receiver/wideband_receiver.h"
#include "receivers/receiver_options.h"
#include "receivers/replay_session.h"
#include "receivers/sdr_session.h"
#include "recording/wideband_replay.h"
#include "sim/scene.h"

namespace velmora::receivers {

// Receiver options that cannot be used: they do not go together, or the receiver they choose
// does not open. what() says why, as the user is told.
class ReceiverError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The receiver the options choose, for the window and for `velmora sweep` alike: its kind, the
// USB control's hardware name, its sound input and, for as long as the choice lives, the SDR or
// the replay. It is opened when made, so that a wrong argument ends the program before anything
// else starts.
class ReceiverChoice {
  public:
    // Loads the simulated receiver's scene, opens the SDR or opens the recording (for use at a
    // device's own rate, with options.wideband: it then has no sound input or board);
    // ReceiverError when that fails or the options do not go together.
    explicit ReceiverChoice(const ReceiverOptions& options);

    ReceiverKind kind() const { return kind_; }
    std::string hardware() const;
    // As a recording's core:hw and the window's title name the receiver.
    const std::string& description() const { return description_; }
    // The scene of the simulated receiver, the replay: nullptr on another receiver.
    const sim::Scene* scene() const { return scene_ ? &*scene_ : nullptr; }
    const ReplaySession* replay() const { return replay_ ? &*replay_ : nullptr; }

    // Starts the simulated receiver and hands out the sound input: the simulation's or the
    // replay's, paced as the sound card or as fast as asked; the SDR's; on the board, the ALSA
    // capture device of --audio-device, else "default".
    SoundInputFactory start(bool paced);
    // The receiver at its own rate, for the wideband sweeps and live views: the simulated
    // receiver as a 2.4 MHz dongle, paced as a device or as fast as asked; the SDR at its own
    // rate, sharing the device with the spans; a recording opened with options.wideband, as
    // fast as asked; nullptr for a receiver that has no rate beyond
    // the sound card's (the board). Made at the first call.
    receiver::WidebandReceiver* wideband(bool paced);
    // The recording opened with options.wideband, nullptr on another receiver.
    const recording::WidebandReplay* widebandReplay() const { return widebandReplay_; }

    // The SDR and the replay tune as the instrument's DDS clock settings mean; the SDR tells
    // `host`, the replay `replayMessages`, what it cannot do. They must outlive the choice.
    void attach(Instrument& instrument, WindowHost& host,
                ReplaySession::MessageSink replayMessages);

  private:
    ReceiverKind kind_ = ReceiverKind::Board;
    std::string audioDevice_;
    std::string description_;
    std::optional<sim::Scene> scene_;
    std::optional<SdrSession> sdr_;
    std::optional<ReplaySession> replay_;
    std::unique_ptr<receiver::WidebandReceiver> wideband_;
    const recording::WidebandReplay* widebandReplay_ = nullptr;  // wideband_, when it is one
};

}  // namespace velmora::receivers
