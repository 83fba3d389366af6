#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/panel_model.h"
#include "logging/log_plan.h"

namespace velmora::logging {

// The LOs the window's sweeps of `plan` tune the oscillator to.
std::vector<double> plannedLos(const LogPlan& plan);

// A replay plays a buffer only at an LO it was recorded at, and silence anywhere else, so a
// sweep can log only a recording that holds every LO of its plan. nullopt when the recording
// (its captures' LOs in `recordedHz`) holds them all; otherwise why it cannot be swept, with the
// range and span that sweep it, or where the recording at `path` can be seen when no sweep can.
std::optional<std::string> replayShortfall(const LogPlan& plan, std::span<const double> recordedHz,
                                           const PanelModel& panel, const std::string& path);

}  // namespace velmora::logging
