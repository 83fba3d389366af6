#pragma once

#include <chrono>
#include <complex>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/sound_input.h"
#include "receiver/board_ports.h"
#include "receiver/rate_changer.h"
#include "receiver/tuning.h"
#include "receiver/wideband_receiver.h"

namespace SoapySDR {
class Device;
class Stream;
}  // namespace SoapySDR

namespace soapy {

// How to reach the device and how long it takes to settle after a retune.
struct Options {
    std::string args;  // SoapySDR device arguments, "driver=rtlsdr", "driver=remote,remote=HOST"
    std::chrono::microseconds settle{5000};
};

// A device that cannot be found or opened; what() names the arguments and says what was found.
class DeviceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One SoapySDR device standing in for the board and the sound card. The board's port writes
// are decoded as the board does; a new DDS word retunes the device to the LO the window meant,
// the attenuator lowers the device's gain. Captures read the device's stream, change its rate
// to 48 kHz and deliver the sound card's frames.
//
// The device is opened when the receiver is made. A device that fails while streaming is let
// go; the next open of the sound input looks for it again and brings it back to the board's
// tuning and attenuation.
//
// The same device also serves at its own rate (the wideband use, through SdrWideband): the
// first wideband tune or read brings it to its wideband rate and frequency, and the next open
// of, or capture from, the sound input back to the narrow rate and the board's tuning. Board
// tunings meanwhile are checked against the device's range and kept for then, so a sweep is
// never moved by the window's LO.
class SdrReceiver : public receiver::BoardHost {
  public:
    using ReferenceSource = std::function<receiver::Reference()>;
    using MessageSink = std::function<void(const std::string&)>;

    // Opens the device; DeviceError when none matches or it cannot be opened.
    explicit SdrReceiver(Options options);
    ~SdrReceiver() override;
    SdrReceiver(const SdrReceiver&) = delete;
    SdrReceiver& operator=(const SdrReceiver&) = delete;

    // What only the window knows of the DDS; without it, the window's start-up clock of
    // 125 MHz and no folding.
    void setReference(ReferenceSource source);
    // Where the receiver's messages go (a tune the device cannot make); the error stream
    // without it.
    void setMessageSink(MessageSink sink);

    // The board's side.
    void request(uint8_t code, uint8_t value) override;
    void attach(const std::shared_ptr<receiver::InputPipe>& pipe) override;
    bool plugged() const override { return true; }
    uint64_t connection() const override { return 0; }

    // The sound card's side, one input at a time: SoundInput's calls. A device that failed
    // or did not answer while its stream was closed is opened afresh.
    bool openStream(std::string& error);
    void startStream();
    audio::CaptureResult capture(std::span<int16_t> interleaved, std::chrono::milliseconds timeout,
                                 std::string& error);
    void resetStream();
    void closeStream();

    // The SDR by its arguments, and the server that serves it when it is reached over the
    // network, for messages: "the SDR \"driver=remote,...\" on the SoapyRemote server HOST".
    std::string description() const;
    // The device itself, whatever arguments found it, for what is kept for it (its
    // calibration): its driver and serial number ("RTLSDR 00000001"), or its driver and the
    // arguments for a device that tells no serial. Empty before the device was first opened.
    std::string identity() const;

    // The frequency the board tunes the device to for the sound input; nullopt before the
    // first tune.
    std::optional<double> tunedHz() const;

    // The wideband use: its rate (chosen by chooseWidebandRate when the device opens, then as
    // the device set it), the device's range, and the settling after a retune, as the options
    // give it.
    double widebandRateHz() const;
    std::vector<receiver::FrequencyRange> frequencyRanges() const;
    std::chrono::microseconds settle() const { return options_.settle; }
    // WidebandReceiver's tune, read and pause; a device that is gone is looked for again at the
    // next tune. The errors' messages name the SDR.
    void tuneWideband(double hz);
    void readWideband(std::span<std::complex<float>> samples);
    void pauseWideband();

  private:
    // A message for the sink once the lock is let go.
    using Pending = std::optional<std::string>;
    // The rate the device streams at: the narrow one changed to 48 kHz for the sound input, or
    // the wideband one read as it comes.
    enum class Use { Narrow, Wideband };

    Pending openDevice();
    void releaseDevice();
    // Stops and closes the stream; false when the device could not (it is gone).
    bool endStream();
    void setUpStream();
    // Brings the device to the rate and frequency of `use`; the stream is set up again.
    void switchTo(Use use);
    // What a retune drops: the transfer under way when the tuner moved, and the settling.
    size_t settleSamples() const;
    // Reads the wideband samples after what the settling drops.
    void fillWideband(std::span<std::complex<float>> samples);
    // Takes the window's reference when a frequency update applies a newly loaded word; the
    // attenuator's clock pulses on the same line apply the word in effect again.
    void noteLoad(uint8_t port1Before, uint8_t port1);
    Pending applyBoard();
    Pending tune(const receiver::Tuning& tuning);
    void setAttenuation(int db);
    // Reads what the device already holds and drops it.
    void drain();
    // The next samples go through filters emptied first, after `skip` samples are dropped.
    void restart(size_t skip);
    // Hands a message to the sink taken while locked.
    static void deliver(const MessageSink& sink, const Pending& message);

    Options options_;
    mutable std::mutex mutex_;
    receiver::BoardPorts ports_;
    ReferenceSource reference_;
    MessageSink messages_;
    // The reference of the word in effect, and the bytes clocked in since it was applied.
    receiver::Reference loadReference_;
    int wordClocks_ = 0;

    SoapySDR::Device* device_ = nullptr;
    SoapySDR::Stream* stream_ = nullptr;
    bool active_ = false;
    bool narrowOpen_ = false;  // between the sound input's open and close
    Use use_ = Use::Narrow;
    double rate_ = 0;  // samples a second the device streams at now
    double narrowRate_ = 0;
    double widebandRate_ = 0;
    std::vector<receiver::FrequencyRange> ranges_;  // what the device tunes to, Hz
    std::optional<double> widebandHz_;              // the wideband use's last tune
    size_t mtu_ = 0;
    double topGainDb_ = 0;
    std::string identity_;
    std::unique_ptr<receiver::RateChanger> changer_;

    // The board's wishes, kept while the device is away, and what the device does now.
    std::optional<receiver::Tuning> decoded_;
    std::optional<receiver::Tuning> tuned_;
    int attenuationDb_ = 0;
    float digitalGain_ = 1;
    std::string refused_;  // the last tune refused, told once

    // The read in progress (the sound input's capture or a wideband read): samples still to
    // drop, and 48 kHz samples not yet delivered.
    bool fresh_ = true;
    bool settle_ = false;
    size_t skip_ = 0;
    std::vector<std::complex<float>> input_;
    std::vector<std::complex<float>> output_;
};

}  // namespace soapy
