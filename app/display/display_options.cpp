#include "core/control_ids.h"
#include "core/control_names.h"
#include "display/display.h"

namespace velmora {

using automation::Variant;

namespace {

// The title of the Help and About boxes.
constexpr const char* kMessageTitle = "Spectrum Analyzer Program";

// Waterfall values of the type library.
constexpr int16_t nb2D = 0;
constexpr int16_t nb3D = 1;
constexpr int16_t nbT2B = 3;
constexpr int16_t nbNSlope = 4;
constexpr int16_t nbRGB = 0;
constexpr int16_t nbBGR = 1;
constexpr int16_t nbBW = 2;

}  // namespace

void Display::setWaterfall(automation::DispId id, int16_t value) {
    ctx_.controls.Nimbrel1->put(id, Variant::fromI2(value));
}

// Flat, the waterfall always runs top to bottom: the slope is only offered in relief.
void Display::Check1_Click() {
    if (panel_.isChecked(names::Check1)) {
        setWaterfall(dispid::waterfall::ChartType, nb3D);
        panel_.setEnabled(names::Option1, true);
    } else {
        setWaterfall(dispid::waterfall::ChartType, nb2D);
        panel_.setEnabled(names::Option1, false);
        panel_.select(names::Option4);
    }
}

void Display::Option1_Click() {
    setWaterfall(dispid::waterfall::ChartDirection, nbNSlope);
}

void Display::Option4_Click() {
    setWaterfall(dispid::waterfall::ChartDirection, nbT2B);
}

void Display::Option12_Click() {
    setWaterfall(dispid::waterfall::ScalingMethod, nbBGR);
}

void Display::Option13_Click() {
    setWaterfall(dispid::waterfall::ScalingMethod, nbBW);
}

void Display::Option14_Click() {
    setWaterfall(dispid::waterfall::ScalingMethod, nbRGB);
}

// The box takes the chart type and its handler runs once, whether the value changed or not.
void Display::showChartType(int16_t chartType) {
    if (chartType != nb2D && chartType != nb3D)
        return;
    if (panel_.value(names::Check1) != chartType)
        panel_.setCheckValue(names::Check1, chartType);
    else
        panel_.runClick(names::Check1);
    panel_.setEnabled(names::Option4, chartType == nb2D);
}

void Display::menuClipboardChart_Click() {
    ctx_.controls.Corvane1->call(dispid::chart::CopyToClipboard);
}

void Display::menuClipBoardWaterfall_Click() {
    ctx_.controls.Nimbrel1->call(dispid::waterfall::Copy2Clipboard);
}

void Display::menuHelp_Click() {
    MsgText = "     See Readme Text File\r\n";
    showMessage();
}

void Display::menuAbout_Click() {
    MsgText = "Version 1.0";
    showMessage();
}

void Display::showMessage() {
    ctx_.host.messageBox(MsgText, kMessageTitle, MessageIcon::None);
}

}  // namespace velmora
