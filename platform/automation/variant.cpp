/*
 * Holds and converts automation values: a numeric array of one or more dimensions kept in one flat
 * byte buffer, and a tagged value carrying a number, a Boolean, a string or a shared array. The
 * factories set the tag together with the member that belongs to it, and the exact getters throw
 * Type mismatch when the tag differs. The numeric and Boolean coercions answer the tags they can
 * handle directly and send the rest through toR8, so its errors for Null, arrays and unreadable
 * strings surface from them too.
 */
#include "automation/variant.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

#include "automation/error.h"
#include "numtext/numtext.h"

namespace automation {

namespace {

AutomationError outOfMemory() {
    return {7, "Out of memory"};
}

// Folds only A to Z, whatever the locale; other bytes, such as those of UTF-8 sequences, must
// match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The result is a view into the caller's text, so it must not outlive that string.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

double parsedString(const std::string& text) {
    const std::optional<double> value = numtext::parseNumber(text);
    if (!value)
        throw errors::typeMismatch();
    return *value;
}

}  // namespace

// Checks everything before allocating. Counts of 3 and 512 with I2 elements give 1536 elements and
// 3072 bytes. A count of 0 is accepted and gives an array without elements, but an empty bounds
// list is refused.
SafeArray::SafeArray(VarType elementType, std::vector<ArrayBound> bounds)
    : elementType_(elementType), bounds_(std::move(bounds)) {
    if (sizeOf(elementType_) == 0 || bounds_.empty())
        throw errors::invalidCall();
    size_t count = 1;
    for (const ArrayBound& bound : bounds_) {
        if (bound.count < 0)
            throw errors::invalidCall();
        const auto dimension = static_cast<size_t>(bound.count);
        // Dividing the limit tests the product before it can wrap. A zero dimension skips the
        // test, as it would divide by zero and cannot overflow.
        if (dimension != 0 && count > std::numeric_limits<size_t>::max() / dimension) {
            throw outOfMemory();
        }
        count *= dimension;
    }
    // The element count may fit where the byte count does not, so the size in bytes needs its own
    // test.
    if (count > std::numeric_limits<size_t>::max() / sizeOf(elementType_))
        throw outOfMemory();
    // The added bytes are zero, so a new array reads as 0 or False throughout.
    data_.resize(count * sizeOf(elementType_));
}

SafeArray SafeArray::ofI2(const int16_t* values, size_t count, int32_t lowerBound) {
    // ArrayBound holds its count as int32_t; a larger one would change value in the cast below.
    if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw outOfMemory();
    SafeArray array(VarType::I2, {{static_cast<int32_t>(count), lowerBound}});
    // With no elements either pointer may be null, which memcpy does not allow even for zero
    // bytes.
    if (count > 0)
        std::memcpy(array.data(), values, count * sizeof(int16_t));
    return array;
}

// Needs no overflow test: the constructor has already checked the same product in the same order.
size_t SafeArray::elementCount() const {
    size_t count = 1;
    for (const ArrayBound& bound : bounds_)
        count *= static_cast<size_t>(bound.count);
    return count;
}

size_t SafeArray::elementSize() const {
    return sizeOf(elementType_);
}

// The constructor also uses the 0 result to refuse types that cannot be array elements.
size_t SafeArray::sizeOf(VarType type) {
    switch (type) {
        case VarType::I2:
        case VarType::Bool:
            return 2;
        case VarType::I4:
        case VarType::R4:
            return 4;
        case VarType::R8:
            return 8;
        default:
            return 0;
    }
}

// Bool shares this view because its elements take two bytes, as I2 does. The pointer covers
// elementCount() items and may be null when there are none.
int16_t* SafeArray::i2() {
    assert(elementType_ == VarType::I2 || elementType_ == VarType::Bool);
    return reinterpret_cast<int16_t*>(data_.data());
}
const int16_t* SafeArray::i2() const {
    assert(elementType_ == VarType::I2 || elementType_ == VarType::Bool);
    return reinterpret_cast<const int16_t*>(data_.data());
}
int32_t* SafeArray::i4() {
    assert(elementType_ == VarType::I4);
    return reinterpret_cast<int32_t*>(data_.data());
}
const int32_t* SafeArray::i4() const {
    assert(elementType_ == VarType::I4);
    return reinterpret_cast<const int32_t*>(data_.data());
}
float* SafeArray::r4() {
    assert(elementType_ == VarType::R4);
    return reinterpret_cast<float*>(data_.data());
}
const float* SafeArray::r4() const {
    assert(elementType_ == VarType::R4);
    return reinterpret_cast<const float*>(data_.data());
}
double* SafeArray::r8() {
    assert(elementType_ == VarType::R8);
    return reinterpret_cast<double*>(data_.data());
}
const double* SafeArray::r8() const {
    assert(elementType_ == VarType::R8);
    return reinterpret_cast<const double*>(data_.data());
}

Variant Variant::null() {
    Variant v;
    v.type_ = VarType::Null;
    return v;
}

Variant Variant::fromI2(int16_t value) {
    Variant v;
    v.type_ = VarType::I2;
    v.i2_ = value;
    return v;
}

Variant Variant::fromI4(int32_t value) {
    Variant v;
    v.type_ = VarType::I4;
    v.i4_ = value;
    return v;
}

Variant Variant::fromR4(float value) {
    Variant v;
    v.type_ = VarType::R4;
    v.r4_ = value;
    return v;
}

Variant Variant::fromR8(double value) {
    Variant v;
    v.type_ = VarType::R8;
    v.r8_ = value;
    return v;
}

Variant Variant::fromBool(bool value) {
    Variant v;
    v.type_ = VarType::Bool;
    v.b_ = value;
    return v;
}

Variant Variant::fromString(std::string value) {
    Variant v;
    v.type_ = VarType::BStr;
    v.string_ = std::move(value);
    return v;
}

// Moves the array into shared ownership; a later write to its elements through one copy of the
// Variant shows in the others.
Variant Variant::fromArray(SafeArray array) {
    return fromArray(std::make_shared<SafeArray>(std::move(array)));
}

Variant Variant::fromArray(std::shared_ptr<SafeArray> array) {
    // Without an array there is nothing to hold: Empty, so no caller meets a null array.
    Variant v;
    if (array) {
        v.type_ = VarType::Array;
        v.array_ = std::move(array);
    }
    return v;
}

// Keeps the address, not the number, so the integers must outlive this value and its copies. The
// zero in i2_ is what i2() returns for a null pointer.
Variant Variant::refI2(int16_t* pointer) {
    Variant v;
    v.type_ = VarType::I2;
    v.i2_ = 0;
    v.byRef_ = true;
    v.pointer_ = pointer;
    return v;
}

// Reads through the pointer at each call, so a referenced integer gives its current value.
// setByRef alone sets no pointer, and i2_ is then used.
int16_t Variant::i2() const {
    if (type_ != VarType::I2)
        throw errors::typeMismatch();
    return pointer_ != nullptr ? *pointer_ : i2_;
}

int32_t Variant::i4() const {
    if (type_ != VarType::I4)
        throw errors::typeMismatch();
    return i4_;
}

float Variant::r4() const {
    if (type_ != VarType::R4)
        throw errors::typeMismatch();
    return r4_;
}

double Variant::r8() const {
    if (type_ != VarType::R8)
        throw errors::typeMismatch();
    return r8_;
}

bool Variant::boolean() const {
    if (type_ != VarType::Bool)
        throw errors::typeMismatch();
    return b_;
}

const std::string& Variant::string() const {
    if (type_ != VarType::BStr)
        throw errors::typeMismatch();
    return string_;
}

// I4 goes to numtext directly; everything else but I2 becomes a double first, so True arrives as
// -1. No range is checked here: rounding and Overflow rest on numtext.
int16_t Variant::toI2() const {
    switch (type_) {
        case VarType::I2:
            return i2();
        case VarType::I4:
            return numtext::toInteger(i4_);
        default:
            return numtext::toInteger(toR8());
    }
}

int32_t Variant::toI4() const {
    switch (type_) {
        case VarType::I2:
            return i2();
        case VarType::I4:
            return i4_;
        default:
            return numtext::toLong(toR8());
    }
}

// A double such as 1e39 is finite but above the float maximum of about 3.4e38, and casting it
// would be undefined, so it raises Overflow. Infinities and NaN pass the test and keep their kind
// in the cast.
float Variant::toR4() const {
    if (type_ == VarType::R4)
        return r4_;
    const double value = toR8();
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        throw errors::overflow();
    }
    return static_cast<float>(value);
}

