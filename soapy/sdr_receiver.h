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

    // The frequency the device is tuned to; nullopt before the first tune.
    std::optional<double> tunedHz() const;

  private:
    // A message for the sink once the lock is let go.
    using Pending = std::optional<std::string>;

    Pending openDevice();
    void releaseDevice();
    // Stops and closes the stream; false when the device could not (it is gone).
    bool endStream();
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
    double rate_ = 0;
    size_t mtu_ = 0;
    double topGainDb_ = 0;
    std::unique_ptr<receiver::RateChanger> changer_;

    // The board's wishes, kept while the device is away, and what the device does now.
    std::optional<receiver::Tuning> decoded_;
    std::optional<receiver::Tuning> tuned_;
    int attenuationDb_ = 0;
    float digitalGain_ = 1;
    std::string refused_;  // the last tune refused, told once

    // The capture in progress: samples still to drop, and 48 kHz samples not yet delivered.
    bool fresh_ = true;
    bool settle_ = false;
    size_t skip_ = 0;
    std::vector<std::complex<float>> input_;
    std::vector<std::complex<float>> output_;
};

}  // namespace soapy
