#pragma once

#include <string>

#include "display/display.h"
#include "peaks/peak_table_dialog.h"

namespace velmora {

// The measurements of the trace shown as one line of text each, in the readouts' units (dBm
// once calibrated), for a script's measure lines.
class MeasurementLines {
  public:
    MeasurementLines(const StateRecord& st, Display& display, const PeakTableDialog& peaks)
        : st_(st), display_(display), peaks_(peaks) {}

    // `name` is rbw, level, noise (with the marker, A or B), channel-power, obw (with the
    // percent, by default the window's) or peaks (with how many, by default 10).
    // std::invalid_argument saying why when the trace cannot be measured so.
    std::string text(const std::string& name, const std::string& argument) const;

  private:
    double markerHz(const std::string& argument) const;

    const StateRecord& st_;
    Display& display_;
    const PeakTableDialog& peaks_;
};

}  // namespace velmora
