/*
 * Brings the different forms of a trace to one list of bins in dBFS, so that measurements need not
 * know which form they read. spectrumOf picks the source and fills in spacing and bandwidths;
 * binAt then maps a frequency to an index in that list. dbfsOfLevel converts display levels on the
 * same scale, and dbfsAt combines these steps for a single frequency.
 */
#include "measure/trace_spectrum.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace velmora::measure {

int TraceSpectrum::binAt(double hz) const {
    // Each bin reaches half a spacing to either side, the outer ones too: with bin 0 at 1000 Hz
    // and 10 Hz spacing, 996 Hz is bin 0 and 994 Hz gives -1. The range is checked as a double
    // because converting an out-of-range value to int is undefined; a NaN also ends as -1.
    const double at = std::round((hz - firstHz) / binHz);
    return at >= 0 && at < size() ? static_cast<int>(at) : -1;
}

TraceSpectrum spectrumOf(const Trace& trace) {
    const TraceProcessing& processing = trace.processing;
    TraceSpectrum spectrum;
    spectrum.rbwHz = processing.rbwHz;
    // The bins take precedence over narrowBins, and the display points are used only when both are
    // null.
    const TraceBins* bins = trace.bins ? trace.bins.get() : trace.narrowBins.get();
    if (bins != nullptr) {
        if (bins->dBfs.empty() || !(bins->binHz > 0))
            throw std::invalid_argument(
                "spectrumOf: the trace's bins must be at least one, "
                "with a positive spacing");
        spectrum.dbfs.resize(bins->dBfs.size());
        for (size_t b = 0; b < bins->dBfs.size(); ++b)
            spectrum.dbfs[b] = bins->dBfs[b] - processing.fullScaleDb;
        spectrum.firstHz = bins->centreOf(0);
        spectrum.binHz = bins->binHz;
        // The bandwidth in the trace's processing wins; that of the bins only fills in for a zero.
        if (spectrum.rbwHz == 0)
            spectrum.rbwHz = bins->rbwHz;
        // A bandwidth of 15 Hz over bins 10 Hz apart gives 1.5 bins.
        spectrum.enbwBins = spectrum.rbwHz / spectrum.binHz;
        return spectrum;
    }
    if (trace.filled < 1 || trace.filled > Trace::kPoints || !(trace.hertzPerPoint > 0))
        throw std::invalid_argument("spectrumOf: the trace must have filled points 1.." +
                                    std::to_string(Trace::kPoints) + " with a positive spacing");
    // Checked here because dbfsOfLevel divides by it without a test; the negated form refuses NaN
    // as well.
    if (!(processing.levelsPerDb > 0))
        throw std::invalid_argument("spectrumOf: the trace's levels a dB must be positive");
    spectrum.dbfs.resize(static_cast<size_t>(trace.filled));
    for (int p = 0; p < trace.filled; ++p)
        spectrum.dbfs[static_cast<size_t>(p)] =
            dbfsOfLevel(trace, trace.levels[static_cast<size_t>(p)]);
    spectrum.firstHz = trace.startHz;
    spectrum.binHz = trace.hertzPerPoint;
    spectrum.binsPerBin = processing.binsPerPoint;
    // A point that keeps the highest of several bins holds a carrier's power in its top bin:
    // summed, each point counts as one carrier. Points of one bin each are the bins.
    if (processing.binsPerPoint > 1)
        spectrum.enbwBins = 1;
    else
        spectrum.enbwBins = processing.enbwBins;
    return spectrum;
}

std::optional<double> knownResolutionBandwidthHz(const Trace& trace) {
    const double rbw = trace.processing.rbwHz > 0 ? trace.processing.rbwHz
                       : trace.bins               ? trace.bins->rbwHz
                                                  : 0;
    return rbw > 0 ? std::optional(rbw) : std::nullopt;
}

double resolutionBandwidthHz(const Trace& trace) {
    const std::optional<double> rbw = knownResolutionBandwidthHz(trace);
    if (!rbw)
        throw std::invalid_argument(
            "resolutionBandwidthHz: the trace does not carry its resolution bandwidth");
    return *rbw;
}

double dbfsOfLevel(const Trace& trace, int16_t level) {
    // Level 0 stands for -100 dB before the full-scale offset: at 256 levels a dB and an offset of
    // 0, level 12800 reads 50 - 100 = -50 dBFS.
    return level / trace.processing.levelsPerDb - 100 - trace.processing.fullScaleDb;
}

double dbfsAt(const Trace& trace, double hz) {
    // The whole spectrum is built for each call, and spectrumOf's exceptions pass through to the
    // caller.
    const TraceSpectrum spectrum = spectrumOf(trace);
    const int bin = spectrum.binAt(hz);
    if (bin < 0)
        throw std::invalid_argument("dbfsAt: the frequency must lie within the trace");
    return spectrum.dbfs[static_cast<size_t>(bin)];
}

}  // namespace velmora::measure
