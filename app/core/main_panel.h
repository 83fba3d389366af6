#pragma once

#include <memory>

#include "core/panel_model.h"

namespace velmora {

// The main window `frmMain` as designed: every control with its caption or text, its design
// value and enabled state, the frame or menu that holds it and its option group. No handlers.
std::unique_ptr<PanelModel> makeMainPanel();

}  // namespace velmora
