/*
 * Loads the built control library from its path and checks that it creates the chart by name, that
 * properties work across the library boundary, and that unknown ids and names raise errors.
 */
#include <gtest/gtest.h>

#include "automation/error.h"
#include "automation/loader.h"
#include "chart/dispids.h"
#include "fake_site.h"

namespace {

// The library as the program opens it.
TEST(CorvaneModuleTest, CreatesOnlyTheChart) {
    automation::ControlLibrary library(CORVANE_LIBRARY_PATH);
    testsupport::FakeSite site;
    {
        // The inner block destroys the chart while the site and library still exist.
        automation::ControlPtr chart = library.create("CORVANE.CorvaneCtrl.1", site);
        ASSERT_NE(chart, nullptr);
        site.attach(chart.get());
        site.resize(512, 261);
        chart->put(corvane::dispid::kStep, automation::Variant::fromI2(-2));
        EXPECT_EQ(chart->get(corvane::dispid::kStep).i2(), -2);
        EXPECT_EQ(chart->get(corvane::dispid::kXmax).i4(), 512);
        EXPECT_THROW(chart->get(1000), automation::AutomationError);
    }
    EXPECT_THROW(library.create("NIMBREL.NimbrelCtrl.1", site), automation::LoadError);
}

}  // namespace
