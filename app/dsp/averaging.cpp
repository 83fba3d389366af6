/*
 * Smooths display levels across successive calls by mixing each new level with the result kept in
 * its memory cell. averageBins chooses the weighting once and then runs a loop compiled for it,
 * while AverageBin handles a single level; both go through smooth, so equal inputs give equal
 * results. The cells hold rounded values, and these feed the next call.
 */
#include "dsp/averaging.h"

#include <stdexcept>

#include "dsp/dsp_round.h"

namespace velmora {

namespace {

// The weighted mean of the selected option in double precision (exact for Integers), rounded.
// A weighted mean of two Integers always fits an Integer.
template <FftAverage Average>
int16_t smooth(int16_t x, int16_t memory) {
    const double level = x;
    const double mem = memory;
    double smoothed = 0;
    if constexpr (Average == FftAverage::Low) {
        smoothed = level / 4 * 3 + mem / 4;
    } else if constexpr (Average == FftAverage::Med) {
        smoothed = level / 2 + mem / 2;
    } else {
        // With x = 100 and memory = 98 this is 25 + 73.5 = 98.5, which rounds to the even 98, so a
        // steady input can settle just short of its own level.
        smoothed = level / 4 + mem / 4 * 3;
    }
    return static_cast<int16_t>(roundHalfEvenSmall(smoothed));
}

template <FftAverage Average>
void smoothAll(std::span<int16_t> levels, std::span<int16_t> memory) {
    int16_t* l = levels.data();
    int16_t* m = memory.data();
    for (size_t n = 0; n < levels.size(); ++n) {
        m[n] = smooth<Average>(l[n], m[n]);
        l[n] = m[n];
    }
}

}  // namespace

int16_t AverageBin(int16_t x, int16_t& memory, FftAverage average) {
    switch (average) {
        case FftAverage::None:
            return x;
        case FftAverage::Low:
            memory = smooth<FftAverage::Low>(x, memory);
            break;
        case FftAverage::Med:
            memory = smooth<FftAverage::Med>(x, memory);
            break;
        case FftAverage::High:
            memory = smooth<FftAverage::High>(x, memory);
            break;
    }
    return memory;
}

double newestLevelWeight(FftAverage average) {
    switch (average) {
        case FftAverage::Low:
            return 0.75;
        case FftAverage::Med:
            return 0.5;
        case FftAverage::High:
            return 0.25;
        case FftAverage::None:
            break;
    }
    return 1;
}

void averageBins(std::span<int16_t> levels, std::span<int16_t> memory, FftAverage average) {
    // Checked before the option is looked at, so short memory throws even for None, and nothing
    // has been changed by then.
    if (memory.size() < levels.size()) {
        throw std::invalid_argument("averageBins needs a memory cell for every level");
    }
    switch (average) {
        case FftAverage::None:
            // The cells keep their old contents, so a later switch to another option mixes its
            // first levels with them.
            break;
        case FftAverage::Low:
            smoothAll<FftAverage::Low>(levels, memory);
            break;
        case FftAverage::Med:
            smoothAll<FftAverage::Med>(levels, memory);
            break;
        case FftAverage::High:
            smoothAll<FftAverage::High>(levels, memory);
            break;
    }
}

}  // namespace velmora
