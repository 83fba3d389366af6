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

// The loops of the bands are played at twice the receiver's rate.
constexpr double kOversampling = 2;

}  // namespace

Baseband::Baseband(Scene scene, uint64_t noiseSeed, double sampleRate)
    : scene_(std::move(scene)),
      rate_(sampleRate),
      noise_(noiseSeed),
      signalCycles_(scene_.signals.size(), 0.0) {
    for (size_t k = 0; k < scene_.signals.size(); ++k)
        signalCycles_[k] = wrap(scene_.signals[k].phaseCycles);
    for (size_t k = 0; k < scene_.bands.size(); ++k) {
        // Every band its own noise, the same on every run.
        const uint64_t seed = noiseSeed ^ (0xB5AD4ECEDA1CE2A9u * (k + 1));
        bands_.push_back({scene_.bands[k],
                          std::make_shared<const NoiseBand>(scene_.bands[k].widthHz,
                                                            kOversampling * rate_, seed),
                          0});
    }
    if (!bands_.empty() && rate_ == kSampleRate)
        antiAlias_ = std::make_unique<receiver::RateChanger>(kOversampling * rate_);
}

void Baseband::addFmRange(const Tone& tone, size_t begin, size_t end) {
    for (size_t n = begin; n < end; ++n) {
        const auto at = static_cast<double>(n);
        const double modulation = std::sin(kTwoPi * (tone.fmStartCycles + tone.fmStepCycles * at));
        const double cycles = tone.startCycles + tone.stepCycles * at;
        const double phase = kTwoPi * cycles + tone.fmIndex * modulation;
        i_[n] += tone.amplitude * std::cos(phase);
        q_[n] += tone.amplitude * std::sin(phase);
    }
}

void Baseband::addRange(const Tone& tone, size_t begin, size_t end) {
    if (tone.fmIndex != 0) {
        addFmRange(tone, begin, end);
        return;
    }
    // Four phasors a frame apart, each turned by four steps: independent chains run in
    // parallel. Over one buffer their rounding stays far below a sample.
    constexpr size_t kLanes = 4;
    double re[kLanes];
    double im[kLanes];
    for (size_t lane = 0; lane < kLanes; ++lane) {
        const double cycles =
            tone.startCycles + tone.stepCycles * static_cast<double>(begin + lane);
        re[lane] = tone.amplitude * std::cos(kTwoPi * cycles);
        im[lane] = tone.amplitude * std::sin(kTwoPi * cycles);
    }
    const double stepRe = std::cos(kTwoPi * kLanes * tone.stepCycles);
    const double stepIm = std::sin(kTwoPi * kLanes * tone.stepCycles);
    size_t n = begin;
    for (; n + kLanes <= end; n += kLanes) {
        double nextRe[kLanes];
        double nextIm[kLanes];
        for (size_t lane = 0; lane < kLanes; ++lane) {
            i_[n + lane] += re[lane];
            q_[n + lane] += im[lane];
            nextRe[lane] = re[lane] * stepRe - im[lane] * stepIm;
            nextIm[lane] = re[lane] * stepIm + im[lane] * stepRe;
        }
        std::copy_n(nextRe, kLanes, re);
        std::copy_n(nextIm, kLanes, im);
    }
    for (size_t lane = 0; n < end; ++n, ++lane) {
        i_[n] += re[lane];
        q_[n] += im[lane];
    }
}

void Baseband::addTone(const Tone& tone, size_t frames, double startSeconds) {
    const double period = tone.keyingPeriod * rate_;
    if (period <= 0) {
        addRange(tone, 0, frames);
        return;
    }
    // Keyed: frame n is on while it lies in the first half of its period.
    double into = std::fmod(startSeconds * rate_, period);
    for (size_t n = 0; n < frames;) {
        const bool on = into < period / 2;
        // Clamped before the conversion, so that a period of any length moves on by at least a
        // frame and never past the buffer.
        const double left = std::clamp(std::ceil((on ? period / 2 : period) - into), 1.0,
                                       static_cast<double>(frames - n));
        const size_t end = n + static_cast<size_t>(left);
        if (on)
            addRange(tone, n, end);
        into += static_cast<double>(end - n);
        if (into >= period)
            into -= period;
        n = end;
    }
}

