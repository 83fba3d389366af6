// A SoapySDR device module made of the simulated receiver's RF world, for tests only: it is
// found through SOAPY_SDR_PLUGIN_PATH by the real libSoapySDR, as an SDR's module would be.
//
// Device arguments: scene=FILE (default: the built-in scene), speed=N (its clock runs N times
// faster than the wall clock; default 1), settle_us=N (after a retune the tuner still sits at
// the old frequency for N microseconds of samples; default 2000), min_hz= and max_hz= (the
// tuning range; default 100 kHz to 2 GHz), dongle=1 (the device is an RTL-SDR dongle as
// sim::DongleModel has it: it names itself as SoapyRTLSDR does, tunes over the dongle's range,
// settles in the dongle's time unless settle_us says otherwise, and its tuner's filter rolls
// off towards the edges of the band at whatever rate it streams), shift_hz=N (the scene's
// signals sit N Hz above the frequencies its file gives: a scene file holds the board's
// frequencies, up to 1 GHz, and a dongle reaches beyond).

#include <SoapySDR/Device.hpp>
#include <SoapySDR/Formats.hpp>
#include <SoapySDR/Registry.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "sim/baseband.h"
#include "sim/scene.h"
#include "sim/wideband_device.h"
#include "sim_sdr_control.h"

namespace simsdr {

namespace {

constexpr const char* kDriver = "velmorasim";
// A read waits for at most this many samples, but may return more if more are already held.
constexpr size_t kTransfer = 1024;
// Rates as an RTL-SDR offers them.
const SoapySDR::RangeList kRates = {SoapySDR::Range(225001, 300000),
                                    SoapySDR::Range(900001, 3200000)};
constexpr double kTopGainDb = 40;
constexpr double kGainStepDb = 2;
// What the device buffers before it overflows, in seconds of its own time.
constexpr double kBufferSeconds = 0.5;

// A missing key gives the fallback. A value that does not start with a number makes std::stod
// throw, which ends the construction of the device.
double number(const SoapySDR::Kwargs& args, const char* key, double fallback) {
    const auto it = args.find(key);
    return it == args.end() ? fallback : std::stod(it->second);
}

using Clock = std::chrono::steady_clock;

class SimSdr : public SoapySDR::Device {
  public:
    explicit SimSdr(const SoapySDR::Kwargs& args)
        : scene_(args.count("scene") ? sim::loadScene(args.at("scene")) : sim::defaultScene()),
          speed_(number(args, "speed", 1)),
          dongle_(number(args, "dongle", 0) != 0),
          settleSeconds_(number(args, "settle_us", dongle_ ? kDongle.settleSeconds * 1e6 : 2000) /
                         1e6),
          range_(number(args, "min_hz", dongle_ ? kDongle.lowHz : 100e3),
                 number(args, "max_hz", dongle_ ? kDongle.highHz : 2e9)) {
        for (sim::Signal& signal : scene_.signals)
            signal.frequencyHz += number(args, "shift_hz", 0);
        makeBaseband();
    }

    std::string getDriverKey() const override { return dongle_ ? "RTLSDR" : kDriver; }
    std::string getHardwareKey() const override {
        return dongle_ ? "RTLSDR" : "velmora-simulated-sdr";
    }
    size_t getNumChannels(const int direction) const override {
        return direction == SOAPY_SDR_RX ? 1 : 0;
    }

    std::vector<std::string> getStreamFormats(const int, const size_t) const override {
        return {SOAPY_SDR_CS16, SOAPY_SDR_CF32};
    }
    std::string getNativeStreamFormat(const int, const size_t, double& fullScale) const override {
        fullScale = 32767;
        return SOAPY_SDR_CS16;
    }
    SoapySDR::Stream* setupStream(const int direction, const std::string& format,
                                  const std::vector<size_t>& channels,
                                  const SoapySDR::Kwargs&) override {
        if (direction != SOAPY_SDR_RX || (format != SOAPY_SDR_CS16 && format != SOAPY_SDR_CF32) ||
            channels.size() > 1 || (!channels.empty() && channels[0] != 0))
            throw std::runtime_error("velmorasim: one receive channel, CS16 or CF32");
        std::lock_guard lock(mutex_);
        floats_ = format == SOAPY_SDR_CF32;
        // The device itself serves as the stream handle, so closeStream has nothing to free and
        // the stream calls ignore the handle they are given.
        return reinterpret_cast<SoapySDR::Stream*>(this);
    }
    void closeStream(SoapySDR::Stream*) override {
        std::lock_guard lock(mutex_);
        active_ = false;
    }
    size_t getStreamMTU(SoapySDR::Stream*) const override { return kTransfer; }
    int activateStream(SoapySDR::Stream*, const int, const long long, const size_t) override {
        std::lock_guard lock(mutex_);
        if (!active_) {
            // The clock goes on from the last sample taken, so that tunes keep their place.
            active_ = true;
            // With 288000 samples taken at speed 4 and 288000 samples/s, the start lies 0.25 s
            // back, so nothing is held at first and time spent stopped does not count as recorded.
            start_ = Clock::now() - std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(taken_ / (speed_ * rate_)));
        }
        return 0;
    }
    int deactivateStream(SoapySDR::Stream*, const int, const long long) override {
        std::lock_guard lock(mutex_);
        active_ = false;
        return 0;
    }

