/*
 * Loads the built control library at run time and drives it through its two C entry points, as a
 * host would. The fixture opens the library and resolves the pointers; each test asserts that
 * loading worked before calling them. A control must be destroyed before the fixture unloads the
 * library, because its code lives there.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

#include "automation/control.h"
#include "automation/error.h"
#include "fake_hid.h"
#include "fake_site.h"
#include "hid/transport_factory.h"
#include "usb/usb_control.h"

namespace {

using automation::Variant;

class UsbModuleTest : public ::testing::Test {
  protected:
    // A failed load leaves both entry points null, and the test then reports the loader's message.
    UsbModuleTest() : library(dlopen(USB_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL)) {
        if (library != nullptr) {
            create = reinterpret_cast<automation::Control* (*)(const char*, automation::Site*)>(
                dlsym(library, "velmora_create_control"));
            destroy = reinterpret_cast<void (*)(automation::Control*)>(
                dlsym(library, "velmora_destroy_control"));
        }
    }
    ~UsbModuleTest() override {
        if (library != nullptr)
            dlclose(library);
    }

    void* library;
    automation::Control* (*create)(const char*, automation::Site*) = nullptr;
    void (*destroy)(automation::Control*) = nullptr;
};

TEST_F(UsbModuleTest, ExportsOnlyItsEntryPoints) {
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_NE(create, nullptr);
    EXPECT_NE(destroy, nullptr);
    // A mangled C++ member name must not resolve, which shows that internal symbols stay hidden.
    EXPECT_EQ(dlsym(library, "_ZN3usb15BoardConnection10findDeviceEv"), nullptr);

    testsupport::FakeSite site;
    // Creation answers null for a program ID of another control, a null ID and a null site.
    EXPECT_EQ(create("CORVANE.CorvaneCtrl.1", &site), nullptr);
    EXPECT_EQ(create(nullptr, &site), nullptr);
    EXPECT_EQ(create("USB_ActiveX.USB", nullptr), nullptr);
}

TEST_F(UsbModuleTest, LoadedControlReachesARegisteredTransport) {
    ASSERT_NE(library, nullptr) << dlerror();
    usbtest::FakeHid hid;
    hid.interfaces = {{.path = "board"}};
    // Registered here, looked up inside the loaded library: one registry serves both.
    hid::registerTransport("module-test",
                           [&] { return std::make_unique<usbtest::FakeHidRef>(hid); });
    testsupport::FakeSite site;
    site.ambients["Hardware"] = Variant::fromString("module-test");
    automation::Control* control = create("USB_ActiveX.USB", &site);
    ASSERT_NE(control, nullptr);

    EXPECT_TRUE(control->call(usb::dispid::Find_USB_Device).boolean());
    control->call(usb::dispid::WR_P0, {Variant::fromI2(5)});
    ASSERT_EQ(hid.writes.size(), 1u);
    // An error raised inside the library reaches the host as an automation error.
    try {
        // One above the largest byte, 255. Catching it by type also checks that the exception type
        // matches across the library boundary.
        control->call(usb::dispid::WR_P0, {Variant::fromI2(256)});
        ADD_FAILURE() << "no error raised";
    } catch (const automation::AutomationError& error) {
        EXPECT_EQ(error.number(), automation::errors::kOverflow);
    }
    // Must come before the handle count, since destroying the control is what closes its two
    // handles.
    destroy(control);
    EXPECT_EQ(hid.openHandles(), 0u);
    // The registered factory captures the local hid by reference, so it is removed before hid goes
    // out of scope.
    hid::registerTransport("module-test", nullptr);
}

}  // namespace
