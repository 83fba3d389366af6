#pragma once

#include <complex>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace receiver {

// A frequency range a receiver tunes to, its ends included.
struct FrequencyRange {
    double lowHz = 0;
    double highHz = 0;
};

// A receiver that cannot go on: the device is gone or refuses a tune. what() says why, as the
// user is told.
class WidebandError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A receiver used at its own sample rate, not as a 48 kHz sound card: tuned in hertz, read in
// blocks of complex samples (1.0 is full scale). An SDR, a recording made at the device's rate,
// and the simulated receiver acting as such a device all offer it.
class WidebandReceiver {
  public:
    virtual ~WidebandReceiver() = default;

    // As messages and a recording's core:hw name it.
    virtual std::string description() const = 0;
    // Complex samples a second.
    virtual double sampleRateHz() const = 0;
    // The fraction of the rate that the device's filters pass flat, centred on the tuned
    // frequency; a plan crops the rest.
    virtual double usableFraction() const = 0;
    // What the device tunes to.
    virtual std::vector<FrequencyRange> frequencyRanges() const = 0;
    // Whether a capture carries the mixer's leakage at the tuned frequency, which a plan keeps
    // out of what it shows.
    virtual bool hasDcSpike() const = 0;
    // The time the tuner takes after a retune.
    virtual double settleSeconds() const = 0;

    // Tunes to `hz`; the next read returns only samples taken there, after the settling.
    // WidebandError when the device cannot tune there or is gone.
    virtual void tune(double hz) = 0;
    // Fills `samples` with consecutive samples taken at the tuned frequency: samples the device
    // lost on the way are not bridged, the read starts over after them. WidebandError when the
    // device stops delivering.
    virtual void read(std::span<std::complex<float>> samples) = 0;
    // Lets the stream go until the next read (a stopped sweep), so that the device does not
    // buffer and drop meanwhile.
    virtual void pause() = 0;
};

// Whether `hz` lies in one of `ranges`.
inline bool tunable(const std::vector<FrequencyRange>& ranges, double hz) {
    for (const FrequencyRange& range : ranges) {
        if (hz >= range.lowHz && hz <= range.highHz)
            return true;
    }
    return false;
}

}  // namespace receiver
