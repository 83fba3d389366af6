#pragma once

#include <complex>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "noise.h"
#include "noise_band.h"
#include "receiver/rate_changer.h"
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
//
// A frequency-modulated signal's phase adds (deviation / rate) sin(2 pi rate t) to the carrier's.
// A band of noise is a loop (NoiseBand) played at twice the rate and mixed to its offset as a
// carrier is. At the sound card's rate the sum of the bands is then filtered to the card's band
// as an anti-alias filter would (flat to 21 kHz, gone from 24 kHz; the SDRs' rate changer) and
// every second sample kept, so that a band reaching beyond 24 kHz is heard only within it. At
// another rate a band is heard while all of it lies within half the rate, and is taken at its
// centre's gain of the receiver's filters.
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
        double fmIndex = 0;        // peak phase deviation, in radians
        double fmStartCycles = 0;  // the modulating sine's phase at the first frame
        double fmStepCycles = 0;
    };
    // One tone of the DDS output: its frequency, level against the stronger tone, the sense its
    // phase turns in, and its phase now.
    struct LoTone {
        double hz;
        double gain;
        double sense;
        double cycles;
    };
    void addTone(const Tone& tone, size_t frames, double startSeconds);
    // The tone on frames begin..end - 1, its phase running on from frame 0.
    void addRange(const Tone& tone, size_t begin, size_t end);
    void addFmRange(const Tone& tone, size_t begin, size_t end);
    void addBands(std::span<const LoTone> tones, double attenuation, size_t frames, double span);

    struct BandLoop {
        Band band;
        std::shared_ptr<const NoiseBand> loop;  // shared by copies: it is never changed
        double cycles = 0;                      // RF phase of the centre, in cycles, 0..1
    };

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
    std::vector<BandLoop> bands_;
    std::unique_ptr<receiver::RateChanger> antiAlias_;  // at the sound card's rate with bands
    std::vector<std::complex<float>> oversampled_;
    std::vector<std::complex<float>> decimated_;
};

}  // namespace sim
