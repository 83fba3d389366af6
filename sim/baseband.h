#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "noise.h"
#include "scene.h"

namespace sim {

// What the sound card hears of the board while it records one buffer.
struct LoSetting {
    double outputHz = 0;     // the DDS output, W x clock / 2^32
    double clockHz = 0;      // the DDS clock
    double phaseCycles = 0;  // the DDS phase offset
    bool poweredDown = false;
    int attenuationDb = 0;
};

// The I/Q baseband of a scene behind the board's mixer, as the sound card records it (or, at
// another rate, as an SDR samples it: without a DDS clock there is no image).
//
// The DDS output holds the wanted tone at f and its first image at clock - f, each at the
// sinc(f / clock) level of a sampled output, the weaker relative to the stronger; the image's
// phase turns the other way, so it mixes with the spectrum inverted. Every scene signal within
// half the rate (the sound card's 24 kHz) of either tone appears on I and Q. Signals are attenuated
// by the attenuator; the noise floor and the DC offset, which arise behind it, are not. Phases run
// on from one buffer to the next, the DDS phase included when its word changes. Time is the
// count of frames recorded, so drift and keying follow the recording, not the wall clock.
class Baseband {
  public:
    static constexpr int kSampleRate = 48000;
    // The amplitude of a 0 dBFS sine.
    static constexpr double kFullScale = 32767;

    // The gain of the receiver's filters at an offset from the tuned frequency, as an amplitude
    // factor: 1 passes a signal unchanged.
    using Response = std::function<double(double offsetHz)>;

    explicit Baseband(Scene scene, uint64_t noiseSeed = 1, double sampleRate = kSampleRate);

    // Filters the signals (not the noise, which arises behind the filters) by `response`;
    // without one every signal within half the rate passes unchanged.
    void setResponse(Response response) { response_ = std::move(response); }

    // Fills whole interleaved I/Q frames (I first) of 16-bit samples, clipped at full scale.
    void generate(const LoSetting& lo, std::span<int16_t> interleaved);

    // Seconds recorded so far.
    double seconds() const { return static_cast<double>(frames_) / rate_; }

  private:
    struct Tone {
        double amplitude;
        double startCycles;  // phase of the first frame
        double stepCycles;   // phase advance per frame
        double keyingPeriod;
    };
    void addTone(const Tone& tone, size_t frames, double startSeconds);
    // The tone on frames begin..end - 1, its phase running on from frame 0.
    void addRange(const Tone& tone, size_t begin, size_t end);

    Scene scene_;
    double rate_;
    Response response_;
    NoiseSource noise_;
    std::vector<double> signalCycles_;  // RF phase of each signal, in cycles, 0..1
    double loCycles_ = 0;               // the DDS phase accumulator
    double clockCycles_ = 0;
    int64_t frames_ = 0;
    std::vector<double> i_;
    std::vector<double> q_;
};

}  // namespace sim
