#pragma once

// The vector kernel of FFT1024. It performs every butterfly of the radix-2 transform with the
// same single-precision operations, in the same order, on the same values as the stage-by-stage
// loop with its twiddle recurrence, so the results are identical bit for bit; only the order in
// which independent butterflies run and where values wait in between differ:
// - the bit-reversed load is a transpose of x seen as a 64 x 16 matrix, done in 8 x 8 blocks;
// - stages 1 to 6 run in registers on tiles of 64 points;
// - stages 7 to 10 run as two passes that each apply two stages to groups of four vectors.
// Included by one translation unit, which compiles it once per instruction set.

#include <cstdint>
#include <cstring>

namespace velmora::AudioFFT::kernel {

// Eight floats processed as one; GCC vector arithmetic rounds every lane exactly like the scalar
// operation. Vectors are passed by reference only, so no function's calling convention depends
// on the instruction set.
using Vec = float __attribute__((vector_size(32)));
using VecMask = int32_t __attribute__((vector_size(32)));
using Int16x8 = int16_t __attribute__((vector_size(16)));
using Int16Mask = int16_t __attribute__((vector_size(16)));

// Lanes of two vectors picked by constant indices (0 .. 2n - 1, the second vector's from n on),
// into `out`. GCC takes the indices as a vector, clang as constants.
template <typename V>
struct MaskOf;
template <>
struct MaskOf<Vec> {
    using type = VecMask;
};
template <>
struct MaskOf<Int16x8> {
    using type = Int16Mask;
};

template <int... Lanes, typename V>
[[gnu::always_inline]] inline void shuffle(V& out, const V& a, const V& b) {
#if defined(__clang__)
    out = __builtin_shufflevector(a, b, Lanes...);
#else
    out = __builtin_shuffle(a, b, typename MaskOf<V>::type{Lanes...});
#endif
}

constexpr int kPoints = 1024;
constexpr int kTile = 64;

// The twiddle factors as the kernel reads them.
struct Twiddles {
    // The sequence of the stage with half size h at [h, 2h).
    alignas(32) float re[kPoints];
    alignas(32) float im[kPoints];
    // Factors 1 to 7 (the stages with half sizes 1, 2 and 4), each repeated over eight lanes.
    alignas(32) float splatRe[8][8];
    alignas(32) float splatIm[8][8];
};

constexpr int reverse3(int v) {
    return (v & 1) << 2 | (v & 2) | (v & 4) >> 2;
}
constexpr int reverse4(int v) {
    return reverse3(v & 7) << 1 | (v & 8) >> 3;
}

[[gnu::always_inline]] inline void load(Vec& v, const float* p) {
    std::memcpy(&v, p, sizeof v);
}
[[gnu::always_inline]] inline void store(float* p, const Vec& v) {
    std::memcpy(p, &v, sizeof v);
}

// One butterfly, exactly as the transform defines it, on eight lanes at once.
[[gnu::always_inline]] inline void butterfly(Vec& rj, Vec& ij, Vec& rk, Vec& ik, const Vec& wr,
                                             const Vec& wi) {
    const Vec tr = wr * rk - wi * ik;
    const Vec ti = wi * rk + wr * ik;
    rk = rj - tr;
    ik = ij - ti;
    rj = rj + tr;
    ij = ij + ti;
}

// v[r] lane c <-> v[c] lane r.
[[gnu::always_inline]] inline void transpose(Vec (&v)[8]) {
    Vec t[8];
    for (int p = 0; p < 8; p += 2) {
        shuffle<0, 8, 1, 9, 4, 12, 5, 13>(t[p], v[p], v[p + 1]);
        shuffle<2, 10, 3, 11, 6, 14, 7, 15>(t[p + 1], v[p], v[p + 1]);
    }
    Vec u[8];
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

// One stage inside a tile: butterflies between vectors `Step` apart in groups of 2 * Step, with
// the twiddles of the stage with half size Half; for Step = Half each butterfly uses one twiddle
// for all lanes, otherwise (Half = 8 * Step) eight consecutive ones along the lanes.
template <int Half, int Step>
[[gnu::always_inline]] inline void tileStage(Vec (&vr)[8], Vec (&vi)[8], const Twiddles& tw) {
    for (int i = 0; i < 8; i += 2 * Step) {
        for (int m = 0; m < Step; ++m) {
            Vec wr, wi;
            if constexpr (Half == Step) {
                load(wr, tw.splatRe[Half + m]);
                load(wi, tw.splatIm[Half + m]);
            } else {
                load(wr, tw.re + Half + 8 * m);
                load(wi, tw.im + Half + 8 * m);
            }
            butterfly(vr[i + m], vi[i + m], vr[i + m + Step], vi[i + m + Step], wr, wi);
        }
    }
}

// Stages 1 to 6 of one tile of 64 points (8 blocks of 8). On entry vector r, lane j holds point
// r of block reverse3(j); the lane order is undone when the tile is turned into rows.
[[gnu::always_inline]] inline void tileStages(Vec (&vr)[8], float* re, float* im,
                                              const Twiddles& tw) {
    Vec vi[8];
    for (Vec& v : vi) {
        v = Vec{};
    }
    // Half sizes 1, 2 and 4 pair whole vectors.
    tileStage<1, 1>(vr, vi, tw);
    tileStage<2, 2>(vr, vi, tw);
    tileStage<4, 4>(vr, vi, tw);
    transpose(vr);
    transpose(vi);
    // Rows in point order: row b holds points 8b..8b+7 of the tile.
    Vec rr[8];
    Vec ri[8];
    for (int b = 0; b < 8; ++b) {
        rr[b] = vr[reverse3(b)];
        ri[b] = vi[reverse3(b)];
    }
    // Half sizes 8, 16 and 32 pair rows.
    tileStage<8, 1>(rr, ri, tw);
    tileStage<16, 2>(rr, ri, tw);
    tileStage<32, 4>(rr, ri, tw);
    for (int b = 0; b < 8; ++b) {
        store(re + 8 * b, rr[b]);
        store(im + 8 * b, ri[b]);
    }
}

// Stages with half sizes `half` and 2 * half together: each group of four vectors a, b, c, d,
// `half` apart, takes the butterflies (a, b) and (c, d) of the first stage and then (a, c) and
// (b, d) of the second.
[[gnu::always_inline]] inline void twoStages(int half, float* re, float* im, const Twiddles& tw) {
    for (int i = 0; i < kPoints; i += 4 * half) {
        for (int m = 0; m < half; m += 8) {
            const int a = i + m;
            const int b = a + half;
            const int c = b + half;
            const int d = c + half;
            Vec ar, ai, br, bi, cr, ci, dr, di, wr, wi;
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

// x(0..1023) into re, im.
[[gnu::always_inline]] inline void transform(const int16_t* x, float* re, float* im,
                                             const Twiddles& tw) {
    // Point n of the transform receives x(RevTab(n)). With n = 64t + 8b + r, RevTab(n) =
    // 128 * reverse3(r) + 16 * reverse3(b) + reverse4(t): row 8 * reverse3(r) + reverse3(b),
    // column reverse4(t) of x seen as 64 rows of 16. So tile t is column reverse4(t).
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
            // Vector r takes rows 8 * reverse3(r) + j in lane j, that is block reverse3(j).
            Vec vr[8];
            for (int r = 0; r < 8; ++r) {
                Int16x8 s;
                std::memcpy(&s, &columns[c][8 * reverse3(r)], sizeof s);
                vr[r] = __builtin_convertvector(s, Vec);
            }
            tileStages(vr, re + kTile * tile, im + kTile * tile, tw);
        }
    }
    twoStages(64, re, im, tw);
    twoStages(256, re, im, tw);
}

}  // namespace velmora::AudioFFT::kernel
