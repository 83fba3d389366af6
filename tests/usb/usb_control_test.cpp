#include "usb/usb_control.h"

#include <gtest/gtest.h>

#include <memory>

#include "automation/error.h"
#include "fake_hid.h"
#include "fake_site.h"
#include "hid/transport_factory.h"
#include "usb/face.h"

namespace {

using automation::AutomationError;
using automation::DispId;
using automation::Variant;
using automation::VarType;
using usbtest::FakeHid;
using usbtest::FakeInterface;
namespace dispid = usb::dispid;

using Report = std::vector<uint8_t>;

// An output report as the board receives it: report ID 0, code, value, zeros.
Report request(uint8_t code, uint8_t value, size_t length = 9) {
    Report report(length, 0);
    report[1] = code;
    report[2] = value;
    return report;
}

class UsbControlTest : public ::testing::Test {
  protected:
    UsbControlTest() {
        hid::registerTransport("fake",
                               [this] { return std::make_unique<usbtest::FakeHidRef>(hid); });
        site.ambients["Hardware"] = Variant::fromString("fake");
        hid.interfaces = {FakeInterface{.path = "board"}};
        control = std::make_unique<usb::UsbControl>(site, sleeper);
        site.attach(control.get());
    }
    ~UsbControlTest() override { hid::registerTransport("fake", nullptr); }

    Variant call(DispId id, std::initializer_list<Variant> args = {}) {
        return control->call(id, args);
    }
    void wrP0(int value) { call(dispid::WR_P0, {Variant::fromI4(value)}); }
    void wrP1(int value) { call(dispid::WR_P1, {Variant::fromI4(value)}); }
    bool find() { return call(dispid::Find_USB_Device).boolean(); }
    std::vector<Report> reports() const {
        std::vector<Report> result;
        for (const auto& write : hid.writes)
            result.push_back(write.report);
        return result;
    }

    // Declared first: it outlives the control, which closes its handles on it.
    FakeHid hid;
    usbtest::RecordingSleeper sleeper;
    testsupport::FakeSite site;
    std::unique_ptr<usb::UsbControl> control;
};

TEST_F(UsbControlTest, FirstAcceptedBoardInEnumerationOrderWins) {
    hid.interfaces = {
        {.path = "locked", .openable = false}, {.path = "other-vendor", .vendorId = 0x0CB3},
        {.path = "product-2", .productId = 2}, {.path = "first", .productId = 5},
        {.path = "second", .productId = 1},
    };
    EXPECT_TRUE(find());
    wrP0(7);
    ASSERT_EQ(hid.writes.size(), 1u);
    EXPECT_EQ(hid.writes[0].path, "first");
    // The passed-over interfaces are closed again; the board is open for writes and for reads.
    EXPECT_EQ(hid.openHandles(), 2u);
    EXPECT_EQ(hid.openModes("first"),
              (std::vector{hid::OpenMode::Blocking, hid::OpenMode::Overlapped}));
}

TEST_F(UsbControlTest, AcceptsOnlyTheBoardsProductIds) {
    for (uint16_t productId = 0; productId <= 24; ++productId) {
        SCOPED_TRACE(productId);
        const bool accepted = productId == 1 || (productId >= 4 && productId <= 8) ||
                              (productId >= 16 && productId <= 20);
        hid.interfaces = {{.path = "board", .productId = productId}};
        EXPECT_EQ(find(), accepted);
        EXPECT_EQ(hid.openHandles(), accepted ? 2u : 0u);
    }
}

TEST_F(UsbControlTest, FoundOrDiscoverDropsTheFirstRequest) {
    wrP1(5);
    EXPECT_TRUE(hid.writes.empty());
    EXPECT_EQ(hid.openHandles(), 2u);
    wrP1(5);
    EXPECT_EQ(reports(), std::vector<Report>{request(2, 5)});
}

TEST_F(UsbControlTest, DiscoverThenWorkSendsInTheSameCall) {
    wrP0(5);
    EXPECT_EQ(reports(), std::vector<Report>{request(1, 5)});
}

TEST_F(UsbControlTest, PortValuesOutsideAByteOverflowAndSendNothing) {
    const struct {
        DispId id;
        int value;
    } cases[] = {{dispid::WR_P0, 256},
                 {dispid::WR_P0, -1},
                 {dispid::WR_P1, 256},
                 {dispid::WR_P1, -1},
                 {dispid::WR_P0, 40000}};
    ASSERT_TRUE(find());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        try {
            call(c.id, {Variant::fromI4(c.value)});
            ADD_FAILURE() << "no error raised";
        } catch (const AutomationError& error) {
            EXPECT_EQ(error.number(), automation::errors::kOverflow);
        }
    }
    EXPECT_TRUE(hid.writes.empty());
    // A fresh control that meets 256 finds the board first and still sends nothing.
    control = std::make_unique<usb::UsbControl>(site, sleeper);
    EXPECT_THROW(wrP0(256), AutomationError);
    EXPECT_TRUE(hid.writes.empty());
}

