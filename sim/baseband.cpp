#include "baseband.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

constexpr double kTwoPi = 6.283185307179586;

double sinc(double x) {
    return x == 0 ? 1 : std::sin(M_PI * x) / (M_PI * x);
}

double wrap(double cycles) {
    return cycles - std::floor(cycles);
}

double amplitudeOf(double dbfs) {
    return std::pow(10.0, dbfs / 20);
}

// One tone of the DDS output: its frequency, level against the stronger tone, the sense its
// phase turns in, and its phase now.
struct LoTone {
    double hz;
    double gain;
    double sense;
    double cycles;
};

}  // namespace

Baseband::Baseband(Scene scene, uint64_t noiseSeed)
    : scene_(std::move(scene)), noise_(noiseSeed), signalCycles_(scene_.signals.size(), 0.0) {}

void Baseband::addTone(const Tone& tone, size_t frames, double startSeconds) {
    // The phasor turns by a fixed step; over one buffer the rounding stays far below a sample.
    double re = tone.amplitude * std::cos(kTwoPi * tone.startCycles);
    double im = tone.amplitude * std::sin(kTwoPi * tone.startCycles);
    const double stepRe = std::cos(kTwoPi * tone.stepCycles);
    const double stepIm = std::sin(kTwoPi * tone.stepCycles);
    const double period = tone.keyingPeriod;
    for (size_t n = 0; n < frames; ++n) {
        const bool on =
            period <= 0 ||
            std::fmod(startSeconds + static_cast<double>(n) / kSampleRate, period) < period / 2;
        if (on) {
            i_[n] += re;
            q_[n] += im;
        }
        const double nextRe = re * stepRe - im * stepIm;
        im = re * stepIm + im * stepRe;
        re = nextRe;
    }
}

void Baseband::generate(const LoSetting& lo, std::span<int16_t> interleaved) {
    const size_t frames = interleaved.size() / 2;
    const double startSeconds = seconds();
    const double span = static_cast<double>(frames) / kSampleRate;
    const double dc = kFullScale * amplitudeOf(scene_.dcOffsetDbfs);
    i_.assign(frames, dc);
    q_.assign(frames, dc);

    const double loCycles = wrap(loCycles_ + lo.phaseCycles);
    const double wanted = lo.clockHz > 0 ? sinc(lo.outputHz / lo.clockHz) : 1;
    const double image = lo.clockHz > 0 ? sinc((lo.clockHz - lo.outputHz) / lo.clockHz) : 0;
    const double stronger = std::max(std::abs(wanted), std::abs(image));
    const LoTone tones[] = {
        {lo.outputHz, std::abs(wanted) / stronger, 1, loCycles},
        {lo.clockHz - lo.outputHz, std::abs(image) / stronger, -1, wrap(clockCycles_ - loCycles)},
    };
    const double attenuation = amplitudeOf(-lo.attenuationDb);

    for (size_t k = 0; k < scene_.signals.size(); ++k) {
        const Signal& signal = scene_.signals[k];
        const double hz = signal.frequencyHz + signal.driftHzPerSecond * startSeconds;
        for (const LoTone& tone : tones) {
            const double offset = hz - tone.hz;
            if (lo.poweredDown || tone.gain == 0 || std::abs(offset) >= kBandHz)
                continue;
            addTone({kFullScale * amplitudeOf(signal.levelDbfs) * tone.gain * attenuation,
                     tone.sense * (signalCycles_[k] - tone.cycles),
                     tone.sense * offset / kSampleRate, signal.keyingPeriodSeconds},
                    frames, startSeconds);
        }
        signalCycles_[k] = wrap(signalCycles_[k] + hz * span);
    }
    loCycles_ = wrap(loCycles_ + lo.outputHz * span);
    clockCycles_ = wrap(clockCycles_ + lo.clockHz * span);

    // The rms of a full-scale sine, times the noise level.
    const double sigma = kFullScale / std::sqrt(2.0) * amplitudeOf(scene_.noiseDbfs);
    for (size_t n = 0; n < frames; ++n) {
        const double values[2] = {i_[n] + sigma * noise_.next(), q_[n] + sigma * noise_.next()};
        for (int c = 0; c < 2; ++c) {
            const double clipped = std::clamp(std::nearbyint(values[c]), -32768.0, 32767.0);
            interleaved[2 * n + c] = static_cast<int16_t>(clipped);
        }
    }
    frames_ += static_cast<int64_t>(frames);
}

}  // namespace sim
