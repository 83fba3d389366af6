#pragma once

#include <memory>

#include "receiver/wideband_receiver.h"
#include "sdr_receiver.h"

namespace soapy {

// The SDR at its own rate, for the wideband sweeps and live views: the one device that also
// serves the narrow spans' sound input (see SdrReceiver's wideband use).
class SdrWideband : public receiver::WidebandReceiver {
  public:
    // The part of the band taken as flat. SoapySDR tells at most a device's analog bandwidth
    // (an RTL-SDR tells none), not where its filters stop being flat: the middle 80% of the
    // rate is a common crop for sweeping with SDRs.
    static constexpr double kUsableFraction = 0.8;

    explicit SdrWideband(std::shared_ptr<SdrReceiver> receiver) : receiver_(std::move(receiver)) {}

    std::string description() const override { return receiver_->description(); }
    double sampleRateHz() const override { return receiver_->widebandRateHz(); }
    double usableFraction() const override { return kUsableFraction; }
    std::vector<receiver::FrequencyRange> frequencyRanges() const override {
        return receiver_->frequencyRanges();
    }
    // Most SDRs show one; a user who knows that theirs removes it turns the keep-out off.
    bool hasDcSpike() const override { return true; }
    double settleSeconds() const override {
        return static_cast<double>(receiver_->settle().count()) / 1e6;
    }

    void tune(double hz) override { receiver_->tuneWideband(hz); }
    void read(std::span<std::complex<float>> samples) override { receiver_->readWideband(samples); }
    void pause() override { receiver_->pauseWideband(); }

  private:
    std::shared_ptr<SdrReceiver> receiver_;
};

}  // namespace soapy
