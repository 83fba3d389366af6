/*
 * Opens the three control libraries, creates the USB, chart and waterfall controls from them and
 * routes their events to the window. The design states are written item by item as binary streams,
 * which HostedControl::create loads into the new chart and waterfall; the USB control gets no
 * stored state. The libraries stay open for as long as the controls exist.
 */
#include "core/loaded_controls.h"

#include <array>

#include "automation/stored_state.h"
#include "core/control_names.h"

namespace velmora {

namespace {

// Stored items are exchanged through references; these write constants.
void put(automation::StreamWriter& w, bool value) {
    // The overload, and with it the kind of item written, follows from the argument's type. The
    // callers therefore spell out int16_t{0} or uint32_t{...}: a plain 0 is an int and would be
    // written as a long.
    w.exchangeBool({}, value, value);
}
void put(automation::StreamWriter& w, int16_t value) {
    w.exchangeShort({}, value, value);
}
void put(automation::StreamWriter& w, int32_t value) {
    w.exchangeLong({}, value, value);
}
void put(automation::StreamWriter& w, uint32_t value) {
    w.exchangeULong({}, value, value);
}

}  // namespace

// The stream carries no names here, so the order and type of the items are the format. Adding,
// dropping or swapping a line shifts the items after it.
std::vector<uint8_t> chartDesignState() {
    automation::StreamWriter w({13547, 6906});
    put(w, false);  // GroupAction
    // The limits are written in pairs, Ymin then Ymax for each channel, 32 longs in all. 32768 is
    // one more than an int16_t can hold.
    for (int channel = 0; channel < 16; ++channel) {
        put(w, int32_t{-32768});  // Ymin
        put(w, int32_t{32768});   // Ymax
    }
    put(w, uint32_t{0xC0C0C0});  // PGRIDCOLOR
    put(w, uint32_t{0x800000});  // ERASECOLOR
    put(w, uint32_t{0xFFFFFF});  // PANNOTATION
    constexpr std::array<uint32_t, 16> kLines = {
        0xFF0000, 0x008080, 0x000080, 0x0000FF, 0x008000, 0x00FFFF, 0x00FF00, 0x800000,
        0x800080, 0x808000, 0x808080, 0x202020, 0xFF00FF, 0xFFFF00, 0x404040, 0xC0C0C0};
    // The position in kLines decides the line: the first colour is PLINE01. A shorter list would
    // still compile, with the remaining colours set to 0.
    for (uint32_t colour : kLines)
        put(w, colour);      // PLINE01 .. PLINE16
    put(w, int16_t{0});      // Channel
    put(w, int16_t{0});      // CaptionX
    put(w, int16_t{0});      // CaptionY
    put(w, int16_t{1});      // Step (StepCount)
    put(w, int16_t{1});      // Step
    put(w, int16_t{-2130});  // GridSpacingX
    put(w, int16_t{-2580});  // GridSpacingY
    put(w, int16_t{1});      // PenSize
    put(w, false);           // Lock
    put(w, false);           // ShowEraseBar
    put(w, true);            // SolidBaseLine
    put(w, false);           // ScrollMode
    put(w, false);           // MarkWdqEvent
    put(w, int16_t{0});      // DigitalMask
    put(w, false);           // ShowLegend
    put(w, false);           // BaseLineLegend
    return w.bytes();
}

std::vector<uint8_t> waterfallDesignState() {
    automation::StreamWriter w({13547, 4683});
    put(w, int16_t{1});   // Scale: blue-green-red
    put(w, int16_t{64});  // Ymax: colour depth
    put(w, int16_t{0});   // ChartType: flat
    put(w, int16_t{3});   // ChartDir: top to bottom
    return w.bytes();
}

LoadedControls::LoadedControls(WindowHost& host, const std::string& folder,
                               const std::string& hardware) {
    auto open = [&](const char* file) -> const automation::ControlLibrary& {
        // Each library sits behind its own pointer, so the references returned here stay valid
        // when the vector grows.
        libraries_.push_back(std::make_unique<automation::ControlLibrary>(folder + "/" + file));
        return *libraries_.back();
    };
    const automation::ControlLibrary& usbLibrary = open(kUsbLibrary);
    const automation::ControlLibrary& chartLibrary = open(kChartLibrary);
    const automation::ControlLibrary& waterfallLibrary = open(kWaterfallLibrary);

    // The ambient is handed over before create, so the control can already ask for "Hardware"
    // while it is being created.
    usb_ = std::make_unique<HostedControl>(
        names::USB1, host,
        std::map<std::string, automation::Variant>{
            {"Hardware", automation::Variant::fromString(hardware)}});
    usb_->create(usbLibrary, "USB_ActiveX.USB", {}, 57, 65);
    chart_ = std::make_unique<HostedControl>(names::Corvane1, host,
                                             std::map<std::string, automation::Variant>{});
    const std::vector<uint8_t> chartState = chartDesignState();
    // 512 x 261 counts only if loading the state yields no extent.
    chart_->create(chartLibrary, "CORVANE.CorvaneCtrl.1", chartState, 512, 261);
    waterfall_ = std::make_unique<HostedControl>(names::Nimbrel1, host,
                                                 std::map<std::string, automation::Variant>{});
    const std::vector<uint8_t> waterfallState = waterfallDesignState();
    waterfall_->create(waterfallLibrary, "NIMBREL.NimbrelCtrl.1", waterfallState, 512, 177);
}

HostedControl* LoadedControls::find(std::string_view name) {
    for (HostedControl* control : {usb_.get(), chart_.get(), waterfall_.get()}) {
        if (control->name() == name)
            return control;
    }
    return nullptr;
}

void LoadedControls::connectEvents(const ControlEvents* events) {
    for (HostedControl* control : {usb_.get(), chart_.get(), waterfall_.get()}) {
        if (events == nullptr) {
            control->setEventHandler({});
            continue;
        }
        // The name is copied into the handler but `events` is kept as a bare pointer: it must
        // outlive the connection, or connectEvents(nullptr) must be called first.
        control->setEventHandler(
            [events, name = control->name()](automation::DispId id,
                                             std::span<const automation::Variant> args) {
                events->fire(name, id, args);
            });
    }
}

// The controls go first; libraries_ is destroyed after this body, when no control needs its
// library any more.
LoadedControls::~LoadedControls() {
    usb_.reset();
    chart_.reset();
    waterfall_.reset();
}

}  // namespace velmora
