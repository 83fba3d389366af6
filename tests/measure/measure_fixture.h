#pragma once

#include <cmath>
#include <functional>
#include <memory>

#include "core/trace.h"

namespace measuretest {

// Hertz between two bins of the 1024-point transform at 48000 Hz.
inline constexpr double kBinHz = 48000.0 / 1024;

// A trace with bins as a narrow span's: `count` bins of `binHz` from `firstHz` (bin 0's
// centre), each bin's dB on the display's scale from `dbOf(bin)`, the window's ENBW
// `enbwBins`, a full-scale carrier reading `fullScaleDb`.
inline velmora::Trace binnedTrace(int count, double firstHz, double binHz, double enbwBins,
                                  double fullScaleDb, const std::function<double(int)>& dbOf) {
    auto bins = std::make_shared<velmora::TraceBins>();
    bins->dBfs.resize(static_cast<size_t>(count));
    for (int b = 0; b < count; ++b)
        bins->dBfs[static_cast<size_t>(b)] = static_cast<float>(dbOf(b));
    bins->startHz = firstHz - binHz / 2;
    bins->binHz = binHz;
    bins->rbwHz = enbwBins * binHz;
    velmora::Trace trace;
    trace.startHz = firstHz;
    trace.hertzPerPoint = binHz * count / velmora::Trace::kPoints;
    trace.processing.binHz = binHz;
    trace.processing.enbwBins = enbwBins;
    trace.processing.rbwHz = enbwBins * binHz;
    trace.processing.fullScaleDb = fullScaleDb;
    trace.narrowBins = std::move(bins);
    return trace;
}

inline double dbOfPower(double power) {
    return 10 * std::log10(power);
}

}  // namespace measuretest
