#include "receiver/board.h"

#include <gtest/gtest.h>

#include <vector>

#include "sim/port_sequences.h"

namespace simtest {
namespace {

class BoardTest : public ::testing::Test {
  protected:
    PortWrite writer() {
        return [this](int port, uint8_t value) { board.writePort(port, value); };
    }
    receiver::Board board{125000000};
};

struct DdsCase {
    uint8_t control;
    uint32_t word;
    double clockHz;
    double outputHz;
};

TEST_F(BoardTest, LoadedWordSetsClockAndOutput) {
    const DdsCase cases[] = {
        {0x00, 0x32167526, 125e6, 24456896.994},
        {0x01, 0x32167526, 750e6, 146741381.963},
        {0x00, 0xFFFFFFFF, 125e6, 124999999.97},
        {0x00, 0x00000000, 125e6, 0},
    };
    for (const DdsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word << " control " << int(c.control));
        loadDds(writer(), c.control, c.word);
        EXPECT_EQ(board.tuningWord(), c.word);
        EXPECT_EQ(board.controlByte(), c.control);
        EXPECT_EQ(board.clockHz(), c.clockHz);
        EXPECT_NEAR(board.outputHz(), c.outputHz, 0.01);
        EXPECT_EQ(board.readPort(1), 3);
    }
}

TEST_F(BoardTest, ControlBitsPowerDownAndPhase) {
    loadDds(writer(), 0x04 | (5 << 3), 0x10000000);
    EXPECT_TRUE(board.poweredDown());
    EXPECT_DOUBLE_EQ(board.phaseCycles(), 5 / 32.0);
    EXPECT_EQ(board.clockHz(), 125e6);
}

TEST_F(BoardTest, BytesTakeEffectOnlyAtTheFrequencyUpdate) {
    loadDds(writer(), 0, 0x11223344);
    const PortWrite write = writer();
    for (uint8_t byte : {0x00, 0xAA, 0xBB, 0xCC, 0xDD}) {
        write(1, 0);
        write(0, byte);
        write(1, 1);
    }
    EXPECT_EQ(board.tuningWord(), 0x11223344u);
    write(1, 3);
    EXPECT_EQ(board.tuningWord(), 0xAABBCCDDu);
}

TEST_F(BoardTest, OnlyRisingWordClockEdgesLatchAndExtraBytesAreIgnored) {
    const PortWrite write = writer();
    write(1, 0);
    for (uint8_t byte : {0x00, 0x12, 0x34, 0x56, 0x78, 0x9A}) {
        write(0, byte);
        write(1, 1);
        // Data that changes while the clock stays high is not latched.
        write(0, 0xEE);
        write(1, 1);
        write(1, 0);
    }
    write(1, 2);
    EXPECT_EQ(board.tuningWord(), 0x12345678u);
    // The update starts the next word at its control byte.
    loadDds(write, 0, 0x01020304);
    EXPECT_EQ(board.tuningWord(), 0x01020304u);
}

TEST_F(BoardTest, AttenuatorShiftsSevenBitsAndLatchesThem) {
    loadDds(writer(), 0, 0x32167526);
    for (int setting : {0, 1, 20, 64, 85, 127}) {
        SCOPED_TRACE(setting);
        setAttenuator(writer(), setting);
        EXPECT_EQ(board.attenuationDb(), setting);
    }
    // Its clock is the DDS update line: the pulses leave the DDS word as it was.
    EXPECT_EQ(board.tuningWord(), 0x32167526u);
}

TEST_F(BoardTest, AttenuatorKeepsItsSettingUntilTheLatchRises) {
    setAttenuator(writer(), 33);
    const PortWrite write = writer();
    for (int slot = 6; slot >= 0; --slot) {
        write(1, 4 | 1);
        write(1, 4 | 3);
    }
    EXPECT_EQ(board.attenuationDb(), 33);
    write(1, 9);
    EXPECT_EQ(board.attenuationDb(), 127);
}

TEST_F(BoardTest, ClockAlreadyHighAtTheFirstBitShiftsNothingForIt) {
    // After a DDS load the clock line is high, so the first bit's write is no rising edge; the
    // update that ended the load had shifted a 0 into the register instead.
    loadDds(writer(), 0, 0x32167526);
    const std::vector<uint8_t> allOnes = {3, 7, 5, 7, 5, 7, 5, 7, 5, 7, 5, 7, 5, 7, 5, 13};
    for (uint8_t value : allOnes)
        board.writePort(1, value);
    EXPECT_EQ(board.attenuationDb(), 63);
}

TEST_F(BoardTest, PortsReadBackTheirLastValues) {
    board.writePort(0, 0x5A);
    board.writePort(1, 0x0C);
    EXPECT_EQ(board.readPort(0), 0x5A);
    EXPECT_EQ(board.readPort(1), 0x0C);
}

}  // namespace
}  // namespace simtest
