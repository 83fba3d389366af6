/*
 * Computes a power-of-two FFT on demand and exposes it both as C++ methods and through a dispatch
 * call. A size must be set before any element is accessed; it replaces both buffers. Input writes
 * only store a value and raise changed_, and an output read runs the transform when that flag is
 * up, then serves further reads from output_. The dispatch entry converts its arguments and goes
 * through the same methods, so both routes share the index checks and the cached result.
 */
#include "dsp/cls_fourier.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <new>

#include "automation/error.h"
#include "dsp/scoped_priority.h"

namespace velmora {

namespace {

using automation::AutomationError;
using automation::InvokeKind;
using automation::Variant;

AutomationError badSize() {
    return {automation::errors::kInvalidPropertyValue,
            "Number of Samples must be a positive value of the form 2 ^ n"};
}

AutomationError badIndex() {
    return {automation::errors::kInvalidArrayIndex,
            "Index out of range or number of samples unknown"};
}

}  // namespace

clsFourier::clsFourier() = default;

void clsFourier::NumberOfSamples(int32_t n) {
    // A power of two has a single bit set, so n & (n - 1) clears it to zero: 8 & 7 is 0, but 12 &
    // 11 is 8. A length of 1 is rejected too.
    if (n < 2 || (n & (n - 1)) != 0) {
        throw badSize();
    }
    // Allocate before touching the state, so that a size the memory cannot hold leaves the
    // previous size and data in place.
    std::vector<Complex> input;
    std::vector<Complex> output;
    try {
        input.resize(static_cast<size_t>(n));
        output.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        throw AutomationError(7, "Out of memory");
    }
    // The new input is all zeros, so elements that are never written count as zero. Raising
    // changed_ keeps the fresh output_ from being read before a transform has filled it.
    input_ = std::move(input);
    output_ = std::move(output);
    sizeUnknown_ = false;
    changed_ = true;
}

void clsFourier::checkIndex(int32_t index) const {
    // Valid indexes run from 1 to N; callers subtract 1 only after this check, so 0 never wraps
    // around to a huge size_t.
    if (index < 1 || sizeUnknown_ || index > static_cast<int32_t>(input_.size())) {
        throw badIndex();
    }
}

void clsFourier::inputAt(int32_t index, double value, bool imaginary) {
    checkIndex(index);
    Complex& element = input_[static_cast<size_t>(index - 1)];
    (imaginary ? element.im : element.re) = value;
    changed_ = true;
}

void clsFourier::RealIn(int32_t index, double value) {
    inputAt(index, value, false);
}

void clsFourier::ImagIn(int32_t index, double value) {
    inputAt(index, value, true);
}

double clsFourier::RealOut(int32_t index) {
    return GetOutput(index).re;
}

double clsFourier::ImagOut(int32_t index) {
    return GetOutput(index).im;
}

double clsFourier::ComplexOut(int32_t index) {
    const Complex c = GetOutput(index);
    return std::sqrt(c.re * c.re + c.im * c.im);
}

clsFourier::Complex clsFourier::GetOutput(int32_t index) {
    // The index is checked first, so a bad one throws without paying for a transform.
    checkIndex(index);
    if (changed_) {
        transform();
    }
    return output_[static_cast<size_t>(index - 1)];
}

// Moves the lowest bit of value to the end of result, once per bit. With 3 bits, 3 (011) builds up
// 1, 3, 6 and so gives 110.
int32_t clsFourier::BitReverse(int32_t value, int32_t bits) {
    int32_t result = 0;
    for (int32_t n = 0; n < bits; ++n) {
        result = 2 * result + (value & 1);
        value >>= 1;
    }
    return result;
}

void clsFourier::transform() {
    using Clock = std::chrono::steady_clock;
    changed_ = false;
    const Clock::time_point start = Clock::now();
    {
        // Lives until the end of the inner block, so it is destroyed before the elapsed time is
        // read.
        const ScopedHighPriority priority;
        double angle = 4 * std::atan(1.0);
        if (reverse_) {
            angle = -angle;
        }
        const size_t n = input_.size();
        const int32_t bits = std::countr_zero(n);
        for (size_t i = 0; i < n; ++i) {
            // Bit-reversed order lets the passes below work in place in output_, while input_
            // stays intact for later single-element changes.
            output_[static_cast<size_t>(BitReverse(static_cast<int32_t>(i), bits))] = input_[i];
        }
        for (size_t half = 1; half < n; half *= 2) {
            const size_t blockSize = 2 * half;
            // The twiddle step is pi / half, negated for reverse. alpha equals 1 - cos(theta), but
            // the half-angle sine avoids the cancellation that subtraction suffers at small
            // angles.
            const double theta = angle / static_cast<double>(half);
            const double s = std::sin(theta / 2);
            const double alpha = 2 * (s * s);
            const double beta = std::sin(theta);
            for (size_t i = 0; i < n; i += blockSize) {
                double wr = 1;
                double wi = 0;
                for (size_t j = i; j < i + half; ++j) {
                    Complex& a = output_[j];
                    Complex& b = output_[j + half];
                    // The product is held in tr and ti because b is overwritten next, and b is
                    // written before a because both results need the old a.
                    const double tr = wr * b.re - wi * b.im;
                    const double ti = wi * b.re + wr * b.im;
                    b.re = a.re - tr;
                    b.im = a.im - ti;
                    a.re = a.re + tr;
                    a.im = a.im + ti;
                    // Rotates (wr, wi) by theta without calling sin or cos again. temp holds the
                    // change in wr until wi has been updated from the old wr. For half = 2, alpha
                    // and beta are both 1, so (1, 0) becomes (0, 1), a quarter turn.
                    const double temp = alpha * wr + beta * wi;
                    wi = wi - (alpha * wi - beta * wr);
                    wr = wr - temp;
                }
            }
        }
        if (reverse_) {
            for (Complex& c : output_) {
                c.re /= static_cast<double>(n);
                c.im /= static_cast<double>(n);
            }
        }
    }
    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
    // Milliseconds of the latest transform; reads served from output_ leave it unchanged.
    timing_ = static_cast<float>(elapsed.count());
}

Variant clsFourier::invoke(automation::DispId id, InvokeKind kind, std::span<const Variant> args) {
    const bool get = kind == InvokeKind::PropertyGet;
    const bool put = kind == InvokeKind::PropertyPut;
    switch (id) {
        case kDispComplexOut:
        case kDispImagOut:
        case kDispRealOut:
            // A member called with the wrong kind leaves the switch and ends in the same error as
            // an unknown id.
            if (!get) {
                break;
            }
            automation::requireArgCount(args, 1);
            {
                const int32_t index = args[0].toI4();
                const double value = id == kDispComplexOut ? ComplexOut(index)
                                     : id == kDispImagOut  ? ImagOut(index)
                                                           : RealOut(index);
                return Variant::fromR8(value);
            }
        case kDispImagIn:
        case kDispRealIn:
            if (!put) {
                break;
            }
            automation::requireArgCount(args, 2);
            {
                const int32_t index = args[0].toI4();
                // Both arguments are converted before anything is stored, so a conversion that
                // throws leaves the input unchanged.
                const double value = args[1].toR8();
                inputAt(index, value, id == kDispImagIn);
            }
            return {};
        case kDispNumberOfSamples:
            if (!put) {
                break;
            }
            automation::requireArgCount(args, 1);
            NumberOfSamples(args[0].toI4());
            return {};
        case kDispTiming:
            if (!get) {
                break;
            }
            automation::requireArgCount(args, 0);
            return Variant::fromR4(Timing());
        case kDispTransformReverse:
            if (!put) {
                break;
            }
            automation::requireArgCount(args, 1);
            TransformReverse(args[0].toBool());
            return {};
        default:
            break;
    }
    throw automation::errors::notSupported();
}

}  // namespace velmora