    // Each turn of the loop judges the state afresh, because the lock is given up during the wait
    // and the stream may have been stopped or the device unplugged meanwhile.
    int readStream(SoapySDR::Stream*, void* const* buffs, const size_t numElems, int& flags,
                   long long& timeNs, const long timeoutUs) override {
        flags = 0;
        timeNs = 0;
        std::unique_lock lock(mutex_);
        const Clock::time_point deadline = Clock::now() + std::chrono::microseconds(timeoutUs);
        const size_t wanted = std::min(numElems, kTransfer);
        for (;;) {
            if (!present())
                return SOAPY_SDR_STREAM_ERROR;
            if (!active_)
                return SOAPY_SDR_TIMEOUT;
            // Rounding in the clock conversions can leave this slightly below zero just after
            // activation, hence the signed type and the signed comparisons below.
            const int64_t held = due(Clock::now()) - taken_;
            const int every = overflowEvery();
            if (held > static_cast<int64_t>(rate_ * kBufferSeconds) ||
                (every > 0 && ++reads_ % every == 0)) {
                // An overflow drops everything held, not just the excess over the buffer (144000
                // samples at 288000 samples/s), so the next read starts from the present.
                skip(held);
                countOverflow();
                return SOAPY_SDR_OVERFLOW;
            }
            // With 4096 asked for and 3000 held, all 3000 are returned; with 1000 held, the read
            // waits for 1024. This comes before the deadline check, so a timeout of zero still
            // returns samples that are ready.
            if (held >= static_cast<int64_t>(wanted)) {
                const size_t count = std::min(numElems, static_cast<size_t>(held));
                record(buffs[0], count);
                return static_cast<int>(count);
            }
            const Clock::time_point ready = timeOf(taken_ + static_cast<int64_t>(wanted));
            if (Clock::now() >= deadline)
                return SOAPY_SDR_TIMEOUT;
            // Sleeping with the mutex held would block a retune or a stop from another thread
            // until the samples were due.
            lock.unlock();
            std::this_thread::sleep_until(std::min(ready, deadline));
            lock.lock();
        }
    }

    void setFrequency(const int, const size_t, const double frequency,
                      const SoapySDR::Kwargs&) override {
        std::lock_guard lock(mutex_);
        if (!present())
            throw std::runtime_error("velmorasim: the device is gone");
        if (frequency < range_.minimum() || frequency > range_.maximum())
            throw std::runtime_error("velmorasim: frequency out of range");
        // The tuner moves only once it has settled; what is already recorded stays.
        const int64_t from =
            (active_ ? due(Clock::now()) : taken_) + static_cast<int64_t>(settleSeconds_ * rate_);
        // At 288000 samples/s the default 2000 microseconds is 576 samples. While stopped, the
        // clock does not run, so settling counts from the last sample taken. The maximum keeps a
        // change from being placed among samples already handed out.
        tunes_.push_back({std::max(from, taken_), frequency});
    }
    double getFrequency(const int, const size_t) const override {
        std::lock_guard lock(mutex_);
        // Reports the newest tune even while it is still settling; centreHz_ follows only when
        // generate() reaches its sample.
        return tunes_.empty() ? centreHz_ : tunes_.back().hz;
    }
    SoapySDR::RangeList getFrequencyRange(const int, const size_t) const override {
        return {range_};
    }

    void setSampleRate(const int, const size_t, const double rate) override {
        std::lock_guard lock(mutex_);
        rate_ = rate;
        makeBaseband();
    }
    double getSampleRate(const int, const size_t) const override {
        std::lock_guard lock(mutex_);
        return rate_;
    }
    SoapySDR::RangeList getSampleRateRange(const int, const size_t) const override {
        return kRates;
    }

    bool hasGainMode(const int, const size_t) const override { return true; }
    void setGainMode(const int, const size_t, const bool automatic) override {
        if (automatic)
            throw std::runtime_error("velmorasim: no automatic gain");
    }
    void setGain(const int, const size_t, const double value) override {
        std::lock_guard lock(mutex_);
        // Rounds to the nearest step before limiting: 33 becomes 34, 47 becomes 48 and then 40,
        // and negative values end at 0. getGain returns the result, not the value asked for.
        gainDb_ = std::clamp(std::round(value / kGainStepDb) * kGainStepDb, 0.0, kTopGainDb);
    }
    double getGain(const int, const size_t) const override {
        std::lock_guard lock(mutex_);
        return gainDb_;
    }
    SoapySDR::Range getGainRange(const int, const size_t) const override {
        return SoapySDR::Range(0, kTopGainDb, kGainStepDb);
    }

