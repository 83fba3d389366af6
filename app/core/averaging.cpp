/*
 * Blends a new level with the remembered one and stores the result as the memory for the next
 * call; without averaging, the memory stays untouched.
 */
#include "core/averaging.h"

#include "core/dsp_round.h"

namespace velmora {

int16_t AverageBin(int16_t x, int16_t& memory, FftAverage average) {
    const double level = x;
    const double mem = memory;
    double smoothed = 0;
    switch (average) {
        case FftAverage::None:
            return x;
        case FftAverage::Low:
            smoothed = level / 4 * 3 + mem / 4;
            break;
        case FftAverage::Med:
            smoothed = level / 2 + mem / 2;
            break;
        // A level of 100 over a memory of 200 gives 25 + 150 = 175.
        case FftAverage::High:
            smoothed = level / 4 + mem / 4 * 3;
            break;
    }
    // A weighted mean of two Integers always fits an Integer.
    memory = static_cast<int16_t>(roundHalfEvenSmall(smoothed));
    return memory;
}

}  // namespace velmora
