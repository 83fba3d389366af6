#pragma once

#include <cstdint>
#include <memory>

#include "audio/sound_input.h"
#include "scene.h"

namespace sim {

// The name under which the simulated board is reached as a HID transport.
inline constexpr const char* kTransportName = "sim";

// Starts the process's simulated receiver on a scene: the board becomes reachable as the HID
// transport "sim" and makeSoundInput() hands out the sound card that listens to it. Paced, the
// sound card delivers one buffer per 1024 / 48000 s of wall time; unpaced, as fast as asked.
// Calling it again replaces the scene and the pacing and resets the board.
void startSimulation(const Scene& scene, bool paced);

// The simulated sound card of the running simulation (nullptr when none was started).
std::unique_ptr<audio::SoundInput> makeSoundInput();

// What the simulated board holds, as decoded from the port writes.
struct BoardState {
    uint8_t port0 = 0;
    uint8_t port1 = 0;
    uint8_t controlByte = 0;  // of the DDS word in effect
    uint32_t tuningWord = 0;  // in effect since the last frequency update
    double clockHz = 0;       // the crystal, or six times it with control bit 0 set
    double outputHz = 0;      // tuningWord x clockHz / 2^32
    int attenuationDb = 0;    // the attenuator's seven latched bits
};

// The board of the running simulation (all zero when none was started).
BoardState boardState();

// Faults of the devices, for tests; startSimulation() clears them. The board unplugged (not
// listed, its handles fail) and plugged back in (powered up afresh; handles opened before stay
// dead); the sound card no longer delivering (every capture times out) and delivering again.
void setBoardPlugged(bool plugged);
void setSoundDelivering(bool delivering);

}  // namespace sim
