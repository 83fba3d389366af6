#pragma once

#include <cstdint>
#include <span>

namespace velmora {

// The "FFT Ave" choice: "none", "low", "med", "high".
enum class FftAverage { None, Low, Med, High };

// Smooths one display level x with its memory cell and returns the new level, rounded to the
// nearest integer with ties to even; the memory takes the result. "low" follows x most closely
// (x/4*3 + memory/4), "med" halves (x/2 + memory/2), "high" smooths most (x/4 + memory/4*3).
// With "none" x is returned and the memory keeps its value.
int16_t AverageBin(int16_t x, int16_t& memory, FftAverage average);

// The weight AverageBin gives the newest level: 1 for "none", 0.75, 0.5 and 0.25 for "low",
// "med" and "high".
double newestLevelWeight(FftAverage average);

// AverageBin for every level with the memory cell of the same index, in place. memory must hold
// at least as many cells as levels (std::invalid_argument otherwise).
void averageBins(std::span<int16_t> levels, std::span<int16_t> memory, FftAverage average);

}  // namespace velmora
