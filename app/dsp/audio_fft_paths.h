#pragma once

#include <cstdint>
#include <span>

namespace velmora::AudioFFT::detail {

// The machine code paths of FFT1024. They perform the same operations and give identical
// results; FFT1024 takes the fastest one the processor supports. A processor that runs a path
// runs every path listed before it.
enum class Path { Portable, Avx2, Avx512 };

bool available(Path path);

void FFT1024On(Path path, std::span<const int16_t> x, std::span<float> re, std::span<float> im);

}  // namespace velmora::AudioFFT::detail