  private:
    struct Tune {
        int64_t from;  // the first sample at the new frequency
        double hz;
    };

    // The RF world at the rate the device streams at, through the dongle's filter for that rate.
    void makeBaseband() {
        baseband_ = sim::Baseband(scene_, 1, rate_);
        if (!dongle_)
            return;
        sim::DongleModel model = kDongle;
        model.sampleRateHz = rate_;
        baseband_.setResponse(
            [model](double offsetHz) { return sim::dongleResponse(model, offsetHz); });
    }

    // Samples recorded since the stream started, on the device's own clock.
    int64_t due(Clock::time_point now) const {
        // The speed multiplies elapsed time: one millisecond at speed 4 and 288000 samples/s makes
        // 1152 samples. timeOf() is the inverse and must use the same factors, or reads would wake
        // too early or too late.
        const double seconds = std::chrono::duration<double>(now - start_).count();
        return static_cast<int64_t>(seconds * speed_ * rate_);
    }
    Clock::time_point timeOf(int64_t sample) const {
        return start_ + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(sample / (speed_ * rate_)));
    }

    // Samples lost to an overflow are not made at all, so that a reader that fell behind
    // catches up at once (the scene's drift and keying fall behind by as much).
    void skip(int64_t count) { taken_ += count; }

    // Both formats start from the same 16-bit samples, so CF32 carries no more precision than
    // CS16; dividing by 32767 matches the full scale reported above. The count is in I/Q pairs,
    // hence twice as many values. The caller holds the mutex.
    void record(void* buffer, size_t count) {
        pcm_.resize(2 * count);
        generate(pcm_);
        if (!floats_) {
            std::copy(pcm_.begin(), pcm_.end(), static_cast<int16_t*>(buffer));
            return;
        }
        auto* out = static_cast<std::complex<float>*>(buffer);
        for (size_t n = 0; n < count; ++n)
            out[n] = {pcm_[2 * n] / 32767.0f, pcm_[2 * n + 1] / 32767.0f};
    }

    // The next samples, each at the frequency the tuner had when it was taken.
    void generate(std::span<int16_t> interleaved) {
        size_t at = 0;
        while (at < interleaved.size()) {
            // Several tunes may have come due at once; the last of them wins. Afterwards the first
            // one left lies beyond taken_, so the piece below has at least one frame and the loop
            // moves on.
            while (!tunes_.empty() && tunes_.front().from <= taken_) {
                centreHz_ = tunes_.front().hz;
                tunes_.pop_front();
            }
            // A block is cut where the next tune takes effect: 1024 frames with a change 576 ahead
            // become 576 at the old frequency and 448 at the new one.
            size_t frames = (interleaved.size() - at) / 2;
            if (!tunes_.empty())
                frames =
                    std::min<size_t>(frames, static_cast<size_t>(tunes_.front().from - taken_));
            // Gain is passed on as attenuation from the top: 40 dB becomes 0 and 34 dB becomes 6.
            const sim::LoSetting lo{centreHz_, 0, 0, false,
                                    static_cast<int>(std::lround(kTopGainDb - gainDb_))};
            baseband_.generate(lo, interleaved.subspan(at, 2 * frames));
            at += 2 * frames;
            taken_ += static_cast<int64_t>(frames);
        }
    }

    static inline const sim::DongleModel kDongle{};

    mutable std::mutex mutex_;
    sim::Scene scene_;
    double speed_;
    bool dongle_;
    double settleSeconds_;
    SoapySDR::Range range_;
    double rate_ = 288000;
    sim::Baseband baseband_{scene_, 1, rate_};
    double gainDb_ = kTopGainDb;
    double centreHz_ = 100e6;
    std::deque<Tune> tunes_;
    bool floats_ = true;
    bool active_ = false;
    Clock::time_point start_{};
    int64_t taken_ = 0;
    int64_t reads_ = 0;
    std::vector<int16_t> pcm_;
};

// The arguments are not looked at: while present, the one device is listed whatever was asked for.
SoapySDR::KwargsList find(const SoapySDR::Kwargs&) {
    if (!present())
        return {};
    return {{{"label", "Velmora simulated SDR"}, {"serial", "sim0"}}};
}

SoapySDR::Device* make(const SoapySDR::Kwargs& args) {
    if (!present())
        throw std::runtime_error("velmorasim: the device is unplugged");
    // The caller owns the new device, which has its own clock, tunes and gain.
    return new SimSdr(args);
}

// Constructing this static object when the library loads the module registers the driver, so
// nothing has to call in here.
const SoapySDR::Registry registration(kDriver, &find, &make, SOAPY_SDR_ABI_VERSION);

}  // namespace

}  // namespace simsdr
