/*
 * Runs the 1024-point transform on the widest vector path the processor supports. The tables,
 * together with the choice of path, are built on first use and stay constant afterwards, shared by
 * all calls. FFT1024 hands the chosen path to FFT1024On, which checks the arguments and enters one
 * of three wrappers; on x86 each compiles the same kernel for its own instruction set.
 */
#include "dsp/audio_fft.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "dsp/audio_fft_kernel.h"
#include "dsp/audio_fft_paths.h"

namespace velmora::AudioFFT {

namespace {

using detail::Path;

struct Tables {
    alignas(64) std::array<int32_t, kPoints> revTab{};
    // The twiddle recurrence restarts at (1, 0) in every block of a stage, so each stage's
    // sequence is computed once, by the same recurrence.
    kernel::Twiddles twiddles{};
    Path fastest = Path::Portable;
};

Tables makeTables() {
    Tables t;
    for (int i = 0; i < kPoints; ++i) {
        t.revTab[i] = BitRev(i, 10);
    }
    // The stage with half size h fills entries h to 2h - 1, so the ten stages take 1 to 1023
    // without overlap and entry 0 belongs to none.
    for (int half = 1; half < kPoints; half *= 2) {
        const int blockSize = 2 * half;
        const float theta = static_cast<float>(6.283185 / blockSize);
        float alpha = static_cast<float>(std::sin(theta * 0.5));
        // This is 1 - cos(theta), written as 2 * sin^2(theta / 2) to keep its precision at small
        // angles, where the cosine is close to 1.
        alpha = 2 * alpha * alpha;
        const float beta = static_cast<float>(std::sin(theta));
        float wr = 1;
        float wi = 0;
        for (int m = 0; m < half; ++m) {
            t.twiddles.re[half + m] = wr;
            t.twiddles.im[half + m] = wi;
            // Both updates need the old wr and wi: temp is taken before wi changes, and wr changes
            // last. Reordering them, or changing the float types, would alter the factors and with
            // them the transform's output.
            const float temp = alpha * wr + beta * wi;
            wi = wi - (alpha * wi - beta * wr);
            wr = wr - temp;
        }
    }
    kernel::Twiddles& tw = t.twiddles;
    // The kernel's shortcuts rest on these factors: (1, 0) first in every stage, (wr, 1) with
    // wr > 0 in the middle of the stages with half sizes 2 and 4.
    if (tw.re[1] != 1 || tw.im[1] != 0 || tw.im[3] != 1 || !(tw.re[3] > 0) || tw.im[6] != 1 ||
        !(tw.re[6] > 0)) {
        throw std::logic_error("FFT1024: twiddle factors unlike those the kernel was built on");
    }
    for (int n = 1; n < 8; ++n) {
        std::fill(std::begin(tw.splatRe[n]), std::end(tw.splatRe[n]), tw.re[n]);
        std::fill(std::begin(tw.splatIm[n]), std::end(tw.splatIm[n]), tw.im[n]);
        // The eight factors of a row repeat in the upper lanes: for n = 3, lanes 2 and 10 both
        // read entry 26.
        for (int lane = 0; lane < kernel::kMaxLanes; ++lane) {
            tw.rowRe[n][lane] = tw.re[8 * n + lane % 8];
            tw.rowIm[n][lane] = tw.im[8 * n + lane % 8];
        }
    }
#if defined(__x86_64__) || defined(__i386__)
    // All four features are required because transformAvx512 is compiled for all of them, and an
    // unsupported instruction would stop the program.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq")) {
        t.fastest = Path::Avx512;
    } else if (__builtin_cpu_supports("avx2")) {
        t.fastest = Path::Avx2;
    }
#endif
    return t;
}

const Tables& tables() {
    // A function-local static is initialised once even when threads race here. If makeTables
    // throws, the next call tries again.
    static const Tables t = makeTables();
    return t;
}

void transformPortable(const Tables& t, const int16_t* x, float* re, float* im) {
    kernel::transform<8>(x, re, im, t.twiddles);
}

#if defined(__x86_64__) || defined(__i386__)
// The kernel is inlined here and so compiled with AVX2 instructions; call this only once available
// has confirmed the path.
[[gnu::target("avx2")]] void transformAvx2(const Tables& t, const int16_t* x, float* re,
                                           float* im) {
    kernel::transform<8>(x, re, im, t.twiddles);
}

// Sixteen lanes: two tiles at a time in stages 1 to 6, twice the width in stages 7 to 10.
[[gnu::target("avx512f,avx512vl,avx512bw,avx512dq")]] void transformAvx512(const Tables& t,
                                                                           const int16_t* x,
                                                                           float* re, float* im) {
    kernel::transform<16>(x, re, im, t.twiddles);
}
#else
// Other processors have the portable path only; available() never offers these.
void transformAvx2(const Tables& t, const int16_t* x, float* re, float* im) {
    transformPortable(t, x, re, im);
}
void transformAvx512(const Tables& t, const int16_t* x, float* re, float* im) {
    transformPortable(t, x, re, im);
}
#endif

}  // namespace

// Moves the lowest bit of value to the low end of result in each round: 6 (110) with 3 bits
// becomes 3 (011). With 0 bits the result is 0.
int32_t BitRev(int32_t value, uint8_t bits) {
    uint32_t result = 0;
    for (unsigned n = 0; n < bits; ++n) {
        result = (result << 1) | static_cast<uint32_t>(value & 1);
        value /= 2;
    }
    return static_cast<int32_t>(result);
}

void BuildRevTab() {
    // Called only for its effect of building the static tables.
    tables();
}

const std::array<int32_t, kPoints>& RevTab() {
    return tables().revTab;
}

void FFT1024(std::span<const int16_t> x, std::span<float> re, std::span<float> im) {
    detail::FFT1024On(tables().fastest, x, re, im);
}

namespace detail {

bool available(Path path) {
    // Relies on Path being declared from slowest to fastest, so a processor also offers the paths
    // below its fastest.
    return path <= tables().fastest;
}

void FFT1024On(Path path, std::span<const int16_t> x, std::span<float> re, std::span<float> im) {
    // Longer spans are accepted, but only the first 1024 elements take part. Both checks come
    // before anything is written to re or im.
    if (x.size() < kPoints || re.size() < kPoints || im.size() < kPoints) {
        throw std::invalid_argument("FFT1024 needs arrays of 1024 elements");
    }
    if (!available(path)) {
        throw std::invalid_argument("FFT1024: code path not supported by this processor");
    }
    const Tables& t = tables();
    switch (path) {
        case Path::Avx512:
            transformAvx512(t, x.data(), re.data(), im.data());
            break;
        case Path::Avx2:
            transformAvx2(t, x.data(), re.data(), im.data());
            break;
        case Path::Portable:
            transformPortable(t, x.data(), re.data(), im.data());
            break;
    }
}

}  // namespace detail

}  // namespace velmora::AudioFFT
