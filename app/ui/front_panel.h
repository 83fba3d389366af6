#pragma once

#include <set>
#include <string>

class QWidget;

namespace velmora::ui {

class ControlView;
class PanelWidgets;

// Text boxes of the main window that only carry a caption (column heads of the step buttons,
// the harmonic and scan captions).
std::set<std::string, std::less<>> mainCaptionBoxes();

// Lays the main window's widgets out as an instrument front panel: the chart with its dB scale,
// the readouts and the waterfall with its options on the left, the grouped controls on the
// right. Every widget of `widgets` is placed. The frequency axis goes under the chart, hidden
// until the window has room for it; the chart's dB scale is the ScaleColumn named "dBScale".
QWidget* buildFrontPanel(PanelWidgets& widgets, ControlView& chart, ControlView& waterfall,
                         ControlView& usb, QWidget& axis);

}  // namespace velmora::ui
