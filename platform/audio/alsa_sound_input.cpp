/*
 * Records stereo 16-bit sound from an ALSA PCM, opened by name from the system's configuration or
 * from a configuration text of its own. Opening creates the handle and then sets the hardware
 * parameters; a failure in either step leaves the input closed. Each capture starts the PCM if
 * needed, throws away what has piled up, and hands the handle, wrapped as a CaptureDevice, to
 * captureFrames, which does the timed reading and asks the wrapper to recover from overruns and
 * suspends. A null handle means closed throughout, and failures leave their text for lastError().
 */
#include "audio/alsa_sound_input.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "audio/capture_loop.h"

namespace audio {

namespace {

constexpr unsigned kChannels = 2;
// One read of the capture cycle is 1024 frames; a ring of four of them rides out a slow pass
// without an overrun.
constexpr snd_pcm_uframes_t kPeriodFrames = 1024;
// 4096 frames, about 85 ms at 48000 Hz.
constexpr snd_pcm_uframes_t kBufferFrames = 4 * kPeriodFrames;

// Lets a unique_ptr own the configuration tree, so that early returns and close() free it alike.
struct ConfigDeleter {
    void operator()(snd_config_t* config) const { snd_config_delete(config); }
};
using ConfigPtr = std::unique_ptr<snd_config_t, ConfigDeleter>;

// `error` is a negative ALSA code, as snd_strerror expects.
std::string describe(const std::string& context, int error) {
    return context + ": " + snd_strerror(error);
}

// Maps the buffer read onto an open PCM.
class PcmDevice : public CaptureDevice {
  public:
    // Borrows the handle: AlsaSoundInput closes it, so a PcmDevice must not be used after close().
    explicit PcmDevice(snd_pcm_t* pcm) : pcm_(pcm) {}

    int wait(int milliseconds) override { return snd_pcm_wait(pcm_, milliseconds); }
    long available() override { return snd_pcm_avail_update(pcm_); }
    long read(int16_t* interleaved, unsigned long frames) override {
        return snd_pcm_readi(pcm_, interleaved, frames);
    }
    // Gets the PCM recording again and returns 0 or a negative errno. A suspended PCM is resumed
    // first; an overrun, or a resume that fails for good, goes through prepare and start, which
    // loses the frames still in the ring.
    int recover(int error) override {
        if (error == -ESTRPIPE) {
            const int resumed = snd_pcm_resume(pcm_);
            if (resumed == -EAGAIN) {
                // Still suspended: try again on the next round, without spinning the processor.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // Reporting success sends captureFrames round its loop again, where the deadline
                // is checked, so a long suspend ends as a timeout and not as a failure.
                return 0;
            }
            if (resumed == 0) {
                // A resumed stream may already be running, and starting it again would be an
                // error.
                return startIfPrepared();
            }
        }
        // Reached for -EPIPE directly, and for -ESTRPIPE when the driver cannot resume, for
        // example with -ENOSYS.
        if (const int prepared = snd_pcm_prepare(pcm_); prepared < 0) {
            return prepared;
        }
        // Prepare alone leaves the stream stopped, and waiting for frames would not start it.
        return snd_pcm_start(pcm_);
    }

    // Starts the stream in the PREPARED state alone and returns 0 in any other, which makes
    // repeated calls harmless.
    int startIfPrepared() {
        return snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED ? snd_pcm_start(pcm_) : 0;
    }

  private:
    snd_pcm_t* pcm_;
};

// Owns the PCM handle and, when opened from a text, the configuration tree behind it. `error_`
// keeps the last failure: a later success does not clear it.
class AlsaSoundInput : public SoundInput {
  public:
    AlsaSoundInput(std::string device, std::optional<std::string> configText,
                   CaptureDeviceFilter filter)
        : device_(std::move(device)),
          configText_(std::move(configText)),
          filter_(std::move(filter)) {}
    ~AlsaSoundInput() override { close(); }

