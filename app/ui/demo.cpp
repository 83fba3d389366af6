/*
 * Picks a start frequency by trying one span for each signal, placed just below it, and keeping
 * the span that holds the most signals. tuneTo() applies a start frequency to the instrument.
 */
#include "ui/demo.h"

#include <algorithm>

#include "core/control_names.h"
#include "numtext/numtext.h"

namespace velmora::ui {

namespace {

constexpr double kSpanHz = 24000;
// Signals this close to the span's edges are hard to see; the LO sits this far below one.
constexpr double kEdgeHz = 2000;

}  // namespace

double demoStartFrequency(const sim::Scene& scene) {
    double bestStart = 0;
    size_t bestCount = 0;
    double bestLevel = 0;
    for (const sim::Signal& candidate : scene.signals) {
        const double start = candidate.frequencyHz - kEdgeHz;
        size_t count = 0;
        double strongest = -1e9;
        for (const sim::Signal& s : scene.signals) {
            // A candidate at 7,010,000 Hz gives a start of 7,008,000, and signals from 7,009,000
            // to 7,030,000 count. The candidate itself is inside, so count is at least 1.
            if (s.frequencyHz >= start + kEdgeHz / 2 &&
                s.frequencyHz <= start + kSpanHz - kEdgeHz) {
                ++count;
                strongest = std::max(strongest, s.levelDbfs);
            }
        }
        // The first candidate wins on count alone, so the initial bestLevel never decides. A full
        // tie keeps the earlier signal.
        if (count > bestCount || (count == bestCount && strongest > bestLevel)) {
            bestStart = start;
            bestCount = count;
            bestLevel = strongest;
        }
    }
    return bestStart;
}

void tuneTo(Instrument& instrument, double startHz) {
    instrument.oscillator().enterLo(startHz);
    instrument.sweep().selectSpan(span(names::Option6));
}

}  // namespace velmora::ui