TEST_F(UsbControlTest, WaitedReadsReturnTheAnswerByte) {
    // The first RD_P0 only finds the board.
    EXPECT_TRUE(call(dispid::RD_P0).isEmpty());
    EXPECT_TRUE(hid.writes.empty());
    for (int answer : {12, 0, 15, 255}) {
        SCOPED_TRACE(answer);
        hid.writes.clear();
        sleeper.sleeps.clear();
        hid.answers = {answer};
        const Variant value = call(dispid::RD_P0);
        ASSERT_EQ(value.type(), VarType::I2);
        EXPECT_EQ(value.i2(), answer);
        EXPECT_EQ(reports(), std::vector<Report>{request(3, 0)});
        EXPECT_EQ(sleeper.sleeps, std::vector{10});
    }
    hid.writes.clear();
    sleeper.sleeps.clear();
    hid.answers = {200};
    EXPECT_EQ(call(dispid::RD_P1).i2(), 200);
    EXPECT_EQ(reports(), std::vector<Report>{request(4, 0)});
    EXPECT_EQ(sleeper.sleeps, std::vector{100});
    EXPECT_EQ(hid.outstandingReads(), 0u);
}

TEST_F(UsbControlTest, ReadTimeOutLosesTheBoardUntilTheNextCall) {
    ASSERT_TRUE(find());
    const Variant value = call(dispid::RD_P0);  // the board stays silent
    EXPECT_EQ(value.type(), VarType::I2);
    EXPECT_EQ(value.i2(), 0);
    EXPECT_EQ(hid.waitTimeouts, std::vector{6000});
    EXPECT_EQ(hid.outstandingReads(), 0u);
    EXPECT_EQ(hid.openHandles(), 0u);

    // Lost: a found-or-discover call looks for the board again and drops its request.
    const int enumerations = hid.enumerations;
    wrP1(5);
    EXPECT_EQ(hid.enumerations, enumerations + 1);
    EXPECT_EQ(hid.writes.size(), 1u);
    wrP1(5);
    EXPECT_EQ(hid.writes.back().report, request(2, 5));
}

TEST_F(UsbControlTest, FailedWaitKeepsHandlesUntilTheNextDiscovery) {
    hid.pendingWait = hid::WaitResult::Failed;
    EXPECT_EQ(call(dispid::RD_P1).i2(), 0);  // finds the board, then the read fails
    EXPECT_EQ(hid.outstandingReads(), 0u);
    EXPECT_EQ(hid.openHandles(), 2u);
    // The next call runs discovery, which closes the old handles before opening new ones.
    wrP0(9);
    EXPECT_EQ(hid.openHandles(), 2u);
    EXPECT_EQ(hid.badCloses, 0);
    EXPECT_EQ(hid.writes.back().report, request(1, 9));
}

TEST_F(UsbControlTest, BoardUnpluggedBetweenCalls) {
    ASSERT_TRUE(find());
    hid.interface("board").present = false;
    wrP0(5);  // the write fails, silently, and loses the board
    EXPECT_TRUE(hid.writes.empty());
    EXPECT_EQ(call(dispid::RD_P1).i2(), 0);  // the read fails: the board is lost
    EXPECT_EQ(call(dispid::RD_P0).type(), VarType::Empty);
    EXPECT_EQ(hid.openHandles(), 0u);
    EXPECT_EQ(hid.outstandingReads(), 0u);

    hid.interface("board").present = true;
    wrP0(6);
    EXPECT_EQ(reports(), std::vector<Report>{request(1, 6)});
}