// The common path of the numeric coercions. I2 is read through i2() so that a referenced integer
// is followed, and True counts as -1, not 1. The switch names each tag without a default, which
// lets a compiler warn when a new one is added.
double Variant::toR8() const {
    switch (type_) {
        case VarType::Empty:
            return 0;
        case VarType::Null:
            throw errors::invalidUseOfNull();
        case VarType::I2:
            return i2();
        case VarType::I4:
            return i4_;
        case VarType::R4:
            return r4_;
        case VarType::R8:
            return r8_;
        case VarType::Bool:
            return b_ ? -1 : 0;
        case VarType::BStr:
            return parsedString(string_);
        case VarType::Array:
            break;
    }
    throw errors::typeMismatch();
}

// The words are tried before the number: " true " gives true through trimming and case folding,
// "2" gives true and "0" false as numbers, and text that is neither throws Type mismatch. Other
// types are true when toR8 is not 0.
bool Variant::toBool() const {
    switch (type_) {
        case VarType::Bool:
            return b_;
        case VarType::BStr: {
            const std::string_view text = trimmed(string_);
            if (equalsIgnoringCase(text, "True"))
                return true;
            if (equalsIgnoringCase(text, "False"))
                return false;
            return parsedString(string_) != 0;
        }
        default:
            return toR8() != 0;
    }
}

// Does not pass through toR8, so each number keeps the text form of its own type: R4 is written as
// a single, not as a widened double. The words for Bool are those that toBool reads back.
std::string Variant::toString() const {
    switch (type_) {
        case VarType::Empty:
            return "";
        case VarType::Null:
            throw errors::invalidUseOfNull();
        case VarType::I2:
            return std::to_string(i2());
        case VarType::I4:
            return std::to_string(i4_);
        case VarType::R4:
            return numtext::plainSingle(r4_);
        case VarType::R8:
            return numtext::plainDouble(r8_);
        case VarType::Bool:
            return b_ ? "True" : "False";
        case VarType::BStr:
            return string_;
        case VarType::Array:
            break;
    }
    throw errors::typeMismatch();
}

}  // namespace automation
