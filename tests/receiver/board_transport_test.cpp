/*
 * Drives a simulated receiver through the HID transport interface, from opening handles to
 * unplugging the board. A test writes a nine-byte request on one handle; codes 1 and 2 set ports 0
 * and 1, and codes 3 and 4 ask for their values. An answer arrives as an input report with the
 * value in byte 2, fetched by startRead and then wait on the other handle. Transports built on the
 * same receiver share its board, whose state the tests also read directly.
 */
#include "receiver/board_transport.h"

#include <gtest/gtest.h>

#include <vector>

#include "sim/port_sequences.h"
#include "sim/receiver.h"

namespace simtest {
namespace {

using Report = std::vector<uint8_t>;

// Byte 0 is the report number, which must be 0 here; the code and value follow, and the remaining
// six bytes stay zero.
Report request(uint8_t code, uint8_t value) {
    Report report(9, 0);
    report[1] = code;
    report[2] = value;
    return report;
}

// Opens the board twice, a blocking handle for requests and an overlapped one for answers.
class BoardTransportTest : public ::testing::Test {
  protected:
    BoardTransportTest()
        : receiver(std::make_shared<sim::Receiver>(sim::Scene{}, false)), transport(receiver) {
        writeHandle = transport.open(receiver::BoardTransport::kPath, hid::OpenMode::Blocking);
        readHandle = transport.open(receiver::BoardTransport::kPath, hid::OpenMode::Overlapped);
    }

