
/*
 * Sets the window to its starting state, shuts the program down, and handles the menu choice of
 * analysis window. Loading writes defaults into the shared record first, then runs the recall
 * button over them, and only afterwards clears the run flags and sets up the chart, the waterfall
 * and the oscillator. Closing the window and pressing Exit meet in one routine, which lets its
 * steps run a single time.
 */
#include "acquisition/acquisition.h"
#include "core/control_ids.h"
#include "core/control_names.h"
#include "display/display.h"
#include "dsp/audio_fft.h"
#include "numtext/numtext.h"
#include "oscillator/oscillator.h"

namespace velmora {

using automation::Variant;

void Acquisition::Form_Load() {
    ctx_.handlers.run("Form_Load", [this] {
        chain_.generalTransform.Fourier.NumberOfSamples(1024);
        panel_.setEnabled(names::cmdExit, true);
        for (const char* label : {names::Label7, names::Label18, names::Label19})
            panel_.setCaptionOf(label, "- - - ");
        st.LoValue = 125000000;
        st.DDScrystal = 125000000;
        st.DDSclkOpt = 1;
        // The four memories go into the record and then into their text boxes from the same
        // fields, so the two agree before the recall runs.
        st.Mem1 = 500000;
        st.Mem2 = 3500000;
        st.Mem3 = 7000000;
        st.Mem4 = 82000000;
        panel_.setText(names::Text4, numtext::plainSingle(st.Mem1));
        panel_.setText(names::Text9, numtext::plainSingle(st.Mem2));
        panel_.setText(names::Text10, numtext::plainSingle(st.Mem3));
        panel_.setText(names::Text11, numtext::plainSingle(st.Mem4));
        // Going through the menu handler sets the window type and the check marks together, and
        // does so before the tables are filled below.
        menuBlackHarris_Click();
        // RecallParams, as its button runs it.
        panel_.runClick(names::Command12);
        // These are cleared after the recall, so the program starts idle whatever that handler
        // did.
        st.RunFlag = 0;
        as.CapDone = 0;
        st.ScanNext = 0;
        oscillator_.resetPortWords();
        // Level units per dB: the 100 dB ceiling in levelOfMagnitude() comes to 100 * 327.67 =
        // 32767, the largest Integer.
        st.dBscale = 327.67f;

        automation::Dispatch& chart = *ctx_.controls.Corvane1;
        namespace c = dispid::chart;
        chart.put(c::PText, Variant::fromI4(0xFFFFFF));
        for (int16_t channel = 0; channel < 3; ++channel) {
            chart.putIndexed(c::Ymin, Variant::fromI2(channel), Variant::fromI4(0));
        }
        // The top of the axis is the full-scale level, so a trace at the 100 dB ceiling just
        // reaches it.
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
        // Entries 1 and 2 take values the chart already holds at 6 and 0, so no literal is needed
        // here.
        chart.putIndexed(c::PLine, Variant::fromI2(1), chart.get(c::PLine, {Variant::fromI2(6)}));
        chart.putIndexed(c::PLine, Variant::fromI2(2), chart.get(c::PLine, {Variant::fromI2(0)}));

        automation::Dispatch& waterfall = *ctx_.controls.Nimbrel1;
        waterfall.put(dispid::waterfall::ChartType, Variant::fromI2(0));
        waterfall.put(dispid::waterfall::ChartDirection, Variant::fromI2(3));
        // The type is read back from the control, so the display shows what the control holds, not
        // what was asked of it.
        display_.showChartType(waterfall.get(dispid::waterfall::ChartType).toI2());

        // The state and the selected option must name the same span, so the state comes from the
        // span of the option selected next.
        st.CalState = static_cast<StateRecord::Integer>(span(names::Option6).firstState);
        panel_.select(names::Option6);
        panel_.setCheckValue(names::Check10, 1);
        as.hWaveIn = 0;
        chain_.windowStage.fillTables();
        oscillator_.Command21_Click();
        Tdelay(0.1);
        oscillator_.Command22_Click();
        Tdelay(0.1);
        oscillator_.tune();
        AudioFFT::BuildRevTab();
    });
}

void Acquisition::cmdExit_Click() {
    // The flag goes up before the stop and the save, so a Form_Unload raised during shutdown
    // returns at once and does not save or end again.
    if (exiting_)
        return;
    exiting_ = true;
    btnStop_Click();
    // SaveParams, as its button runs it.
    panel_.runClick(names::Command11);
    ctx_.host.endProgram();
}

void Acquisition::Form_Unload() {
    ctx_.handlers.run("Form_Unload", [this] { cmdExit_Click(); });
}

// The three handlers each write all three check marks, so exactly one stays set whichever was set
// before.
void Acquisition::menuHahn_Click() {
    chain_.windowStage.WinType = "Hahn";
    panel_.setMenuChecked(names::menuHahn, true);
    panel_.setMenuChecked(names::menuBlackman, false);
    panel_.setMenuChecked(names::menuBlackHarris, false);
}

void Acquisition::menuBlackman_Click() {
    chain_.windowStage.WinType = "Blackman";
    panel_.setMenuChecked(names::menuHahn, false);
    panel_.setMenuChecked(names::menuBlackman, true);
    panel_.setMenuChecked(names::menuBlackHarris, false);
}

void Acquisition::menuBlackHarris_Click() {
    chain_.windowStage.WinType = "BlackHarris";
    panel_.setMenuChecked(names::menuHahn, false);
    panel_.setMenuChecked(names::menuBlackman, false);
    panel_.setMenuChecked(names::menuBlackHarris, true);
}

void Acquisition::Tdelay(double delaytime) {
    ctx_.host.pause(delaytime);
}

}  // namespace velmora
