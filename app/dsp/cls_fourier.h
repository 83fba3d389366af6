#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "automation/dispatch.h"

namespace velmora {

// General radix-2 FFT of any power-of-two length in double precision, with 1-based indexed
// input and output and a lazily computed transform: the first output read after a change of
// the input computes all N outputs once. Forward: X(k) = sum of x(n) * e^(+i*2*pi*n*k/N);
// reverse: the negative exponent, divided by N. Errors are automation errors 380 and 381 and
// leave the state as it was.
class clsFourier : public automation::Dispatch {
  public:
    // Member identifiers in the order of the interface's slots.
    enum DispIds : automation::DispId {
        kDispComplexOut = 1,
        kDispImagIn,
        kDispImagOut,
        kDispNumberOfSamples,
        kDispRealIn,
        kDispRealOut,
        kDispTiming,
        kDispTransformReverse,
    };

    clsFourier();

    double ComplexOut(int32_t index);
    void ImagIn(int32_t index, double value);
    double ImagOut(int32_t index);
    void NumberOfSamples(int32_t n);
    void RealIn(int32_t index, double value);
    double RealOut(int32_t index);
    float Timing() const { return timing_; }
    void TransformReverse(bool reverse) { reverse_ = reverse; }

    automation::Variant invoke(automation::DispId id, automation::InvokeKind kind,
                               std::span<const automation::Variant> args) override;

  private:
    struct Complex {
        double re = 0;
        double im = 0;
    };

    Complex GetOutput(int32_t index);
    static int32_t BitReverse(int32_t value, int32_t bits);
    void inputAt(int32_t index, double value, bool imaginary);
    void checkIndex(int32_t index) const;
    void transform();

    std::vector<Complex> input_;
    std::vector<Complex> output_;
    bool sizeUnknown_ = true;
    bool changed_ = true;
    bool reverse_ = false;
    float timing_ = 0;
};

}  // namespace velmora