    // Declared before the transport, which is constructed from it: members are initialised in
    // declaration order.
    std::shared_ptr<sim::Receiver> receiver;
    receiver::BoardTransport transport;
    hid::Handle writeHandle;
    hid::Handle readHandle;
};

TEST_F(BoardTransportTest, IsOneBoardWithTheUsbIdsAndNineByteReports) {
    EXPECT_EQ(transport.listInterfaces(),
              std::vector<std::string>{receiver::BoardTransport::kPath});
    const auto attributes = transport.attributes(writeHandle);
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->vendorId, 0x0CB2);
    EXPECT_EQ(attributes->productId, 1);
    const auto caps = transport.capabilities(readHandle);
    ASSERT_TRUE(caps);
    EXPECT_EQ(caps->inputReportLength, 9);
    EXPECT_EQ(caps->outputReportLength, 9);
    EXPECT_EQ(transport.open("/dev/hidraw0", hid::OpenMode::Blocking), hid::kInvalidHandle);
    EXPECT_FALSE(transport.attributes(99));
}

TEST_F(BoardTransportTest, PortWritesReachTheBoard) {
    loadDds(
        [&](int port, uint8_t value) {
            // Port 0 is written with code 1 and port 1 with code 2.
            EXPECT_TRUE(transport.writeReport(writeHandle, request(port == 0 ? 1 : 2, value)));
        },
        1, 0x01020304);
    const sim::BoardState board = receiver->boardState();
    EXPECT_EQ(board.tuningWord, 0x01020304u);
    EXPECT_EQ(board.controlByte, 1);
    EXPECT_EQ(board.port1, 3);
}

TEST_F(BoardTransportTest, PortReadIsAnsweredWithAnInputReport) {
    transport.writeReport(writeHandle, request(1, 0xA5));
    transport.writeReport(writeHandle, request(2, 0x0B));
    for (auto [code, value] : {std::pair<uint8_t, uint8_t>{3, 0xA5}, {4, 0x0B}}) {
        transport.writeReport(writeHandle, request(code, 0));
        // Filled with 0xFF so that the zero expected in byte 0 must come from the answer. The
        // request went out before the read started, so the answer has to be kept until then.
        std::vector<uint8_t> buffer(9, 0xFF);
        transport.startRead(readHandle, buffer);
        EXPECT_EQ(transport.wait(readHandle, 6000), hid::WaitResult::Done);
        EXPECT_EQ(buffer[0], 0);
        EXPECT_EQ(buffer[2], value);
    }
}

TEST_F(BoardTransportTest, ReadWaitingWhenTheAnswerComesGetsIt) {
    std::vector<uint8_t> buffer(9, 0);
    // With a read already waiting, the answer is in the buffer as soon as the request returns,
    // before wait is called. The buffer must therefore stay alive while the read is pending.
    transport.startRead(readHandle, buffer);
    transport.writeReport(writeHandle, request(1, 42));
    transport.writeReport(writeHandle, request(3, 0));
    EXPECT_EQ(buffer[2], 42);
    EXPECT_EQ(transport.wait(readHandle, 6000), hid::WaitResult::Done);
}

TEST_F(BoardTransportTest, ReadWithoutAnswerTimesOutAndCancelEndsIt) {
    std::vector<uint8_t> buffer(9, 0);
    transport.startRead(readHandle, buffer);
    EXPECT_EQ(transport.wait(readHandle, 6000), hid::WaitResult::TimedOut);
    // After the cancel no read is pending: the later answer leaves the buffer at 0, and wait
    // reports Failed instead of TimedOut.
    transport.cancel(readHandle);
    // A cancelled read's buffer is no longer touched.
    transport.writeReport(writeHandle, request(1, 42));
    transport.writeReport(writeHandle, request(3, 0));
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(transport.wait(readHandle, 6000), hid::WaitResult::Failed);
}

TEST_F(BoardTransportTest, EveryOpenHandleGetsEachAnswer) {
    // A second transport on the same receiver. Reading the answer on one handle does not use it up
    // for the other.
    receiver::BoardTransport other(receiver);
    const hid::Handle otherHandle =
        other.open(receiver::BoardTransport::kPath, hid::OpenMode::Overlapped);
    transport.writeReport(writeHandle, request(1, 7));
    transport.writeReport(writeHandle, request(3, 0));
    for (auto [t, h] :
         {std::pair<hid::Transport*, hid::Handle>{&transport, readHandle}, {&other, otherHandle}}) {
        std::vector<uint8_t> buffer(9, 0);
        t->startRead(h, buffer);
        EXPECT_EQ(t->wait(h, 6000), hid::WaitResult::Done);
        EXPECT_EQ(buffer[2], 7);
    }
}

TEST_F(BoardTransportTest, MalformedReportsAndClosedHandlesAreRefused) {
    Report longer = request(1, 9);
    longer.push_back(0);
    Report numbered = request(1, 9);
    numbered[0] = 1;
    // Three bytes, ten bytes and a non-zero report number are each refused, and port 0 stays 0.
    EXPECT_FALSE(transport.writeReport(writeHandle, Report{0, 1, 9}));
    EXPECT_FALSE(transport.writeReport(writeHandle, longer));
    EXPECT_FALSE(transport.writeReport(writeHandle, numbered));
    transport.close(writeHandle);
    EXPECT_FALSE(transport.writeReport(writeHandle, request(1, 9)));
    EXPECT_EQ(receiver->boardState().port0, 0);
    // A well-formed report with an unknown code is accepted but changes no port. It also shows
    // that the overlapped handle can write.
    EXPECT_TRUE(transport.writeReport(readHandle, request(0x7F, 9)));
    EXPECT_EQ(receiver->boardState().port0, 0);
}

TEST_F(BoardTransportTest, UnpluggedBoardIsGoneAndComesBackAfreshOnNewHandles) {
    ASSERT_TRUE(transport.writeReport(writeHandle, request(1, 0x5A)));
    // Unplugging ends the open handles for good: plugging in again does not revive them, and the
    // caller has to open the board anew. The port value 0x5A is lost as well.
    receiver->setPlugged(false);
    EXPECT_TRUE(transport.listInterfaces().empty());
    EXPECT_FALSE(transport.writeReport(writeHandle, request(1, 0x11)));
    EXPECT_FALSE(transport.attributes(writeHandle));
    EXPECT_EQ(transport.open(receiver::BoardTransport::kPath, hid::OpenMode::Blocking),
              hid::kInvalidHandle);

    receiver->setPlugged(true);
    EXPECT_EQ(receiver->boardState().port0, 0) << "powered up afresh";
    EXPECT_FALSE(transport.writeReport(writeHandle, request(1, 0x22))) << "an old handle";
    const hid::Handle fresh =
        transport.open(receiver::BoardTransport::kPath, hid::OpenMode::Blocking);
    ASSERT_NE(fresh, hid::kInvalidHandle);
    EXPECT_TRUE(transport.writeReport(fresh, request(1, 0x33)));
    EXPECT_EQ(receiver->boardState().port0, 0x33);
}

}  // namespace
}  // namespace simtest
