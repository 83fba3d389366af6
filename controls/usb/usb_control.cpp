/*
 * Connects the host to the board operations: a member number is looked up in a table, the argument
 * count is checked, and the matching operation runs with its result wrapped as a Variant. The
 * board connection gets its transport through a callback that reads the host's ambient property at
 * each call. Resizing and painting both redraw the whole face into the site's window.
 */
#include "usb/usb_control.h"

#include "automation/error.h"
#include "hid/transport_factory.h"
#include "usb/face.h"

namespace usb {

using automation::Variant;

// The callback captures this and operations_ refers to board_, so the object must stay at one
// address, and board_ must be declared before operations_.
UsbControl::UsbControl(automation::Site& site, hid::Sleeper& sleeper)
    : site_(site),
      board_([this] { return transportFromAmbient(); }),
      operations_(board_, sleeper) {}

std::unique_ptr<hid::Transport> UsbControl::transportFromAmbient() {
    const std::optional<Variant> hardware = site_.ambient(kHardwareAmbient);
    std::string name(hid::kHidTransport);
    // An absent, Empty or zero-length value keeps the default transport.
    if (hardware && !hardware->isEmpty()) {
        try {
            name = hardware->toString();
        } catch (const automation::AutomationError&) {
            // A value that cannot become text yields no transport instead of falling back to the
            // default.
            return nullptr;
        }
        if (name.empty())
            name = hid::kHidTransport;
    }
    return hid::createTransport(name);
}

namespace {

using Args = std::span<const Variant>;

struct Member {
    automation::DispId id;
    size_t argCount;
    Variant (*run)(Operations&, Args);
};

const Member kMembers[] = {
    {dispid::RD_P0, 0, [](Operations& o, Args) { return o.RD_P0(); }},
    {dispid::RD_P1, 0, [](Operations& o, Args) { return Variant::fromI2(o.RD_P1()); }},
    {dispid::WR_P1, 1,
     [](Operations& o, Args a) {
         o.WR_P1(a[0].toI2());
         return Variant();
     }},
    {dispid::Find_USB_Device, 0,
     [](Operations& o, Args) { return Variant::fromBool(o.Find_USB_Device()); }},
    {dispid::WR_P0, 1,
     [](Operations& o, Args a) {
         o.WR_P0(a[0].toI2());
         return Variant();
     }},
    {dispid::VOLT_CH4, 0, [](Operations& o, Args) { return Variant::fromI2(o.VOLT_CH4()); }},
    {dispid::VOLT_CH3, 0, [](Operations& o, Args) { return Variant::fromI2(o.VOLT_CH3()); }},
    {dispid::VOLT_CH2, 0, [](Operations& o, Args) { return Variant::fromI2(o.VOLT_CH2()); }},
    {dispid::VOLT_CH1, 0, [](Operations& o, Args) { return Variant::fromI2(o.VOLT_CH1()); }},
    {dispid::RD_Port0, 0,
     [](Operations& o, Args) {
         o.RD_Port0();
         return Variant();
     }},
    {dispid::Temperature, 0, [](Operations& o, Args) { return Variant::fromI2(o.Temperature()); }},
    {dispid::Azimuth, 0, [](Operations& o, Args) { return Variant::fromI2(o.Azimuth()); }},
    {dispid::ShutDown, 0,
     [](Operations& o, Args) {
         o.ShutDown();
         return Variant();
     }},
};

}  // namespace

Variant UsbControl::invoke(automation::DispId id, automation::InvokeKind kind, Args args) {
    // Every member is a method; a late-bound caller may ask a function's result as a property.
    if (kind == automation::InvokeKind::PropertyPut)
        throw automation::errors::notSupported();
    for (const Member& member : kMembers) {
        if (member.id == id) {
            // The count is checked before the handler runs because handlers read a[0] without
            // testing the span's length.
            automation::requireArgCount(args, member.argCount);
            return member.run(operations_, args);
        }
    }
    throw automation::errors::notSupported();
}

// The arguments are unused because the face takes its size from the window bitmap. Unlike onPaint,
// this must ask for a repaint itself.
void UsbControl::onSize(int, int) {
    raster::Bitmap& window = site_.window();
    drawFace(window);
    site_.invalidate(window.rect());
}

void UsbControl::onPaint(const raster::Rect&) {
    drawFace(site_.window());
}

// Clicking the label does nothing.
void UsbControl::onMouse(const automation::MouseEvent&) {}

void UsbControl::exchangeState(automation::PropExchange&) {}

}  // namespace usb