// The analyzer only writes: a board unplugged and plugged back in must be found again through
// the failed writes alone.
TEST_F(UsbControlTest, FailedWriteLosesTheBoardSoAWriterFindsItAgain) {
    ASSERT_TRUE(find());
    hid.interface("board").present = false;
    wrP0(5);
    EXPECT_EQ(hid.openHandles(), 0u);  // the dead handles are closed at once
    const int enumerations = hid.enumerations;
    wrP0(6);  // absent: each write looks for it once and sends nothing
    wrP0(7);
    EXPECT_EQ(hid.enumerations, enumerations + 2);
    EXPECT_TRUE(hid.writes.empty());

    hid.interface("board").present = true;
    wrP0(8);
    EXPECT_EQ(reports(), std::vector<Report>{request(1, 8)});
    EXPECT_EQ(hid.openHandles(), 2u);
}

// A DDS load is sixteen writes: one that fails on a board reset meanwhile must still reach the
// board, found again at once, and so must the write after it.
TEST_F(UsbControlTest, AWriteThatFailsOnceIsMadeAgainOnTheBoardFoundAgain) {
    ASSERT_TRUE(find());
    hid.failingWrites = 1;
    wrP1(1);
    wrP1(0);
    EXPECT_EQ(reports(), (std::vector<Report>{request(2, 1), request(2, 0)}));
    EXPECT_EQ(hid.openHandles(), 2u);
    EXPECT_EQ(hid.badCloses, 0);

    // Failing on the board found again too, the write is lost and so is the board.
    hid.writes.clear();
    hid.failingWrites = 2;
    wrP0(5);
    EXPECT_TRUE(hid.writes.empty());
    EXPECT_EQ(hid.openHandles(), 0u);
    wrP0(6);
    EXPECT_EQ(reports(), std::vector<Report>{request(1, 6)});
}

TEST_F(UsbControlTest, DestroyingTheControlClosesItsHandles) {
    ASSERT_TRUE(find());
    EXPECT_EQ(hid.openHandles(), 2u);
    control.reset();
    EXPECT_EQ(hid.openHandles(), 0u);
    EXPECT_EQ(hid.badCloses, 0);
}

TEST_F(UsbControlTest, AnalogChannelsSelectThenReadWithoutWaiting) {
    const struct {
        DispId id;
        uint8_t first;
        uint8_t second;
    } channels[] = {{dispid::VOLT_CH1, 11, 10},
                    {dispid::VOLT_CH2, 3, 2},
                    {dispid::VOLT_CH3, 9, 8},
                    {dispid::VOLT_CH4, 1, 0}};
    for (const auto& channel : channels) {
        SCOPED_TRACE(channel.first);
        control = std::make_unique<usb::UsbControl>(site, sleeper);
        hid.writes.clear();
        sleeper.sleeps.clear();
        EXPECT_EQ(call(channel.id).i2(), 0);  // only finds the board
        EXPECT_TRUE(hid.writes.empty());
        hid.answers = {77};
        EXPECT_EQ(call(channel.id).i2(), 77);
        EXPECT_EQ(reports(), (std::vector<Report>{request(2, channel.first),
                                                  request(2, channel.second), request(3, 0)}));
        EXPECT_EQ(sleeper.sleeps, std::vector{70});
        EXPECT_TRUE(hid.waitTimeouts.empty());
    }
    // No answer yet: 0, and no read is left outstanding.
    hid.answers = {FakeHid::kNoAnswer};
    EXPECT_EQ(call(dispid::VOLT_CH1).i2(), 0);
    EXPECT_EQ(hid.outstandingReads(), 0u);
    EXPECT_EQ(hid.openHandles(), 2u);
}

TEST_F(UsbControlTest, ReadPort0SendsOneRequestAndReturnsNothing) {
    ASSERT_TRUE(find());
    hid.answers = {33};
    EXPECT_TRUE(call(dispid::RD_Port0).isEmpty());
    EXPECT_EQ(reports(), std::vector<Report>{request(3, 0)});
    EXPECT_EQ(sleeper.sleeps, std::vector{5});
    EXPECT_EQ(hid.outstandingReads(), 0u);
}

// The answers of a thermometer reading: one unused read, then the ten bits of raw, least
// significant first, in bit 0 (the other bits of the port are set to show they are ignored).
std::deque<int> thermometerAnswers(int raw) {
    std::deque<int> answers = {0xFF};
    for (int i = 0; i < 10; ++i)
        answers.push_back(0xFE | ((raw >> i) & 1));
    return answers;
}

TEST_F(UsbControlTest, TemperatureConvertsHalfDegrees) {
    const struct {
        int raw;
        int celsius;
    } cases[] = {{50, 25},    {51, 26},    {49, 24},   {53, 26}, {300, -106},
                 {301, -105}, {255, -128}, {254, 127}, {0, 0}};
    ASSERT_TRUE(find());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        hid.answers = thermometerAnswers(c.raw);
        EXPECT_EQ(call(dispid::Temperature).i2(), c.celsius);
    }
}