void Baseband::addBands(std::span<const LoTone> tones, double attenuation, size_t frames,
                        double span) {
    if (bands_.empty())
        return;
    // Each output frame spans `step` samples of a loop; the loops all run on recorded time.
    const auto step = static_cast<size_t>(kOversampling);
    const size_t first = static_cast<size_t>(frames_) * step % NoiseBand::kLength;
    const double rate = kOversampling * rate_;
    oversampled_.assign(antiAlias_ ? frames * step : 0, {});
    for (BandLoop& band : bands_) {
        const double halfWidth = band.band.widthHz / 2;
        for (const LoTone& tone : tones) {
            const double offset = band.band.centreHz - tone.hz;
            // With the anti-alias filter, a band is made while any of it lies within half the
            // rate; without, only while all of it does. None is wider than half the loops'
            // rate, so what lies beyond it folds into the filter's stop band only.
            const double reach =
                antiAlias_ ? std::abs(offset) - halfWidth : std::abs(offset) + halfWidth;
            if (attenuation == 0 || tone.gain == 0 || reach >= rate_ / 2)
                continue;
            const double filter = response_ ? response_(offset) : 1;
            const double amplitude = kFullScale * std::sqrt(band.band.widthHz) *
                                     amplitudeOf(band.band.densityDbfsPerHz) * tone.gain *
                                     attenuation * filter;
            const double startCycles = wrap(band.cycles - tone.cycles);
            const std::complex<double> turn = std::polar(1.0, kTwoPi * offset / rate);
            std::complex<double> phasor = std::polar(amplitude, kTwoPi * startCycles);
            for (size_t n = 0; n < frames * step; ++n, phasor *= turn) {
                if (!antiAlias_ && n % step != 0)
                    continue;
                const std::complex<float> sample = band.loop->at(first + n);
                std::complex<double> value =
                    phasor * std::complex<double>(sample.real(), sample.imag());
                // The image turns the other way.
                if (tone.sense < 0)
                    value = std::conj(value);
                if (antiAlias_) {
                    oversampled_[n] += std::complex<float>(value);
                } else {
                    i_[n / step] += value.real();
                    q_[n / step] += value.imag();
                }
            }
        }
        band.cycles = wrap(band.cycles + band.band.centreHz * span);
    }
    if (!antiAlias_)
        return;
    // Run every buffer, heard or not, so that the filter's memory follows the recording.
    decimated_.clear();
    antiAlias_->process(oversampled_, decimated_);
    for (size_t n = 0; n < std::min(frames, decimated_.size()); ++n) {
        i_[n] += decimated_[n].real();
        q_[n] += decimated_[n].imag();
    }
}

void Baseband::generate(const LoSetting& lo, std::span<int16_t> interleaved) {
    const size_t frames = interleaved.size() / 2;
    const double startSeconds = seconds();
    const double span = static_cast<double>(frames) / rate_;
    const double dc = kFullScale * amplitudeOf(scene_.dcOffsetDbfs);
    i_.assign(frames, dc);
    q_.assign(frames, dc);

    const double loCycles = wrap(loCycles_ + lo.phaseCycles);
    const double wanted = lo.clockHz > 0 ? sinc(lo.outputHz / lo.clockHz) : 1;
    const double image = lo.clockHz > 0 ? sinc((lo.clockHz - lo.outputHz) / lo.clockHz) : 0;
    const double stronger = std::max(std::abs(wanted), std::abs(image));
    const LoTone tones[2] = {
        {lo.outputHz, std::abs(wanted) / stronger, 1, loCycles},
        {lo.clockHz - lo.outputHz, std::abs(image) / stronger, -1, wrap(clockCycles_ - loCycles)},
    };
    const double attenuation = amplitudeOf(-lo.attenuationDb);

    for (size_t k = 0; k < scene_.signals.size(); ++k) {
        const Signal& signal = scene_.signals[k];
        const double hz = signal.frequencyHz + signal.driftHzPerSecond * startSeconds;
        for (const LoTone& tone : tones) {
            const double offset = hz - tone.hz;
            if (lo.poweredDown || tone.gain == 0 || std::abs(offset) >= rate_ / 2)
                continue;
            const double filter = response_ ? response_(offset) : 1;
            const bool fm = signal.fmRateHz > 0;
            addTone({kFullScale * amplitudeOf(signal.levelDbfs) * tone.gain * attenuation * filter,
                     tone.sense * (signalCycles_[k] - tone.cycles), tone.sense * offset / rate_,
                     signal.keyingPeriodSeconds,
                     fm ? tone.sense * signal.fmDeviationHz / signal.fmRateHz : 0,
                     fm ? wrap(signal.fmRateHz * startSeconds) : 0, signal.fmRateHz / rate_},
                    frames, startSeconds);
        }
        signalCycles_[k] = wrap(signalCycles_[k] + hz * span);
    }
    addBands(tones, lo.poweredDown ? 0 : attenuation, frames, span);
    loCycles_ = wrap(loCycles_ + lo.outputHz * span);
    clockCycles_ = wrap(clockCycles_ + lo.clockHz * span);

    // The rms of a full-scale sine, times the noise level.
    const double sigma = kFullScale / std::sqrt(2.0) * amplitudeOf(scene_.noiseDbfs);
    for (size_t n = 0; n < frames; ++n) {
        const double values[2] = {i_[n] + sigma * noise_.next(), q_[n] + sigma * noise_.next()};
        for (int c = 0; c < 2; ++c) {
            // Rounded to the nearest (halves upwards) by truncating a value made positive; a
            // value that is not a number (a scene built in code beyond every range) records 0.
            const double clipped =
                std::isnan(values[c]) ? 0.0 : std::clamp(values[c], -32768.0, 32767.0);
            interleaved[2 * n + c] =
                static_cast<int16_t>(static_cast<int>(clipped + 32768.5) - 32768);
        }
    }
    frames_ += static_cast<int64_t>(frames);
}

}  // namespace sim
