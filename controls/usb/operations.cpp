#include "usb/operations.h"

#include "automation/error.h"
#include "numtext/numtext.h"

namespace usb {

namespace {

// Pauses between a request and the read of its answer, in ms.
constexpr int kPort0AnswerMs = 10;
constexpr int kPort1AnswerMs = 100;
constexpr int kChannelAnswerMs = 70;
constexpr int kPort0PollMs = 5;

// DS1620 thermometer: port 0 bit 0 = reset/enable, bit 1 = clock, bit 2 = data to the sensor;
// the sensor's data bit comes back on port 1 bit 0.
constexpr int kThermometerReadCommand = 0xAA;
constexpr int kThermometerBits = 10;
constexpr int kThermometerBitMs = 45;

// Compass module on port 0; its heading bit comes back on port 1 bit 1.
constexpr int kCompassStartMs = 185;
constexpr int kCompassBitMs = 40;
constexpr int kCompassBits = 16;

}  // namespace

Operations::Operations(BoardConnection& board, hid::Sleeper& sleeper)
    : board_(board), sleeper_(sleeper) {}

bool Operations::foundOrDiscover() {
    if (board_.devFound())
        return true;
    board_.findDevice();
    return false;
}

bool Operations::discoverThenWork() {
    if (!board_.devFound())
        board_.findDevice();
    return board_.devFound();
}

bool Operations::Find_USB_Device() {
    return board_.findDevice();
}

void Operations::ShutDown() {}

void Operations::WR_P0(int value) {
    if (discoverThenWork())
        board_.sendRequest(kWritePort0, value);
    ShutDown();
}

void Operations::WR_P1(int value) {
    if (foundOrDiscover())
        board_.sendRequest(kWritePort1, value);
    ShutDown();
}

automation::Variant Operations::RD_P0() {
    if (!foundOrDiscover())
        return {};
    board_.sendRequest(kReadPort0, 0);
    sleeper_.sleepMs(kPort0AnswerMs);
    return automation::Variant::fromI2(board_.waitedRead());
}

int16_t Operations::RD_P1() {
    if (!discoverThenWork())
        return 0;
    board_.sendRequest(kReadPort1, 0);
    sleeper_.sleepMs(kPort1AnswerMs);
    return board_.waitedRead();
}

int16_t Operations::readChannel(int selectFirst, int selectSecond) {
    if (!foundOrDiscover())
        return 0;
    board_.readCaps();
    board_.sendRequest(kWritePort1, selectFirst);
    board_.readCaps();
    board_.sendRequest(kWritePort1, selectSecond);
    board_.readCaps();
    board_.sendRequest(kReadPort0, 0);
    sleeper_.sleepMs(kChannelAnswerMs);
    return board_.unwaitedRead();
}

int16_t Operations::VOLT_CH1() {
    return readChannel(11, 10);
}
int16_t Operations::VOLT_CH2() {
    return readChannel(3, 2);
}
int16_t Operations::VOLT_CH3() {
    return readChannel(9, 8);
}
int16_t Operations::VOLT_CH4() {
    return readChannel(1, 0);
}

void Operations::RD_Port0() {
    if (!foundOrDiscover())
        return;
    board_.readCaps();
    board_.sendRequest(kReadPort0, 0);
    sleeper_.sleepMs(kPort0PollMs);
    board_.unwaitedRead();
}

int16_t Operations::Temperature() {
    RD_P1();
    // The read command, least significant bit first: data set with the clock low, then raised.
    for (int i = 0; i < 8; ++i) {
        const int bit = (kThermometerReadCommand >> i) & 1;
        WR_P0(3 + 4 * bit);
        WR_P0(1 + 4 * bit);
    }
    // Ten bits, least significant first; each is sampled before its clock pulse.
    int raw = 0;
    for (int i = 0; i < kThermometerBits; ++i) {
        const int c = RD_P1();
        WR_P0(7);
        WR_P0(5);
        sleeper_.sleepMs(kThermometerBitMs);
        raw += (c & 1) << i;
    }
    // Half degrees; readings from 255 up are below zero, offset by 511 as the sensor is read.
    const double celsius = raw < 255 ? raw / 2.0 : (raw - 511) / 2.0;
    WR_P0(0);
    WR_P0(1);
    ShutDown();
    return numtext::toInteger(celsius);
}

int16_t Operations::Azimuth() {
    WR_P0(44);
    WR_P0(60);
    WR_P0(40);
    WR_P0(60);
    sleeper_.sleepMs(kCompassStartMs);
    WR_P0(52);

    int32_t heading = 0;
    int v = 0;
    for (int i = 0; i < kCompassBits; ++i) {
        WR_P0(36);
        WR_P0(52);
        sleeper_.sleepMs(kCompassBitMs);
        WR_P0(36);
        if (board_.devFound()) {
            board_.readCaps();
            board_.sendRequest(kReadPort1, 0);
            sleeper_.sleepMs(kPort1AnswerMs);
            v = board_.unwaitedRead();
        } else {
            board_.findDevice();
        }
        heading += ((v >> 1) & 1) << (kCompassBits - 1 - i);
    }
    if (heading > INT16_MAX)
        throw automation::errors::overflow();
    return static_cast<int16_t>(heading);
}

}  // namespace usb
