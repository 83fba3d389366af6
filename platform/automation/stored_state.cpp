/*
 * Converts control state to and from two stored forms, and control sizes between pixels and 0.01
 * mm units. The stream form is positional and little-endian: a 16-byte framework part, then the
 * items packed in the order the control exchanges them, so reading must follow the order of
 * writing. The bag form finds items by name. Writers ignore the default values; readers fall back
 * on them for items that are missing or cannot be read, so loading does not fail on incomplete
 * state.
 */
#include "automation/stored_state.h"

#include <cstdlib>
#include <limits>

#include "automation/error.h"
#include "numtext/numtext.h"

namespace automation {

namespace {

// An inch is 2540 units or 96 pixels, so 96 pixels give an extent of 2540.
constexpr int64_t kUnitsPerInch = 2540;  // 0.01 mm
constexpr int64_t kPixelsPerInch = 96;

// value * numerator / denominator rounded to the nearest, halves away from zero, clamped to
// the int32 range.
int32_t scaleRounded(int64_t value, int64_t numerator, int64_t denominator) {
    // Multiplied in 64 bits, since an int32 times 2540 can exceed 32 bits. For 100 pixels: 254000,
    // plus 48, divided by 96 gives 2646. Working on the magnitude makes negative values round the
    // same way: -1 pixel gives -26.
    const int64_t product = value * numerator;
    const int64_t magnitude = (std::llabs(product) + denominator / 2) / denominator;
    const int64_t result = product < 0 ? -magnitude : magnitude;
    if (result > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (result < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(result);
}

// Four fields of 4 bytes: version, width, height and stock property mask.
constexpr size_t kFrameworkBytes = 16;

// A stored ULong is an I4 bit pattern; other numbers are taken when they fit 32 bits.
uint32_t toULong(const Variant& value) {
    // Taken bit for bit, so that -1 becomes 4294967295; this undoes the cast in
    // BagWriter::exchangeULong.
    if (value.type() == VarType::I4)
        return static_cast<uint32_t>(value.i4());
    // A stored 3000000000 is above the signed range but fits here, and 2.5 becomes 2.
    const double number = numtext::roundHalfEven(value.toR8());
    if (number >= 0 && number <= std::numeric_limits<uint32_t>::max()) {
        return static_cast<uint32_t>(number);
    }
    // Negative numbers and those above 4294967295 are left to toLong.
    return static_cast<uint32_t>(numtext::toLong(number));
}

// The bag's value converted, or nothing when it is absent or cannot be converted.
template <typename T, typename Convert>
std::optional<T> readConverted(const PropertyBag& bag, std::string_view name, Convert convert) {
    // Callers can't tell an absent value from an unconvertible one, and use the default for both.
    // Exceptions other than AutomationError pass through.
    const std::optional<Variant> value = bag.read(name);
    if (!value)
        return std::nullopt;
    try {
        return convert(*value);
    } catch (const AutomationError&) {
        return std::nullopt;
    }
}

}  // namespace

Extent extentFromPixels(int width, int height) {
    return {scaleRounded(width, kUnitsPerInch, kPixelsPerInch),
            scaleRounded(height, kUnitsPerInch, kPixelsPerInch)};
}

// Rounding to the nearest in both directions brings pixel sizes back: 100 pixels are stored as
// 2646, and 2646 * 96 / 2540 is 100.01, which rounds to 100.
std::pair<int, int> pixelsFromExtent(const Extent& extent) {
    return {scaleRounded(extent.cx, kPixelsPerInch, kUnitsPerInch),
            scaleRounded(extent.cy, kPixelsPerInch, kUnitsPerInch)};
}

// Replaces the value in place when the name exists, so names stay unique and entries keep the
// order of their first write. Names are compared exactly, including case.
void PropertyBag::write(std::string_view name, const Variant& value) {
    for (auto& entry : entries_) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    entries_.emplace_back(std::string(name), value);
}

std::optional<Variant> PropertyBag::read(std::string_view name) const {
    for (const auto& entry : entries_) {
        if (entry.first == name)
            return entry.second;
    }
    return std::nullopt;
}

// Writes the framework part in the order the StreamReader constructor takes it; the closing 0 is
// the stock property mask.
StreamWriter::StreamWriter(const Extent& extent) {
    append(kStoredStateVersion, 4);
    append(static_cast<uint32_t>(extent.cx), 4);
    append(static_cast<uint32_t>(extent.cy), 4);
    append(0, 4);
}

void StreamWriter::exchangeBool(std::string_view, bool& value, bool) {
    // A bool takes a single byte, with no padding before the next item.
    append(value ? 1 : 0, 1);
}

void StreamWriter::exchangeShort(std::string_view, int16_t& value, int16_t) {
    // Going through uint16_t keeps the bit pattern: -2 is 0xFFFE and is stored as FE FF.
    append(static_cast<uint16_t>(value), 2);
}

void StreamWriter::exchangeLong(std::string_view, int32_t& value, int32_t) {
    append(static_cast<uint32_t>(value), 4);
}

void StreamWriter::exchangeULong(std::string_view, uint32_t& value, uint32_t) {
    append(value, 4);
}

void StreamWriter::append(uint32_t value, int size) {
    // Lowest byte first whatever the machine's byte order: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < size; ++i)
        bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

StreamReader::StreamReader(std::span<const uint8_t> bytes) : bytes_(bytes) {
    if (bytes_.size() < kFrameworkBytes) {
        // Without a whole framework part nothing after it can be trusted: all items default.
        pos_ = bytes_.size();
        // `framework_` stays empty, which loadStream reports as nullopt.
        return;
    }
    FrameworkPart part;
    // The size check above guarantees 16 bytes, so these four takes cannot come back empty. The
    // version is kept but not checked.
    part.version = *take(4);
    part.extent.cx = static_cast<int32_t>(*take(4));
    part.extent.cy = static_cast<int32_t>(*take(4));
    part.stockPropertyMask = *take(4);
    framework_ = part;
}

void StreamReader::exchangeBool(std::string_view, bool& value, bool defaultValue) {
    const std::optional<uint32_t> raw = take(1);
    // Any nonzero byte counts as true.
    value = raw ? *raw != 0 : defaultValue;
}

void StreamReader::exchangeShort(std::string_view, int16_t& value, int16_t defaultValue) {
    const std::optional<uint32_t> raw = take(2);
    // Narrowing to 16 bits first restores the sign: 0xFFFE becomes -2, not 65534.
    value = raw ? static_cast<int16_t>(static_cast<uint16_t>(*raw)) : defaultValue;
}

void StreamReader::exchangeLong(std::string_view, int32_t& value, int32_t defaultValue) {
    const std::optional<uint32_t> raw = take(4);
    value = raw ? static_cast<int32_t>(*raw) : defaultValue;
}

void StreamReader::exchangeULong(std::string_view, uint32_t& value, uint32_t defaultValue) {
    const std::optional<uint32_t> raw = take(4);
    value = raw ? *raw : defaultValue;
}

// Reads the next `size` bytes, at most 4, as a little-endian number and moves past them.
std::optional<uint32_t> StreamReader::take(int size) {
    const auto count = static_cast<size_t>(size);
    // `pos_` never passes the end, so the unsigned subtraction cannot wrap.
    if (bytes_.size() - pos_ < count) {
        // The items are positional: once one is cut off, the bytes left over belong to no
        // later item, so everything from here on takes its default.
        pos_ = bytes_.size();
        return std::nullopt;
    }
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += count;
    return value;
}

// The framework part goes in under fixed names, which BagReader looks up again.
BagWriter::BagWriter(PropertyBag& bag, const Extent& extent) : bag_(bag) {
    bag_.write("_Version", Variant::fromI4(static_cast<int32_t>(kStoredStateVersion)));
    bag_.write("_ExtentX", Variant::fromI4(extent.cx));
    bag_.write("_ExtentY", Variant::fromI4(extent.cy));
    bag_.write("_StockProps", Variant::fromI4(0));
}

void BagWriter::exchangeBool(std::string_view name, bool& value, bool) {
    bag_.write(name, Variant::fromBool(value));
}

void BagWriter::exchangeShort(std::string_view name, int16_t& value, int16_t) {
    bag_.write(name, Variant::fromI2(value));
}

void BagWriter::exchangeLong(std::string_view name, int32_t& value, int32_t) {
    bag_.write(name, Variant::fromI4(value));
}

void BagWriter::exchangeULong(std::string_view name, uint32_t& value, uint32_t) {
    // The bag holds the same bits as a signed number: 4294967295 is stored as -1.
    bag_.write(name, Variant::fromI4(static_cast<int32_t>(value)));
}

BagReader::BagReader(const PropertyBag& bag) : bag_(bag) {
    const auto toI4 = [](const Variant& v) { return v.toI4(); };
    const std::optional<int32_t> cx = readConverted<int32_t>(bag_, "_ExtentX", toI4);
    const std::optional<int32_t> cy = readConverted<int32_t>(bag_, "_ExtentY", toI4);
    // An extent needs both sides; with one missing or unconvertible there is no framework part at
    // all, while the named items can still be read.
    if (!cx || !cy)
        return;
    FrameworkPart part;
    // A missing version or mask is tolerated: the version keeps FrameworkPart's initial value and
    // the mask becomes 0.
    part.version = readConverted<uint32_t>(bag_, "_Version", toULong).value_or(part.version);
    part.extent = {*cx, *cy};
    part.stockPropertyMask = readConverted<uint32_t>(bag_, "_StockProps", toULong).value_or(0);
    framework_ = part;
}

// Each bag item stands alone, so one that is missing or unconvertible takes its default without
// affecting the others, unlike a cut-off stream.
void BagReader::exchangeBool(std::string_view name, bool& value, bool defaultValue) {
    value = readConverted<bool>(bag_, name, [](const Variant& v) {
                return v.toBool();
            }).value_or(defaultValue);
}

void BagReader::exchangeShort(std::string_view name, int16_t& value, int16_t defaultValue) {
    value = readConverted<int16_t>(bag_, name, [](const Variant& v) {
                return v.toI2();
            }).value_or(defaultValue);
}

void BagReader::exchangeLong(std::string_view name, int32_t& value, int32_t defaultValue) {
    value = readConverted<int32_t>(bag_, name, [](const Variant& v) {
                return v.toI4();
            }).value_or(defaultValue);
}

void BagReader::exchangeULong(std::string_view name, uint32_t& value, uint32_t defaultValue) {
    value = readConverted<uint32_t>(bag_, name, toULong).value_or(defaultValue);
}

}  // namespace automation
