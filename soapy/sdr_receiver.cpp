#include "sdr_receiver.h"

#include <SoapySDR/Device.hpp>
#include <SoapySDR/Errors.hpp>
#include <SoapySDR/Formats.hpp>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "device_list.h"
#include "numtext/numtext.h"
#include "rate_choice.h"
#include "receiver/iq_pcm.h"

namespace soapy {

namespace {

// A read waits at most this long at a time, so that a capture keeps to its time limit.
constexpr long kReadSliceUs = 100000;
// A device that delivers nothing for this long to a wideband read is taken for gone: a stream
// at a wideband rate fills even an RTL-SDR's large transfers many times a second.
constexpr std::chrono::seconds kWidebandSilence{2};

// Port 1's DDS lines: the word clock, and the frequency update that also clocks the attenuator.
constexpr uint8_t kWordClock = 0x01;
constexpr uint8_t kFrequencyUpdate = 0x02;

std::string hertz(double hz) {
    return numtext::grouped(std::round(hz)) + " Hz";
}

std::string rangesText(const SoapySDR::RangeList& ranges) {
    std::string text;
    for (const SoapySDR::Range& range : ranges) {
        if (!text.empty())
            text += ", ";
        text += numtext::grouped(std::round(range.minimum())) + " to " + hertz(range.maximum());
    }
    return text.empty() ? "none" : text;
}

bool within(const SoapySDR::RangeList& ranges, double hz) {
    return std::any_of(ranges.begin(), ranges.end(), [hz](const SoapySDR::Range& range) {
        return hz >= range.minimum() - 0.5 && hz <= range.maximum() + 0.5;
    });
}

// The serial a device tells of itself, else the one its module found it by; the arguments for
// a device with none, so that two such devices are not taken for one.
std::string identityOf(SoapySDR::Device& device, const SoapySDR::Kwargs& found,
                       const std::string& args) {
    const SoapySDR::Kwargs info = device.getHardwareInfo();
    std::string serial;
    if (const auto told = info.find("serial"); told != info.end())
        serial = told->second;
    else if (const auto listed = found.find("serial"); listed != found.end())
        serial = listed->second;
    return device.getDriverKey() + " " + (serial.empty() ? args : serial);
}

}  // namespace

SdrReceiver::SdrReceiver(Options options) : options_(std::move(options)), ports_(125000000) {
    std::lock_guard lock(mutex_);
    // Nothing is tuned yet, so opening has nothing to tell.
    openDevice();
}

SdrReceiver::~SdrReceiver() {
    std::lock_guard lock(mutex_);
    releaseDevice();
}

void SdrReceiver::setReference(ReferenceSource source) {
    std::lock_guard lock(mutex_);
    reference_ = std::move(source);
}

void SdrReceiver::setMessageSink(MessageSink sink) {
    std::lock_guard lock(mutex_);
    messages_ = std::move(sink);
}

SdrReceiver::Pending SdrReceiver::openDevice() {
    const SoapySDR::Kwargs args = SoapySDR::KwargsFromString(options_.args);
    const SoapySDR::KwargsList found = SoapySDR::Device::enumerate(args);
    if (found.empty())
        throw DeviceError(noDeviceMessage(options_.args));
    try {
        device_ = SoapySDR::Device::make(args);
    } catch (const std::exception& e) {
        throw DeviceError("the SoapySDR device \"" + options_.args +
                          "\" could not be opened: " + e.what());
    }
    try {
        if (device_->getNumChannels(SOAPY_SDR_RX) == 0)
            throw DeviceError("it has no receive channel");
        const SoapySDR::RangeList rates = device_->getSampleRateRange(SOAPY_SDR_RX, 0);
        const std::optional<double> rate = chooseDeviceRate(rates);
        if (!rate)
            throw DeviceError("it offers no sample rate of 48000 Hz or more");
        widebandRate_ = chooseWidebandRate(rates, device_->getDriverKey()).value_or(*rate);
        narrowRate_ = *rate;
        use_ = Use::Narrow;
        device_->setSampleRate(SOAPY_SDR_RX, 0, narrowRate_);
        rate_ = device_->getSampleRate(SOAPY_SDR_RX, 0);
        changer_ = std::make_unique<receiver::RateChanger>(rate_);
        ranges_.clear();
        for (const SoapySDR::Range& range : device_->getFrequencyRange(SOAPY_SDR_RX, 0))
            ranges_.push_back({range.minimum(), range.maximum()});
        if (device_->hasGainMode(SOAPY_SDR_RX, 0))
            device_->setGainMode(SOAPY_SDR_RX, 0, false);
        topGainDb_ = device_->getGainRange(SOAPY_SDR_RX, 0).maximum();
        identity_ = identityOf(*device_, found.front(), options_.args);
    } catch (const std::exception& e) {
        releaseDevice();
        throw DeviceError("the SoapySDR device \"" + options_.args +
                          "\" cannot be used: " + e.what());
    }
    // A device found again takes up the board's settings.
    setAttenuation(attenuationDb_);
    if (const std::optional<receiver::Tuning> tuning = tuned_) {
        tuned_.reset();
        return tune(*tuning);
    }
    return std::nullopt;
}

bool SdrReceiver::endStream() {
    if (device_ == nullptr || stream_ == nullptr)
        return true;
    bool ended = true;
    try {
        if (active_ && device_->deactivateStream(stream_) != 0)
            ended = false;
        device_->closeStream(stream_);
    } catch (const std::exception&) {
        ended = false;
    }
    stream_ = nullptr;
    active_ = false;
    output_.clear();
    return ended;
}

void SdrReceiver::setUpStream() {
    if (stream_ != nullptr)
        return;
    // The device arguments reach the stream too, for the keys a driver reads there (an
    // RTL-SDR's bufflen, for example).
    stream_ = device_->setupStream(SOAPY_SDR_RX, SOAPY_SDR_CF32, {0},
                                   SoapySDR::KwargsFromString(options_.args));
    mtu_ = std::max<size_t>(device_->getStreamMTU(stream_), 1024);
}

void SdrReceiver::switchTo(Use use) {
    if (use_ == use)
        return;
    // Not every driver changes the rate of a stream that is set up.
    endStream();
    use_ = use;
    device_->setSampleRate(SOAPY_SDR_RX, 0, use == Use::Narrow ? narrowRate_ : widebandRate_);
    rate_ = device_->getSampleRate(SOAPY_SDR_RX, 0);
    if (use == Use::Wideband)
        widebandRate_ = rate_;
    const std::optional<double> hz =
        use == Use::Narrow && tuned_ ? std::optional(tuned_->hz) : widebandHz_;
    if (hz)
        device_->setFrequency(SOAPY_SDR_RX, 0, *hz);
    fresh_ = true;
    settle_ = true;
}

size_t SdrReceiver::settleSamples() const {
    return mtu_ + static_cast<size_t>(
                      std::ceil(rate_ * static_cast<double>(options_.settle.count()) / 1e6));
}

void SdrReceiver::releaseDevice() {
    if (device_ == nullptr)
        return;
    endStream();
    try {
        SoapySDR::Device::unmake(device_);
    } catch (const std::exception&) {
    }
    device_ = nullptr;
}

void SdrReceiver::attach(const std::shared_ptr<receiver::InputPipe>& pipe) {
    std::lock_guard lock(mutex_);
    ports_.attach(pipe);
}

void SdrReceiver::request(uint8_t code, uint8_t value) {
    Pending message;
    MessageSink sink;
    {
        std::lock_guard lock(mutex_);
        const uint8_t port1Before = ports_.board().readPort(1);
        ports_.request(code, value);
        if (code == receiver::BoardPorts::kWritePort1) {
            noteLoad(port1Before, value);
            message = applyBoard();
        }
        sink = messages_;
    }
    deliver(sink, message);
}

void SdrReceiver::noteLoad(uint8_t port1Before, uint8_t port1) {
    const auto rising = static_cast<uint8_t>(port1 & ~port1Before);
    if (rising & kWordClock)
        ++wordClocks_;
    if ((rising & kFrequencyUpdate) && wordClocks_ > 0) {
        // The window's clock and folding belong to the word it is loading, while the bytes go
        // out the word before is still in effect: they are taken as the new word applies.
        loadReference_ = reference_ ? reference_() : receiver::Reference{};
        wordClocks_ = 0;
    }
}

SdrReceiver::Pending SdrReceiver::applyBoard() {
    const receiver::Board& board = ports_.board();
    Pending message;
    const std::optional<receiver::Tuning> tuning = receiver::tuningOf(board, loadReference_);
    // The attenuator's clock is the frequency update, so the same word is applied again and
    // again while it is set: only a new LO retunes.
    if (tuning && tuning != decoded_) {
        decoded_ = tuning;
        message = tune(*tuning);
    }
    if (board.attenuationDb() != attenuationDb_)
        setAttenuation(board.attenuationDb());
    return message;
}

SdrReceiver::Pending SdrReceiver::tune(const receiver::Tuning& tuning) {
    if (device_ == nullptr) {
        tuned_ = tuning;
        return std::nullopt;
    }
    const double hz = tuning.hz;
    std::string refusal;
    try {
        const SoapySDR::RangeList ranges = device_->getFrequencyRange(SOAPY_SDR_RX, 0);
        if (within(ranges, hz)) {
            // In wideband use the tuning waits for the sound input's next capture.
            if (use_ == Use::Narrow) {
                device_->setFrequency(SOAPY_SDR_RX, 0, hz);
                settle_ = true;
                fresh_ = true;
            }
            tuned_ = tuning;
            refused_.clear();
            return std::nullopt;
        }
        refusal = "its range is " + rangesText(ranges);
    } catch (const std::exception& e) {
        refusal = e.what();
    }
    // Told once, however often the same LO is asked for again.
    const std::string key = hertz(hz);
    if (key == refused_)
        return std::nullopt;
    refused_ = key;
    return "The SDR cannot tune to " + key + ": " + refusal + ". It stays at " +
           (tuned_ ? hertz(tuned_->hz) : std::string("the frequency it had")) + ".";
}

void SdrReceiver::setAttenuation(int db) {
    attenuationDb_ = db;
    digitalGain_ = static_cast<float>(std::pow(10.0, -db / 20.0));
    if (device_ == nullptr)
        return;
    try {
        const SoapySDR::Range gains = device_->getGainRange(SOAPY_SDR_RX, 0);
        device_->setGain(SOAPY_SDR_RX, 0,
                         std::clamp(topGainDb_ - db, gains.minimum(), gains.maximum()));
        // What the device's gain steps and range did not take is taken from the samples, so
        // that the level falls by exactly the setting.
        const double rest = db - (topGainDb_ - device_->getGain(SOAPY_SDR_RX, 0));
        digitalGain_ = static_cast<float>(std::pow(10.0, -rest / 20.0));
    } catch (const std::exception& e) {
        std::cerr << "velmora: the SDR's gain could not be set: " << e.what() << '\n';
    }
}

bool SdrReceiver::openStream(std::string& error) {
    Pending message;
    MessageSink sink;
    {
        std::lock_guard lock(mutex_);
        sink = messages_;
        // A device kept from before may have gone meanwhile (a server restarted): when its
        // stream cannot be set up, it is let go and looked for once more.
        for (bool kept = device_ != nullptr;; kept = false) {
            try {
                if (device_ == nullptr)
                    message = openDevice();
                switchTo(Use::Narrow);
                setUpStream();
                break;
            } catch (const std::exception& e) {
                releaseDevice();
                if (!kept) {
                    error = e.what();
                    return false;
                }
            }
        }
        narrowOpen_ = true;
        fresh_ = true;
        settle_ = true;
    }
    deliver(sink, message);
    return true;
}

void SdrReceiver::startStream() {
    std::lock_guard lock(mutex_);
    if (stream_ == nullptr || active_ || use_ != Use::Narrow)
        return;
    try {
        active_ = device_->activateStream(stream_) == 0;
    } catch (const std::exception&) {
        // The capture tries again, and says why when that fails too.
        active_ = false;
    }
    fresh_ = true;
}

void SdrReceiver::resetStream() {
    std::lock_guard lock(mutex_);
    // What the device holds is dropped at the next capture, which then starts afresh.
    output_.clear();
    fresh_ = true;
}

void SdrReceiver::closeStream() {
    std::lock_guard lock(mutex_);
    narrowOpen_ = false;
    // A stream of the wideband use stays. A device that cannot close its stream is gone (a
    // server that went away): its handle would fail every later call, so the next open makes a
    // new one.
    if (use_ == Use::Narrow && !endStream())
        releaseDevice();
}

void SdrReceiver::drain() {
    input_.resize(mtu_);
    void* buffers[] = {input_.data()};
    const auto limit = static_cast<size_t>(rate_);
    for (size_t drained = 0; drained < limit;) {
        int flags = 0;
        long long timeNs = 0;
        // An overflow has dropped what the device held already.
        const int got = device_->readStream(stream_, buffers, mtu_, flags, timeNs, 0);
        if (got <= 0)
            return;
        drained += static_cast<size_t>(got);
    }
}

void SdrReceiver::restart(size_t skip) {
    changer_->reset();
    output_.clear();
    skip_ = skip + changer_->warmUpInput();
}

audio::CaptureResult SdrReceiver::capture(std::span<int16_t> interleaved,
                                          std::chrono::milliseconds timeout, std::string& error) {
    std::fill(interleaved.begin(), interleaved.end(), int16_t{0});
    const size_t frames = interleaved.size() / 2;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::lock_guard lock(mutex_);
    if (device_ == nullptr || !narrowOpen_) {
        error = "the SDR is not open";
        return audio::CaptureResult::Failed;
    }
    try {
        switchTo(Use::Narrow);
        setUpStream();
        if (!active_ && device_->activateStream(stream_) == 0) {
            active_ = true;
            fresh_ = true;
        }
        input_.resize(mtu_);
        void* buffers[] = {input_.data()};
        while (output_.size() < frames) {
            if (fresh_) {
                drain();
                restart(settle_ ? settleSamples() : 0);
                fresh_ = false;
                settle_ = false;
            }
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return audio::CaptureResult::TimedOut;
            int flags = 0;
            long long timeNs = 0;
            const int got = device_->readStream(stream_, buffers, mtu_, flags, timeNs,
                                                std::min<long>(left.count(), kReadSliceUs));
            if (got == SOAPY_SDR_TIMEOUT || got == 0)
                continue;
            if (got == SOAPY_SDR_OVERFLOW) {
                // Samples were lost: the capture starts over on the ones that follow.
                restart(0);
                continue;
            }
            if (got < 0) {
                error =
                    std::string("it stopped delivering samples (") + SoapySDR::errToStr(got) + ")";
                releaseDevice();
                return audio::CaptureResult::Failed;
            }
            std::span<const std::complex<float>> fresh(input_.data(), static_cast<size_t>(got));
            const size_t dropped = std::min(skip_, fresh.size());
            skip_ -= dropped;
            changer_->process(fresh.subspan(dropped), output_);
        }
    } catch (const std::exception& e) {
        error = e.what();
        releaseDevice();
        return audio::CaptureResult::Failed;
    }
    receiver::toPcm(std::span(output_).first(frames), digitalGain_, tuned_ && tuned_->inverted,
                    interleaved);
    output_.erase(output_.begin(), output_.begin() + static_cast<ptrdiff_t>(frames));
    return audio::CaptureResult::Done;
}

std::string SdrReceiver::identity() const {
    std::lock_guard lock(mutex_);
    return identity_;
}

std::string SdrReceiver::description() const {
    std::string text = "the SDR \"" + options_.args + "\"";
    const SoapySDR::Kwargs args = SoapySDR::KwargsFromString(options_.args);
    if (const auto server = args.find("remote"); server != args.end())
        text += " on the SoapyRemote server " + server->second;
    return text;
}

std::optional<double> SdrReceiver::tunedHz() const {
    std::lock_guard lock(mutex_);
    return tuned_ ? std::optional(tuned_->hz) : std::nullopt;
}

double SdrReceiver::widebandRateHz() const {
    std::lock_guard lock(mutex_);
    return widebandRate_;
}

std::vector<receiver::FrequencyRange> SdrReceiver::frequencyRanges() const {
    std::lock_guard lock(mutex_);
    return ranges_;
}

void SdrReceiver::tuneWideband(double hz) {
    Pending message;
    MessageSink sink;
    {
        std::lock_guard lock(mutex_);
        sink = messages_;
        try {
            if (device_ == nullptr)
                message = openDevice();
        } catch (const DeviceError& e) {
            throw receiver::WidebandError(e.what());
        }
        try {
            const SoapySDR::RangeList ranges = device_->getFrequencyRange(SOAPY_SDR_RX, 0);
            if (!within(ranges, hz))
                throw receiver::WidebandError(description() + " cannot tune to " + hertz(hz) +
                                              ": its range is " + rangesText(ranges));
            widebandHz_ = hz;
            if (use_ == Use::Wideband)
                device_->setFrequency(SOAPY_SDR_RX, 0, hz);
            else
                switchTo(Use::Wideband);
        } catch (const receiver::WidebandError&) {
            throw;
        } catch (const std::exception& e) {
            releaseDevice();
            throw receiver::WidebandError(description() + " failed: " + e.what());
        }
        fresh_ = true;
        settle_ = true;
    }
    deliver(sink, message);
}

void SdrReceiver::readWideband(std::span<std::complex<float>> samples) {
    std::lock_guard lock(mutex_);
    if (device_ == nullptr)
        throw receiver::WidebandError(description() + " is not open");
    try {
        switchTo(Use::Wideband);
        setUpStream();
        if (!active_) {
            if (device_->activateStream(stream_) != 0)
                throw std::runtime_error("its stream did not start");
            active_ = true;
            fresh_ = true;
        }
        if (fresh_) {
            drain();
            skip_ = settle_ ? settleSamples() : 0;
            fresh_ = false;
            settle_ = false;
        }
        fillWideband(samples);
    } catch (const receiver::WidebandError&) {
        throw;
    } catch (const std::exception& e) {
        releaseDevice();
        throw receiver::WidebandError(description() + " failed: " + e.what());
    }
    if (digitalGain_ != 1) {
        for (std::complex<float>& sample : samples)
            sample *= digitalGain_;
    }
}

void SdrReceiver::fillWideband(std::span<std::complex<float>> samples) {
    input_.resize(mtu_);
    size_t filled = 0;
    auto heard = std::chrono::steady_clock::now();
    while (filled < samples.size()) {
        // What the settling drops goes to the scratch buffer, the rest where it belongs.
        const bool dropping = skip_ > 0;
        void* buffers[] = {dropping ? input_.data() : samples.data() + filled};
        const size_t wanted = dropping ? std::min(skip_, mtu_) : samples.size() - filled;
        int flags = 0;
        long long timeNs = 0;
        const int got = device_->readStream(stream_, buffers, wanted, flags, timeNs, kReadSliceUs);
        const auto now = std::chrono::steady_clock::now();
        if (got == SOAPY_SDR_TIMEOUT || got == 0) {
            if (now - heard < kWidebandSilence)
                continue;
            releaseDevice();
            throw receiver::WidebandError(description() + " stopped delivering samples (none for " +
                                          std::to_string(kWidebandSilence.count()) + " s)");
        }
        heard = now;
        if (got == SOAPY_SDR_OVERFLOW) {
            // Samples were lost: the read starts over on the ones that follow, and what is
            // left of the settling is still dropped, as the lost samples may not cover it.
            filled = 0;
            continue;
        }
        if (got < 0) {
            releaseDevice();
            throw receiver::WidebandError(description() + " stopped delivering samples (" +
                                          SoapySDR::errToStr(got) + ")");
        }
        if (dropping)
            skip_ -= static_cast<size_t>(got);
        else
            filled += static_cast<size_t>(got);
    }
}

void SdrReceiver::pauseWideband() {
    std::lock_guard lock(mutex_);
    if (device_ == nullptr || use_ != Use::Wideband || !active_)
        return;
    try {
        device_->deactivateStream(stream_);
    } catch (const std::exception&) {
        // The next read finds out whether the device is still there.
    }
    active_ = false;
}

void SdrReceiver::deliver(const MessageSink& sink, const Pending& message) {
    if (!message)
        return;
    if (sink)
        sink(*message);
    else
        std::cerr << "velmora: " << *message << '\n';
}

}  // namespace soapy
