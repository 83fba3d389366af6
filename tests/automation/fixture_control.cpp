// A minimal control library for the loader's tests: one control, "VELMORA.Fixture.1", with a
// 2-byte property `Value` (DISPID 1), an indexed 4-byte property `Item(Idx)` (DISPID 2) and a
// method `Ping(I4)` (DISPID 3) that fires the event `Pong(I4)` (DISPID 1).

#include <array>
#include <cstring>

#include "automation/control.h"
#include "automation/error.h"

namespace {

using automation::DispId;
using automation::InvokeKind;
using automation::Variant;

// A call whose id and kind do not fit together breaks out of the switch to the single throw at its
// end. Bad arguments throw earlier, before any state has changed.
class FixtureControl : public automation::Control {
  public:
    // The control keeps only a reference, so the site must outlive it.
    explicit FixtureControl(automation::Site& site) : site_(site) {}

    Variant invoke(DispId id, InvokeKind kind, std::span<const Variant> args) override {
        switch (id) {
            case 1:
                if (kind == InvokeKind::PropertyGet) {
                    automation::requireArgCount(args, 0);
                    return Variant::fromI2(value_);
                }
                if (kind == InvokeKind::PropertyPut) {
                    automation::requireArgCount(args, 1);
                    // The conversion comes first, so a value such as 70000, too large for 16 bits,
                    // throws and leaves both the value and the modified flag as they were.
                    value_ = args[0].toI2();
                    modified_ = true;
                    return {};
                }
                break;
            case 2: {
                if (kind == InvokeKind::Method)
                    break;
                // A get takes the index alone; a put takes the index first and the new value
                // second.
                automation::requireArgCount(args, kind == InvokeKind::PropertyGet ? 1 : 2);
                const int32_t index = args[0].toI4();
                // Valid indexes are 0 to 3, so 4 is the first one refused above the range.
                if (index < 0 || index >= static_cast<int32_t>(items_.size())) {
                    throw automation::AutomationError(automation::errors::kInvalidArrayIndex,
                                                      "Subscript out of range");
                }
                if (kind == InvokeKind::PropertyGet)
                    return Variant::fromI4(items_[index]);
                items_[index] = args[1].toI4();
                modified_ = true;
                return {};
            }
            case 3:
                if (kind != InvokeKind::Method)
                    break;
                automation::requireArgCount(args, 1);
                {
                    // The argument goes out as an I4 whatever type came in, so an I2 of 42 is
                    // fired as an I4 of 42. The span points at this local, so a site that keeps
                    // the arguments must copy them.
                    const Variant reply = Variant::fromI4(args[0].toI4());
                    site_.fireEvent(1, std::span(&reply, 1));
                }
                return {};
            default:
                break;
        }
        throw automation::errors::notSupported();
    }

    void onSize(int, int) override {}
    void onPaint(const raster::Rect&) override {}
    void onMouse(const automation::MouseEvent&) override {}
    void exchangeState(automation::PropExchange& exchange) override {
        // Only Value is stored, with the same default, 7, that a new control starts with; the
        // items are not part of the stored state.
        exchange.exchangeShort("Value", value_, 7);
    }
    bool isModified() const override { return modified_; }
    void setModified(bool modified) override { modified_ = modified; }
    automation::PropertyPageInfo propertyPage() const override { return {"General", "Fixture"}; }

  private:
    automation::Site& site_;
    int16_t value_ = 7;
    std::array<int32_t, 4> items_{};
    bool modified_ = false;
};

}  // namespace

extern "C" {

automation::Control* velmora_create_control(const char* progId, automation::Site* site) {
    // Refusal is told by nullptr, not by an exception; the loader's tests expect it to surface as
    // a LoadError.
    if (progId == nullptr || site == nullptr || std::strcmp(progId, "VELMORA.Fixture.1") != 0) {
        return nullptr;
    }
    return new FixtureControl(*site);
}

void velmora_destroy_control(automation::Control* control) {
    // Deletes the control inside the library that allocated it, so that new and delete match.
    delete control;
}
}