    bool open(int sampleRate) override {
        // Reopening releases the earlier handle and configuration first, so they don't leak.
        close();
        if (sampleRate <= 0) {
            error_ = "Invalid sample rate " + std::to_string(sampleRate);
            return false;
        }
        if (!openPcm()) {
            return false;
        }
        if (!configure(static_cast<unsigned>(sampleRate))) {
            // The PCM is open by now and has to be released; close() leaves `error_` alone, so the
            // reason from configure() survives.
            close();
            return false;
        }
        return true;
    }

    bool isOpen() const override { return pcm_ != nullptr; }

    void start() override {
        if (pcm_ == nullptr) {
            return;
        }
        if (const int error = PcmDevice(pcm_).startIfPrepared(); error < 0) {
            error_ = describe("Cannot start the sound input", error);
        }
    }

    // Records one buffer from the present moment on. start() need not have been called, and after
    // a reset() the next capture sets the PCM going again.
    CaptureResult capture(std::span<int16_t> interleaved,
                          std::chrono::milliseconds timeout) override {
        // Taken before any device call, so the time spent starting and discarding counts against
        // the timeout.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        if (pcm_ == nullptr) {
            std::fill(interleaved.begin(), interleaved.end(), int16_t{0});
            error_ = "The sound input is not open";
            return CaptureResult::Failed;
        }
        PcmDevice pcmDevice(pcm_);
        // Must come before the discard, which acts on a running stream alone.
        pcmDevice.startIfPrepared();
        discardWaitingFrames();
        // The filter wraps the local pcmDevice and is built anew for each capture. It is declared
        // after pcmDevice and so destroyed before it. Without a filter, or when the filter returns
        // null, reads go straight to the PCM.
        const std::unique_ptr<CaptureDevice> filtered = filter_ ? filter_(pcmDevice) : nullptr;
        CaptureDevice& device = filtered ? *filtered : pcmDevice;
        const CaptureOutcome outcome = captureFrames(
            device, interleaved, deadline, [] { return std::chrono::steady_clock::now(); });
        if (outcome.result == CaptureResult::Failed) {
            // The outcome carries a positive errno, so it is negated back: 19 (ENODEV) becomes
            // -19.
            error_ = describe("Cannot read from the sound input", -outcome.error);
        }
        return outcome.result;
    }

    void reset() override {
        if (pcm_ == nullptr) {
            return;
        }
        // Drop stops the stream at once and discards its frames but leaves it in the SETUP state;
        // without the prepare that follows, startIfPrepared() would not start it again.
        snd_pcm_drop(pcm_);
        if (const int error = snd_pcm_prepare(pcm_); error < 0) {
            error_ = describe("Cannot prepare the sound input", error);
        }
    }

    void close() override {
        if (pcm_ != nullptr) {
            // The PCM is closed before the configuration it was opened from is freed.
            snd_pcm_close(pcm_);
            pcm_ = nullptr;
        }
        config_.reset();
    }

    std::string lastError() const override { return error_; }

  private:
    // Opens the PCM in blocking mode (the 0 flag), by name in ALSA's global configuration or,
    // given a text, in the tree loadConfig() builds. On failure both members are empty again.
    bool openPcm() {
        int error = 0;
        if (!configText_) {
            error = snd_pcm_open(&pcm_, device_.c_str(), SND_PCM_STREAM_CAPTURE, 0);
        } else {
            if (!loadConfig()) {
                return false;
            }
            error = snd_pcm_open_lconf(&pcm_, device_.c_str(), SND_PCM_STREAM_CAPTURE, 0,
                                       config_.get());
        }
        if (error < 0) {
            // isOpen() and the other methods test the handle for null, so a failed open must leave
            // it so.
            pcm_ = nullptr;
            config_.reset();
            error_ = describe("Cannot open the sound input \"" + device_ + "\"", error);
            return false;
        }
        return true;
    }

