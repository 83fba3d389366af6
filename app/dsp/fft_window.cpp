#include "dsp/fft_window.h"

#include <cmath>
#include <stdexcept>

#include "dsp/dsp_round.h"

namespace velmora {

void fillWindowTables(WindowTable& winHahn, WindowTable& winBlackman, WindowTable& winBlackHarris) {
    const double pi = 4 * std::atan(1.0);
    for (int n = 0; n < kWindowPoints; ++n) {
        // Dividing by 1023 puts n = 0 and n = 1023 at the same phase, so both ends give 0.5 - 0.5
        // = 0.
        winHahn[n] = static_cast<float>(0.5 - 0.5 * std::cos(2 * pi * n / 1023));
        winBlackman[n] = static_cast<float>(0.42 - 0.5 * std::cos(2 * pi * n / 1023) +
                                            0.08 * std::cos(4 * pi * n / 1023));
        // The ends do not reach zero here: 0.35875 - 0.48829 + 0.14128 - 0.01168 = 0.00006.
        winBlackHarris[n] = static_cast<float>(0.35875 - 0.48829 * std::cos(2 * pi * n / 1023) +
                                               0.14128 * std::cos(4 * pi * n / 1023) -
                                               0.01168 * std::cos(6 * pi * n / 1023));
    }
}

const WindowTable* selectWindow(std::string_view winType, const WindowTable& winHahn,
                                const WindowTable& winBlackman, const WindowTable& winBlackHarris) {
    if (winType == "Hahn") {
        return &winHahn;
    }
    if (winType == "Blackman") {
        return &winBlackman;
    }
    if (winType == "BlackHarris") {
        return &winBlackHarris;
    }
    return nullptr;
}

WindowFigures windowFigures(const WindowTable& window) {
    double sum = 0;
    double squares = 0;
    for (int n = 0; n < kWindowPoints; ++n) {
        sum += window[n];
        squares += static_cast<double>(window[n]) * window[n];
    }
    // A table of ones gives 1024 * 1024 / 1024^2 = 1 bin and a gain of 1.
    return {kWindowPoints * squares / (sum * sum), sum / kWindowPoints};
}

void applyWindow(const WindowTable& window, std::span<const int16_t> rawBuf,
                 std::span<int16_t> isamp) {
    // The last sample read is at index 2 * 1023 = 2046, so 2047 samples are enough.
    if (rawBuf.size() < 2 * kWindowPoints - 1 || isamp.size() < kWindowPoints) {
        throw std::invalid_argument("applyWindow needs 1024 frames and 1024 samples");
    }
    // A 16-bit sample times a Single is exact in double precision, so the only rounding is the
    // final one. The filled windows never exceed 1; the limits only keep a foreign table (values
    // above 1, infinities, NaN) from overflowing the Integer.
    for (int n = 0; n < kWindowPoints; ++n) {
        const double product = static_cast<double>(rawBuf[2 * n]) * window[n];
        const double rounded = roundHalfEvenSmall(product);
        // NaN fails the outer comparison and becomes -32768; limiting has to come before the cast,
        // which is undefined for values outside the target range.
        const double limited =
            rounded > -32768.0 ? (rounded < 32767.0 ? rounded : 32767.0) : -32768.0;
        isamp[n] = static_cast<int16_t>(limited);
    }
}

}  // namespace velmora
