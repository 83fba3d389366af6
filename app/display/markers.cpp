/*
 * Markers A and B are kept as frequencies, not columns, so each stays with its signal when the
 * trace's range changes and is dropped once its frequency lies outside. Placing one runs through
 * placeMarker, which stores the frequency, has showMarkers rewrite the readout, and then redraws.
 * columnOf and frequencyOfColumn convert between frequency and chart column using the start and
 * spacing of the trace shown. That trace, st.Shown, is read afresh on each call, and its bins,
 * when present, mark it as a wideband trace with finer levels than the 512 columns.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/control_names.h"
#include "display/display.h"
#include "numtext/numtext.h"

namespace velmora {

namespace {

constexpr int kPoints = 512;

// Local peaks of a trace, loudest first, then from the left: a point above its left neighbour
// and not below its right one.
std::vector<int> peaksOf(const std::array<int16_t, kPoints>& trace) {
    std::vector<int> peaks;
    for (int i = 0; i < kPoints; ++i) {
        // A plateau counts once, at its left end: 5, 9, 9, 3 yields only the first 9, and a wholly
        // flat trace yields only point 0. The index tests come first so that neither end reads
        // outside the array.
        const bool aboveLeft = i == 0 || trace[i] > trace[i - 1];
        const bool notBelowRight = i == kPoints - 1 || trace[i] >= trace[i + 1];
        if (aboveLeft && notBelowRight)
            peaks.push_back(i);
    }
    // The sort must be stable: equal peaks keep their left-to-right order, which
    // cmdMarkerNext_Click relies on to step through them.
    std::stable_sort(peaks.begin(), peaks.end(),
                     [&trace](int a, int b) { return trace[a] > trace[b]; });
    return peaks;
}

// As the cursor readout writes them; 0 Hz reads "0", not the empty text that the grouped form
// makes of 0.
std::string hertzOf(double hz) {
    return (std::lround(hz) == 0 ? "0" : numtext::grouped(hz)) + " Hz ";
}

std::string hertzAndDecibels(double hz, double dB) {
    return hertzOf(hz) + " " + numtext::decibels(static_cast<float>(dB));
}

}  // namespace

std::optional<double> Display::shownOffsetHz(int32_t x) const {
    if (st.Shown.bins)
        return x * st.Shown.hertzPerPoint;
    return columnOffsetHz(shownSpan(), x);
}

// The column is not checked against the chart, and shownRange uses this to ask for column 512, the
// right edge.
std::optional<double> Display::frequencyOfColumn(int column) const {
    const std::optional<double> offset = shownOffsetHz(column);
    if (!offset)
        return std::nullopt;
    return traceStartHz() + *offset;
}

// The offset of column 1 serves as the width of a column, so the axis is taken as linear from the
// start. With a start of 1000 Hz and 100 Hz per column, 1260 Hz is 2.6 columns in and gives column
// 3. Rounding also lets in a frequency less than half a column left of the start.
std::optional<int> Display::columnOf(double hz) const {
    const std::optional<double> perColumn = shownOffsetHz(1);
    if (!perColumn || *perColumn <= 0)
        return std::nullopt;
    const long column = std::lround((hz - traceStartHz()) / *perColumn);
    if (column < 0 || column >= kPoints)
        return std::nullopt;
    return static_cast<int>(column);
}

// `marker` is markerA_ or markerB_ itself and is changed in place. Without a column it keeps its
// old value; a column whose frequency is unknown clears it.
void Display::placeMarker(std::optional<double>& marker, std::optional<int> column) {
    if (!column) {
        ctx_.host.messageBox(
            "Lock the chart (Stop) and hold the left button on it where the marker goes, then "
            "click the marker's button.",
            kWindowTitle, MessageIcon::Information);
        return;
    }
    // On a wideband trace the marker goes to the highest bin under the column.
    if (const TraceBins* bins = st.Shown.bins.get())
        marker = bins->centreOf(bins->highestBinOf(*column, kPoints));
    else
        marker = frequencyOfColumn(*column);
    showMarkers();
    redrawUnlessRunning();
}

void Display::cmdMarkerA_Click() {
    placeMarker(markerA_, cursorColumn_);
}

void Display::cmdMarkerB_Click() {
    placeMarker(markerB_, cursorColumn_);
}

// Of several equally high points max_element returns the first, so the leftmost wins, in line with
// the order of peaksOf.
void Display::cmdMarkerPeak_Click() {
    const auto peak = std::max_element(st.Shown.levels.begin(), st.Shown.levels.end());
    placeMarker(markerA_, static_cast<int>(peak - st.Shown.levels.begin()));
}

// The next lower local peak after A's: of equal level, the next to the right.
void Display::cmdMarkerNext_Click() {
    // The stored frequency is turned back into a column of the present trace; with A unset or
    // outside it, the search starts at the highest peak.
    const std::optional<int> current = markerA_ ? columnOf(*markerA_) : std::nullopt;
    if (!current) {
        cmdMarkerPeak_Click();
        return;
    }
    const std::vector<int> peaks = peaksOf(st.Shown.levels);
    // The comparison is with the level under A now, so A need not stand on a peak. With peaks of
    // 90 at column 10 and 70 at columns 40 and 200, A goes from 10 to 40 and then to 200.
    const auto after = std::find_if(peaks.begin(), peaks.end(), [&](int p) {
        return st.Shown.levels[p] < st.Shown.levels[*current] ||
               (st.Shown.levels[p] == st.Shown.levels[*current] && p > *current);
    });
    // Past the last peak A stays where it is.
    if (after != peaks.end())
        placeMarker(markerA_, *after);
}

void Display::markerAtPeak(char marker) {
    const auto peak = std::max_element(st.Shown.levels.begin(), st.Shown.levels.end());
    placeMarker(marker == 'B' ? markerB_ : markerA_,
                static_cast<int>(peak - st.Shown.levels.begin()));
}

// The end is the frequency of column 512, one past the last point, so the range spans 512 full
// column widths.
std::optional<Display::FrequencyRange> Display::shownRange() const {
    const std::optional<double> start = frequencyOfColumn(0);
    const std::optional<double> end = frequencyOfColumn(kPoints);
    if (!start || !end)
        return std::nullopt;
    return FrequencyRange{*start, *end};
}

std::optional<double> Display::frequencyAtColumn(int x, int width) const {
    const std::optional<FrequencyRange> range = shownRange();
    if (!range || width <= 0)
        return std::nullopt;
    // The product is a double before the division, so no fraction is lost: over 1000 to 6120 Hz, x
    // = 256 of width 1024 gives 2280 Hz.
    return range->startHz + (range->endHz - range->startHz) * x / width;
}

std::optional<double> Display::markerLevelDb(double marker) const {
    const std::optional<int> column = columnOf(marker);
    if (!column)
        return std::nullopt;
    // A wideband level comes from the bin itself, in dBFS, not from the column's rounded level;
    // markerShownLevel picks its conversion by the same test on bins.
    if (const TraceBins* bins = st.Shown.bins.get()) {
        if (const std::optional<size_t> bin = bins->binAt(marker))
            return bins->dBfs[*bin];
    }
    return st.Shown.levels[static_cast<size_t>(*column)] / st.dBscale - 100.0;
}

std::string Display::markerText(const std::optional<double>& marker) const {
    if (!marker || !markerLevelDb(*marker))
        return "- - -";
    return hertzOf(*marker) + " " + markerLevelText(*marker);
}

// Markers whose frequency has left the span go; the readout shows both and B - A.
void Display::showMarkers() {
    // Stale markers must go before the text is built, so that the caption and the difference see
    // the same markers.
    for (std::optional<double>* marker : {&markerA_, &markerB_}) {
        if (*marker && !columnOf(**marker))
            marker->reset();
    }
    std::string text = "A: " + markerText(markerA_) + "    B: " + markerText(markerB_);
    const std::optional<double> a = markerA_ ? markerShownLevel(*markerA_) : std::nullopt;
    const std::optional<double> b = markerB_ ? markerShownLevel(*markerB_) : std::nullopt;
    // The difference needs both levels; in noise mode it disappears when no density can be
    // computed.
    if (a && b) {
        const double hz = *markerB_ - *markerA_;
        text +=
            "    B-A: " + std::string(hz < 0 ? "-" : "") + hertzAndDecibels(std::abs(hz), *b - *a);
    }
    panel_.setCaptionOf(names::lblMarkers, text);
}

std::vector<Display::ChartMark> Display::chartMarks() const {
    std::vector<ChartMark> marks;
    for (const auto& [marker, label] : {std::pair{&markerA_, 'A'}, std::pair{&markerB_, 'B'}}) {
        // A marker outside the trace is skipped here, not reset; showMarkers does the dropping.
        if (const std::optional<int> column = *marker ? columnOf(**marker) : std::nullopt)
            marks.push_back({*column, label});
    }
    // The edges exist only after a successful channel measurement in showMeasurements, and each is
    // drawn only if it falls on the chart.
    if (occupied_) {
        for (const auto& [hz, label] :
             {std::pair{occupied_->lowHz, '['}, std::pair{occupied_->highHz, ']'}}) {
            if (const std::optional<int> column = columnOf(hz))
                marks.push_back({*column, label});
        }
    }
    return marks;
}

}  // namespace velmora
