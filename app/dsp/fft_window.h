#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmora {

inline constexpr int kWindowPoints = 1024;

// A window table as the state record holds it: Single(0 To 1024), elements 0..1023 filled,
// element 1024 left as it is (0).
using WindowTable = std::array<float, kWindowPoints + 1>;

// Fills the Hann, Blackman and Blackman-Harris tables over n = 0..1023 (symmetric, with the
// ends at 0 and 1023), computed in double precision and stored as Single.
void fillWindowTables(WindowTable& winHahn, WindowTable& winBlackman, WindowTable& winBlackHarris);

// The table named by WinType: "Hahn", "Blackman" or "BlackHarris"; nullptr for any other text.
const WindowTable* selectWindow(std::string_view winType, const WindowTable& winHahn,
                                const WindowTable& winBlackman, const WindowTable& winBlackHarris);

// What a window does to the levels, over n = 0..1023: its equivalent noise bandwidth in bins,
// N x sum(w^2) / sum(w)^2 (the width of the rectangular filter that passes as much white noise
// as one bin), and its coherent gain, sum(w) / N (what it leaves of a carrier's amplitude).
struct WindowFigures {
    double enbwBins = 0;
    double coherentGain = 0;
};
WindowFigures windowFigures(const WindowTable& window);

// Isamp(n) = RawBuf(2n) * window(n) for n = 0..1023, the exact product rounded to the nearest
// integer, ties to even. rawBuf holds interleaved I/Q frames (at least 2047 samples), isamp at
// least 1024 elements (std::invalid_argument otherwise); only the I samples are read.
void applyWindow(const WindowTable& window, std::span<const int16_t> rawBuf,
                 std::span<int16_t> isamp);

}  // namespace velmora
