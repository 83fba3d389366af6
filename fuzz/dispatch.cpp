// The three controls' Dispatch interfaces, called as a host might call them: any DISPID, any
// kind of call, any count of Variants of any type. An AutomationError is the only answer a bad
// call may get. Arguments by reference to a sample buffer are left out: the host passes its own
// buffer and its length, which the control has to trust.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "automation/error.h"
#include "automation/variant.h"
#include "chart/corvane_ctrl.h"
#include "fake_site.h"
#include "hid/transport_factory.h"
#include "nimbrel_control.h"
#include "usb/fake_hid.h"
#include "usb/usb_control.h"

namespace {

using automation::Variant;
using automation::VarType;

// The input read front to back; zeros once it runs out.
class Bytes {
  public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    // Past the end this returns 0 and leaves pos_ alone, so a decoder needs no length checks and a
    // truncated input still yields complete calls.
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    template <typename T>
    T value() {
        // The value is gathered byte by byte and copied with memcpy, so data_ needs no alignment.
        // Bytes missing at the end of the input stay zero.
        uint8_t raw[sizeof(T)] = {};
        for (uint8_t& b : raw)
            b = byte();
        T v;
        std::memcpy(&v, raw, sizeof(T));
        return v;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Builds an array of one or two dimensions with 0 to 16 elements in each and a lower bound from
// -128 to 127. Bytes 1, 0, 3, 0xFF give I4, one dimension, three elements and a lower bound of -1.
Variant array(Bytes& in) {
    constexpr VarType kTypes[] = {VarType::I2, VarType::I4, VarType::R4, VarType::R8,
                                  VarType::Bool};
    const VarType type = kTypes[in.byte() % 5];
    std::vector<automation::ArrayBound> bounds(1 + in.byte() % 2);
    for (auto& bound : bounds) {
        bound.count = in.byte() % 17;
        bound.lowerBound = in.value<int8_t>();
    }
    automation::SafeArray values(type, bounds);
    // The storage is filled as raw bytes, not element by element, so floating-point elements can
    // also become NaN or infinity.
    const size_t bytes = values.elementCount() * values.elementSize();
    for (size_t i = 0; i < bytes; ++i)
        values.data()[i] = static_cast<std::byte>(in.byte());
    return Variant::fromArray(std::move(values));
}

// One byte decides both type and passing: the remainder by 9 picks the type, bit 0x80 marks the
// result as by reference. For example, 0x88 is 136, and 136 % 9 = 1, so it gives a null by
// reference.
Variant variant(Bytes& in) {
    const uint8_t kind = in.byte();
    Variant v;
    switch (kind % 9) {
        case 0:
            break;
        case 1:
            v = Variant::null();
            break;
        case 2:
            v = Variant::fromI2(in.value<int16_t>());
            break;
        case 3:
            v = Variant::fromI4(in.value<int32_t>());
            break;
        case 4:
            v = Variant::fromR4(in.value<float>());
            break;
        case 5:
            v = Variant::fromR8(in.value<double>());
            break;
        case 6:
            v = Variant::fromBool(in.byte() & 1);
            break;
        case 7: {
            // Lengths run from 0 to 32, and the characters may include NUL.
            std::string text(in.byte() % 33, '\0');
            for (char& c : text)
                c = static_cast<char>(in.byte());
            v = Variant::fromString(std::move(text));
            break;
        }
        case 8:
            v = array(in);
            break;
    }
    if (kind & 0x80)
        v.setByRef(true);
    return v;
}

// Three of the four branches aim at small known ranges, since a random 32-bit number would rarely
// hit a member. The last still lets through any value, negative ones included.
automation::DispId dispId(Bytes& in) {
    switch (in.byte() % 4) {
        case 0:
            return in.byte() % 40;  // the chart's and the waterfall's members and events
        case 1:
            return 0x60030000 + in.byte() % 0x20;  // the USB control's
        case 2:
            return automation::kDispIdAboutBox;
        default:
            return in.value<int32_t>();
    }
}

struct NullSleeper : hid::Sleeper {
    void sleepMs(int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    usbtest::FakeHid hid;
    hid.interfaces = {usbtest::FakeInterface{.path = "board"}};
    // The queued answers are 0x55, 0x56, 0x57, none, then 0x59 to 0x5C, so a missing answer falls
    // between good ones.
    for (int i = 0; i < 8; ++i)
        hid.answers.push_back(i == 3 ? usbtest::FakeHid::kNoAnswer : 0x55 + i);
    // The factory captures the local hid by reference, so the registration must not outlive this
    // call.
    hid::registerTransport("fuzz", [&] { return std::make_unique<usbtest::FakeHidRef>(hid); });

    NullSleeper sleeper;
    testsupport::FakeSite usbSite, chartSite, waterfallSite;
    // Must be the name under which the transport was registered above.
    usbSite.ambients["Hardware"] = Variant::fromString("fuzz");
    usb::UsbControl usb(usbSite, sleeper);
    corvane::CorvaneCtrl chart(chartSite);
    nimbrel::NimbrelControl waterfall(waterfallSite);
    automation::Control* controls[] = {&usb, &chart, &waterfall};
    testsupport::FakeSite* sites[] = {&usbSite, &chartSite, &waterfallSite};
    for (int c = 0; c < 3; ++c) {
        sites[c]->attach(controls[c]);
        sites[c]->resize(96, 64);
    }

    // The controls keep their state from one call to the next, so later calls meet what earlier
    // ones set. The cap of 32 bounds the work for one input.
    for (int call = 0; call < 32 && !in.empty(); ++call) {
        const int c = in.byte() % 3;
        const automation::DispId id = dispId(in);
        const auto kind = static_cast<automation::InvokeKind>(in.byte() % 3);
        std::vector<Variant> args(in.byte() % 5);
        for (Variant& arg : args)
            arg = variant(in);
        // Only AutomationError is caught; any other exception escapes and ends the run as a
        // failure.
        try {
            controls[c]->invoke(id, kind, args);
        } catch (const automation::AutomationError&) {
        }
    }
    // Paints whatever state the calls left, outside the try block, so here even an AutomationError
    // counts as a failure.
    chart.onPaint({0, 0, 96, 64});
    waterfall.onPaint({0, 0, 96, 64});
    // Replaces the factory before hid goes out of scope.
    hid::registerTransport("fuzz", nullptr);
    return 0;
}
