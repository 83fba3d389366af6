/*
 * Checks the transform class through its typed members and through late-bound access by DISPID.
 * Each test gets its own clsFourier from the fixture, whose helpers write a whole input and read
 * back one complex output. The size has to be set before samples go in, because indices are
 * checked against it and setting it clears the input. Reading an output runs the transform when
 * the input has changed, so tests that switch direction write input again before they read.
 */
#include "dsp/cls_fourier.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

#include "automation/error.h"

namespace {

using automation::AutomationError;
using automation::InvokeKind;
using automation::Variant;
using velmora::clsFourier;

// Both texts are compared in full, so the wording is checked along with the error number.
constexpr const char* kSizeText = "Number of Samples must be a positive value of the form 2 ^ n";
constexpr const char* kIndexText = "Index out of range or number of samples unknown";

// Passes only when f raises an AutomationError with exactly this number and text. Any other
// exception type is not caught here and fails the calling test.
template <typename F>
void expectError(F&& f, int number, const char* text) {
    try {
        f();
        ADD_FAILURE() << "no error raised";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), number);
        EXPECT_EQ(e.description(), text);
    }
}

class FourierTest : public ::testing::Test {
  protected:
    // The size goes first because it clears earlier samples and sets the index limit. Sample i of
    // the vector lands at index i + 1.
    void load(const std::vector<std::complex<double>>& x) {
        fourier.NumberOfSamples(static_cast<int32_t>(x.size()));
        for (size_t i = 0; i < x.size(); ++i) {
            fourier.RealIn(static_cast<int32_t>(i + 1), x[i].real());
            fourier.ImagIn(static_cast<int32_t>(i + 1), x[i].imag());
        }
    }
    // The index is 1-based as in the class, so frequency bin k is read with out(k + 1).
    std::complex<double> out(int32_t index) {
        return {fourier.RealOut(index), fourier.ImagOut(index)};
    }

    clsFourier fourier;
};

TEST_F(FourierTest, BadSizesRaise380AndKeepSizeAndData) {
    fourier.NumberOfSamples(4);
    fourier.RealIn(3, 2.5);
    // The last value is the smallest int32_t. It has a single bit set, so a bit test alone would
    // take it for a power of two.
    for (int32_t n : {1, 0, -4, 1000, 6, -2147483647 - 1}) {
        SCOPED_TRACE(n);
        expectError([&] { fourier.NumberOfSamples(n); }, 380, kSizeText);
    }
    // Index 4 accepted and index 5 refused show that the size is still 4 after the failed calls.
    EXPECT_NO_THROW(fourier.RealIn(4, 1));
    expectError([&] { fourier.RealIn(5, 1); }, 381, kIndexText);
    EXPECT_DOUBLE_EQ(fourier.RealOut(1), 3.5);  // the 2.5 written before and the 1 after
}

TEST_F(FourierTest, AcceptsPowersOfTwoFromTwo) {
    for (int32_t n : {2, 1024}) {
        fourier.NumberOfSamples(n);
        EXPECT_NO_THROW(fourier.RealIn(n, 1));
        expectError([&] { fourier.RealIn(n + 1, 1); }, 381, kIndexText);
    }
}

TEST_F(FourierTest, IndexOutsideOneToNOrUnknownSizeRaises381) {
    // With no size set even index 1 is refused, for writing and reading alike.
    expectError([&] { fourier.RealIn(1, 0); }, 381, kIndexText);
    expectError([&] { fourier.RealOut(1); }, 381, kIndexText);
    expectError([&] { fourier.ComplexOut(1); }, 381, kIndexText);
    fourier.NumberOfSamples(8);
    for (int32_t index : {0, -1, 9}) {
        SCOPED_TRACE(index);
        expectError([&] { fourier.RealIn(index, 1); }, 381, kIndexText);
        expectError([&] { fourier.ImagIn(index, 1); }, 381, kIndexText);
        expectError([&] { fourier.RealOut(index); }, 381, kIndexText);
        expectError([&] { fourier.ImagOut(index); }, 381, kIndexText);
        expectError([&] { fourier.ComplexOut(index); }, 381, kIndexText);
    }
}

