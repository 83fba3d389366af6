/*
 * Tests loading control libraries at run time, with a fixture library that holds one control and
 * another that lacks the entry points. Controls are created with a fake site, which records the
 * events they fire, and are then driven by DISPID. Two kinds of failure are told apart: a
 * LoadError, checked by its text, for loading and creating, and an AutomationError, checked by its
 * number, for calls on a control.
 */
#include "automation/loader.h"

#include <gtest/gtest.h>

#include <string>

#include "automation/error.h"
#include "fake_site.h"

namespace {

using automation::AutomationError;
using automation::ControlLibrary;
using automation::LoadError;
using automation::Variant;

constexpr const char* kFixtureId = "VELMORA.Fixture.1";

// The LoadError raised by `load`, or "" when none was raised.
template <typename Load>
std::string loadErrorOf(Load load) {
    try {
        load();
    } catch (const LoadError& e) {
        return e.what();
    }
    return "";
}

// Gives the number of the AutomationError that `call` raises, or 0 when it returns normally. Other
// exceptions pass through and fail the test.
int errorNumberOf(auto call) {
    try {
        call();
    } catch (const AutomationError& e) {
        return e.number();
    }
    return 0;
}

TEST(ControlLibrary, CreatesAControlThatAnswersByDispId) {
    // Locals are destroyed in reverse order, so the control goes first, while its site and its
    // library's code are still there.
    ControlLibrary library(FIXTURE_CONTROL_PATH);
    testsupport::FakeSite site;
    automation::ControlPtr control = library.create(kFixtureId, site);
    ASSERT_NE(control, nullptr);

    EXPECT_EQ(control->get(1).i2(), 7);
    // The string is converted on its way in, with the comma taken as a digit separator.
    control->put(1, Variant::fromString("1,234"));
    EXPECT_EQ(control->get(1).toI4(), 1234);
    EXPECT_TRUE(control->isModified());

    // The index may come as I2 or I4, and -2.5 reads back as -2, so a half is not rounded away
    // from zero.
    control->putIndexed(2, Variant::fromI2(3), Variant::fromR8(-2.5));
    EXPECT_EQ(control->get(2, {Variant::fromI4(3)}).i4(), -2);

    control->call(3, {Variant::fromI2(42)});
    ASSERT_EQ(site.events.size(), 1u);
    EXPECT_EQ(site.events[0].id, 1);
    EXPECT_EQ(site.events[0].args.at(0).i4(), 42);
}

TEST(ControlLibrary, ControlErrorsCrossTheLibraryBoundary) {
    ControlLibrary library(FIXTURE_CONTROL_PATH);
    testsupport::FakeSite site;
    automation::ControlPtr control = library.create(kFixtureId, site);

    // The numbers stand for an unsupported member (438), a wrong argument count (450), a 16-bit
    // overflow (6), a string that is no number (13) and an index past the last item, 3 (381).
    EXPECT_EQ(errorNumberOf([&] { control->get(99); }), 438);
    EXPECT_EQ(errorNumberOf([&] { control->get(1, {Variant::fromI2(0)}); }), 450);
    EXPECT_EQ(errorNumberOf([&] { control->put(1, Variant::fromI4(70000)); }), 6);
    EXPECT_EQ(errorNumberOf([&] { control->put(1, Variant::fromString("many")); }), 13);
    EXPECT_EQ(errorNumberOf([&] { control->get(2, {Variant::fromI2(4)}); }), 381);
    // None of the failed calls may have changed the value from its start of 7.
    EXPECT_EQ(control->get(1).i2(), 7);
}

TEST(ControlLibrary, StoredStateRoundTripsThroughALoadedControl) {
    ControlLibrary library(FIXTURE_CONTROL_PATH);
    testsupport::FakeSite site;
    automation::ControlPtr control = library.create(kFixtureId, site);
    control->put(1, Variant::fromI2(-300));

    const std::vector<uint8_t> bytes =
        automation::saveStream(*control, automation::extentFromPixels(512, 261));
    // The put above set the flag, and saving clears it.
    EXPECT_FALSE(control->isModified());

    automation::ControlPtr fresh = library.create(kFixtureId, site);
    // Neither the default nor the stored value, so -300 can only come from the stream; the put
    // also sets the flag that loading has to clear.
    fresh->put(1, Variant::fromI2(1));
    const std::optional<automation::Extent> extent = automation::loadStream(*fresh, bytes);
    ASSERT_TRUE(extent.has_value());
    EXPECT_EQ(automation::pixelsFromExtent(*extent), std::make_pair(512, 261));
    EXPECT_EQ(fresh->get(1).i2(), -300);
    EXPECT_FALSE(fresh->isModified());
}

TEST(ControlLibrary, LoadErrorsNameTheLibraryAndTheReason) {
    testsupport::FakeSite site;
    const std::string missing = std::string(FIXTURE_CONTROL_PATH) + ".missing";
    const std::string noFile = loadErrorOf([&] { ControlLibrary library(missing); });
    EXPECT_NE(noFile.find("cannot load control library " + missing), std::string::npos) << noFile;
    EXPECT_NE(noFile.find("No such file"), std::string::npos) << noFile;

    const std::string noEntry = loadErrorOf([&] { ControlLibrary library(FIXTURE_NO_ENTRY_PATH); });
    EXPECT_EQ(noEntry, std::string("control library ") + FIXTURE_NO_ENTRY_PATH +
                           " has no entry point velmora_create_control");

    ControlLibrary library(FIXTURE_CONTROL_PATH);
    const std::string unknown = loadErrorOf([&] { library.create("NIMBREL.NimbrelCtrl.1", site); });
    EXPECT_EQ(unknown, std::string("control library ") + FIXTURE_CONTROL_PATH +
                           " does not hold the control \"NIMBREL.NimbrelCtrl.1\"");
}

TEST(ControlLibrary, ABareFileNameIsNotLookedUpInTheSystemFolders) {
    // libc is in every system library folder but not in the working directory.
    const std::string error = loadErrorOf([] { ControlLibrary library("libc.so.6"); });
    EXPECT_NE(error.find("cannot load control library libc.so.6"), std::string::npos) << error;
}

}  // namespace
