#pragma once

#include <memory>
#include <span>
#include <string>

#include "core/window_context.h"

namespace recording {
class Recorder;
}  // namespace recording

namespace velmora {

class Acquisition;
class Oscillator;

// Recording the I/Q of the sound input as a SigMF recording: every buffer that goes on to
// make a trace, with the LO it was captured at (the Files menu's "Record I/Q...", checked while
// it records, and --record). A recording that cannot be written further stops with one
// message; the passes go on.
class IqRecording {
  public:
    IqRecording(WindowContext& context, Acquisition& acquisition, Oscillator& oscillator);
    ~IqRecording();
    IqRecording(const IqRecording&) = delete;
    IqRecording& operator=(const IqRecording&) = delete;

    void bind(Bindings& bindings);

    // The receiver, as the recording's core:hw names it.
    void setReceiver(std::string description) { receiver_ = std::move(description); }

    // Records from the next buffer on into FILE.sigmf-data and FILE.sigmf-meta (`path` is any
    // of FILE, FILE.sigmf-meta, FILE.sigmf-data). false when they cannot be made, with the
    // reason, naming the file, in `error`.
    bool start(const std::string& path, std::string& error);
    // Writes what waits and closes the recording.
    void stop();
    bool recording() const { return recorder_ != nullptr; }

    // The menu item: a file dialog, or the end of the recording in progress.
    void menuRecordIq_Click();

  private:
    void record(std::span<const int16_t> interleaved);
    // The recording ended by a failure: the message, and the item unchecked.
    void stopped(const std::string& reason);

    WindowContext& ctx_;
    Acquisition& acquisition_;
    Oscillator& oscillator_;
    std::string receiver_;
    std::unique_ptr<recording::Recorder> recorder_;
};

}  // namespace velmora
