#pragma once

#include "logging/sweep_options.h"

namespace velmora::logging {

// `velmora sweep --rbw ...`: logs a range with the receiver at its own rate, one row a hop, and
// returns the exit status as sweepCommand does.
int widebandSweepCommand(const SweepOptions& options);

}  // namespace velmora::logging
