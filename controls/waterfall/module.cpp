/*
 * Creates the waterfall control for an exactly matching program id, otherwise returns null;
 * creation and deletion stay in the same module.
 */
#include <cstring>

#include "nimbrel_control.h"
#include "nimbrel_dispids.h"

extern "C" {

automation::Control* velmora_create_control(const char* progId, automation::Site* site) {
    if (progId == nullptr || site == nullptr || std::strcmp(progId, nimbrel::kProgId) != 0)
        return nullptr;
    return new nimbrel::NimbrelControl(*site);
}

void velmora_destroy_control(automation::Control* control) {
    delete control;
}
}
