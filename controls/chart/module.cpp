#include <cstring>

#include "automation/control.h"
#include "chart/corvane_ctrl.h"

// The library's only entry points; everything else stays inside it.

extern "C" automation::Control* velmora_create_control(const char* progId, automation::Site* site) {
    if (progId == nullptr || site == nullptr || std::strcmp(progId, corvane::kProgId) != 0) {
        return nullptr;
    }
    return new corvane::CorvaneCtrl(*site);
}

extern "C" void velmora_destroy_control(automation::Control* control) {
    delete control;
}
