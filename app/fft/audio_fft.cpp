#include "fft/audio_fft.h"

#include <cmath>
#include <stdexcept>

namespace velmora::AudioFFT {

namespace {

// The twiddle recurrence restarts at (1, 0) in every block of a stage, so each stage's sequence
// is computed once. Stage with half size h keeps its h factors at [h, 2h).
struct Tables {
    alignas(64) std::array<int32_t, kPoints> revTab{};
    alignas(64) std::array<float, kPoints> twiddleRe{};
    alignas(64) std::array<float, kPoints> twiddleIm{};
};

Tables makeTables() {
    Tables t;
    for (int i = 0; i < kPoints; ++i) {
        t.revTab[i] = BitRev(i, 10);
    }
    for (int half = 1; half < kPoints; half *= 2) {
        const int blockSize = 2 * half;
        const float theta = static_cast<float>(6.283185 / blockSize);
        float alpha = static_cast<float>(std::sin(theta * 0.5));
        alpha = 2 * alpha * alpha;
        const float beta = static_cast<float>(std::sin(theta));
        float wr = 1;
        float wi = 0;
        for (int m = 0; m < half; ++m) {
            t.twiddleRe[half + m] = wr;
            t.twiddleIm[half + m] = wi;
            const float temp = alpha * wr + beta * wi;
            wi = wi - (alpha * wi - beta * wr);
            wr = wr - temp;
        }
    }
    return t;
}

const Tables& tables() {
    static const Tables t = makeTables();
    return t;
}

// One stage of butterflies with the same operations, in the same order, as the recurrence form;
// only the twiddle factors come from the table. Written as flat loops over separate arrays so
// the compiler can vectorise them.
void stage(float* re, float* im, int half, const float* wr, const float* wi) {
    for (int i = 0; i < kPoints; i += 2 * half) {
        float* __restrict rj = re + i;
        float* __restrict ij = im + i;
        float* __restrict rk = re + i + half;
        float* __restrict ik = im + i + half;
        for (int m = 0; m < half; ++m) {
            const float tr = wr[m] * rk[m] - wi[m] * ik[m];
            const float ti = wi[m] * rk[m] + wr[m] * ik[m];
            rk[m] = rj[m] - tr;
            ik[m] = ij[m] - ti;
            rj[m] = rj[m] + tr;
            ij[m] = ij[m] + ti;
        }
    }
}

}  // namespace

int32_t BitRev(int32_t value, uint8_t bits) {
    uint32_t result = 0;
    for (unsigned n = 0; n < bits; ++n) {
        result = (result << 1) | static_cast<uint32_t>(value & 1);
        value /= 2;
    }
    return static_cast<int32_t>(result);
}

void BuildRevTab() {
    tables();
}

const std::array<int32_t, kPoints>& RevTab() {
    return tables().revTab;
}

void FFT1024(std::span<const int16_t> x, std::span<float> re, std::span<float> im) {
    if (x.size() < kPoints || re.size() < kPoints || im.size() < kPoints) {
        throw std::invalid_argument("FFT1024 needs arrays of 1024 elements");
    }
    const Tables& t = tables();
    for (int i = 0; i < kPoints; ++i) {
        const int j = t.revTab[i];
        re[j] = x[i];
        im[j] = 0;
    }
    for (int half = 1; half < kPoints; half *= 2) {
        stage(re.data(), im.data(), half, &t.twiddleRe[half], &t.twiddleIm[half]);
    }
}

}  // namespace velmora::AudioFFT
