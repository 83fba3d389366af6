#include "dsp/averaging.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using velmora::AverageBin;
using velmora::FftAverage;

// A jump from 0 to 1000 held for three passes; halves round to the even neighbour.
TEST(AverageBinTest, JumpSequences) {
    struct Case {
        FftAverage average;
        std::array<int16_t, 3> levels;
    };
    for (const Case& c :
         {Case{FftAverage::Low, {750, 938, 984}}, Case{FftAverage::Med, {500, 750, 875}},
          Case{FftAverage::High, {250, 438, 578}}}) {
        int16_t memory = 0;
        for (int16_t expected : c.levels) {
            EXPECT_EQ(AverageBin(1000, memory, c.average), expected);
            EXPECT_EQ(memory, expected);
        }
    }
}

TEST(AverageBinTest, NoneKeepsTheLevelAndTheMemory) {
    int16_t memory = 123;
    EXPECT_EQ(AverageBin(1000, memory, FftAverage::None), 1000);
    EXPECT_EQ(memory, 123);
    // The next averaged pass starts from the kept memory.
    EXPECT_EQ(AverageBin(1000, memory, FftAverage::Med), 562);  // 561.5 -> 562
}

// A constant level is reached with "med"; the rounding of the other weights may settle a step
// or two short of it, and the level then stays put.
TEST(AverageBinTest, ConstantLevelSettles) {
    struct Case {
        FftAverage average;
        int16_t settled;
    };
    for (const Case& c :
         {Case{FftAverage::Low, 1000}, Case{FftAverage::Med, 1000}, Case{FftAverage::High, 998}}) {
        int16_t memory = 0;
        for (int pass = 0; pass < 40; ++pass) {
            AverageBin(1000, memory, c.average);
        }
        EXPECT_EQ(memory, c.settled);
        EXPECT_EQ(AverageBin(1000, memory, c.average), c.settled);
    }
}

TEST(AverageBinsTest, EqualsAverageBinForEveryCell) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> level(0, 32767);
    std::vector<int16_t> levels(513), memory(513);
    for (size_t n = 0; n < levels.size(); ++n) {
        levels[n] = static_cast<int16_t>(level(rng));
        memory[n] = static_cast<int16_t>(level(rng));
    }
    for (FftAverage average :
         {FftAverage::None, FftAverage::Low, FftAverage::Med, FftAverage::High}) {
        std::vector<int16_t> batchLevels = levels, batchMemory = memory;
        std::vector<int16_t> oneLevels = levels, oneMemory = memory;
        velmora::averageBins(batchLevels, batchMemory, average);
        for (size_t n = 0; n < levels.size(); ++n) {
            oneLevels[n] = AverageBin(oneLevels[n], oneMemory[n], average);
        }
        EXPECT_EQ(batchLevels, oneLevels);
        EXPECT_EQ(batchMemory, oneMemory);
    }
    std::vector<int16_t> shortMemory(512);
    EXPECT_THROW(velmora::averageBins(levels, shortMemory, FftAverage::Med), std::invalid_argument);
}

}  // namespace