    // Parses the configuration text into a fresh tree held by `config_`. The tree starts empty, so
    // the system's own definitions are not part of it.
    bool loadConfig() {
        snd_config_t* top = nullptr;
        int error = snd_config_top(&top);
        if (error < 0) {
            error_ = describe("Cannot create the sound input configuration", error);
            return false;
        }
        // Ownership passes at once, so the failure path below can free the tree with a reset.
        config_.reset(top);
        snd_input_t* input = nullptr;
        error = snd_input_buffer_open(&input, configText_->data(),
                                      static_cast<ssize_t>(configText_->size()));
        if (error == 0) {
            error = snd_config_load(config_.get(), input);
            // The input is closed whether or not the load worked; `error` still holds the load's
            // result.
            snd_input_close(input);
        }
        if (error < 0) {
            config_.reset();
            error_ = describe("Cannot read the sound input configuration", error);
            return false;
        }
        return true;
    }

    // Narrows the PCM's possible settings one by one and then installs them. The chain stops at
    // the first call that fails, so `error` is that call's code.
    bool configure(unsigned sampleRate) {
        snd_pcm_hw_params_t* params = nullptr;
        // Stack memory, gone when configure() returns, so it needs no free and must not be kept.
        snd_pcm_hw_params_alloca(&params);
        snd_pcm_uframes_t period = kPeriodFrames;
        snd_pcm_uframes_t buffer = kBufferFrames;
        int direction = 0;
        int error = 0;
        // The rate must be met exactly: the analysis relies on it. Period and buffer are only
        // wishes, as reads adapt to what the device delivers.
        if ((error = snd_pcm_hw_params_any(pcm_, params)) < 0 ||
            (error = snd_pcm_hw_params_set_access(pcm_, params, SND_PCM_ACCESS_RW_INTERLEAVED)) <
                0 ||
            (error = snd_pcm_hw_params_set_format(pcm_, params, SND_PCM_FORMAT_S16_LE)) < 0 ||
            (error = snd_pcm_hw_params_set_channels(pcm_, params, kChannels)) < 0 ||
            (error = snd_pcm_hw_params_set_rate(pcm_, params, sampleRate, 0)) < 0 ||
            (error = snd_pcm_hw_params_set_period_size_near(pcm_, params, &period, &direction)) <
                0 ||
            (error = snd_pcm_hw_params_set_buffer_size_near(pcm_, params, &buffer)) < 0 ||
            (error = snd_pcm_hw_params(pcm_, params)) < 0) {
            error_ =
                describe("The sound input \"" + device_ + "\" cannot record 16-bit stereo at " +
                             std::to_string(sampleRate) + " Hz",
                         error);
            return false;
        }
        return true;
    }

    // Frames recorded before this capture belong to an earlier moment (the device ran on
    // between passes); each buffer starts with what arrives after the call.
    void discardWaitingFrames() {
        // A stream just prepared has nothing old to discard.
        if (snd_pcm_state(pcm_) != SND_PCM_STATE_RUNNING) {
            return;
        }
        // Skips the frames without copying them: with 300 waiting, the next read begins at the
        // 301st. An error here is left for the capture loop to meet.
        if (const snd_pcm_sframes_t waiting = snd_pcm_avail_update(pcm_); waiting > 0) {
            snd_pcm_forward(pcm_, static_cast<snd_pcm_uframes_t>(waiting));
        }
    }

    std::string device_;
    std::optional<std::string> configText_;
    CaptureDeviceFilter filter_;
    ConfigPtr config_;
    snd_pcm_t* pcm_ = nullptr;
    std::string error_;
};

}  // namespace

// No configuration text, so `device` is looked up in ALSA's global configuration.
std::unique_ptr<SoundInput> makeAlsaSoundInput(std::string device) {
    return std::make_unique<AlsaSoundInput>(std::move(device), std::nullopt, nullptr);
}

std::unique_ptr<SoundInput> makeAlsaSoundInputFromConfig(std::string configText,
                                                         std::string pcmName,
                                                         CaptureDeviceFilter filter) {
    return std::make_unique<AlsaSoundInput>(std::move(pcmName), std::move(configText),
                                            std::move(filter));
}

}  // namespace audio
