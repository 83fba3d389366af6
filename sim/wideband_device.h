#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "baseband.h"
#include "receiver/wideband_receiver.h"
#include "scene.h"

namespace sim {

// What a USB dongle of the most common kind (an R820T tuner behind an RTL2832U) is like, as the
// simulated SDR models it.
struct DongleModel {
    double sampleRateHz = 2.4e6;
    double lowHz = 24e6;  // the tuner's range
    double highHz = 1766e6;
    double flatFraction = 0.8;     // the part of the band the tuner's filter passes flat
    double edgeDb = -20;           // its gain at the band's edges, half the rate from the centre
    double settleSeconds = 0.005;  // the tuner's settling after a retune
};

// The dongle's filter: flat over its flat fraction, then falling on a raised cosine to edgeDb at
// half the rate from the centre; an amplitude factor, as Baseband::Response.
double dongleResponse(const DongleModel& model, double offsetHz);

// The simulated receiver acting as a dongle used at its own rate: the scene's signals within
// its band at their absolute frequencies, the tuner's roll-off, the mixer's DC spike (the
// scene's DC offset) at the tuned frequency, and the settling after a retune. Paced, a read
// returns when its samples would have been taken, as a device's does, and a reader more than
// half a second behind loses what the device held; unpaced, at once.
class WidebandDevice : public receiver::WidebandReceiver {
  public:
    WidebandDevice(const Scene& scene, bool paced, DongleModel model = {});

    std::string description() const override;
    double sampleRateHz() const override { return model_.sampleRateHz; }
    double usableFraction() const override { return model_.flatFraction; }
    std::vector<receiver::FrequencyRange> frequencyRanges() const override;
    bool hasDcSpike() const override { return true; }
    double settleSeconds() const override { return model_.settleSeconds; }

    void tune(double hz) override;
    void read(std::span<std::complex<float>> samples) override;
    void pause() override { running_ = false; }

    double tunedHz() const { return tunedHz_; }

  private:
    using Clock = std::chrono::steady_clock;

    // Waits until `count` more samples are taken.
    void await(int64_t count);

    DongleModel model_;
    bool paced_;
    Baseband baseband_;
    double tunedHz_;
    int64_t settling_ = 0;  // samples still to drop after a retune
    bool running_ = false;
    Clock::time_point start_{};
    int64_t taken_ = 0;  // samples since start_
    std::vector<int16_t> pcm_;
};

}  // namespace sim
