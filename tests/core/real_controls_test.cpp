#include <unistd.h>

#include <filesystem>

#include "automation/loader.h"
#include "core/loaded_controls.h"
#include "hid/transport_factory.h"
#include "main_window_fixture.h"
#include "usb/fake_hid.h"

namespace apptest {
namespace {

std::string programFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

TEST(LoadedControls, MissingLibraryIsAnErrorNamingIt) {
    FakeHost host;
    const std::string empty = std::filesystem::temp_directory_path().string();
    try {
        velmora::LoadedControls controls(host, empty, "hid");
        FAIL() << "no error";
    } catch (const automation::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("libUSB.so"), std::string::npos) << e.what();
    }
}

// The window on the real control libraries, with a scripted board behind the USB control.
class RealControls : public ::testing::Test {
  protected:
    RealControls() : sound(std::make_shared<FakeSoundInput::Shared>()) {
        board.interfaces.push_back({"/dev/hidraw-test"});
        hid::registerTransport("core-test",
                               [this] { return std::make_unique<usbtest::FakeHidRef>(board); });
        velmora::InstrumentSetup setup;
        setup.programFolder = programFolder();
        setup.hardware = "core-test";
        setup.soundInput = [this] { return std::make_unique<FakeSoundInput>(sound); };
        setup.startUp = false;
        window = std::make_unique<velmora::Instrument>(host, std::move(setup));
        panel = &window->panel();
    }
    ~RealControls() override {
        window.reset();
        hid::registerTransport("core-test", nullptr);
    }

    usbtest::FakeHid board;
    FakeHost host;
    std::shared_ptr<FakeSoundInput::Shared> sound;
    std::unique_ptr<velmora::Instrument> window;
    velmora::PanelModel* panel = nullptr;
};

TEST_F(RealControls, StartUpConfiguresTheDisplaysAndAPassDrawsTheTrace) {
    window->acquisition().Form_Load();
    EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;

    // The first write only finds the board: of the 64 port writes of start-up, 63 go out.
    EXPECT_EQ(board.writes.size(), 63u);

    raster::Bitmap& chart = window->loadedControls()->Corvane1().window();
    EXPECT_EQ(chart.width(), 512);
    EXPECT_EQ(chart.height(), 261);
    EXPECT_EQ(window->loadedControls()->Nimbrel1().window().height(), 177);

    panel->click("btnStart");
    // A silent input is a flat trace at -100 dB: the bottom row, in the live trace's blue.
    int blue = 0;
    for (int x = 0; x < chart.width(); ++x)
        blue += chart.pixel(x, 260) == 0xFF0000 ? 1 : 0;
    EXPECT_GT(blue, 500);
}

}  // namespace
}  // namespace apptest
