/*
 * Finds the tick step of a frequency axis by trial. frequencyTicks goes up through the steps,
 * builds the full labelled set for each, measures it with the caller's textWidth and returns the
 * first set with enough room. One unit, chosen from the end of the range larger in magnitude,
 * serves all labels.
 */
#include "display/frequency_axis.h"

#include <cmath>
#include <cstdio>

namespace velmora {

namespace {

// The room kept free between two labels, in pixels.
constexpr int kLabelGap = 12;

struct Unit {
    double hertz;
    const char* name;
};

Unit unitFor(double hz) {
    if (std::abs(hz) >= 1e6)
        return {1e6, "MHz"};
    if (std::abs(hz) >= 1e3)
        return {1e3, "kHz"};
    return {1, "Hz"};
}

// As many decimals as the step needs in the unit, and no more.
std::string label(double hz, double stepHz, const Unit& unit) {
    int decimals = 0;
    // A step of 0.2 in the unit gives one decimal. The tolerance keeps a step that rounding left
    // just under 1 from adding another.
    for (double step = stepHz / unit.hertz; decimals < 6 && step < 1 - 1e-9; step *= 10)
        ++decimals;
    char text[48];
    std::snprintf(text, sizeof text, "%.*f %s", decimals, hz / unit.hertz, unit.name);
    return text;
}

}  // namespace

std::vector<AxisTick> frequencyTicks(double startHz, double endHz, int width,
                                     const std::function<int(const std::string&)>& textWidth) {
    if (!(endHz > startHz) || width <= 0)
        return {};
    const double hzPerColumn = (endHz - startHz) / width;
    const Unit unit = unitFor(std::max(std::abs(startHz), std::abs(endHz)));
    // The first step is at most about one column wide, too narrow for the gap alone, so no fitting
    // step is missed.
    for (double decade = std::pow(10, std::floor(std::log10(hzPerColumn))); decade < 1e12;
         decade *= 10) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            const double step = decade * factor;
            std::vector<AxisTick> ticks;
            int widest = 0;
            for (double n = std::ceil(startHz / step - 1e-9); n * step <= endHz + 1e-9; ++n) {
                // ceil can yield -0 here, which would print with a minus sign.
                const double hz = n == 0 ? 0 : n * step;
                ticks.push_back({static_cast<int>(std::lround((hz - startHz) / hzPerColumn)),
                                 label(hz, step, unit)});
                widest = std::max(widest, textWidth(ticks.back().label));
            }
            if (step / hzPerColumn >= widest + kLabelGap)
                return ticks;
        }
    }
    return {};
}

}  // namespace velmora
