#pragma once

// The vector kernel of FFT1024. It performs every butterfly of the radix-2 transform with the
// same single-precision operations, in the same order, on the same values as the stage-by-stage
// loop with its twiddle recurrence, so the results are identical bit for bit; only the order in
// which independent butterflies run and where values wait in between differ:
// - the bit-reversed load is a transpose of x seen as a 64 x 16 matrix, done in 8 x 8 blocks;
// - stages 1 to 6 run in registers on tiles of 64 points (one tile per eight lanes, so a
//   sixteen-lane vector works on two tiles at once);
// - stages 7 to 10 run as two passes that each apply two stages to groups of four vectors.
// The input is real and its imaginary parts start as +0. No value the butterflies store is ever
// -0 (the samples are integers, and each stored value is a sum or difference whose first
// operand is a stored value: x + y and x - y are -0 only when x is), and on
// such values some butterflies are known exactly without their multiplications:
// - twiddle (1, 0) with both imaginary inputs +0: wr * rk - wi * ik = rk and
//   wi * rk + wr * ik = +0, so the butterfly is rj + rk, rj - rk and the imaginary parts stay
//   +0 (all of stage 1, half of stage 2, a quarter of stage 3);
// - twiddle (wr, 1) with wr > 0 (the recurrence's approximation of i in stages 2 and 3) with
//   both imaginary inputs +0: wr * rk - 1 * ik = wr * rk and 1 * rk + wr * ik = rk, so the
//   imaginary outputs are +0 - rk and +0 + rk = rk.
// Every other butterfly runs in full.
// Included by one translation unit, which compiles it once per instruction set.

#include <cstdint>
#include <cstring>

