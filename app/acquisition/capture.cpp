#include <algorithm>
#include <array>
#include <cctype>
#include <iostream>

#include "acquisition/acquisition.h"
#include "core/control_names.h"

namespace velmora {

void Acquisition::openWave() {
    st.SampleRate = kCaptureRate;
    waveIn_ = soundInputFactory_ ? soundInputFactory_() : nullptr;
    if (waveIn_ && waveIn_->open(st.SampleRate)) {
        as.WaveRc = 0;
        as.hWaveIn = 1;
    } else {
        // The message box keeps its words; the reason (the device, the sound system's own
        // error) goes to the error stream, where a missing device and a busy one differ.
        std::cerr << "velmora: "
                  << (waveIn_ ? waveIn_->lastError() : std::string("no sound input is configured"))
                  << '\n';
        as.WaveRc = -1;
        as.hWaveIn = 0;
        waveIn_.reset();
    }
}

void Acquisition::GetWave() {
    waveIn_->start();
    std::array<int16_t, 2048> buffer;
    const audio::CaptureResult result = waveIn_->capture(buffer, kCaptureTimeout);
    if (panel_.value(names::resetInputAfterCapture) == 1)
        waveIn_->reset();

    if (result != audio::CaptureResult::Done) {
        // A device that delivers nothing must not hold the window: the pass ends unprocessed
        // and the run stops, with one message saying why.
        const std::string reason = result == audio::CaptureResult::TimedOut
                                       ? "delivered no full buffer within 1 second"
                                       : "failed: " + waveIn_->lastError();
        std::string input = waveIn_->description();
        if (!input.empty())
            input[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(input[0])));
        btnStop_Click();
        ctx_.host.messageBox(input + " " + reason + ". The run was stopped.", kWindowTitle,
                             MessageIcon::Exclamation);
        return;
    }

    chain_.take(buffer);
    if (captureTap_)
        captureTap_(buffer);
    docalib();
    ctx_.host.doEvents();
    as.CapDone = -1;
}

void Acquisition::StopWave() {
    if (waveIn_) {
        waveIn_->reset();
        waveIn_->close();
        waveIn_.reset();
    }
    as.hWaveIn = 0;
}

}  // namespace velmora