// Forward: X(k) = sum of x(n) * e^(+i*2*pi*n*k/N), unscaled; checked on a complex input against
// the direct sum.
TEST_F(FourierTest, ForwardTransformIsThePositiveExponentSum) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> dist(-1, 1);
    for (int32_t n : {2, 8, 64}) {
        std::vector<std::complex<double>> x(n);
        for (auto& v : x) {
            // Real and imaginary parts are both random, so the result has no mirror symmetry that
            // could hide a wrong sign in the exponent.
            v = {dist(rng), dist(rng)};
        }
        load(x);
        for (int32_t k = 0; k < n; ++k) {
            std::complex<double> sum;
            for (int32_t m = 0; m < n; ++m) {
                sum += x[m] * std::polar(1.0, 2 * std::numbers::pi * m * k / n);
            }
            EXPECT_NEAR(std::abs(out(k + 1) - sum), 0, 1e-12) << "N " << n << ", k " << k;
        }
    }
}

TEST_F(FourierTest, CosineOfFiveCyclesGives512AtBinsSixAndMirror) {
    fourier.NumberOfSamples(1024);
    for (int32_t i = 0; i < 1024; ++i) {
        fourier.RealIn(i + 1, std::cos(2 * std::numbers::pi * 5 * i / 1024));
    }
    for (int32_t index = 1; index <= 1024; ++index) {
        // A real cosine splits into two exponentials of half its amplitude, each summing to 1024 /
        // 2 = 512. They fall on bins 5 and 1024 - 5 = 1019, which are indices 6 and 1020.
        const double expected = index == 6 || index == 1020 ? 512 : 0;
        ASSERT_NEAR(fourier.ComplexOut(index), expected, 1e-9) << index;
    }
}

TEST_F(FourierTest, ForwardThenReverseReturnsTheInput) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> dist(-32768, 32767);
    std::vector<std::complex<double>> x(256);
    for (auto& v : x) {
        v = {dist(rng), dist(rng)};
    }
    load(x);
    std::vector<std::complex<double>> spectrum(x.size());
    // The whole spectrum is copied out before load, since setting the size there wipes the
    // object's data.
    for (size_t k = 0; k < x.size(); ++k) {
        spectrum[k] = out(static_cast<int32_t>(k + 1));
    }
    // Switching direction alone would leave the forward result in place; the writes in load make
    // the next read run the reverse transform, which divides by N.
    fourier.TransformReverse(true);
    load(spectrum);
    for (size_t i = 0; i < x.size(); ++i) {
        ASSERT_NEAR(std::abs(out(static_cast<int32_t>(i + 1)) - x[i]), 0, 1e-9) << i;
    }
}

TEST_F(FourierTest, TransformsOncePerInputChange) {
    load({{1, 0}, {2, 0}, {3, 0}, {4, 0}});
    // Loading has not run the transform yet; the first output read does, and only then is Timing
    // above zero.
    EXPECT_EQ(fourier.Timing(), 0.0f);
    EXPECT_DOUBLE_EQ(fourier.RealOut(1), 10);
    EXPECT_GT(fourier.Timing(), 0.0f);

    // The direction alone does not make the result stale.
    fourier.TransformReverse(true);
    // A reverse result would be 10 / 4 = 2.5, so 10 shows that the forward result is still served.
    EXPECT_DOUBLE_EQ(fourier.RealOut(1), 10);
    EXPECT_DOUBLE_EQ(fourier.ImagOut(2), -2);  // forward: 1 + 2i - 3 - 4i

    // Any input write does, and the next read uses the new direction.
    fourier.ImagIn(1, 0);
    // The write repeated the 0 already stored there, so even an unchanged value makes the result
    // stale. The reverse sum is 10 / 4.
    EXPECT_DOUBLE_EQ(fourier.RealOut(1), 2.5);
    EXPECT_DOUBLE_EQ(fourier.ImagOut(2), 0.5);  // reverse: (1 - 2i - 3 + 4i) / 4

    // A new size clears the input.
    fourier.NumberOfSamples(4);
    // The size was 4 before as well: setting the same size again also drops the samples.
    EXPECT_DOUBLE_EQ(fourier.ComplexOut(1), 0);
}

