#include "wideband/spectral_window.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace velmora::wideband {

namespace {

// w(n) = a0 - a1 cos(2 pi n / N) + a2 cos(4 pi n / N) - a3 cos(6 pi n / N).
struct CosineTerms {
    double a0, a1, a2, a3;
};

CosineTerms termsOf(WindowShape shape) {
    switch (shape) {
        case WindowShape::Hann:
            return {0.5, 0.5, 0, 0};
        case WindowShape::Blackman:
            return {0.42, 0.5, 0.08, 0};
        case WindowShape::BlackmanHarris:
            return {0.35875, 0.48829, 0.14128, 0.01168};
    }
    throw std::invalid_argument("windowTable: no such window shape");
}

}  // namespace

double equivalentNoiseBandwidth(WindowShape shape) {
    // Over a whole period the cosines are orthogonal: sum(w^2) / N = a0^2 + (a1^2 + a2^2 +
    // a3^2) / 2 and sum(w) / N = a0.
    const CosineTerms t = termsOf(shape);
    return (t.a0 * t.a0 + (t.a1 * t.a1 + t.a2 * t.a2 + t.a3 * t.a3) / 2) / (t.a0 * t.a0);
}

double coherentGain(WindowShape shape) {
    return termsOf(shape).a0;
}

std::vector<float> windowTable(WindowShape shape, int size) {
    if (size < 1)
        throw std::invalid_argument("windowTable: the size must be at least 1");
    const CosineTerms t = termsOf(shape);
    std::vector<float> table(static_cast<size_t>(size));
    for (int n = 0; n < size; ++n) {
        const double x = 2 * std::numbers::pi * n / size;
        table[static_cast<size_t>(n)] = static_cast<float>(
            t.a0 - t.a1 * std::cos(x) + t.a2 * std::cos(2 * x) - t.a3 * std::cos(3 * x));
    }
    return table;
}

}  // namespace velmora::wideband
