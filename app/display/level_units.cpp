/*
 * Converts levels between the chart's dB, dBFS and the reading shown to the user, and writes them
 * as text. An offset carried by the trace itself takes precedence over the receiver's calibration.
 * The unit in the text comes from the trace in Shown, so text and number belong together only for
 * that trace.
 */
#include "display/level_units.h"

#include <cmath>
#include <cstdio>

#include "numtext/numtext.h"

namespace velmora {

std::string hertzReadout(double hz) {
    // The unrounded size decides: 999.5 reads "999.50 Hz", while 1000.4 is rounded to whole hertz.
    if (std::fabs(hz) >= 1000)
        return numtext::grouped(std::round(hz)) + " Hz";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f Hz", hz);
    return text;
}

measure::LevelScale LevelUnits::scaleOf(const Trace& trace) const {
    measure::LevelScale scale;
    // An offset of 0 dB still counts as calibrated; only a missing one does not.
    scale.calibration.calibrated = st_.dBmOffset.has_value();
    scale.calibration.offsetDb = st_.dBmOffset.value_or(0);
    scale.attenuationDb = trace.attenuationDb;
    return scale;
}

bool LevelUnits::calibrated() const {
    if (st_.Shown.kind == TraceKind::Loaded)
        return st_.Shown.fileDbmOffsetDb.has_value();
    return st_.dBmOffset.has_value();
}

double LevelUnits::shown(const Trace& trace, double displayDb) const {
    if (trace.fileDbmOffsetDb)
        return displayDb + *trace.fileDbmOffsetDb;
    if (!calibrated())
        return displayDb;
    return scaleOf(trace).level(displayDb - trace.processing.fullScaleDb);
}

double LevelUnits::ofDbfs(const Trace& trace, double dbfs) const {
    // Uncalibrated, a trace with bins stays on the dBFS scale, and one without is moved to the
    // chart's dB.
    if (trace.fileDbmOffsetDb || (!calibrated() && !trace.bins))
        return shown(trace, dbfs + trace.processing.fullScaleDb);
    return scaleOf(trace).level(dbfs);
}

double LevelUnits::toDbfs(const Trace& trace, double shownLevel) const {
    // Undoes ofDbfs: with offset 10 and full scale 5, -40 dBFS shows as -25, and -25 - 10 - 5
    // gives -40 again.
    if (trace.fileDbmOffsetDb)
        return shownLevel - *trace.fileDbmOffsetDb - trace.processing.fullScaleDb;
    if (calibrated())
        return scaleOf(trace).dbfs(shownLevel);
    return trace.bins ? shownLevel : shownLevel - trace.processing.fullScaleDb;
}

// numtext::decibels writes "0.00 dB"; the calibrated unit follows it.
std::string LevelUnits::text(double shownLevel) const {
    return numtext::decibels(shownLevel) + (calibrated() ? "m" : "");
}

std::string LevelUnits::densityText(double shownDensity) const {
    return numtext::decibels(shownDensity) + (calibrated() ? "m/Hz" : "/Hz");
}

}  // namespace velmora
