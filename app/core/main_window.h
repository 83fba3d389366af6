#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "audio/sound_input.h"
#include "automation/dispatch.h"
#include "core/host.h"
#include "core/panel_model.h"
#include "core/state_record.h"
#include "fft/cls_fourier.h"

namespace velmora {

// The three controls the main window hosts, called late-bound by member identifier.
struct MainControls {
    automation::Dispatch* USB1 = nullptr;
    automation::Dispatch* Corvane1 = nullptr;
    automation::Dispatch* Nimbrel1 = nullptr;
};

using SoundInputFactory = std::function<std::unique_ptr<audio::SoundInput>()>;

// The main window's logic: its state record, its panel and the handlers of every subsystem.
// Each subsystem folder of app/ defines the handlers of its own controls.
class MainWindow {
  public:
    static constexpr const char* kTitle = "RF Spectrum Analyzer";
    // The longest a pass waits for the sound input to deliver one buffer.
    static constexpr std::chrono::milliseconds kCaptureTimeout{1000};

    MainWindow(PanelModel& panel, MainControls controls, Host& host,
               SoundInputFactory soundInputFactory, std::string programFolder);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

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

    // Processing of the narrow spans.
    void docalib();
    void ShowTrace();
    void ImageMerge(StateRecord::IntegerArray<512>& lower,
                    const StateRecord::IntegerArray<512>& upper);

    // Span selection.
    void Option6_Click();
    void Option7_Click();
    void Option8_Click();

    // Oscillator.
    void Command20_Click();
    void Command21_Click();
    void Command22_Click();

    // Parameter file.
    void Command11_Click();
    void Command12_Click();

    StateRecord st;
    clsFourier Fourier;

  private:
    void bindHandlers();
    void bind(std::string_view control, void (MainWindow::*handler)());
    void runHandler(std::string_view name, const std::function<void()>& handler);

    // Narrow-span pieces.
    void applyWindow();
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

    // Oscillator pieces.
    double ddsReference() const;
    void LoadDdsWord(uint32_t W, int C);
    void WR_P0(int value);
    void WR_P1(int value);

    PanelModel& panel_;
    MainControls controls_;
    Host& host_;
    SoundInputFactory soundInputFactory_;
    std::unique_ptr<audio::SoundInput> waveIn_;
    std::string programFolder_;
    int handlerDepth_ = 0;
    std::string badLoText_;
    bool exiting_ = false;
};

}  // namespace velmora
