#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/sound_input.h"

namespace sim {

// One signal of the RF world.
struct Signal {
    double frequencyHz = 0;
    double levelDbfs = 0;        // at the sound card, attenuator at 0 dB
    double driftHzPerSecond = 0;  // slow drift, so the waterfall has something to show
    double keyingPeriodSeconds = 0;  // on/off keying period; 0 = always on
};

struct Scene {
    double crystalHz = 125000000;  // the board's DDS crystal
    std::vector<Signal> signals;
};

// A scene file that cannot be read; what() names the file and the line.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A handful of carriers between 500 kHz and 15 MHz.
Scene defaultScene();
Scene loadScene(const std::string& path);

// The name under which the simulated board is reached as a HID transport.
inline constexpr const char* kTransportName = "sim";

// Starts the process's simulated receiver on a scene: the board becomes reachable as the HID
// transport "sim" and makeSoundInput() hands out the sound card that listens to it. Paced, the
// sound card delivers one buffer per 1024 / 48000 s of wall time; unpaced, as fast as asked.
// Calling it again replaces the scene and the pacing and resets the board.
void startSimulation(const Scene& scene, bool paced);

// The simulated sound card of the running simulation (nullptr when none was started).
std::unique_ptr<audio::SoundInput> makeSoundInput();

}  // namespace sim