namespace velmora::AudioFFT::kernel {

// Eight or sixteen floats processed as one; GCC vector arithmetic rounds every lane exactly like
// the scalar operation. Vectors are passed by reference only, so no function's calling
// convention depends on the instruction set.
template <int W>
struct Lanes;
template <>
struct Lanes<8> {
    using Vec = float __attribute__((vector_size(32)));
    using Mask = int32_t __attribute__((vector_size(32)));
    using Int16s = int16_t __attribute__((vector_size(16)));
};
template <>
struct Lanes<16> {
    using Vec = float __attribute__((vector_size(64)));
    using Mask = int32_t __attribute__((vector_size(64)));
    using Int16s = int16_t __attribute__((vector_size(32)));
};

using Int16x8 = int16_t __attribute__((vector_size(16)));
using Int16Mask = int16_t __attribute__((vector_size(16)));

// Lane `lane` of a W-lane shuffle that applies the eight-lane pattern p (0 .. 15, the second
// vector's lanes from 8 on) to each group of eight lanes.
constexpr int groupLane(int p, int lane, int w) {
    const int group = lane / 8;
    return p < 8 ? 8 * group + p : w + 8 * group + p - 8;
}

// Lanes of two vectors picked by an eight-lane pattern, in every group of eight lanes, into
// `out`. GCC takes the indices as a vector, clang as constants.
template <int... P, typename V>
[[gnu::always_inline]] inline void shuffle(V& out, const V& a, const V& b) {
    constexpr int w = sizeof(V) / sizeof(a[0]);
    static_assert(sizeof...(P) == 8 && (w == 8 || w == 16));
#if defined(__clang__)
    if constexpr (w == 8) {
        out = __builtin_shufflevector(a, b, groupLane(P, 0, 8)...);
    } else {
        out = __builtin_shufflevector(a, b, groupLane(P, 0, 16)..., groupLane(P, 8, 16)...);
    }
#else
    if constexpr (sizeof(a[0]) == 2) {
        out = __builtin_shuffle(a, b, Int16Mask{P...});
    } else if constexpr (w == 8) {
        out = __builtin_shuffle(a, b, Lanes<8>::Mask{groupLane(P, 0, 8)...});
    } else {
        out = __builtin_shuffle(a, b,
                                Lanes<16>::Mask{groupLane(P, 0, 16)..., groupLane(P, 8, 16)...});
    }
#endif
}

constexpr int kPoints = 1024;
constexpr int kTile = 64;
constexpr int kMaxLanes = 16;

// The twiddle factors as the kernel reads them.
struct Twiddles {
    // The sequence of the stage with half size h at [h, 2h).
    alignas(64) float re[kPoints];
    alignas(64) float im[kPoints];
    // Factors 1 to 7 (the stages with half sizes 1, 2 and 4), each repeated over all lanes.
    alignas(64) float splatRe[8][kMaxLanes];
    alignas(64) float splatIm[8][kMaxLanes];
    // Factors 8k to 8k + 7 (k = 1 .. 7: the stages with half sizes 8, 16 and 32), repeated in
    // every group of eight lanes.
    alignas(64) float rowRe[8][kMaxLanes];
    alignas(64) float rowIm[8][kMaxLanes];
};

constexpr int reverse3(int v) {
    return (v & 1) << 2 | (v & 2) | (v & 4) >> 2;
}
constexpr int reverse4(int v) {
    return reverse3(v & 7) << 1 | (v & 8) >> 3;
}

template <typename V>
[[gnu::always_inline]] inline void load(V& v, const float* p) {
    std::memcpy(&v, p, sizeof v);
}
template <typename V>
[[gnu::always_inline]] inline void store(float* p, const V& v) {
    std::memcpy(p, &v, sizeof v);
}

// One butterfly, exactly as the transform defines it, on all lanes at once.
template <typename V>
[[gnu::always_inline]] inline void butterfly(V& rj, V& ij, V& rk, V& ik, const V& wr, const V& wi) {
    const V tr = wr * rk - wi * ik;
    const V ti = wi * rk + wr * ik;
    rk = rj - tr;
    ik = ij - ti;
    rj = rj + tr;
    ij = ij + ti;
}

// The butterfly with twiddle (1, 0) on real inputs (both imaginary parts +0, which they stay).
template <typename V>
[[gnu::always_inline]] inline void realButterfly(V& rj, V& rk) {
    const V tr = rk;
    rk = rj - tr;
    rj = rj + tr;
}

// The butterfly with twiddle (wr, 1), wr > 0, on real inputs.
template <typename V>
[[gnu::always_inline]] inline void quarterButterfly(V& rj, V& ij, V& rk, V& ik, const V& wr) {
    const V tr = wr * rk;
    ik = V{} - rk;
    ij = rk;
    rk = rj - tr;
    rj = rj + tr;
}

// v[r] lane c <-> v[c] lane r, in every group of eight lanes.
template <typename V>
[[gnu::always_inline]] inline void transpose(V (&v)[8]) {
    V t[8];
    for (int p = 0; p < 8; p += 2) {
        shuffle<0, 8, 1, 9, 4, 12, 5, 13>(t[p], v[p], v[p + 1]);
        shuffle<2, 10, 3, 11, 6, 14, 7, 15>(t[p + 1], v[p], v[p + 1]);
    }
    V u[8];
    for (int p = 0; p < 8; p += 4) {
        for (int q = 0; q < 2; ++q) {
            shuffle<0, 1, 8, 9, 4, 5, 12, 13>(u[p + 2 * q], t[p + q], t[p + q + 2]);
            shuffle<2, 3, 10, 11, 6, 7, 14, 15>(u[p + 2 * q + 1], t[p + q], t[p + q + 2]);
        }
    }
    for (int p = 0; p < 4; ++p) {
        shuffle<0, 1, 2, 3, 8, 9, 10, 11>(v[p], u[p], u[p + 4]);
        shuffle<4, 5, 6, 7, 12, 13, 14, 15>(v[p + 4], u[p], u[p + 4]);
    }
}

// The same for eight 16-bit integers.
[[gnu::always_inline]] inline void transpose(Int16x8 (&v)[8]) {
    Int16x8 a[8];
    for (int p = 0; p < 8; p += 2) {
        shuffle<0, 8, 1, 9, 2, 10, 3, 11>(a[p], v[p], v[p + 1]);
        shuffle<4, 12, 5, 13, 6, 14, 7, 15>(a[p + 1], v[p], v[p + 1]);
    }
    Int16x8 b[8];
    for (int p = 0; p < 8; p += 4) {
        for (int q = 0; q < 2; ++q) {
            shuffle<0, 1, 8, 9, 2, 3, 10, 11>(b[p + 2 * q], a[p + q], a[p + q + 2]);
            shuffle<4, 5, 12, 13, 6, 7, 14, 15>(b[p + 2 * q + 1], a[p + q], a[p + q + 2]);
        }
    }
    for (int p = 0; p < 4; ++p) {
        shuffle<0, 1, 2, 3, 8, 9, 10, 11>(v[2 * p], b[p], b[p + 4]);
        shuffle<4, 5, 6, 7, 12, 13, 14, 15>(v[2 * p + 1], b[p], b[p + 4]);
    }
}

// Which butterflies of a stage inside a tile take a shortcut: those with the twiddle (1, 0)
// (m = 0) and, on real inputs, the one with the twiddle (wr, 1) (m = Half / 2).
enum class Inputs { Complex, RealAtZero, RealAtZeroAndQuarter };

// One stage inside a tile: butterflies between vectors `Step` apart in groups of 2 * Step, with
// the twiddles of the stage with half size Half; for Step = Half each butterfly uses one twiddle
// for all lanes, otherwise (Half = 8 * Step) eight consecutive ones along each group of lanes.
template <int Half, int Step, Inputs Kind, typename V>
[[gnu::always_inline]] inline void tileStage(V (&vr)[8], V (&vi)[8], const Twiddles& tw) {
    for (int i = 0; i < 8; i += 2 * Step) {
        for (int m = 0; m < Step; ++m) {
            V& rj = vr[i + m];
            V& ij = vi[i + m];
            V& rk = vr[i + m + Step];
            V& ik = vi[i + m + Step];
            if (Kind != Inputs::Complex && m == 0) {
                realButterfly(rj, rk);
                continue;
            }
            V wr, wi;
            if constexpr (Half == Step) {
                load(wr, tw.splatRe[Half + m]);
                if (Kind == Inputs::RealAtZeroAndQuarter && 2 * m == Half) {
                    quarterButterfly(rj, ij, rk, ik, wr);
                    continue;
                }
                load(wi, tw.splatIm[Half + m]);
            } else {
                load(wr, tw.rowRe[Half / 8 + m]);
                load(wi, tw.rowIm[Half / 8 + m]);
            }
            butterfly(rj, ij, rk, ik, wr, wi);
        }
    }
}

// Stages 1 to 6 of the tiles of one vector (W / 8 tiles of 64 points, 8 blocks of 8 each). On
// entry vector r, lane j of each group holds point r of block reverse3(j) of that group's tile;
// the lane order is undone when the tile is turned into rows. Group g's tile goes to
// re[g], im[g].
template <typename V>
[[gnu::always_inline]] inline void tileStages(V (&vr)[8], float* const* re, float* const* im,
                                              const Twiddles& tw) {
    constexpr int groups = sizeof(V) / sizeof(float) / 8;
    V vi[8];
    for (V& v : vi) {
        v = V{};
    }
    // Half sizes 1, 2 and 4 pair whole vectors. Real inputs meet twiddle 0 in all three
    // stages (vectors 0 and 4 stay real through stage 2) and twiddle Half / 2 in stages 2
    // (after stage 1 all is real) and 3 (vectors 2 and 6 stay real through stage 2).
    tileStage<1, 1, Inputs::RealAtZero>(vr, vi, tw);
    tileStage<2, 2, Inputs::RealAtZeroAndQuarter>(vr, vi, tw);
    tileStage<4, 4, Inputs::RealAtZeroAndQuarter>(vr, vi, tw);
    transpose(vr);
    transpose(vi);
    // Rows in point order: row b holds points 8b..8b+7 of the tile.
    V rr[8];
    V ri[8];
    for (int b = 0; b < 8; ++b) {
        rr[b] = vr[reverse3(b)];
        ri[b] = vi[reverse3(b)];
    }
    // Half sizes 8, 16 and 32 pair rows.
    tileStage<8, 1, Inputs::Complex>(rr, ri, tw);
    tileStage<16, 2, Inputs::Complex>(rr, ri, tw);
    tileStage<32, 4, Inputs::Complex>(rr, ri, tw);
    for (int g = 0; g < groups; ++g) {
        for (int b = 0; b < 8; ++b) {
            std::memcpy(re[g] + 8 * b, reinterpret_cast<const float*>(&rr[b]) + 8 * g,
                        8 * sizeof(float));
            std::memcpy(im[g] + 8 * b, reinterpret_cast<const float*>(&ri[b]) + 8 * g,
                        8 * sizeof(float));
        }
    }
}

// Stages with half sizes `half` and 2 * half together: each group of four vectors a, b, c, d,
// `half` apart, takes the butterflies (a, b) and (c, d) of the first stage and then (a, c) and
// (b, d) of the second.
template <typename V>
[[gnu::always_inline]] inline void twoStages(int half, float* re, float* im, const Twiddles& tw) {
    constexpr int w = sizeof(V) / sizeof(float);
    for (int i = 0; i < kPoints; i += 4 * half) {
        for (int m = 0; m < half; m += w) {
            const int a = i + m;
            const int b = a + half;
            const int c = b + half;
            const int d = c + half;
            V ar, ai, br, bi, cr, ci, dr, di, wr, wi;
            load(ar, re + a);
            load(ai, im + a);
            load(br, re + b);
            load(bi, im + b);
            load(cr, re + c);
            load(ci, im + c);
            load(dr, re + d);
            load(di, im + d);
            load(wr, tw.re + half + m);
            load(wi, tw.im + half + m);
            butterfly(ar, ai, br, bi, wr, wi);
            butterfly(cr, ci, dr, di, wr, wi);
            load(wr, tw.re + 2 * half + m);
            load(wi, tw.im + 2 * half + m);
            butterfly(ar, ai, cr, ci, wr, wi);
            load(wr, tw.re + 3 * half + m);
            load(wi, tw.im + 3 * half + m);
            butterfly(br, bi, dr, di, wr, wi);
            store(re + a, ar);
            store(im + a, ai);
            store(re + b, br);
            store(im + b, bi);
            store(re + c, cr);
            store(im + c, ci);
            store(re + d, dr);
            store(im + d, di);
        }
    }
}

// Point n of the transform receives x(RevTab(n)). With n = 64t + 8b + r, RevTab(n) =
// 128 * reverse3(r) + 16 * reverse3(b) + reverse4(t): row 8 * reverse3(r) + reverse3(b), column
// reverse4(t) of x seen as 64 rows of 16. So tile t is column reverse4(t), and its vector r
// (lane j: block reverse3(j)) holds rows 8 * reverse3(r) .. 8 * reverse3(r) + 7 of that column.

// Eight lanes: the columns are gathered as 16-bit integers, eight by eight, and each tile's
// vectors are converted as they are needed.
[[gnu::always_inline]] inline void tilesOf8(const int16_t* x, float* re, float* im,
                                            const Twiddles& tw) {
    using Vec = Lanes<8>::Vec;
    for (int half = 0; half < 2; ++half) {
        // Columns 8 * half .. 8 * half + 7, each as 64 samples in row order.
        alignas(32) int16_t columns[8][64];
        for (int rowBlock = 0; rowBlock < 8; ++rowBlock) {
            Int16x8 v[8];
            for (int j = 0; j < 8; ++j) {
                std::memcpy(&v[j], x + 16 * (8 * rowBlock + j) + 8 * half, sizeof v[j]);
            }
            transpose(v);
            for (int c = 0; c < 8; ++c) {
                std::memcpy(&columns[c][8 * rowBlock], &v[c], sizeof v[c]);
            }
        }
        for (int c = 0; c < 8; ++c) {
            const int tile = reverse4(8 * half + c);
            float* tileRe[] = {re + kTile * tile};
            float* tileIm[] = {im + kTile * tile};
            Vec vr[8];
            for (int r = 0; r < 8; ++r) {
                Int16x8 s;
                std::memcpy(&s, &columns[c][8 * reverse3(r)], sizeof s);
                vr[r] = __builtin_convertvector(s, Vec);
            }
            tileStages(vr, tileRe, tileIm, tw);
        }
    }
}

// Sixteen lanes: whole rows of x are converted at once; transposing eight of them in both
// groups of eight lanes gives, in vector c, column c in the first group and column 8 + c in the
// second, which makes the tiles of columns c and 8 + c one pair.
[[gnu::always_inline]] inline void tilesOf16(const int16_t* x, float* re, float* im,
                                             const Twiddles& tw) {
    using Vec = Lanes<16>::Vec;
    using Int16s = Lanes<16>::Int16s;
    // pairs[c][r]: vector r of the tiles of columns c and 8 + c.
    alignas(64) Vec pairs[8][8];
    for (int rowBlock = 0; rowBlock < 8; ++rowBlock) {
        Vec v[8];
        for (int j = 0; j < 8; ++j) {
            Int16s s;
            std::memcpy(&s, x + 16 * (8 * rowBlock + j), sizeof s);
            v[j] = __builtin_convertvector(s, Vec);
        }
        transpose(v);
        for (int c = 0; c < 8; ++c) {
            pairs[c][reverse3(rowBlock)] = v[c];
        }
    }
    for (int c = 0; c < 8; ++c) {
        const int first = reverse4(c);
        const int second = reverse4(8 + c);
        float* tileRe[] = {re + kTile * first, re + kTile * second};
        float* tileIm[] = {im + kTile * first, im + kTile * second};
        tileStages(pairs[c], tileRe, tileIm, tw);
    }
}

// x(0..1023) into re, im, W lanes at a time.
template <int W>
[[gnu::always_inline]] inline void transform(const int16_t* x, float* re, float* im,
                                             const Twiddles& tw) {
    using Vec = typename Lanes<W>::Vec;
    if constexpr (W == 8) {
        tilesOf8(x, re, im, tw);
    } else {
        tilesOf16(x, re, im, tw);
    }
    twoStages<Vec>(64, re, im, tw);
    twoStages<Vec>(256, re, im, tw);
}

}  // namespace velmora::AudioFFT::kernel