TEST_F(UsbControlTest, TemperatureClocksTheSensorAndLeavesItEnabled) {
    ASSERT_TRUE(find());
    hid.answers = thermometerAnswers(50);
    call(dispid::Temperature);

    std::vector<Report> expected = {request(4, 0)};
    for (int bit : {0, 1, 0, 1, 0, 1, 0, 1}) {  // 0xAA, least significant bit first
        expected.push_back(request(1, 3 + 4 * bit));
        expected.push_back(request(1, 1 + 4 * bit));
    }
    std::vector<int> sleeps = {100};
    for (int i = 0; i < 10; ++i) {
        expected.insert(expected.end(), {request(4, 0), request(1, 7), request(1, 5)});
        sleeps.insert(sleeps.end(), {100, 45});
    }
    expected.insert(expected.end(), {request(1, 0), request(1, 1)});
    EXPECT_EQ(reports(), expected);
    EXPECT_EQ(sleeper.sleeps, sleeps);
}

TEST_F(UsbControlTest, TemperatureOnASilentBoardEndsWithZero) {
    // Every read times out and loses the board; the next write finds it again.
    EXPECT_EQ(call(dispid::Temperature).i2(), 0);
    EXPECT_EQ(hid.waitTimeouts.size(), 11u);
    EXPECT_EQ(hid.writes.back().report, request(1, 1));
    EXPECT_EQ(hid.outstandingReads(), 0u);
}

// Sixteen compass bits, most significant first, in bit 1 of the port.
std::deque<int> compassAnswers(int heading) {
    std::deque<int> answers;
    for (int i = 15; i >= 0; --i)
        answers.push_back((((heading >> i) & 1) << 1) | 0xFD);
    return answers;
}

TEST_F(UsbControlTest, AzimuthAssemblesSixteenBits) {
    for (int heading : {0, 0x1234, 0x7FFF}) {
        SCOPED_TRACE(heading);
        hid.answers = compassAnswers(heading);
        EXPECT_EQ(call(dispid::Azimuth).i2(), heading);
    }
    hid.answers = compassAnswers(0x8000);
    try {
        call(dispid::Azimuth);
        ADD_FAILURE() << "no error raised";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.number(), automation::errors::kOverflow);
    }
}

TEST_F(UsbControlTest, AzimuthSequence) {
    hid.answers.assign(16, 0);
    EXPECT_EQ(call(dispid::Azimuth).i2(), 0);
    std::vector<Report> expected = {request(1, 44), request(1, 60), request(1, 40), request(1, 60),
                                    request(1, 52)};
    std::vector<int> sleeps = {185};
    for (int i = 0; i < 16; ++i) {
        expected.insert(expected.end(),
                        {request(1, 36), request(1, 52), request(1, 36), request(4, 0)});
        sleeps.insert(sleeps.end(), {40, 100});
    }
    EXPECT_EQ(reports(), expected);
    EXPECT_EQ(sleeper.sleeps, sleeps);
    EXPECT_EQ(hid.outstandingReads(), 0u);
}

TEST_F(UsbControlTest, ReportsFollowTheBoardsLengths) {
    const struct {
        uint16_t outLen;
        std::vector<Report> sent;
    } cases[] = {
        {9, {request(1, 5, 9)}},
        {3, {request(1, 5, 3)}},
        {16, {request(1, 5, 16)}},  // a longer report goes whole, zero-padded
        {2, {}},                    // too short to carry a request: nothing is sent
        {0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outLen);
        control = std::make_unique<usb::UsbControl>(site, sleeper);
        hid.writes.clear();
        hid.interfaces = {{.path = "board", .caps = {9, c.outLen}}};
        wrP0(5);
        EXPECT_EQ(reports(), c.sent);
    }
    // Input reports too short to hold the answer byte read as 0.
    for (uint16_t inLen : {0, 1, 2}) {
        SCOPED_TRACE(inLen);
        control = std::make_unique<usb::UsbControl>(site, sleeper);
        hid.interfaces = {{.path = "board", .caps = {inLen, 9}}};
        ASSERT_TRUE(find());
        hid.answers = {99};
        EXPECT_EQ(call(dispid::RD_P0).i2(), 0);
    }
}

