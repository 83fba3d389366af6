#pragma once

#include <memory>
#include <string>

#include "audio/sound_input.h"
#include "replay_receiver.h"

namespace recording {

// The name under which a replay's board is reached as a HID transport.
inline constexpr const char* kTransportName = "replay";

// Opens a recording as the process's receiver: its board becomes reachable as the HID
// transport "replay" and makeSoundInput() hands out its sound input. RecordingError naming the
// file and what is wrong; starting again replaces the replay.
void startReplay(const std::string& path);
void stopReplay();

// The sound input of the running replay (nullptr when none was started). Paced, a capture
// returns when its buffer would have been recorded, as the sound card's does; unpaced, at once.
std::unique_ptr<audio::SoundInput> makeSoundInput(bool paced);

// The running replay, for the window to hand its DDS reference and messages to.
std::shared_ptr<ReplayReceiver> runningReplay();

}  // namespace recording
