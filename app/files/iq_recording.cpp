/*
 * Feeds captured I/Q buffers to a recorder through a tap on the acquisition. The recorder pointer
 * is the shared state: it is set while a recording runs, and the menu item, the tap and stop() all
 * act on it. A recording ends in stop(), which finishes it, or in record() when an append fails;
 * both uncheck the menu item and report a failure with the same message.
 */
#include "files/iq_recording.h"

#include "acquisition/acquisition.h"
#include "core/control_names.h"
#include "oscillator/oscillator.h"
#include "recording/recorder.h"

namespace velmora {

namespace {

constexpr const char* kFilter = "SigMF recordings (*.sigmf-meta)";

}  // namespace

IqRecording::IqRecording(WindowContext& context, Acquisition& acquisition, Oscillator& oscillator)
    : ctx_(context), acquisition_(acquisition), oscillator_(oscillator) {}

IqRecording::~IqRecording() {
    // The tap's lambda holds this object's address, so it must not outlast the object; the
    // acquisition must still exist here.
    acquisition_.setCaptureTap(nullptr);
}

void IqRecording::bind(Bindings& bindings) {
    bindings.click(names::menuRecordIq, [this] { menuRecordIq_Click(); });
}

bool IqRecording::start(const std::string& path, std::string& error) {
    stop();
    try {
        recorder_ = std::make_unique<recording::Recorder>(
            path, recording::Recorder::Description{"velmora " VELMORA_VERSION, receiver_});
    } catch (const recording::RecordingError& e) {
        error = e.what();
        return false;
    }
    // The tap goes in only once the recorder exists; a failed start has returned before this.
    acquisition_.setCaptureTap([this](std::span<const int16_t> buffer) { record(buffer); });
    ctx_.panel.setMenuChecked(names::menuRecordIq, true);
    return true;
}

void IqRecording::stop() {
    if (!recorder_)
        return;
    // The tap goes first, so that no further buffer is passed on while the recorder finishes. The
    // error text is copied before reset() destroys the recorder.
    acquisition_.setCaptureTap(nullptr);
    ctx_.panel.setMenuChecked(names::menuRecordIq, false);
    const bool written = recorder_->finish();
    const std::string reason = recorder_->error();
    recorder_.reset();
    if (!written)
        stopped(reason);
}

void IqRecording::menuRecordIq_Click() {
    if (recording()) {
        stop();
        return;
    }
    const std::optional<std::string> path = ctx_.host.saveFileDialog("Record I/Q", kFilter);
    if (!path)
        return;
    std::string error;
    if (!start(*path, error)) {
        ctx_.host.messageBox("Cannot record " + *path + ": " + error + ".", kWindowTitle,
                             MessageIcon::Exclamation);
    }
}

// The LO the buffer was captured at is still the oscillator's: the pass tunes the next one
// after this.
void IqRecording::record(std::span<const int16_t> interleaved) {
    // A buffer that arrives after a failed append finds no recorder and is dropped here.
    if (!recorder_ || recorder_->append(interleaved, oscillator_.tunedHz()))
        return;
    // The tap stays until stop(): it is running now.
    const std::string reason = recorder_->error();
    ctx_.panel.setMenuChecked(names::menuRecordIq, false);
    recorder_.reset();
    stopped(reason);
}

void IqRecording::stopped(const std::string& reason) {
    ctx_.host.messageBox(
        "The I/Q recording stopped: " + reason + ". What was recorded before is kept.",
        kWindowTitle, MessageIcon::Exclamation);
}

}  // namespace velmora
