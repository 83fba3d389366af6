#pragma once

#include <cstdint>
#include <initializer_list>

#include "automation/control.h"
#include "automation/variant.h"
#include "render.h"
#include "state.h"

namespace corvane {

// Chart(Data): a number or an array of 2-byte integers becomes a sample block; anything else
// is ignored without a change.
void chartData(ChartState& state, ChartView& view, const automation::Variant& data);
// ChartEx(Buffer, Channel, Total): Total frames of Channel samples each, in frame order.
void chartBuffer(ChartView& view, const int16_t* buffer, int channels, int total);

// The mouse: shifting and rescaling the channels, or a cursor while the chart is locked.
class MouseInput {
  public:
    MouseInput(ChartState& state, ChartView& view, automation::Site& site)
        : state_(state), view_(view), site_(site) {}

    void handle(const automation::MouseEvent& event);

  private:
    void unlocked(const automation::MouseEvent& event);
    void locked(const automation::MouseEvent& event);
    void endDrag();
    void dropAfterRescale();
    void reportRange();
    // Both indicators invert the window's pixels, so drawing one twice removes it.
    void invertOffsetIndicator(int x, int y);
    void invertCursorLine(int x);
    struct Segment {
        int64_t x1, y1, x2, y2;
    };
    void invertSegments(std::initializer_list<Segment> segments);

    ChartState& state_;
    ChartView& view_;
    automation::Site& site_;
};

}  // namespace corvane
