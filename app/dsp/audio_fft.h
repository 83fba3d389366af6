#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace velmora::AudioFFT {

inline constexpr int kPoints = 1024;

// value's lowest `bits` bits in reverse order (1 -> 512, 3 -> 768 for 10 bits). Meant for up to
// 31 bits.
int32_t BitRev(int32_t value, uint8_t bits);

// Builds the bit-reverse table and the twiddle factors of the ten stages. Start-up calls it so
// that the first pass does not pay for it; FFT1024 builds them itself when it has not run.
void BuildRevTab();

// RevTab(i) = i with its 10 low bits reversed.
const std::array<int32_t, kPoints>& RevTab();

// The fixed transform of every pass: x(0..1023) into re(0..1023), im(0..1023), single
// precision, X(k) = sum of x(n) * e^(+i*2*pi*n*k/1024), no scaling. Each span must hold at least
// 1024 elements (std::invalid_argument otherwise).
void FFT1024(std::span<const int16_t> x, std::span<float> re, std::span<float> im);

}  // namespace velmora::AudioFFT
