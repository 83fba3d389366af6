#pragma once

#include <string>

#include "core/state_record.h"
#include "core/trace.h"
#include "measure/calibration.h"

namespace velmora {

// A frequency or a bandwidth as the measurements' readouts write it: whole hertz with digit
// groups from 1 kHz, two decimals below.
std::string hertzReadout(double hz);

// The unit the readouts give levels in: the dB of the display's scale, as always, or dBm once
// the receiver is calibrated (the attenuator's setting added back, so that a level stays true
// when the attenuation changes).
class LevelUnits {
  public:
    explicit LevelUnits(const StateRecord& st) : st_(st) {}

    // Whether the readouts of the trace shown say dBm: the receiver is calibrated, or the trace
    // shown was read from a file that says how its levels are dBm.
    bool calibrated() const;
    // The calibration and the attenuation of the trace shown.
    measure::LevelScale scale() const { return scaleOf(st_.Shown); }
    measure::LevelScale scaleOf(const Trace& trace) const;
    // A level of `trace` in dB on the display's scale (level / dBscale - 100), as a readout
    // shows it: unchanged while uncalibrated, in dBm once calibrated.
    double shown(const Trace& trace, double displayDb) const;
    // A level in dBFS of the trace shown (a wideband bin), as a readout shows it.
    double shownDbfs(double dbfs) const { return scale().level(dbfs); }
    // A measurement's dBFS over `trace` as the readouts show it: once calibrated in dBm, else on
    // the chart's own scale, as the cursor reads that trace (a wideband trace reads dBFS).
    double ofDbfs(const Trace& trace, double dbfs) const;
    // The dBFS of a level given as ofDbfs shows it.
    double toDbfs(const Trace& trace, double shownLevel) const;
    // "-25.54 dB", or "-47.31 dBm" once calibrated; per Hz "dB/Hz" or "dBm/Hz".
    std::string text(double shownLevel) const;
    std::string densityText(double shownDensity) const;

  private:
    const StateRecord& st_;
};

}  // namespace velmora
