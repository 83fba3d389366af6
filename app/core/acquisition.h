#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "audio/sound_input.h"
#include "core/window_context.h"
#include "dsp/averaging.h"
#include "dsp/cls_fourier.h"

namespace velmora {

using SoundInputFactory = std::function<std::unique_ptr<audio::SoundInput>()>;

// The acquisition and analysis core of the main window: start-up, run control, capture of the
// baseband, the processing states of the narrow spans, the trace display and image removal.
class Acquisition {
  public:
    // The longest a pass waits for the sound input to deliver one buffer.
    static constexpr std::chrono::milliseconds kCaptureTimeout{1000};

    Acquisition(WindowContext& context, SoundInputFactory soundInputFactory);
    ~Acquisition();
    Acquisition(const Acquisition&) = delete;
    Acquisition& operator=(const Acquisition&) = delete;

    void bind(Bindings& bindings);

    // Start-up and run control.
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
    void openWave();
    void GetWave();
    void StopWave();

    // Processing.
    void docalib();
    void ShowTrace();
    void ImageMerge(StateRecord::IntegerArray<512>& lower,
                    const StateRecord::IntegerArray<512>& upper);
    // The pieces of a pass that the sweep shares: levels of the fixed transform of `Isamp`
    // into `target` with `memory` for the averaging; `Disp` (or `Disp3` with the reference) to
    // the chart; `Disp` to the waterfall; the peak readout at `offsetHz` above the Start label.
    void segmentLevels(StateRecord::IntegerArray<512>& target,
                       StateRecord::IntegerArray<512>& memory, FftAverage average,
                       bool trackPeak = false);
    void showOnChart();
    void showOnWaterfall();
    void writePeakReadout(double offsetHz, StateRecord::Integer level);

    clsFourier Fourier;

  private:
    // The Run loop's passes, until a Stop.
    void runPasses();

    // Narrow-span pieces.
    void windowSamples();
    FftAverage selectedAverage() const;
    void acquire24(StateRecord::IntegerArray<512>& target, StateRecord::IntegerArray<512>& memory,
                   bool trackPeak);
    void acquireFft2(StateRecord::IntegerArray<512>& target, StateRecord::IntegerArray<512>& memory,
                     bool trackPeak);
    void acquire(StateRecord::IntegerArray<512>& target, StateRecord::IntegerArray<512>& memory,
                 bool trackPeak);
    void peakSearch();
    void pairReduction(const StateRecord::IntegerArray<512>& seg, int base);
    void quadReduction(const StateRecord::IntegerArray<512>& seg, int base);
    void writeStartLabel();
    void writePeakLabel(int index, StateRecord::Integer level, int hertzPerIndex);
    void writeEndLabel(int width);
    void state10();
    void state11();
    void state2x();
    void state4x();

    WindowContext& ctx_;
    StateRecord& st;
    PanelModel& panel_;
    SoundInputFactory soundInputFactory_;
    std::unique_ptr<audio::SoundInput> waveIn_;
    bool exiting_ = false;
};

}  // namespace velmora
