/*
 * Pins down how Variant converts between types and how SafeArray sizes, fills and shares its
 * storage. Conversions are checked by result and, where they must be refused, by the error number
 * that errorOf catches. The toX methods convert, while accessors such as i2() and string() accept
 * just the type that is held. Later tests cover values that point at a caller's buffer and arrays
 * shared between copies.
 */
#include "automation/variant.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "automation/error.h"

namespace {

using automation::AutomationError;
using automation::SafeArray;
using automation::Variant;
using automation::VarType;

// The automation error number `convert` raises, or 0.
int errorOf(const std::function<void()>& convert) {
    // An exception of another type is not caught here and fails the test, so a 0 means that
    // convert returned normally.
    try {
        convert();
    } catch (const AutomationError& e) {
        return e.number();
    }
    return 0;
}

// A bound is written as {count, lower bound}, so this holds three I2 elements numbered from 0.
Variant arrayVariant() {
    return Variant::fromArray(SafeArray(VarType::I2, {{3, 0}}));
}

TEST(Variant, IntegerCoercionsRoundTiesToEvenAndRefuseToWrap) {
    struct Case {
        Variant in;
        int32_t i2;  // expected toI2, when i2Error is 0
        int i2Error;
        int32_t i4;
        int i4Error;
    };
    // Error 6 goes with values that do not fit, 13 with input that has no numeric reading, and 94
    // with null. 70000 and "7E06" fit I4 but not I2. -32768.5 is a tie between -32769 and -32768;
    // the even neighbour wins, so it still fits I2 instead of overflowing.
    const Case cases[] = {
        {Variant(), 0, 0, 0, 0},
        {Variant::fromI2(-5), -5, 0, -5, 0},
        {Variant::fromI4(32767), 32767, 0, 32767, 0},
        {Variant::fromI4(70000), 0, 6, 70000, 0},
        {Variant::fromR4(2.5f), 2, 0, 2, 0},
        {Variant::fromR8(3.5), 4, 0, 4, 0},
        {Variant::fromR8(-0.5), 0, 0, 0, 0},
        {Variant::fromR8(1234.9), 1235, 0, 1235, 0},
        {Variant::fromR8(-32768.5), -32768, 0, -32768, 0},
        {Variant::fromR8(3e9), 0, 6, 0, 6},
        {Variant::fromBool(true), -1, 0, -1, 0},
        {Variant::fromBool(false), 0, 0, 0, 0},
        {Variant::fromString(" 24,456 "), 24456, 0, 24456, 0},
        {Variant::fromString("7E06"), 0, 6, 7000000, 0},
        {Variant::fromString("12 dB"), 0, 13, 0, 13},
        {Variant::fromString(""), 0, 13, 0, 13},
        {Variant::null(), 0, 94, 0, 94},
        {arrayVariant(), 0, 13, 0, 13},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(errorOf([&] { c.in.toI2(); }), c.i2Error) << "case " << i;
        // The value is compared only where no error is expected, because the second conversion
        // runs outside errorOf and its exception would end the test.
        if (c.i2Error == 0) {
            EXPECT_EQ(c.in.toI2(), c.i2) << "case " << i;
        }
        EXPECT_EQ(errorOf([&] { c.in.toI4(); }), c.i4Error) << "case " << i;
        if (c.i4Error == 0) {
            EXPECT_EQ(c.in.toI4(), c.i4) << "case " << i;
        }
    }
}

TEST(Variant, RealBoolAndStringCoercions) {
    EXPECT_EQ(Variant::fromString("8.2E+07").toR8(), 82000000);
    EXPECT_EQ(Variant::fromI4(INT32_MIN).toR8(), INT32_MIN);
    // 1e300 is beyond the float range and must raise an error, not turn into infinity.
    EXPECT_EQ(errorOf([] { Variant::fromR8(1e300).toR4(); }), 6);
    EXPECT_FLOAT_EQ(Variant::fromR8(0.1).toR4(), 0.1f);

    EXPECT_TRUE(Variant::fromI2(2).toBool());
    EXPECT_FALSE(Variant().toBool());
    // Text may be a truth word, whatever its case and outer spaces, or a number as in "-1"; "yes"
    // is neither and raises 13.
    EXPECT_TRUE(Variant::fromString("true").toBool());
    EXPECT_FALSE(Variant::fromString(" False ").toBool());
    EXPECT_TRUE(Variant::fromString("-1").toBool());
    EXPECT_EQ(errorOf([] { Variant::fromString("yes").toBool(); }), 13);
    EXPECT_EQ(errorOf([] { Variant::null().toBool(); }), 94);

    EXPECT_EQ(Variant().toString(), "");
    EXPECT_EQ(Variant::fromI2(-7).toString(), "-7");
    // The text depends on the type as well as the value: this nine-digit R4 takes the exponent
    // form, while the nine-digit R8 below is written out in full.
    EXPECT_EQ(Variant::fromR4(125000000.f).toString(), "1.25E+08");
    EXPECT_EQ(Variant::fromR8(180016800).toString(), "180016800");
    EXPECT_EQ(Variant::fromBool(true).toString(), "True");
    EXPECT_EQ(errorOf([] { Variant::null().toString(); }), 94);
    EXPECT_EQ(errorOf([] { arrayVariant().toString(); }), 13);
}

TEST(Variant, ExactAccessorsRefuseOtherTypes) {
    EXPECT_EQ(Variant::fromI4(5).i4(), 5);
    // The value 5 would fit I2, but exact accessors compare types and never convert.
    EXPECT_EQ(errorOf([] { Variant::fromI4(5).i2(); }), 13);
    EXPECT_EQ(errorOf([] { Variant::fromI2(5).string(); }), 13);
    EXPECT_EQ(errorOf([] { Variant().boolean(); }), 13);
}

TEST(Variant, ByReferenceValues) {
    int16_t buffer[] = {11, 22, 33};
    // The variant keeps the address, not a copy, so the later write of 12 shows through it and
    // buffer must outlive it.
    const Variant ref = Variant::refI2(buffer);
    EXPECT_EQ(ref.type(), VarType::I2);
    EXPECT_TRUE(ref.isByRef());
    EXPECT_EQ(ref.i2Pointer(), buffer);
    buffer[0] = 12;
    EXPECT_EQ(ref.i2(), 12);
    EXPECT_EQ(ref.toI4(), 12);

    Variant array = arrayVariant();
    EXPECT_FALSE(array.isByRef());
    EXPECT_TRUE(array.setByRef(true).isByRef());
    // A variant that holds its own I2 has no outside buffer to point at, hence the null pointer.
    EXPECT_EQ(Variant::fromI2(1).i2Pointer(), nullptr);
}

TEST(SafeArray, TwoDimensionalArrayIsInFrameOrder) {
    SafeArray array(VarType::I2, {{3, 0}, {512, 0}});
    EXPECT_EQ(array.dimensions(), 2);
    EXPECT_EQ(array.elementCount(), 1536u);
    EXPECT_EQ(array.elementSize(), 2u);
    for (size_t i = 0; i < array.elementCount(); ++i)
        ASSERT_EQ(array.i2()[i], 0) << i;

    // Element (c, k): sample c of frame k.
    const auto at = [](int c, int k) { return static_cast<size_t>(k) * 3 + c; };
    // Index 10 * 3 + 2 = 32, the element read back through the copy below.
    array.i2()[at(2, 10)] = 1234;
    const Variant v = Variant::fromArray(std::move(array));
    const Variant copy = v;
    // Copying a Variant shares the array: both copies return the same one, so a write through
    // either would be seen by both.
    EXPECT_EQ(copy.array(), v.array());
    EXPECT_EQ(copy.array()->i2()[32], 1234);
}

TEST(SafeArray, SizesAndConstruction) {
    EXPECT_EQ(SafeArray::sizeOf(VarType::I4), 4u);
    EXPECT_EQ(SafeArray::sizeOf(VarType::R8), 8u);
    EXPECT_EQ(SafeArray::sizeOf(VarType::Bool), 2u);
    EXPECT_EQ(SafeArray::sizeOf(VarType::BStr), 0u);

    const int16_t values[] = {1, -2, 3};
    // The third argument is the lower bound. It does not shift i2(), which counts from 0: i2()[1]
    // is the second value, -2.
    const SafeArray copy = SafeArray::ofI2(values, 3, 1);
    EXPECT_EQ(copy.bounds().at(0).count, 3);
    EXPECT_EQ(copy.bounds().at(0).lowerBound, 1);
    EXPECT_EQ(copy.i2()[1], -2);
    EXPECT_EQ(SafeArray::ofI2(nullptr, 0).elementCount(), 0u);
    // One empty dimension empties the whole array, 4 * 0 elements, and is not an error, unlike the
    // negative count below.
    EXPECT_EQ(SafeArray(VarType::R8, {{4, 0}, {0, 0}}).elementCount(), 0u);

    EXPECT_EQ(errorOf([] { SafeArray(VarType::BStr, {{1, 0}}); }), 5);
    EXPECT_EQ(errorOf([] { SafeArray(VarType::I2, {}); }), 5);
    EXPECT_EQ(errorOf([] { SafeArray(VarType::I2, {{-1, 0}}); }), 5);
    // 2^93 elements: the size product must not wrap into a small allocation.
    EXPECT_EQ(errorOf([] {
                  SafeArray(VarType::R8, {{INT32_MAX, 0}, {INT32_MAX, 0}, {INT32_MAX, 0}});
              }),
              7);

    // A null array pointer gives an empty variant, not an array variant without an array.
    EXPECT_TRUE(Variant::fromArray(std::shared_ptr<SafeArray>()).isEmpty());
}

}  // namespace
