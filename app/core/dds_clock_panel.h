#pragma once

#include <memory>

#include "core/panel_model.h"

namespace velmora {

// The DDS clock dialog `DDSclock` as designed: crystal and clock boxes, the three exclusive
// multiplier options, the message and instruction labels, Apply and Close. No handlers.
std::unique_ptr<PanelModel> makeDdsClockPanel();

}  // namespace velmora
