#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velmora {

// One labelled tick of the frequency axis under the chart.
struct AxisTick {
    int x;  // the column of the tick
    std::string label;
};

// Ticks at round frequencies (1, 2 or 5 times a power of ten hertz) between startHz and endHz
// over a display `width` columns wide, labelled in Hz, kHz or MHz after the size of the
// frequencies. The step is the smallest whose labels, `textWidth` pixels wide each plus a gap,
// do not overlap. Empty for an empty range or width.
std::vector<AxisTick> frequencyTicks(double startHz, double endHz, int width,
                                     const std::function<int(const std::string&)>& textWidth);

}  // namespace velmora
