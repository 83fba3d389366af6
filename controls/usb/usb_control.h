#pragma once

#include <string_view>

#include "automation/control.h"
#include "hid/sleeper.h"
#include "usb/board_connection.h"
#include "usb/operations.h"

namespace usb {

inline constexpr std::string_view kProgId = "USB_ActiveX.USB";

// Member identifiers of the control's interface. The numbers between them are private to the
// control and not callable.
namespace dispid {
inline constexpr automation::DispId RD_P0 = 0x60030000;
inline constexpr automation::DispId RD_P1 = 0x60030001;
inline constexpr automation::DispId WR_P1 = 0x60030002;
inline constexpr automation::DispId Find_USB_Device = 0x60030006;
inline constexpr automation::DispId WR_P0 = 0x60030007;
inline constexpr automation::DispId VOLT_CH4 = 0x60030008;
inline constexpr automation::DispId VOLT_CH3 = 0x60030009;
inline constexpr automation::DispId VOLT_CH2 = 0x6003000A;
inline constexpr automation::DispId VOLT_CH1 = 0x6003000B;
inline constexpr automation::DispId RD_Port0 = 0x6003000C;
inline constexpr automation::DispId Temperature = 0x6003000D;
inline constexpr automation::DispId Azimuth = 0x6003000F;
inline constexpr automation::DispId ShutDown = 0x60030012;
}  // namespace dispid

// The site's ambient property that names the HID transport: absent or "hid" for the real
// board, "sim" for the simulated one; any other name finds no board.
inline constexpr std::string_view kHardwareAmbient = "Hardware";

// The USB I/O control: the board's two ports, analog channels, thermometer and compass, and a
// label as its face. It has no properties and no stored state of its own.
class UsbControl : public automation::Control {
  public:
    explicit UsbControl(automation::Site& site, hid::Sleeper& sleeper = hid::systemSleeper());

    automation::Variant invoke(automation::DispId id, automation::InvokeKind kind,
                               std::span<const automation::Variant> args) override;

    void onSize(int width, int height) override;
    void onPaint(const raster::Rect& invalid) override;
    void onMouse(const automation::MouseEvent& event) override;
    void exchangeState(automation::PropExchange& exchange) override;
    bool isModified() const override { return modified_; }
    void setModified(bool modified) override { modified_ = modified; }
    automation::PropertyPageInfo propertyPage() const override { return {}; }

  private:
    std::unique_ptr<hid::Transport> transportFromAmbient();

    automation::Site& site_;
    BoardConnection board_;
    Operations operations_;
    bool modified_ = false;
};

}  // namespace usb
