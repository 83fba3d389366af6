#include "wideband/fftw_planner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "wideband/spectrum_estimator.h"

namespace {

using velmora::wideband::loadWisdom;
using velmora::wideband::saveWisdom;

std::filesystem::path scratch(const std::string& name) {
    return std::filesystem::path(testing::TempDir()) /
           (name + "." + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            ".wisdom");
}

// What a plan learnt is saved and loads again; a missing file is no error, a file of something
// else and a file that cannot be written are.
TEST(FftwPlanner, WisdomSavesAndLoads) {
    const velmora::wideband::SpectrumEstimator estimator(256, velmora::wideband::WindowShape::Hann);
    const std::filesystem::path file = scratch("saved");
    saveWisdom(file);
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    EXPECT_TRUE(loadWisdom(file));
    std::filesystem::remove(file);

    EXPECT_FALSE(loadWisdom(scratch("missing")));

    const std::filesystem::path other = scratch("other");
    std::ofstream(other) << "not wisdom\n";
    EXPECT_THROW(loadWisdom(other), std::runtime_error);
    std::filesystem::remove(other);

    EXPECT_THROW(saveWisdom(scratch("no-such-folder") / "file"), std::runtime_error);
}

}  // namespace
