/*
 * Opens the sound input, takes one buffer per pass into the shared record and has it processed,
 * and releases the input again.
 */
#include <algorithm>
#include <array>

#include "core/main_window.h"

namespace velmora {

void MainWindow::openWave() {
    st.SampleRate = 48000;
    // A missing factory is treated like a device that fails to open: error code -1, and no input
    // held.
    waveIn_ = soundInputFactory_ ? soundInputFactory_() : nullptr;
    if (waveIn_ && waveIn_->open(st.SampleRate)) {
        st.WaveRc = 0;
        st.hWaveIn = 1;
    } else {
        st.WaveRc = -1;
        st.hWaveIn = 0;
        waveIn_.reset();
    }
}

void MainWindow::GetWave() {
    // Needs an input that openWave() opened.
    waveIn_->start();
    std::array<int16_t, 2048> buffer;
    const audio::CaptureResult result = waveIn_->capture(buffer, kCaptureTimeout);
    if (panel_.value("Check2") == 1)
        waveIn_->reset();

    if (result != audio::CaptureResult::Done) {
        // A device that delivers nothing must not hold the window: the pass ends unprocessed
        // and the run stops, with one message saying why.
        const std::string reason = result == audio::CaptureResult::TimedOut
                                       ? "delivered no full buffer within 1 second"
                                       : "failed: " + waveIn_->lastError();
        // The reason is put together before the stop, since lastError() needs the input, which
        // StopWave() destroys.
        btnStop_Click();
        host_.messageBox("The sound input " + reason + ". The run was stopped.", kTitle,
                         MessageIcon::Exclamation);
        return;
    }

    for (st.Idx = 0; st.Idx <= 2047; ++st.Idx)
        st.RawBuf[st.Idx] = buffer[st.Idx];
    docalib();
    host_.doEvents();
    // Set only after the buffer has been processed; a failed capture returns earlier and leaves it
    // as it was.
    st.CapDone = -1;
}

void MainWindow::StopWave() {
    if (waveIn_) {
        // The input is reset, then closed, and only then destroyed; a second call finds none and
        // just clears the handle.
        waveIn_->reset();
        waveIn_->close();
        waveIn_.reset();
    }
    st.hWaveIn = 0;
}

}  // namespace velmora
