#pragma once

#include <string>
#include <string_view>

#include "instrument/instrument.h"

namespace velmora::ui {

// Tuning and zoom where the user looks, beside the front panel's own controls: the keys of the
// main window, a double click that brings a frequency to the middle of a narrow span, and the
// wheel that chooses the next narrower or wider span around the frequency under the pointer.
// Each runs the same verbs that the panel's buttons run.
class WindowGestures {
  public:
    enum class Key { Space, Left, Right, Up, Down, A, B, H };

    explicit WindowGestures(Instrument& logic) : logic_(logic) {}

    // Space: Run or Stop; Left, Right: the LO down or up by the step last chosen with a step
    // button (1 kHz before any); Up, Down: the next narrower or wider span; A, B: that marker
    // on the peak; H: max hold on or off.
    void key(Key key);
    // A click on a control of the panel; the LO step buttons choose the arrow keys' step.
    void clicked(std::string_view name);
    // In a narrow span, the LO moves so that `hz` comes to the middle of the span.
    void centreOn(double hz);
    // In the narrow spans, the next narrower (steps > 0) or wider span, placed so that `hz`
    // stays at `fraction` (0..1) of the chart's width.
    void zoom(int steps, double hz, double fraction);

    int loStepHz() const { return stepHz_; }
    // The text that lists the keys and the mouse gestures.
    static const char* helpText();

  private:
    // The selected span's place in the list from narrowest to widest; -1 for none.
    int selectedSpan() const;
    void selectSpan(int index);

    Instrument& logic_;
    int stepHz_ = 1000;
};

}  // namespace velmora::ui
