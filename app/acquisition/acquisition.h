#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <span>

#include "acquisition/pass_settings.h"
#include "audio/sound_input.h"
#include "core/pass_runner.h"
#include "core/spans.h"
#include "core/window_context.h"
#include "dsp/averaging.h"
#include "dsp/cls_fourier.h"
#include "dsp/quadrature_transform.h"

namespace velmora {

class Oscillator;
class Display;
struct CapturePlan;

using SoundInputFactory = std::function<std::unique_ptr<audio::SoundInput>()>;
// Sees each buffer the sound input delivered for processing, before the pass tunes the LO for
// the next one.
using CaptureTap = std::function<void(std::span<const int16_t> interleaved)>;

// What acquisition alone keeps: the sound input's buffers, the window tables, the segments of
// the processing states (a sweep works in the first two) and the trace being built.
struct AcquisitionState {
    using Integer = StateRecord::Integer;
    using Single = StateRecord::Single;
    using Segment = StateRecord::IntegerArray<512>;

    Integer CapDone = 0;
    StateRecord::Long hWaveIn = 0;
    StateRecord::Long WaveRc = 0;
    StateRecord::IntegerArray<2048> RawBuf{};
    StateRecord::IntegerArray<1024> Isamp{};
    StateRecord::SingleArray<1024> FFTre{};
    StateRecord::SingleArray<1024> FFTim{};
    StateRecord::SingleArray<1024> WinHahn{};
    StateRecord::SingleArray<1024> WinBlackman{};
    StateRecord::SingleArray<1024> WinBlackHarris{};
    std::string WinType;
    Segment Spec{}, SpecAvg{};
    Segment SegA{}, SegB{}, SegC{}, SegD{}, SegE{};
    Segment SegAavg{}, SegBavg{}, SegCavg{}, SegDavg{}, SegEavg{};
    // The trace being built, point by point, until it is published.
    StateRecord::IntegerArray<511> Disp{};
    // The peak of the 24 KHz span's last transform.
    Single PeakMag = 0;
    Integer PeakIdx = 0;

    // Quadrature mode: the windowed Q samples, the levels of the buffer just captured (LO - 24
    // kHz up) and the averaging memories of a narrow span's captures (a sweep uses the first).
    using QuadratureSegment = std::array<Integer, kQuadratureBins>;
    StateRecord::IntegerArray<1024> Qsamp{};
    QuadratureSegment QuadLevels{};
    std::array<QuadratureSegment, 4> QuadAvg{};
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

    // Processing: reads the pass's settings, windows the samples and runs the processing state
    // `CalState` (docalib).
    void docalib();
    // The settings of the pass under way.
    const PassSettings& passSettings() const { return settings_; }
    // The pieces of a pass that the sweep shares: levels of the fixed transform of `Isamp`
    // into `target` with `memory` for the averaging, and the image merge of two segments.
    void segmentLevels(AcquisitionState::Segment& target, AcquisitionState::Segment& memory,
                       FftAverage average, bool trackPeak = false);
    void ImageMerge(AcquisitionState::Segment& lower, const AcquisitionState::Segment& upper);
    // Quadrature mode: whether the pass is made in it; the levels of I + jQ of the buffer just
    // captured into `QuadLevels`, averaged with `memory`, for a buffer captured with the LO the
    // oscillator had before this pass (`mirrored`: from the DDS image); and their slices into
    // the trace being built as capture `capture` of `plan`.
    bool quadrature() const;
    void quadratureLevels(AcquisitionState::QuadratureSegment& memory, FftAverage average,
                          bool mirrored);
    void stitchQuadrature(const CapturePlan& plan, int capture);
    AcquisitionState& state() { return as; }
    const AcquisitionState& state() const { return as; }

    // PassRunner.
    bool runOnePass() override;
    int16_t lastPeakLevel() const override { return as.Spec[as.PeakIdx]; }
    void stopScan() override { Command24_Click(); }

    clsFourier Fourier;

  private:
    // The Run loop's passes, until a Stop.
    void runPasses();

    // Narrow-span pieces.
    void windowSamples();
    void acquire24(AcquisitionState::Segment& target, AcquisitionState::Segment& memory,
                   bool trackPeak);
    void acquireFft2(AcquisitionState::Segment& target, AcquisitionState::Segment& memory,
                     bool trackPeak);
    void acquire(AcquisitionState::Segment& target, AcquisitionState::Segment& memory,
                 bool trackPeak);
    int peakSearch() const;
    // Each point of the capture's share of the trace takes the largest of its group of bins.
    void reduceSegment(const AcquisitionState::Segment& seg, const CapturePlan& plan, int capture);
    // A narrow span's finished trace: to the sinks, then the Start and End labels. The peak
    // readout counts from `readoutStartHz`, the Start label as it was when the peak was found.
    void showNarrowTrace(const SpanInfo& span, int peakPoint, double readoutStartHz);
    void writeStartLabel();
    void writeEndLabel(int width);
    void state24(const SpanInfo& span);
    void state24Image(const SpanInfo& span);
    void stateSegments(const SpanInfo& span);
    void stateQuadrature(const SpanInfo& span);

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
    QuadratureTransform quadrature_;
    PassSettings settings_;
};

}  // namespace velmora
