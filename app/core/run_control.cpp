#include <chrono>
#include <cmath>
#include <thread>

#include "automation/error.h"
#include "core/control_ids.h"
#include "core/fft_window.h"
#include "core/main_window.h"
#include "fft/audio_fft.h"
#include "numtext/numtext.h"

namespace velmora {

using automation::Variant;

namespace {

constexpr const char* kWideSpanOptions[] = {"Option3",  "Option15", "Option16", "Option17",
                                            "Option18", "Option19", "Option20"};

}  // namespace

MainWindow::MainWindow(PanelModel& panel, MainControls controls, Host& host,
                       SoundInputFactory soundInputFactory, std::string programFolder)
    : panel_(panel),
      controls_(controls),
      host_(host),
      soundInputFactory_(std::move(soundInputFactory)),
      programFolder_(std::move(programFolder)) {
    bindHandlers();
}

MainWindow::~MainWindow() {
    if (waveIn_)
        waveIn_->close();
}

void MainWindow::bind(std::string_view control, void (MainWindow::*handler)()) {
    const std::string name = std::string(control) + "_Click";
    panel_.onClick(control, [this, name, handler] {
        runHandler(name, [this, handler] { (this->*handler)(); });
    });
}

// A failing control call ends the handler. The outermost handler reports it and the window
// goes on; nested handlers pass it up so that the report names what the user started.
void MainWindow::runHandler(std::string_view name, const std::function<void()>& handler) {
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(handlerDepth_);
    if (handlerDepth_ > 1) {
        handler();
        return;
    }
    try {
        handler();
    } catch (const automation::AutomationError& e) {
        host_.messageBox(
            std::string(name) + ": error " + std::to_string(e.number()) + ": " + e.description(),
            kTitle, MessageIcon::Critical);
    } catch (const std::exception& e) {
        host_.messageBox(std::string(name) + ": " + e.what(), kTitle, MessageIcon::Critical);
    }
}

void MainWindow::bindHandlers() {
    bind("btnStart", &MainWindow::btnStart_Click);
    bind("btnStop", &MainWindow::btnStop_Click);
    bind("Command25", &MainWindow::Command25_Click);
    bind("Command24", &MainWindow::Command24_Click);
    bind("cmdExit", &MainWindow::cmdExit_Click);
    bind("menuHahn", &MainWindow::menuHahn_Click);
    bind("menuBlackman", &MainWindow::menuBlackman_Click);
    bind("menuBlackHarris", &MainWindow::menuBlackHarris_Click);
    bind("Option6", &MainWindow::Option6_Click);
    bind("Option7", &MainWindow::Option7_Click);
    bind("Option8", &MainWindow::Option8_Click);
    bind("Command20", &MainWindow::Command20_Click);
    bind("Command21", &MainWindow::Command21_Click);
    bind("Command22", &MainWindow::Command22_Click);
    bind("Command11", &MainWindow::Command11_Click);
    bind("Command12", &MainWindow::Command12_Click);
}

void MainWindow::Form_Load() {
    runHandler("Form_Load", [this] {
        Fourier.NumberOfSamples(1024);
        st.Pi = 4 * std::atan(1.0);
        panel_.setEnabled("cmdExit", true);
        for (const char* label : {"Label7", "Label18", "Label19"})
            panel_.setCaptionOf(label, "- - - ");
        st.LoValue = 125000000;
        st.DDScrystal = 125000000;
        st.DDSclkOpt = 1;
        st.Mem1 = 500000;
        st.Mem2 = 3500000;
        st.Mem3 = 7000000;
        st.Mem4 = 82000000;
        panel_.setText("Text4", numtext::plainSingle(st.Mem1));
        panel_.setText("Text9", numtext::plainSingle(st.Mem2));
        panel_.setText("Text10", numtext::plainSingle(st.Mem3));
        panel_.setText("Text11", numtext::plainSingle(st.Mem4));
        menuBlackHarris_Click();
        Command12_Click();
        st.RunFlag = 0;
        st.CapDone = 0;
        st.ScanNext = 0;
        st.WClk = st.FqUd = st.AttnData = st.AttnLe = 0;
        st.P1Word = static_cast<StateRecord::Integer>(st.AttnLe * 8 + st.AttnData * 4 +
                                                      st.FqUd * 2 + st.WClk);
        st.dBscale = 327.67f;

        automation::Dispatch& chart = *controls_.Corvane1;
        namespace c = dispid::chart;
        chart.put(c::PText, Variant::fromI4(0xFFFFFF));
        for (int16_t channel = 0; channel < 3; ++channel) {
            chart.putIndexed(c::Ymin, Variant::fromI2(channel), Variant::fromI4(0));
        }
        for (int16_t channel = 0; channel < 3; ++channel) {
            chart.putIndexed(c::Ymax, Variant::fromI2(channel), Variant::fromI4(32767));
        }
        chart.put(c::Xmax, Variant::fromI4(512));
        chart.put(c::GridSpacingX, Variant::fromI2(-2130));
        for (auto id : {c::SumWaveforms, c::BaseLineLegend, c::ShowLegend, c::ShowEraseBar,
                        c::SolidBaseLine, c::Lock, c::DoubleActiveTrace}) {
            chart.put(id, Variant::fromBool(false));
        }
        chart.put(c::ScrollMode, Variant::fromBool(true));
        chart.putIndexed(c::PLine, Variant::fromI2(1), chart.get(c::PLine, {Variant::fromI2(6)}));
        chart.putIndexed(c::PLine, Variant::fromI2(2), chart.get(c::PLine, {Variant::fromI2(0)}));

        automation::Dispatch& waterfall = *controls_.Nimbrel1;
        waterfall.put(dispid::waterfall::ChartType, Variant::fromI2(0));
        waterfall.put(dispid::waterfall::ChartDirection, Variant::fromI2(3));
        const int16_t chartType = waterfall.get(dispid::waterfall::ChartType).toI2();
        panel_.setCheckValue("Check1", chartType);
        if (chartType == 0) {
            panel_.setEnabled("Option4", true);
            panel_.select("Option4");
            panel_.setEnabled("Option1", false);
        } else if (chartType == 1) {
            panel_.setEnabled("Option4", false);
        }

        st.CalState = 10;
        panel_.select("Option6");
        panel_.setCheckValue("Check10", 1);
        st.hWaveIn = 0;
        fillWindowTables(st.WinHahn, st.WinBlackman, st.WinBlackHarris);
        Command21_Click();
        Tdelay(0.1);
        Command22_Click();
        Tdelay(0.1);
        Command20_Click();
        AudioFFT::BuildRevTab();
    });
}

void MainWindow::btnStart_Click() {
    if (st.hWaveIn == 0) {
        st.SampleRate = 48000;
        openWave();
        if (st.hWaveIn == 0) {
            host_.messageBox("Wave input device did not open!", "Darn!", MessageIcon::Exclamation);
            return;
        }
    }
    GetWave();
}

void MainWindow::Command25_Click() {
    panel_.setFocus("Check3");
    for (const char* name : {"Command25", "cmdExit", "Command29", "Command24"}) {
        panel_.setEnabled(name, false);
    }
    // The buttons come back whichever way the loop ends, an error in a pass included.
    struct Reenable {
        PanelModel& panel;
        ~Reenable() {
            for (const char* name : {"Command25", "cmdExit", "Command29", "Command24"}) {
                panel.setEnabled(name, true);
            }
        }
    } reenable{panel_};

    controls_.Corvane1->put(dispid::chart::Lock, Variant::fromBool(true));
    for (const char* option : kWideSpanOptions) {
        if (panel_.isSelected(option))
            panel_.runClick(option);
    }
    st.RunFlag = 1;
    st.CapDone = -1;
    do {
        if (st.CapDone) {
            host_.doEvents();
        } else {
            // No pass is under way (the input did not open): wait for the user, don't spin.
            host_.waitForEvents(20);
        }
        if (st.CapDone) {
            st.CapDone = 0;
            btnStart_Click();
        }
    } while (st.RunFlag == 1);
}

void MainWindow::btnStop_Click() {
    st.RunFlag = 0;
    panel_.setEnabled("btnStart", true);
    controls_.Corvane1->put(dispid::chart::Lock, Variant::fromBool(true));
    StopWave();
    for (const char* name : {"Option2", "Option10", "Option11"})
        panel_.setEnabled(name, true);
}

void MainWindow::Command24_Click() {
    panel_.setEnabled("Command25", true);
    st.RunFlag = 0;
    st.ScanNext = 0;
    panel_.setCaptionOf("Command29", "Scan");
    panel_.setEnabled("btnStart", true);
    controls_.Corvane1->put(dispid::chart::Lock, Variant::fromBool(true));
    StopWave();
}

void MainWindow::cmdExit_Click() {
    if (exiting_)
        return;
    exiting_ = true;
    btnStop_Click();
    Command11_Click();
    host_.endProgram();
}

void MainWindow::Form_Unload() {
    runHandler("Form_Unload", [this] { cmdExit_Click(); });
}

void MainWindow::menuHahn_Click() {
    st.WinType = "Hahn";
    panel_.setMenuChecked("menuHahn", true);
    panel_.setMenuChecked("menuBlackman", false);
    panel_.setMenuChecked("menuBlackHarris", false);
}

void MainWindow::menuBlackman_Click() {
    st.WinType = "Blackman";
    panel_.setMenuChecked("menuHahn", false);
    panel_.setMenuChecked("menuBlackman", true);
    panel_.setMenuChecked("menuBlackHarris", false);
}

void MainWindow::menuBlackHarris_Click() {
    st.WinType = "BlackHarris";
    panel_.setMenuChecked("menuHahn", false);
    panel_.setMenuChecked("menuBlackman", false);
    panel_.setMenuChecked("menuBlackHarris", true);
}

// Waits without letting window events run. A monotonic clock, so the wait also ends across
// midnight or a change of the system time.
void MainWindow::Tdelay(double delaytime) {
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(delaytime));
    std::this_thread::sleep_until(end);
}

}  // namespace velmora
