// What one port write costs while the board is unplugged: every operation looks for the board
// again, so this is the price of staying ready for it to come back.
#include <benchmark/benchmark.h>

#include "hid/transport_factory.h"
#include "usb/fake_hid.h"
#include "usb/operations.h"

namespace {

struct NullSleeper : hid::Sleeper {
    void sleepMs(int) override {}
};

void writeWhile(benchmark::State& state, usb::BoardConnection::TransportSource source) {
    usb::BoardConnection board(std::move(source));
    NullSleeper sleeper;
    usb::Operations operations(board, sleeper);
    int value = 0;
    for (auto _ : state) {
        operations.WR_P0(value);
        value = (value + 1) & 0xFF;
    }
}

// The real hidapi enumeration of this machine's HID interfaces, none of them the board.
void BM_WriteBoardAbsentHidapi(benchmark::State& state) {
    writeWhile(state, [] { return hid::createTransport(hid::kHidTransport); });
}
BENCHMARK(BM_WriteBoardAbsentHidapi);

// The control's own share: a machine with a few HID interfaces, none of them the board.
void BM_WriteBoardAbsentOtherDevices(benchmark::State& state) {
    usbtest::FakeHid hid;
    for (int i = 0; i < 4; ++i)
        hid.interfaces.push_back({.path = "other" + std::to_string(i), .vendorId = 0x046D});
    writeWhile(state, [&] { return std::make_unique<usbtest::FakeHidRef>(hid); });
}
BENCHMARK(BM_WriteBoardAbsentOtherDevices);

// For comparison: the board present.
void BM_WriteBoardPresent(benchmark::State& state) {
    usbtest::FakeHid hid;
    hid.interfaces = {usbtest::FakeInterface{.path = "board"}};
    writeWhile(state, [&] { return std::make_unique<usbtest::FakeHidRef>(hid); });
    state.counters["writes"] = static_cast<double>(hid.writes.size());
}
BENCHMARK(BM_WriteBoardPresent);

}  // namespace

BENCHMARK_MAIN();
