#pragma once

#include <span>
#include <string_view>

namespace velmora {

// One wide span: its option button, its two processing states (first cycle, step), the trace
// points one 24 kHz step gives, the hertz per point of the readouts, the End label and how many
// times the finished trace goes to the waterfall.
struct WideSpan {
    const char* option;
    int firstState;  // N00; the step state is N01 = firstState + 1
    int pointsPerStep;
    double hertzPerPoint;
    // The End label is the LO text's value minus this; for the 3.07 MHz span the LO text itself.
    int endOffset;
    bool endIsLoText;
    int waterfallLines;
    // The 768, 384 and 192 KHz spans advance the trace point while they reduce a step, so their
    // peak search includes the step just reduced; bin 0 is not used in the 12.2 MHz span.
    bool advancesWhileReducing;
    int firstBin;
    // The 3.07 MHz span holds the first stepped LO for two captures.
    bool repeatsFirstStep;
};

inline constexpr WideSpan kWideSpans[] = {
    {"Option3", 100, 1, 23953, 72000, false, 4, false, 1, false},
    {"Option15", 200, 2, 11953.1, 48000, false, 3, false, 0, false},
    {"Option16", 400, 4, 6000, 0, true, 3, false, 0, true},
    {"Option17", 600, 8, 3000, 24000, false, 2, false, 0, false},
    {"Option18", 700, 16, 1500, 24000, false, 2, true, 0, false},
    {"Option19", 800, 32, 750, 24000, false, 2, true, 0, false},
    {"Option20", 900, 64, 375, 24000, false, 2, true, 0, false},
};

// The frequency plan of a finished trace: point k stands for L0 + (k - firstPlannedPoint) x
// pointHz onward. In the 3.07 MHz span the first stepped LO is held for two captures, so its
// first step's points repeat the segment of the second step, and the plan starts there.
inline double pointHz(const WideSpan& span) {
    return 24000.0 / span.pointsPerStep;
}
inline int firstPlannedPoint(const WideSpan& span) {
    return span.repeatsFirstStep ? span.pointsPerStep : 0;
}

// The wide span whose first or step state `state` is, or nullptr.
inline const WideSpan* wideSpanOfState(int state) {
    for (const WideSpan& span : kWideSpans) {
        if (state == span.firstState || state == span.firstState + 1)
            return &span;
    }
    return nullptr;
}

}  // namespace velmora