TEST_F(FourierTest, TransformLeavesTheThreadPriorityAsItFoundIt) {
    // On Linux the nice value belongs to the thread, so the thread id is passed rather than the
    // process id.
    const id_t self = static_cast<id_t>(gettid());
    const int before = getpriority(PRIO_PROCESS, self);
    load(std::vector<std::complex<double>>(1024, {1, 0}));
    // This read is what runs the transform, so it has to stand between the two priority readings.
    // Bin 0 sums 1024 ones.
    EXPECT_DOUBLE_EQ(fourier.RealOut(1), 1024);
    EXPECT_EQ(getpriority(PRIO_PROCESS, self), before);
}

// Late-bound access: members by DISPID in slot order, errors as automation errors.
TEST_F(FourierTest, DispatchReachesMembersBySlot) {
    fourier.put(clsFourier::kDispNumberOfSamples, Variant::fromI4(2));
    // Indices and values arrive in different variant types, a string among them, and must be
    // converted. The input becomes 3 and 1 + 4i, so the outputs are 4 + 4i and 2 - 4i, the second
    // with magnitude sqrt(4 + 16).
    fourier.putIndexed(clsFourier::kDispRealIn, Variant::fromI2(1), Variant::fromR8(3));
    fourier.putIndexed(clsFourier::kDispRealIn, Variant::fromI4(2), Variant::fromString("1"));
    fourier.putIndexed(clsFourier::kDispImagIn, Variant::fromI4(2), Variant::fromR4(4));
    EXPECT_EQ(fourier.get(clsFourier::kDispRealOut, {Variant::fromI4(1)}).r8(), 4);
    EXPECT_EQ(fourier.get(clsFourier::kDispImagOut, {Variant::fromI4(2)}).r8(), -4);
    EXPECT_EQ(fourier.get(clsFourier::kDispComplexOut, {Variant::fromI4(2)}).r8(), std::sqrt(20.0));
    EXPECT_EQ(fourier.get(clsFourier::kDispTiming).type(), automation::VarType::R4);
    fourier.put(clsFourier::kDispTransformReverse, Variant::fromBool(true));
    // This write also makes the result stale, so the new direction takes effect: (3 + 1) / 2 = 2.
    fourier.putIndexed(clsFourier::kDispImagIn, Variant::fromI4(2), Variant::fromR8(0));
    EXPECT_EQ(fourier.get(clsFourier::kDispRealOut, {Variant::fromI4(1)}).r8(), 2);

    // Literal numbers pin the DISPIDs, which a late-bound caller may hold as plain values;
    // reordering the members would break it.
    EXPECT_EQ(clsFourier::kDispComplexOut, 1);
    EXPECT_EQ(clsFourier::kDispTransformReverse, 8);
}

TEST_F(FourierTest, DispatchErrors) {
    expectError([&] { fourier.put(clsFourier::kDispNumberOfSamples, Variant::fromI4(3)); }, 380,
                kSizeText);
    expectError([&] { fourier.get(clsFourier::kDispRealOut, {Variant::fromI4(1)}); }, 381,
                kIndexText);
    // With a valid size, index 1 is in range, so the errors below come from the kind of access and
    // not from the index check.
    fourier.NumberOfSamples(2);
    const int kNotSupported = automation::errors::kNotSupported;
    expectError([&] { fourier.get(clsFourier::kDispNumberOfSamples); }, kNotSupported,
                "Object doesn't support this property or method");
    // Each of these uses a member in a way it does not offer: writing Timing, reading RealIn,
    // calling RealOut as a method, and an id that no member has.
    EXPECT_THROW(fourier.put(clsFourier::kDispTiming, Variant::fromR4(1)), AutomationError);
    EXPECT_THROW(fourier.get(clsFourier::kDispRealIn, {Variant::fromI4(1)}), AutomationError);
    EXPECT_THROW(fourier.call(clsFourier::kDispRealOut, {Variant::fromI4(1)}), AutomationError);
    EXPECT_THROW(fourier.get(99), AutomationError);
    // The member and the access kind are right here but the index is absent, which gives 450
    // instead of the not-supported error.
    expectError([&] { fourier.get(clsFourier::kDispRealOut); }, 450,
                "Wrong number of arguments or invalid property assignment");
    expectError([&] { fourier.put(clsFourier::kDispRealIn, Variant::fromR8(1)); }, 450,
                "Wrong number of arguments or invalid property assignment");
}

}  // namespace
