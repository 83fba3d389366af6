/*
 * Creates the control for its one program id, giving null for another id or a null argument, and
 * deletes it.
 */
#include <string_view>

#include "usb/usb_control.h"

extern "C" {

automation::Control* velmora_create_control(const char* progId, automation::Site* site) {
    if (progId == nullptr || site == nullptr || std::string_view(progId) != usb::kProgId)
        return nullptr;
    return new usb::UsbControl(*site);
}

void velmora_destroy_control(automation::Control* control) {
    delete control;
}
}
