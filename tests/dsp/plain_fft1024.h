#pragma once

// The fixed 1024-point transform written out operation by operation, the way it is defined:
// bit-reversed load, then per stage a twiddle recurrence restarted in every block. The fast
// AudioFFT::FFT1024 must match it bit for bit. Build with -ffp-contract=off.

#include <array>
#include <cmath>
#include <cstdint>

namespace plainfft {

inline int32_t bitRev(int32_t value, int bits) {
    int32_t result = 0;
    for (int n = 0; n < bits; ++n) {
        result = 2 * result | (value & 1);
        value = value / 2;
    }
    return result;
}

inline void fft1024(const int16_t* x, float* re, float* im) {
    static const std::array<int32_t, 1024> revTab = [] {
        std::array<int32_t, 1024> t{};
        for (int32_t i = 0; i < 1024; ++i) {
            t[i] = bitRev(i, 10);
        }
        return t;
    }();

    for (int32_t i = 0; i < 1024; ++i) {
        const int32_t j = revTab[i];
        re[j] = static_cast<float>(x[i]);
        im[j] = 0;
    }
    int32_t half = 1;
    for (int32_t blockSize = 2; blockSize <= 1024; blockSize *= 2) {
        const float theta = static_cast<float>(6.283185 / blockSize);
        float alpha = static_cast<float>(std::sin(theta * 0.5));
        alpha = 2 * alpha * alpha;
        const float beta = static_cast<float>(std::sin(theta));
        for (int32_t i = 0; i < 1024; i += blockSize) {
            float wr = 1;
            float wi = 0;
            int32_t j = i;
            for (int32_t counter = 0; counter < half; ++counter) {
                const int32_t k = j + half;
                const float tr = wr * re[k] - wi * im[k];
                const float ti = wi * re[k] + wr * im[k];
                re[k] = re[j] - tr;
                im[k] = im[j] - ti;
                re[j] = re[j] + tr;
                im[j] = im[j] + ti;
                const float temp = alpha * wr + beta * wi;
                wi = wi - (alpha * wi - beta * wr);
                wr = wr - temp;
                j = j + 1;
            }
        }
        half = blockSize;
    }
}

}  // namespace plainfft
