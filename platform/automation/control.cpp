/*
 * Saves and loads a control's state as a byte stream or a property bag by passing a matching
 * writer or reader to the control's exchangeState. The writers and readers handle the framework
 * part in their constructors, so it comes before the control's own items.
 */
#include "automation/control.h"

namespace automation {

// A control whose state was just saved or loaded matches its store, so it is not modified.

std::vector<uint8_t> saveStream(Control& control, const Extent& extent) {
    StreamWriter writer(extent);
    control.exchangeState(writer);
    control.setModified(false);
    return writer.bytes();
}

std::optional<Extent> loadStream(Control& control, std::span<const uint8_t> bytes) {
    StreamReader reader(bytes);
    control.exchangeState(reader);
    control.setModified(false);
    // The items have been exchanged even so; nullopt just says that no extent was stored.
    if (!reader.framework())
        return std::nullopt;
    return reader.framework()->extent;
}

PropertyBag saveBag(Control& control, const Extent& extent) {
    PropertyBag bag;
    BagWriter writer(bag, extent);
    control.exchangeState(writer);
    control.setModified(false);
    return bag;
}

std::optional<Extent> loadBag(Control& control, const PropertyBag& bag) {
    BagReader reader(bag);
    control.exchangeState(reader);
    control.setModified(false);
    if (!reader.framework())
        return std::nullopt;
    return reader.framework()->extent;
}

}  // namespace automation
