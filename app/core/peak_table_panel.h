#pragma once

#include <memory>

#include "core/panel_model.h"

namespace velmora {

// The peak table dialog: how many peaks, above what level and how far apart, the table of the
// strongest peaks of the trace shown, Copy, Save and Close.
std::unique_ptr<PanelModel> makePeakTablePanel();

}  // namespace velmora
