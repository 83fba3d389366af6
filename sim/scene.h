#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace sim {

// One signal of the RF world.
struct Signal {
    double frequencyHz = 0;
    double levelDbfs = 0;            // at the sound card, attenuator at 0 dB
    double driftHzPerSecond = 0;     // slow drift, so the waterfall has something to show
    double keyingPeriodSeconds = 0;  // on/off keying period (on for its first half); 0 = always on
    double phaseCycles = 0;          // phase at the start of the recording, in cycles
    // Frequency modulation by a sine: peak deviation and modulating rate; 0 = a plain carrier.
    double fmDeviationHz = 0;
    double fmRateHz = 0;
};

// A band of white Gaussian noise, flat from centre - width / 2 to centre + width / 2.
struct Band {
    double centreHz = 0;
    double widthHz = 0;
    double densityDbfsPerHz = 0;  // at the sound card, attenuator at 0 dB
};

// Levels in dBFS: 0 dBFS is a full-scale sine (amplitude 32767) on I and the matching
// quadrature sine on Q; the noise is the rms of each channel against that sine's rms.
struct Scene {
    double crystalHz = 125000000;  // the board's DDS crystal
    double noiseDbfs = -70;        // noise floor of I and Q, independent of the attenuator
    double dcOffsetDbfs = -60;     // the mixer's DC offset at the LO, on I and Q alike
    std::vector<Signal> signals;
    std::vector<Band> bands{};
};

// A scene file that cannot be read; what() names the file and the line.
class SceneError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A handful of carriers between 500 kHz and 15 MHz.
Scene defaultScene();
// Reads a scene file; SceneError when it cannot be opened or a line is wrong.
Scene loadScene(const std::string& path);
// Reads a scene from text; `name` stands for the file in messages.
Scene parseScene(std::istream& in, const std::string& name);

}  // namespace sim
