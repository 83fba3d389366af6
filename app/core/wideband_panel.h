#pragma once

#include <memory>

#include "core/panel_model.h"

namespace velmora {

// The wideband dialog: the receiver, the range as start and stop or as centre and span, the
// resolution bandwidth, the DC keep-out, the plan a Run follows, Run, Stop and Close.
std::unique_ptr<PanelModel> makeWidebandPanel();

}  // namespace velmora
