/*
 * Checks the hidapi transport without needing a device, and the factory that makes transports by
 * name. The listing test adapts to the machine: it looks into /dev itself and demands an empty
 * list only when no hidraw node is there. The calls on a handle are tried with the invalid one
 * alone.
 */
#include "hid/hidapi_transport.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>

#include "hid/transport_factory.h"

namespace {

// With the error code, opening /dev does not throw; a folder that cannot be read counts as having
// no node.
bool anyHidrawNode() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
        if (entry.path().filename().string().starts_with("hidraw"))
            return true;
    }
    return false;
}

TEST(HidapiTransport, ListsEachHidrawNodeOnce) {
    hid::HidapiTransport transport;
    const std::vector<std::string> paths = transport.listInterfaces();
    if (!anyHidrawNode()) {
        EXPECT_TRUE(paths.empty());
    }
    // hidapi can report one node several times, once for each top-level usage; duplicates would
    // make the set smaller than the list.
    const std::set<std::string> unique(paths.begin(), paths.end());
    EXPECT_EQ(unique.size(), paths.size());
    for (const std::string& path : paths)
        EXPECT_TRUE(path.starts_with("/dev/hidraw")) << path;
}

TEST(HidapiTransport, MissingDeviceGivesAnInvalidHandleAndHarmlessCalls) {
    hid::HidapiTransport transport;
    EXPECT_EQ(transport.open("/dev/hidraw-missing", hid::OpenMode::Blocking), hid::kInvalidHandle);
    // This path exists and can be opened, but it is no HID device.
    EXPECT_EQ(transport.open("/dev/null", hid::OpenMode::Overlapped), hid::kInvalidHandle);

    const hid::Handle handle = hid::kInvalidHandle;
    std::array<uint8_t, 9> buffer{};
    EXPECT_FALSE(transport.attributes(handle));
    EXPECT_FALSE(transport.capabilities(handle));
    EXPECT_FALSE(transport.writeReport(handle, buffer));
    // startRead, cancel and close give no result to check: with the invalid handle they only have
    // to return.
    transport.startRead(handle, buffer);
    EXPECT_EQ(transport.wait(handle, 0), hid::WaitResult::Failed);
    transport.cancel(handle);
    transport.close(handle);
}

// A transport that only tells which factory made it.
class MarkedTransport : public hid::HidapiTransport {
  public:
    explicit MarkedTransport(int mark) : mark(mark) {}
    const int mark;
};

TEST(TransportFactory, ChoosesByName) {
    EXPECT_NE(dynamic_cast<hid::HidapiTransport*>(hid::createTransport("hid").get()), nullptr);
    EXPECT_EQ(hid::createTransport("no-such-transport"), nullptr);
    EXPECT_EQ(hid::createTransport(""), nullptr);

    hid::registerTransport("factory-test", [] { return std::make_unique<MarkedTransport>(1); });
    auto first = hid::createTransport("factory-test");
    // Guards the reference cast below, which would throw on another type.
    ASSERT_NE(dynamic_cast<MarkedTransport*>(first.get()), nullptr);
    EXPECT_EQ(dynamic_cast<MarkedTransport&>(*first).mark, 1);

    // Registering a name again replaces its factory, so the next transport carries mark 2.
    hid::registerTransport("factory-test", [] { return std::make_unique<MarkedTransport>(2); });
    auto second = hid::createTransport("factory-test");
    ASSERT_NE(dynamic_cast<MarkedTransport*>(second.get()), nullptr);
    EXPECT_EQ(dynamic_cast<MarkedTransport&>(*second).mark, 2);
}

}  // namespace