TEST_F(UsbControlTest, NoBoardMeansNoWritesAndZeroReads) {
    hid.interfaces.clear();
    EXPECT_FALSE(find());
    wrP0(5);
    wrP1(5);
    EXPECT_EQ(call(dispid::RD_P1).i2(), 0);
    EXPECT_TRUE(call(dispid::RD_P0).isEmpty());
    EXPECT_EQ(call(dispid::VOLT_CH2).i2(), 0);
    EXPECT_TRUE(hid.writes.empty());
    EXPECT_EQ(hid.enumerations, 6);
}

TEST_F(UsbControlTest, DispatchRefusesWhatIsNotAnOperation) {
    const auto number = [&](DispId id, automation::InvokeKind kind, std::vector<Variant> args) {
        try {
            control->invoke(id, kind, args);
        } catch (const AutomationError& error) {
            return error.number();
        }
        return 0;
    };
    using automation::InvokeKind;
    for (DispId id : {0x60030003, 0x60030004, 0x60030005, 0x6003000E, 0x60030010, 0x60030011, 0,
                      automation::kDispIdAboutBox}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(number(id, InvokeKind::Method, {}), automation::errors::kNotSupported);
    }
    EXPECT_EQ(number(dispid::WR_P0, InvokeKind::PropertyPut, {Variant::fromI2(1)}),
              automation::errors::kNotSupported);
    EXPECT_EQ(number(dispid::WR_P0, InvokeKind::Method, {}), automation::errors::kWrongArgCount);
    EXPECT_EQ(number(dispid::RD_P1, InvokeKind::Method, {Variant::fromI2(1)}),
              automation::errors::kWrongArgCount);
    EXPECT_TRUE(hid.writes.empty());
    EXPECT_EQ(hid.enumerations, 0);

    // A result may be asked for as a property; ShutDown does nothing at all.
    hid.answers = {0, 42};
    EXPECT_EQ(control->get(dispid::RD_P1).i2(), 0);  // finds the board, then reads
    EXPECT_EQ(control->get(dispid::RD_P1).i2(), 42);
    const size_t writes = hid.writes.size();
    EXPECT_TRUE(call(dispid::ShutDown).isEmpty());
    EXPECT_EQ(hid.writes.size(), writes);
}

TEST_F(UsbControlTest, WriteValueMayComeByReference) {
    int16_t data = 200;
    call(dispid::WR_P0, {Variant::refI2(&data)});
    EXPECT_EQ(reports(), std::vector<Report>{request(1, 200)});
    EXPECT_EQ(data, 200);
}

TEST_F(UsbControlTest, HardwareAmbientChoosesTheTransport) {
    // Nothing registers the simulated board in this program, so "sim" is unknown here too.
    for (const Variant& name : {Variant::fromString("sim"), Variant::fromString("nonsense"),
                                Variant::null(), Variant::fromI2(3)}) {
        SCOPED_TRACE(name.isNull() ? "null" : name.toString());
        site.ambients["Hardware"] = name;
        control = std::make_unique<usb::UsbControl>(site, sleeper);
        EXPECT_FALSE(find());
        wrP0(5);
        EXPECT_EQ(hid.enumerations, 0);
    }
    // A transport registered after the control was made is found at the next discovery.
    site.ambients["Hardware"] = Variant::fromString("late");
    control = std::make_unique<usb::UsbControl>(site, sleeper);
    EXPECT_FALSE(find());
    hid::registerTransport("late", [this] { return std::make_unique<usbtest::FakeHidRef>(hid); });
    EXPECT_TRUE(find());
    hid::registerTransport("late", nullptr);
}

TEST_F(UsbControlTest, FaceIsTheLabelInItsColours) {
    site.resize(usb::kFaceWidth, usb::kFaceHeight);
    const raster::Bitmap& window = site.window();
    EXPECT_EQ(window.pixel(0, usb::kFaceHeight - 1), usb::kFaceBackColor);
    EXPECT_EQ(window.pixel(usb::kFaceWidth - 1, usb::kFaceHeight - 1), usb::kFaceBackColor);
    int textPixels = 0;
    for (int y = 0; y < window.height(); ++y) {
        for (int x = 0; x < window.width(); ++x)
            textPixels += window.pixel(x, y) == usb::kFaceForeColor;
    }
    EXPECT_GT(textPixels, 20);
    ASSERT_FALSE(site.invalidated.empty());
    EXPECT_EQ(site.invalidated.back().right, usb::kFaceWidth);
    EXPECT_EQ(site.invalidated.back().bottom, usb::kFaceHeight);
}

}  // namespace
