/*
 * Answers one measure request by comparing the name with each known measurement in turn and
 * returning its line of text. Levels are worked out in dBFS on st_.Shown and go through the
 * display's LevelUnits just before they are formatted. A bad name, marker or number leaves as
 * std::invalid_argument.
 */
#include "readings/measurement_lines.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "measure/noise_density.h"
#include "measure/trace_spectrum.h"
#include "numtext/numtext.h"

namespace velmora {

namespace {

double numberOf(const std::string& text, const char* what) {
    const std::optional<double> number = numtext::parseNumber(text);
    if (!number)
        throw std::invalid_argument(std::string(what) + " is not a number: " + text);
    return *number;
}

}  // namespace

double MeasurementLines::markerHz(const std::string& argument) const {
    // An empty argument is refused here too, so argument[0] below is A or B.
    if (argument != "A" && argument != "B")
        throw std::invalid_argument("name the marker, A or B");
    const std::optional<double> hz = display_.markerHz(argument[0]);
    if (!hz)
        throw std::invalid_argument("marker " + argument + " is not placed");
    return *hz;
}

std::string MeasurementLines::text(const std::string& name, const std::string& argument) const {
    const Trace& shown = st_.Shown;
    const LevelUnits& units = display_.units();
    if (name == "rbw")
        return hertzReadout(measure::resolutionBandwidthHz(shown));
    if (name == "level")
        return units.text(units.ofDbfs(shown, measure::dbfsAt(shown, markerHz(argument))));
    if (name == "noise") {
        const double density = measure::noiseDensity(shown, markerHz(argument)).dbfsPerHz;
        return units.densityText(units.ofDbfs(shown, density));
    }
    // Only obw takes its percent from the argument: "90" measures 90 percent, an empty one uses
    // the display's setting. For channel-power an argument is ignored.
    const double percent = name == "obw" && !argument.empty() ? numberOf(argument, "the percent")
                                                              : display_.occupiedPercent();
    if (name == "channel-power") {
        return units.text(
            units.ofDbfs(shown, display_.occupiedBetweenMarkers(percent).channel.dbfs));
    }
    if (name == "obw") {
        const measure::OccupiedBandwidth obw = display_.occupiedBetweenMarkers(percent);
        return hertzReadout(obw.hz) + " from " + hertzReadout(obw.lowHz) + " to " +
               hertzReadout(obw.highHz);
    }
    if (name == "peaks") {
        // The dialog's boxes supply the threshold and separation, and the count unless the
        // argument replaces it. A bad box therefore throws even when a count is given.
        measure::PeakSearch search = peaks_.search();
        if (!argument.empty())
            search.count = static_cast<int>(numberOf(argument, "the count of peaks"));
        return peaks_.table(peaks_.peaksOf(search));
    }
    throw std::invalid_argument("no measurement " + name);
}

}  // namespace velmora
