/*
 * Turns keys, panel clicks and mouse gestures into calls on the instrument's acquisition,
 * oscillator, sweep and display. Span changes go through one table ordered by width, so narrower
 * and wider are a step down or up in its index. The selected span is read from the panel at each
 * gesture; the only state kept here is the arrow keys' step, which clicks on the LO step buttons
 * set.
 */
#include "ui/window_gestures.h"

#include <cmath>

#include "core/control_names.h"
#include "core/lo_text.h"
#include "core/spans.h"

namespace velmora::ui {

namespace {

// The span options from the narrowest to the widest.
constexpr const char* kSpanOrder[] = {"Option6",  "Option7",  "Option8",  "Option20", "Option19",
                                      "Option18", "Option17", "Option16", "Option15", "Option3"};
constexpr int kSpanCount = sizeof kSpanOrder / sizeof kSpanOrder[0];

struct StepButton {
    const char* name;
    int hertz;
};
// Two buttons share each size. The table gives no direction, because the arrow key pressed
// supplies the sign.
constexpr StepButton kStepButtons[] = {
    {"Command4", 100000},  {"Command9", 10000},  {"Command7", 1000}, {"Command5", 100},
    {"Command14", 100000}, {"Command10", 10000}, {"Command8", 1000}, {"Command6", 100},
};

}  // namespace

// The 1K named here is the initial value of stepHz_, and the key list mirrors the switch in key();
// change them together.
const char* WindowGestures::helpText() {
    return "Keys (not while a text box has the focus):\n"
           "  Space\tRun / Stop\n"
           "  Left, Right\tLO down / up by the step of the LO step button used last (1K at first)\n"
           "  Up, Down\tnext narrower / wider span\n"
           "  A, B\tmarker A / B on the peak\n"
           "  H\tmax hold on / off\n"
           "  F11\tfull screen on / off\n"
           "Mouse:\n"
           "  double click on the chart or the waterfall (24, 48, 96 KHz spans)\tthat frequency to "
           "the middle\n"
           "  Ctrl + wheel over the chart (24, 48, 96 KHz spans)\tnarrower / wider span around "
           "the pointer; the wheel alone keeps the chart's own scale\n";
}

void WindowGestures::key(Key key) {
    PanelModel& panel = logic_.panel();
    switch (key) {
        case Key::Space:
            if (logic_.acquisition().running())
                logic_.acquisition().stop();
            else
                logic_.acquisition().run();
            return;
        case Key::Left:
        case Key::Right:
            logic_.oscillator().stepLo(key == Key::Right ? stepHz_ : -stepHz_);
            return;
        case Key::Up:
        case Key::Down: {
            const int index = selectedSpan();
            // Without this check, Down with no span selected would turn -1 into 0 and choose the
            // narrowest span.
            if (index >= 0)
                selectSpan(index + (key == Key::Up ? -1 : 1));
            return;
        }
        case Key::A:
        case Key::B:
            logic_.display().markerAtPeak(key == Key::A ? 'A' : 'B');
            return;
        case Key::H:
            panel.click(names::chkMaxHold);
            return;
    }
}

void WindowGestures::clicked(std::string_view name) {
    // A name outside the table leaves the step as it was, so clicks on other controls may be
    // passed in too.
    for (const StepButton& button : kStepButtons) {
        if (name == button.name)
            stepHz_ = button.hertz;
    }
}

int WindowGestures::selectedSpan() const {
    for (int i = 0; i < kSpanCount; ++i) {
        if (logic_.panel().isSelected(kSpanOrder[i]))
            return i;
    }
    return -1;
}

void WindowGestures::selectSpan(int index) {
    // Stops at both ends of the table: Up on the narrowest span and Down on the widest do nothing.
    if (index < 0 || index >= kSpanCount)
        return;
    logic_.sweep().selectSpan(span(kSpanOrder[index]));
}

void WindowGestures::centreOn(double hz) {
    const int index = selectedSpan();
    const std::optional<Display::FrequencyRange> range = logic_.display().shownRange();
    const std::optional<double> lo = readLo(logic_.panel());
    if (index < 0 || span(kSpanOrder[index]).isWide() || !range || !lo)
        return;
    // The LO moves by the distance of hz from the middle. With the LO at 7,000,000 and 7,000,000
    // to 7,048,000 shown, hz = 7,030,000 lies 6,000 above the middle, so the LO goes to 7,006,000.
    logic_.oscillator().tuneTo(std::round(*lo + hz - (range->startHz + range->endHz) / 2));
}

void WindowGestures::zoom(int steps, double hz, double fraction) {
    const int index = selectedSpan();
    // Only the sign of steps counts: 3 moves one span, just as 1 does. With no span selected this
    // value is meaningless, and the index test below rejects it.
    const int next = index + (steps > 0 ? -1 : 1);
    const std::optional<Display::FrequencyRange> range = logic_.display().shownRange();
    if (index < 0 || next < 0 || next >= kSpanCount || !range)
        return;
    const SpanInfo& from = span(kSpanOrder[index]);
    const SpanInfo& to = span(kSpanOrder[next]);
    if (from.isWide() || to.isWide())
        return;
    // The width the chart will have, scaled from the range read before the span changes. If 48,000
    // Hz halves to 24,000, hz = 7,030,000 at fraction 0.625 lies 15,000 above the new left edge,
    // so the LO is tuned to 7,015,000.
    const double width = (range->endHz - range->startHz) * to.rateFactor / from.rateFactor;
    logic_.oscillator().tuneTo(std::round(hz - fraction * width));
    logic_.sweep().selectSpan(to);
}

}  // namespace velmora::ui
