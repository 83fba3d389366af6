#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/trace.h"

namespace velmora::measure {

// The bins a measurement sums, from a trace: a wideband trace's bins, a narrow span's bins
// before its points took the highest of each group, or, for a trace that carries no bins (a
// wide span's sweep, a loaded trace), its filled points, each standing for one bin of
// hertzPerPoint. Levels are dBFS: a carrier of full scale at a bin's centre reads 0.
struct TraceSpectrum {
    std::vector<double> dbfs;  // one a bin, lowest frequency first
    double firstHz = 0;        // centre of bin 0
    double binHz = 0;          // Hz between bins
    double enbwBins = 0;       // the window's equivalent noise bandwidth in these bins
    double rbwHz = 0;          // the trace's resolution bandwidth
    // Each bin is the highest of this many of the transform's bins (1 when the trace's own bins
    // are read; a wide span's points hold many).
    int binsPerBin = 1;

    double centreOf(int bin) const { return firstHz + bin * binHz; }
    int size() const { return static_cast<int>(dbfs.size()); }
    // The bin whose centre is nearest `hz`, -1 when `hz` lies outside every bin.
    int binAt(double hz) const;
    // The power of bin `bin`, full scale 1.
    double power(int bin) const { return std::pow(10.0, dbfs[static_cast<size_t>(bin)] / 10); }
};

// The spectrum of `trace`. Errors (std::invalid_argument, naming the function and the rule):
// no filled point, no bin spacing, an unknown resolution bandwidth.
TraceSpectrum spectrumOf(const Trace& trace);

// The resolution bandwidth of `trace` in Hz: the window's equivalent noise bandwidth times the
// transform's bin spacing; nullopt when the trace does not know it (read from a file without it).
std::optional<double> knownResolutionBandwidthHz(const Trace& trace);
// The same, std::invalid_argument when the trace does not know it.
double resolutionBandwidthHz(const Trace& trace);

// A display level of `trace` (0..32767) in dBFS, on the scale the measurements use.
double dbfsOfLevel(const Trace& trace, int16_t level);

// The level in dBFS at `hz` as the markers read it: the bin holding `hz` of a trace with bins,
// the point holding it otherwise. std::invalid_argument outside the trace.
double dbfsAt(const Trace& trace, double hz);

}  // namespace velmora::measure
