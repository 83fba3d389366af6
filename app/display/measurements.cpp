/*
 * Three switches, for the noise marker, the channel power and the trace math, decide what is
 * measured on the trace shown. Each menu handler flips or sets its switch, ticks the menu and
 * refreshes the readouts. showMeasurements is the common path: it recomputes the occupied band,
 * writes the captions and ends by relabelling the dB scale. Measurements that cannot be made throw
 * std::invalid_argument, which becomes a caption text or an empty result here, so that the display
 * carries on.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/control_names.h"
#include "display/display.h"
#include "display/peak_readout.h"
#include "measure/noise_density.h"
#include "measure/trace_math.h"
#include "measure/trace_spectrum.h"
#include "numtext/numtext.h"

namespace velmora {

namespace {

constexpr const char* kTitle = "Measurements";

// The dB scale beside the chart, top to bottom, with the level on the display's scale each
// caption stands at.
struct ScaleCaption {
    const char* label;
    // The caption that showScale puts back when neither calibration nor a difference applies.
    const char* design;
    double displayDb;
};
constexpr ScaleCaption kScale[] = {
    {names::Label5, "0 ", 0},     {names::Label10, "-20", -20}, {names::Label11, "-40", -40},
    {names::Label12, "-60", -60}, {names::Label13, "-80", -80}, {names::Label14, "-100", -100},
};

}  // namespace

// The switch changes the unit of the marker readout, so it takes the same refresh as a new
// calibration.
void Display::menuNoiseMarker_Click() {
    noiseMarker_ = !noiseMarker_;
    panel_.setMenuChecked(names::menuNoiseMarker, noiseMarker_);
    calibrationChanged();
}

// showMeasurements comes before the redraw because it renews occupied_, from which chartMarks
// takes the band's edges.
void Display::menuChannelPower_Click() {
    channelPower_ = !channelPower_;
    panel_.setMenuChecked(names::menuChannelPower, channelPower_);
    showMeasurements();
    redrawUnlessRunning();
}

void Display::menuOccupiedPercent_Click() {
    const std::optional<std::string> answer =
        ctx_.host.askText("Occupied Bandwidth", "The share of the channel's power it holds, in %",
                          numtext::plainDouble(occupiedPercent_));
    if (!answer)
        return;
    const std::optional<double> percent = numtext::parseNumber(*answer);
    // Both limits are excluded, and the negated form also turns away a NaN, which fails every
    // comparison.
    if (!percent || !(*percent > 0 && *percent < 100)) {
        ctx_.host.messageBox("The occupied bandwidth holds a share above 0 and below 100 %: " +
                                 *answer + " is not one.",
                             kTitle, MessageIcon::Exclamation);
        return;
    }
    // Entering a share also switches the channel measurement on, so the result appears without a
    // second menu click.
    occupiedPercent_ = *percent;
    channelPower_ = true;
    panel_.setMenuChecked(names::menuChannelPower, true);
    showMeasurements();
    redrawUnlessRunning();
}

void Display::menuTraceMath_Click() {
    traceMath_ = !traceMath_;
    panel_.setMenuChecked(names::menuTraceMath, traceMath_);
    showMeasurements();
    redrawUnlessRunning();
}

// The readouts of the trace shown say its levels again in the unit now in use.
void Display::calibrationChanged() {
    // Each readout is rewritten only if it has something to show. The scale beside the chart
    // follows through showMeasurements.
    if (markerA_ || markerB_)
        showMarkers();
    if (st.Shown.hasPeak)
        panel_.setCaptionOf(names::Label19, peakReadoutText(st));
    if (cursorColumn_)
        showCursorAt(*cursorColumn_);
    showMeasurements();
}

std::optional<double> Display::markerHz(char marker) const {
    return marker == 'B' ? markerB_ : markerA_;
}

// A and B may stand in either order, as the lower becomes the start. Callers must expect
// std::invalid_argument; showMeasurements shows its message after "Channel: ".
measure::OccupiedBandwidth Display::occupiedBetweenMarkers(double percent) const {
    if (!markerA_ || !markerB_)
        throw std::invalid_argument("place A and B at the channel's edges");
    return measure::occupiedBandwidth(st.Shown, std::min(*markerA_, *markerB_),
                                      std::max(*markerA_, *markerB_), percent);
}

// With the noise marker on, the level from markerLevelDb only proves that the marker lies on the
// trace; the value returned is a density per hertz computed anew.
std::optional<double> Display::markerShownLevel(double hz) const {
    const std::optional<double> level = markerLevelDb(hz);
    if (!level)
        return std::nullopt;
    if (!noiseMarker_)
        return st.Shown.bins ? units_.shownDbfs(*level) : units_.shown(st.Shown, *level);
    try {
        return units_.ofDbfs(st.Shown, measure::noiseDensity(st.Shown, hz).dbfsPerHz);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

// markerText asks only for markers that have a level, so for it an empty result means that the
// noise density could not be computed.
std::string Display::markerLevelText(double hz) const {
    const std::optional<double> level = markerShownLevel(hz);
    if (!level)
        return "no RBW";
    return noiseMarker_ ? units_.densityText(*level) : units_.text(*level);
}

// Empty when the math is off, when no reference has been captured, or when measure::difference
// refuses the two traces.
std::optional<Trace> Display::differenceShown() const {
    if (!traceMath_ || !referenceTrace_)
        return std::nullopt;
    try {
        return measure::difference(st.Shown, *referenceTrace_);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

void Display::showMeasurements() {
    // Cleared first, so that a measurement switched off or failing below leaves no old band edges
    // for chartMarks.
    occupied_.reset();
    if (measuring()) {
        const std::optional<double> rbw = measure::knownResolutionBandwidthHz(st.Shown);
        panel_.setCaptionOf(names::lblTraceRbw, rbw ? "RBW " + hertzReadout(*rbw) : "RBW unknown");
    }
    panel_.setVisible(names::lblTraceRbw, measuring());
    const bool lineShown = channelPower_ || traceMath_;
    if (lineShown) {
        std::string text;
        if (channelPower_) {
            try {
                occupied_ = occupiedBetweenMarkers(occupiedPercent_);
                text = "Channel " + units_.text(units_.ofDbfs(st.Shown, occupied_->channel.dbfs)) +
                       "  OBW " + numtext::plainDouble(occupiedPercent_) + "% " +
                       hertzReadout(occupied_->hz);
            } catch (const std::invalid_argument& e) {
                text = std::string("Channel: ") + e.what();
            }
        }
        // Both results share one line; two spaces part them only when the channel text is there.
        if (traceMath_) {
            text += std::string(text.empty() ? "" : "  ") +
                    (referenceTrace_ ? "Live - Ref" : "Live - Ref: Capture a reference");
        }
        panel_.setCaptionOf(names::lblMeasure, text);
    }
    panel_.setVisible(names::lblMeasure, lineShown);
    // Runs even with the line hidden, since switching the math off must also bring the scale's
    // captions back.
    showScale();
}

void Display::showScale() {
    const bool difference = differenceShown().has_value();
    if (!difference && !units_.calibrated()) {
        // scaleChanged_ records that the captions differ from their usual text, so they are
        // restored once and not on each trace. traceArrived also tests it, which brings control
        // here after measuring has ended.
        if (scaleChanged_) {
            for (const ScaleCaption& caption : kScale)
                panel_.setCaptionOf(caption.label, caption.design);
        }
        scaleChanged_ = false;
        return;
    }
    // Where a difference of zero stands on the display's scale; each caption then tells its
    // distance from there. If that were -50, the caption at -20 would read +30 and the one at -100
    // would read -50.
    const double zeroDb = measure::kDifferenceZeroLevel / st.dBscale - 100.0;
    for (const ScaleCaption& caption : kScale) {
        const double value =
            difference ? caption.displayDb - zeroDb : units_.shown(st.Shown, caption.displayDb);
        const long whole = std::lround(value);
        // Calibrated, the unit stands at the top in place of its number, so that the scale
        // keeps its width; the numbers below it tell the top's.
        const bool unit = caption.displayDb == 0 && !difference;
        panel_.setCaptionOf(caption.label,
                            unit ? std::string("dBm")
                                 : (difference && whole > 0 ? "+" : "") + std::to_string(whole));
    }
    scaleChanged_ = true;
}

}  // namespace velmora
