/*
 * Plays a scene as a wideband SDR would deliver it, in complex float samples at the model's rate.
 * Tuning only stores the frequency and a settling time; the next read waits that out, then waits
 * until its own last sample is due and generates the block at the stored frequency. Unpaced, both
 * waits return at once. Settling samples never reach the baseband, so they delay the reader
 * without advancing the scene's drift or keying.
 */
#include "wideband_device.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace sim {

namespace {

// What the device buffers before it drops samples.
constexpr double kBufferSeconds = 0.5;

}  // namespace

// The slope is a half cosine in decibels: at 2 MHz with a flat fraction of 0.8, an offset of 800
// kHz gives 0 dB, 900 kHz half of edgeDb, and 1 MHz or beyond all of it.
double dongleResponse(const DongleModel& model, double offsetHz) {
    const double flat = model.flatFraction * model.sampleRateHz / 2;
    const double edge = model.sampleRateHz / 2;
    const double from = std::abs(offsetHz);
    if (from <= flat)
        return 1;
    const double into = std::min((from - flat) / (edge - flat), 1.0);
    const double db = model.edgeDb * (1 - std::cos(M_PI * into)) / 2;
    return std::pow(10.0, db / 20);
}

WidebandDevice::WidebandDevice(const Scene& scene, bool paced, DongleModel model)
    : model_(model),
      paced_(paced),
      baseband_(scene, 1, model.sampleRateHz),
      tunedHz_(std::clamp(100e6, model.lowHz, model.highHz)) {
    baseband_.setResponse([model](double offsetHz) { return dongleResponse(model, offsetHz); });
}

std::string WidebandDevice::description() const {
    return "the simulated receiver as a " + std::to_string(std::lround(model_.sampleRateHz / 1e3)) +
           " kHz SDR";
}

std::vector<receiver::FrequencyRange> WidebandDevice::frequencyRanges() const {
    return {{model_.lowHz, model_.highHz}};
}

void WidebandDevice::tune(double hz) {
    if (!receiver::tunable(frequencyRanges(), hz))
        throw receiver::WidebandError("the simulated SDR cannot tune to " +
                                      std::to_string(std::llround(hz)) + " Hz");
    tunedHz_ = hz;
    // Assigned, not added, so several tunes before a read cost one settling time.
    settling_ = static_cast<int64_t>(std::ceil(model_.settleSeconds * model_.sampleRateHz));
}

void WidebandDevice::await(int64_t count) {
    if (!paced_)
        return;
    const auto now = Clock::now();
    if (!running_) {
        running_ = true;
        start_ = now;
        taken_ = 0;
    }
    const auto timeOf = [this](int64_t sample) {
        return start_ + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(sample / model_.sampleRateHz));
    };
    // A reader that fell behind by more than the device holds gets the samples that follow:
    // the simulation makes them when they are read, so nothing is bridged.
    if (now - timeOf(taken_) > std::chrono::duration<double>(kBufferSeconds)) {
        start_ = now;
        taken_ = 0;
    }
    // Deadlines count from start_, not from the last wake-up, so late wake-ups do not add up.
    taken_ += count;
    std::this_thread::sleep_until(timeOf(taken_));
}

void WidebandDevice::read(std::span<std::complex<float>> samples) {
    // The settling passes on the device's clock, its samples dropped unmade.
    await(settling_);
    settling_ = 0;
    await(static_cast<int64_t>(samples.size()));
    pcm_.resize(2 * samples.size());
    baseband_.generate({tunedHz_, 0, 0, false, 0}, pcm_);
    // Full scale, 32767, becomes 1.0.
    for (size_t n = 0; n < samples.size(); ++n)
        samples[n] = {pcm_[2 * n] / 32767.0f, pcm_[2 * n + 1] / 32767.0f};
}

}  // namespace sim
