#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <span>

#include "acquisition/capture_chain.h"
#include "acquisition/pass_settings.h"
#include "audio/sound_input.h"
#include "core/pass_runner.h"
#include "core/spans.h"
#include "core/window_context.h"
#include "dsp/averaging.h"

namespace velmora {

class Oscillator;
class Display;
struct CapturePlan;

using SoundInputFactory = std::function<std::unique_ptr<audio::SoundInput>()>;
// Sees each buffer the sound input delivered for processing, before the pass tunes the LO for
// the next one.
using CaptureTap = std::function<void(std::span<const int16_t> interleaved)>;

// What acquisition alone keeps besides its capture chain: the sound input's state.
struct AcquisitionState {
    StateRecord::Integer CapDone = 0;
    StateRecord::Long hWaveIn = 0;
    StateRecord::Long WaveRc = 0;
};

// The acquisition core of the main window: start-up, run control, capture of the baseband and
// the processing states of the narrow spans. Samples go in; traces go out to the sinks.
class Acquisition : public PassRunner {
  public:
    // The longest a pass waits for the sound input to deliver one buffer.
    static constexpr std::chrono::milliseconds kCaptureTimeout{1000};

    Acquisition(WindowContext& context, Oscillator& oscillator, Display& display,
                SoundInputFactory soundInputFactory);
    ~Acquisition() override;
    Acquisition(const Acquisition&) = delete;
    Acquisition& operator=(const Acquisition&) = delete;

    void bind(Bindings& bindings);

    // Verbs: one pass (Start), the Run loop until a Stop, and the Stop, each as a click on
    // its button runs it (an error ends it with a report, unless another handler runs it).
    void start();
    void run();
    void stop();
    bool running() const { return ctx_.st.RunFlag == 1; }

    // Start-up and run control: the window's handlers.
    void Form_Load();
    void Form_Unload();
    void btnStart_Click();
    void Command25_Click();
    void btnStop_Click();
    void Command24_Click();
    void cmdExit_Click();
    void menuHahn_Click();
    void menuBlackman_Click();
    void menuBlackHarris_Click();
    void Tdelay(double delaytime);

    // Capture.
    void setCaptureTap(CaptureTap tap) { captureTap_ = std::move(tap); }
    void openWave();
    void GetWave();
    void StopWave();

    // Processing: reads the pass's settings, windows the captured samples and runs the
    // processing state `CalState` (docalib).
    void docalib();
    // The settings of the pass under way.
    const PassSettings& passSettings() const { return settings_; }
    // Quadrature mode: whether the pass is made in it.
    bool quadrature() const;

    // Verbs of a wide sweep's cycles, each running the chain on the buffer just captured.
    // In phase: the capture's levels held as the sweep's first step; a later step: the
    // capture's levels, the image of the held step merged away with them, the held step
    // reduced into `count` trace points from `first`, and the capture's levels held for the
    // next step.
    void holdFirstStep(FftAverage average);
    void completeStep(FftAverage average, bool removeImage, int binsPerPoint, int firstBin,
                      int first, int count);
    // Quadrature: capture `capture` of `plan` stitched into the trace, averaged with the first
    // capture's memory, from a buffer captured with the DDS image as LO when `mirrored`.
    void stitchSweepCapture(const CapturePlan& plan, int capture, FftAverage average,
                            bool mirrored);
    // How the levels of a pass of `plan` are made with this pass's window and settings,
    // averaged with `average` (through the general transform when `general`), each bin the
    // smaller of its own and an image capture's when `imageMerged`.
    TraceProcessing processingOf(const CapturePlan& plan, FftAverage average, bool general,
                                 bool imageMerged) const;
    // The trace being built: cleared for a new sweep, read for a published one.
    void clearTrace() { chain_.clearTrace(); }
    std::span<const int16_t, Trace::kPoints> tracePoints() const { return chain_.trace(); }

    // The sound input's state and the capture chain's buffers and stages.
    AcquisitionState& state() { return as; }
    const AcquisitionState& state() const { return as; }
    CaptureChain& chain() { return chain_; }

    // PassRunner.
    bool runOnePass() override;
    int16_t lastPeakLevel() const override {
        return chain_.segment(SegmentSlot::Spec)[chain_.peak.PeakIdx];
    }
    void stopScan() override { Command24_Click(); }

  private:
    // The Run loop's passes, until a Stop.
    void runPasses();

    // The processing states of the narrow spans: a capture in phase (CalState is the cursor over
    // the span's plan) or in quadrature.
    void inPhaseCapture(const SpanInfo& span);
    void quadratureCapture(const SpanInfo& span);
    // A narrow span's finished trace: to the sinks, then the Start and End labels. The peak
    // readout counts from `readoutStartHz`, the Start label as it was when the peak was found.
    void showNarrowTrace(const SpanInfo& span, int peakPoint, double readoutStartHz);
    void writeStartLabel();
    void writeEndLabel(int width);

    WindowContext& ctx_;
    StateRecord& st;
    AcquisitionState as;
    PanelModel& panel_;
    Oscillator& oscillator_;
    Display& display_;
    SoundInputFactory soundInputFactory_;
    CaptureTap captureTap_;
    std::unique_ptr<audio::SoundInput> waveIn_;
    bool exiting_ = false;
    PassSettings settings_;
    CaptureChain chain_;
};

}  // namespace velmora
