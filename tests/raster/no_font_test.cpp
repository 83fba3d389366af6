/*
 * Points fontconfig at a temporary configuration without font folders, then checks that measuring
 * and drawing text both throw std::runtime_error, measuring with a message that contains "no
 * monospace font".
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "raster/painter.h"

namespace raster {
namespace {

// A fontconfig configuration that names no font folder: nothing can be found.
TEST(NoFont, TextAndMeasureRaiseAClearError) {
    const std::string path = ::testing::TempDir() + "raster_no_fonts.conf";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", file);
    std::fclose(file);
    // Fontconfig reads this variable when it loads its configuration, so it is set before the
    // first call that looks for a font.
    ASSERT_EQ(setenv("FONTCONFIG_FILE", path.c_str(), 1), 0);

    try {
        measureText("x");
        FAIL() << "measureText found a font";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("no monospace font"), std::string::npos)
            << error.what();
    }
    Bitmap bitmap(4, 4);
    EXPECT_THROW(Painter(bitmap).text(0, 0, "x", 0), std::runtime_error);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace raster
