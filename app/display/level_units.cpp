#include "display/level_units.h"

#include "numtext/numtext.h"

namespace velmora {

measure::LevelScale LevelUnits::scale() const {
    measure::LevelScale scale;
    scale.calibration.calibrated = calibrated();
    scale.calibration.offsetDb = st_.dBmOffset.value_or(0);
    scale.attenuationDb = st_.attenuationDb;
    return scale;
}

double LevelUnits::shown(const Trace& trace, double displayDb) const {
    if (!calibrated())
        return displayDb;
    return shownDbfs(displayDb - trace.processing.fullScaleDb);
}

double LevelUnits::shownDbfs(double dbfs) const {
    return scale().level(dbfs);
}

double LevelUnits::ofDbfs(const Trace& trace, double dbfs) const {
    if (calibrated() || trace.bins)
        return shownDbfs(dbfs);
    return dbfs + trace.processing.fullScaleDb;
}

double LevelUnits::toDbfs(const Trace& trace, double shownLevel) const {
    if (calibrated())
        return shownLevel - *st_.dBmOffset - st_.attenuationDb;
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
