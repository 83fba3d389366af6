#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace automation {

enum class VarType : uint8_t {
    Empty,
    Null,
    I2,    // 16-bit signed integer (Integer)
    I4,    // 32-bit signed integer (Long)
    R4,    // Single
    R8,    // Double
    Bool,  // held as -1 / 0
    BStr,  // string (UTF-8)
    Array,
};

// One dimension of a SafeArray.
struct ArrayBound {
    int32_t count = 0;
    int32_t lowerBound = 0;
};

// A typed, n-dimensional array whose first index varies fastest in memory, so a two-dimensional
// array (3, 512) of 2-byte integers is already in frame order. Elements are numbers: I2, I4, R4,
// R8 or Bool (stored as int16 -1 / 0).
class SafeArray {
public:
    SafeArray(VarType elementType, std::vector<ArrayBound> bounds);

    static SafeArray ofI2(const int16_t* values, size_t count, int32_t lowerBound = 0);

    VarType elementType() const { return elementType_; }
    const std::vector<ArrayBound>& bounds() const { return bounds_; }
    int dimensions() const { return static_cast<int>(bounds_.size()); }
    size_t elementCount() const;        // product of all dimension counts (0 when any is 0)
    size_t elementSize() const;         // bytes per element
    static size_t sizeOf(VarType type);  // bytes per element of a type; 0 for non-numbers

    std::byte* data() { return data_.data(); }
    const std::byte* data() const { return data_.data(); }
    // Typed views; the element type must match (checked with an assertion in debug builds).
    int16_t* i2();
    const int16_t* i2() const;
    int32_t* i4();
    const int32_t* i4() const;
    float* r4();
    const float* r4() const;
    double* r8();
    const double* r8() const;

private:
    VarType elementType_;
    std::vector<ArrayBound> bounds_;
    std::vector<std::byte> data_;
};

// An automation value. Copies are cheap: an array is shared between copies.
class Variant {
public:
    Variant() = default;  // Empty
    static Variant null();
    static Variant fromI2(int16_t v);
    static Variant fromI4(int32_t v);
    static Variant fromR4(float v);
    static Variant fromR8(double v);
    static Variant fromBool(bool v);
    static Variant fromString(std::string v);
    static Variant fromArray(SafeArray array);
    static Variant fromArray(std::shared_ptr<SafeArray> array);
    // A 2-byte integer passed by reference: the callee may read the integers that start there
    // (a pointer parameter such as a sample buffer).
    static Variant refI2(int16_t* pointer);

    VarType type() const { return type_; }
    bool isEmpty() const { return type_ == VarType::Empty; }
    bool isNull() const { return type_ == VarType::Null; }
    bool isArray() const { return type_ == VarType::Array; }
    // Marks a value passed by reference. Callers that refuse references test this.
    bool isByRef() const { return byRef_; }
    Variant& setByRef(bool byRef) {
        byRef_ = byRef;
        return *this;
    }

    // The value exactly as held; the type must match.
    int16_t i2() const;
    int32_t i4() const;
    float r4() const;
    double r8() const;
    bool boolean() const;
    const std::string& string() const;
    const SafeArray* array() const { return array_.get(); }
    SafeArray* array() { return array_.get(); }
    int16_t* i2Pointer() const { return pointer_; }  // refI2 only, else nullptr

    // Coercions as automation does them: numbers to integers round to the nearest, ties to
    // even; values that do not fit raise Overflow (6); strings are read as numbers (13 Type
    // mismatch when they are not); Empty is 0 / "" / false; Null raises 94; arrays raise 13.
    int16_t toI2() const;
    int32_t toI4() const;
    float toR4() const;
    double toR8() const;
    bool toBool() const;
    std::string toString() const;

private:
    VarType type_ = VarType::Empty;
    bool byRef_ = false;
    union {
        int16_t i2_;
        int32_t i4_;
        float r4_;
        double r8_ = 0;
        bool b_;
    };
    int16_t* pointer_ = nullptr;
    std::string string_;
    std::shared_ptr<SafeArray> array_;
};

}  // namespace automation
