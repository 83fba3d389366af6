#include "usb/usb_control.h"

#include "automation/error.h"
#include "hid/transport_factory.h"
#include "usb/face.h"

namespace usb {

using automation::Variant;

UsbControl::UsbControl(automation::Site& site, hid::Sleeper& sleeper)
    : site_(site),
      board_([this] { return transportFromAmbient(); }),
      operations_(board_, sleeper) {}

std::unique_ptr<hid::Transport> UsbControl::transportFromAmbient() {
    const std::optional<Variant> hardware = site_.ambient(kHardwareAmbient);
    std::string name(hid::kHidTransport);
    if (hardware && !hardware->isEmpty()) {
        try {
            name = hardware->toString();
        } catch (const automation::AutomationError&) {
            return nullptr;
        }
        if (name.empty())
            name = hid::kHidTransport;
    }
    return hid::createTransport(name);
}

Variant UsbControl::invoke(automation::DispId id, automation::InvokeKind kind,
                           std::span<const Variant> args) {
    // Every member is a method; a late-bound caller may ask a function's result as a property.
    if (kind == automation::InvokeKind::PropertyPut)
        throw automation::errors::notSupported();
    switch (id) {
        case dispid::RD_P0:
            automation::requireArgCount(args, 0);
            return operations_.RD_P0();
        case dispid::RD_P1:
            automation::requireArgCount(args, 0);
            return Variant::fromI2(operations_.RD_P1());
        case dispid::WR_P1:
            automation::requireArgCount(args, 1);
            operations_.WR_P1(args[0].toI2());
            return {};
        case dispid::Find_USB_Device:
            automation::requireArgCount(args, 0);
            return Variant::fromBool(operations_.Find_USB_Device());
        case dispid::WR_P0:
            automation::requireArgCount(args, 1);
            operations_.WR_P0(args[0].toI2());
            return {};
        case dispid::VOLT_CH4:
            automation::requireArgCount(args, 0);
            return Variant::fromI2(operations_.VOLT_CH4());
        case dispid::VOLT_CH3:
            automation::requireArgCount(args, 0);
            return Variant::fromI2(operations_.VOLT_CH3());
        case dispid::VOLT_CH2:
            automation::requireArgCount(args, 0);
            return Variant::fromI2(operations_.VOLT_CH2());
        case dispid::VOLT_CH1:
            automation::requireArgCount(args, 0);
            return Variant::fromI2(operations_.VOLT_CH1());
        case dispid::RD_Port0:
            automation::requireArgCount(args, 0);
            operations_.RD_Port0();
            return {};
        case dispid::Temperature:
            automation::requireArgCount(args, 0);
            return Variant::fromI2(operations_.Temperature());
        case dispid::Azimuth:
            automation::requireArgCount(args, 0);
            return Variant::fromI2(operations_.Azimuth());
        case dispid::ShutDown:
            automation::requireArgCount(args, 0);
            operations_.ShutDown();
            return {};
        default:
            throw automation::errors::notSupported();
    }
}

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
