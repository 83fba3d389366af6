#include "measure/peak_table.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "measure/trace_spectrum.h"

namespace velmora::measure {

namespace {

// The top of the peak whose highest bins run from `first` to `last`: one bin's vertex of the
// parabola through it and its neighbours in dB; a flat top's middle at its level.
Peak topOf(const TraceSpectrum& spectrum, int first, int last) {
    Peak peak;
    const double top = spectrum.dbfs[static_cast<size_t>(first)];
    if (first < last) {
        peak.bin = (first + last) / 2;
        peak.hz = spectrum.firstHz + (first + last) / 2.0 * spectrum.binHz;
        peak.dbfs = top;
        return peak;
    }
    const double below = spectrum.dbfs[static_cast<size_t>(first - 1)];
    const double above = spectrum.dbfs[static_cast<size_t>(first + 1)];
    const double curve = below - 2 * top + above;  // negative at a peak
    const double offset = 0.5 * (below - above) / curve;
    peak.bin = first;
    peak.hz = spectrum.centreOf(first) + offset * spectrum.binHz;
    peak.dbfs = top - 0.25 * (below - above) * offset;
    return peak;
}

}  // namespace

std::vector<Peak> peakTable(const Trace& trace, const PeakSearch& search) {
    if (search.count < 1)
        throw std::invalid_argument("peakTable: the count must be at least 1");
    if (!(search.minSeparationHz >= 0))
        throw std::invalid_argument("peakTable: the separation must not be negative");
    const TraceSpectrum spectrum = spectrumOf(trace);
    const std::vector<double>& db = spectrum.dbfs;
    const int n = spectrum.size();

    // Every run of equal bins higher than the bins either side; the trace's first and last bins
    // have no neighbour beyond and are no peak.
    std::vector<Peak> candidates;
    for (int i = 1; i + 1 < n; ++i) {
        if (!(db[static_cast<size_t>(i)] > db[static_cast<size_t>(i - 1)]) ||
            db[static_cast<size_t>(i)] < search.thresholdDbfs)
            continue;
        int last = i;
        while (last + 1 < n && db[static_cast<size_t>(last + 1)] == db[static_cast<size_t>(i)])
            ++last;
        if (last + 1 < n && db[static_cast<size_t>(last + 1)] < db[static_cast<size_t>(i)])
            candidates.push_back(topOf(spectrum, i, last));
        i = last;
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Peak& a, const Peak& b) { return a.dbfs > b.dbfs; });

    std::vector<Peak> table;
    for (const Peak& candidate : candidates) {
        if (static_cast<int>(table.size()) == search.count)
            break;
        const bool apart = std::all_of(table.begin(), table.end(), [&](const Peak& stronger) {
            return std::abs(candidate.hz - stronger.hz) >= search.minSeparationHz;
        });
        if (apart)
            table.push_back(candidate);
    }
    return table;
}

}  // namespace velmora::measure
