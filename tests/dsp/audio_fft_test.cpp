/*
 * Checks the 1024-point transform of 16-bit samples in two ways. One compares its output bit for
 * bit with a plain reference transform, on each code path the processor can run; the other checks
 * known results, such as a constant, a cosine and a sine, through the public entry point. The
 * bit-reversal helper and its table are tested separately. Small generators supply the inputs, and
 * Spectrum holds the two output arrays with one spare element each, used to detect writes past the
 * end.
 */
#include "dsp/audio_fft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "dsp/audio_fft_paths.h"
#include "plain_fft1024.h"

namespace {

using velmora::AudioFFT::BitRev;
using velmora::AudioFFT::BuildRevTab;
using velmora::AudioFFT::FFT1024;
using velmora::AudioFFT::RevTab;

constexpr int kN = 1024;
using Samples = std::vector<int16_t>;

// Clamps before the cast, as converting a double outside the int16_t range is undefined. It also
// flattens the tops of a tone with an amplitude above full scale.
int16_t clip(double v) {
    return static_cast<int16_t>(std::clamp(std::round(v), -32768.0, 32767.0));
}

// A whole number of cycles fits the 1024 samples exactly and lands in single bins; a fraction such
// as 200.37 spreads over many.
Samples tone(double cycles, double amplitude, double phase = 0) {
    Samples x(kN);
    for (int n = 0; n < kN; ++n) {
        x[n] = clip(amplitude * std::cos(2 * std::numbers::pi * cycles * n / kN + phase));
    }
    return x;
}

// A fixed seed repeats the same samples from run to run, so a failure can be reproduced with the
// same standard library.
Samples noise(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> dist(-32768, 32767);
    Samples x(kN);
    for (int16_t& v : x) {
        v = static_cast<int16_t>(dist(rng));
    }
    return x;
}

const char* pathName(velmora::AudioFFT::detail::Path path) {
    using velmora::AudioFFT::detail::Path;
    switch (path) {
        case Path::Avx512:
            return "AVX-512";
        case Path::Avx2:
            return "AVX2";
        // Portable leaves the switch and gets its name from the return below, which also covers
        // the end of the function.
        case Path::Portable:
            break;
    }
    return "portable";
}

// The arrays are one element longer than the transform, and that last element starts at 0.
struct Spectrum {
    std::vector<float> re = std::vector<float>(kN + 1, 0);
    std::vector<float> im = std::vector<float>(kN + 1, 0);
    double magnitude(int k) const { return std::hypot(re[k], im[k]); }
};

Spectrum fast(const Samples& x) {
    Spectrum s;
    FFT1024(x, s.re, s.im);
    return s;
}

TEST(AudioFftTest, BitRevReversesTheLowBits) {
    struct Case {
        int32_t value;
        uint8_t bits;
        int32_t expected;
    };
    // Bits above the given width are dropped, so 0x7ff in 10 bits gives the same 1023 as 1023
    // does. In 3 bits, 6 is 110 and reverses to 011, which is 3. A width of 0 leaves nothing and
    // gives 0.
    for (const Case& c :
         {Case{1, 10, 512}, Case{2, 10, 256}, Case{3, 10, 768}, Case{1023, 10, 1023},
          Case{0x7ff, 10, 1023}, Case{1, 3, 4}, Case{6, 3, 3}, Case{5, 0, 0}}) {
        // The cast to int makes the width print as a number, since a uint8_t is streamed as a
        // character.
        EXPECT_EQ(BitRev(c.value, c.bits), c.expected) << c.value << " / " << int(c.bits);
    }
}

TEST(AudioFftTest, RevTabHoldsEveryIndexReversed) {
    // Builds the table here, so the test does not depend on another one having run first.
    BuildRevTab();
    const auto& tab = RevTab();
    EXPECT_EQ(tab[0], 0);
    EXPECT_EQ(tab[1], 512);
    EXPECT_EQ(tab[512], 1);
    EXPECT_EQ(tab[1023], 1023);
    // A permutation that is its own inverse.
    for (int i = 0; i < kN; ++i) {
        ASSERT_EQ(tab[tab[i]], i) << i;
    }
}

// Every output of the fast transform, on each code path this processor runs, equals the
// operation-by-operation definition bit for bit (a -0 where the definition gives +0 counts as a
// difference).
TEST(AudioFftTest, MatchesThePlainTranscriptionBitForBit) {
    using velmora::AudioFFT::detail::Path;
    // An amplitude of three times full scale is cut off by clip, giving long runs at both limits.
    Samples clipped = tone(7.3, 3 * 32767.0, 0.4);
    Samples nyquist(kN);
    for (int n = 0; n < kN; ++n) {
        nyquist[n] = n % 2 ? -32768 : 32767;
    }
    Samples impulses(kN, 0);
    impulses[0] = -32768;
    impulses[1023] = 32767;
    std::vector<std::pair<std::string, Samples>> inputs = {
        {"silence", Samples(kN, 0)},
        {"constant minimum", Samples(kN, -32768)},
        {"full-scale cosine, 5 cycles", tone(5, 32767)},
        {"full-scale tone between bins", tone(200.37, 32767, 1.1)},
        {"full-scale tone, 511 cycles", tone(511, 32767, 0.3)},
        {"alternating extremes", nyquist},
        {"impulses at both ends", impulses},
        {"noise 1", noise(1)},
        {"noise 2", noise(2)},
        {"small noise",
         [] {
             // Division truncates toward zero, so these samples lie between -8 and 7.
             Samples x = noise(3);
             for (int16_t& v : x)
                 v = static_cast<int16_t>(v / 4096);
             return x;
         }()},
        {"clipped tone", clipped},
    };
    // Random buffers at every scale from a few bits to full scale.
    for (int k = 0; k < 64; ++k) {
        Samples x = noise(100 + k);
        // 64 buffers use each shift from 0 to 15 four times, with a different seed each. The shift
        // keeps the sign, so at 15 the samples are only 0 or -1.
        const int shift = k % 16;
        for (int16_t& v : x)
            v = static_cast<int16_t>(v >> shift);
        inputs.push_back({"random, shifted by " + std::to_string(shift), x});
    }
    std::vector<Path> paths;
    for (Path path : {Path::Portable, Path::Avx2, Path::Avx512}) {
        // A path the processor lacks must not be called, as its instructions would not run. It is
        // named in the output, so a pass does not hide what was left out.
        if (velmora::AudioFFT::detail::available(path)) {
            paths.push_back(path);
        } else {
            std::cout << "[  NOTE    ] " << pathName(path) << " does not run here: not checked\n";
        }
    }
    for (const auto& [name, x] : inputs) {
        Spectrum want;
        // The reference is computed once for each input and compared with all the paths.
        plainfft::fft1024(x.data(), want.re.data(), want.im.data());
        for (Path path : paths) {
            SCOPED_TRACE(pathName(path));
            Spectrum got;
            velmora::AudioFFT::detail::FFT1024On(path, x, got.re, got.im);
            for (int k = 0; k < kN; ++k) {
                // Compares bit patterns because == treats -0 and +0 as equal. The assert ends the
                // test at the first difference, so a bad path does not print thousands of lines.
                ASSERT_EQ(std::bit_cast<uint32_t>(got.re[k]), std::bit_cast<uint32_t>(want.re[k]))
                    << name << ": re(" << k << ") " << got.re[k] << " vs " << want.re[k];
                ASSERT_EQ(std::bit_cast<uint32_t>(got.im[k]), std::bit_cast<uint32_t>(want.im[k]))
                    << name << ": im(" << k << ") " << got.im[k] << " vs " << want.im[k];
            }
        }
    }
}

TEST(AudioFftTest, ConstantInputLandsInBinZero) {
    const Spectrum s = fast(Samples(kN, -1000));
    // 1024 * -1000 = -1,024,000 is a whole number below 2^24 in size, so a float holds it exactly
    // and equality can be asked for.
    EXPECT_EQ(s.re[0], -1024000.0f);
    EXPECT_EQ(s.im[0], 0.0f);
    for (int k = 1; k < kN; ++k) {
        ASSERT_LT(s.magnitude(k), 1e-3) << k;
    }
}

TEST(AudioFftTest, CosineOfFiveCyclesPeaksInBinsFiveAndMirror) {
    const double amplitude = 20000;
    const Spectrum s = fast(tone(5, amplitude));
    // A real cosine splits its energy between bin 5 and its mirror 1024 - 5 = 1019, each with N/2
    // * A = 512 * 20000 = 10,240,000. The tolerance of 1e-3 allows an error of 10,240.
    EXPECT_NEAR(s.magnitude(5), 512 * amplitude, 512 * amplitude * 1e-3);
    EXPECT_NEAR(s.magnitude(1019), 512 * amplitude, 512 * amplitude * 1e-3);
    for (int k = 0; k < kN; ++k) {
        if (k != 5 && k != 1019) {
            // The limit is 1024 rather than zero, since rounding the samples to whole numbers
            // leaves a little energy in the other bins.
            ASSERT_LT(s.magnitude(k), 512 * amplitude * 1e-4) << k;
        }
    }
}

// The exponent is positive: a sine of 5 cycles gives +i*N/2*A in bin 5.
TEST(AudioFftTest, UsesThePositiveExponent) {
    // A phase of -pi/2 turns the cosine into a sine. The magnitudes would be the same for either
    // sign of the exponent, so the imaginary parts are checked: a negative exponent would swap the
    // signs of bins 5 and 1019.
    const Spectrum s = fast(tone(5, 20000, -std::numbers::pi / 2));
    EXPECT_NEAR(s.im[5], 512 * 20000.0, 512 * 20000.0 * 1e-3);
    EXPECT_NEAR(s.im[1019], -512 * 20000.0, 512 * 20000.0 * 1e-3);
}

TEST(AudioFftTest, WritesOnlyTheFirst1024Elements) {
    Spectrum s;
    // Marks the spare elements with different non-zero values, so that a write of 0 or a mix-up of
    // the two arrays would show. Longer arrays are accepted; the transform must leave the rest
    // alone.
    s.re[kN] = 7;
    s.im[kN] = 9;
    FFT1024(noise(4), s.re, s.im);
    EXPECT_EQ(s.re[kN], 7);
    EXPECT_EQ(s.im[kN], 9);
}

TEST(AudioFftTest, RejectsShortArrays) {
    Samples x(kN, 0);
    // One element short is the nearest wrong size. Each call shortens a single argument, so the
    // three length checks are tested independently.
    std::vector<float> re(kN), im(kN), shortArray(kN - 1);
    EXPECT_THROW(FFT1024(Samples(kN - 1, 0), re, im), std::invalid_argument);
    EXPECT_THROW(FFT1024(x, shortArray, im), std::invalid_argument);
    EXPECT_THROW(FFT1024(x, re, shortArray), std::invalid_argument);
}

}  // namespace
