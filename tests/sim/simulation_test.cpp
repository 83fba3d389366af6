/*
 * Drives a simulated receiver the way the real one is driven, with port writes that set its DDS
 * and attenuator, and checks what the simulated sound card then records. A tone is measured at the
 * distance between the carrier and the LO, so its place proves the tuning word and its height
 * proves the level. The first two tests hold the receiver directly, while the last goes through
 * the registered HID transport.
 */
#include "sim/simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hid/transport_registry.h"
#include "port_sequences.h"
#include "sim/receiver.h"
#include "sim/sound_card.h"
#include "tone.h"

namespace simtest {
namespace {

using namespace std::chrono_literals;

// 48000 / 1024: a buffer of 2048 values holds 1024 I/Q pairs, so a tone at a whole multiple of
// this completes whole cycles and does not leak into the other multiples.
constexpr double kBin = 46.875;

sim::Scene oneCarrier(double hz, double dbfs) {
    sim::Scene scene;
    // Minus infinity dBFS is an amplitude of zero, which leaves the carrier alone in the buffer
    // and allows tolerances of one or two counts.
    scene.noiseDbfs = -std::numeric_limits<double>::infinity();
    scene.dcOffsetDbfs = -std::numeric_limits<double>::infinity();
    scene.signals = {{hz, dbfs, 0, 0}};
    return scene;
}

// The tuning word for `hz` on a 125 MHz clock.
uint32_t wordFor(double hz) {
    // One step of the word is about 0.029 Hz; 7 MHz gives 240518168.576, rounded to 240518169.
    return static_cast<uint32_t>(std::lround(hz / 125e6 * 4294967296.0));
}

// Gives the LO after rounding to a whole word, so the tests look for the tone where the DDS really
// puts it.
double loOf(uint32_t word) {
    return word * 125e6 / 4294967296.0;
}

TEST(SoundCard, DdsChangeTakesEffectOnTheNextBuffer) {
    const double carrier = 7000000;
    auto receiver = std::make_shared<sim::Receiver>(oneCarrier(carrier, -10), false);
    sim::SoundCard card(receiver, ::receiver::steadyClock());
    ASSERT_TRUE(card.open(48000));
    const PortWrite write = [&](int port, uint8_t value) {
        receiver->request(port == 0 ? 1 : 2, value);
    };
    std::vector<int16_t> buffer(2048);
    for (double offset : {10 * kBin, 300 * kBin, -200 * kBin}) {
        SCOPED_TRACE(offset);
        const uint32_t word = wordFor(carrier - offset);
        card.start();
        ASSERT_EQ(card.capture(buffer, 1000ms), audio::CaptureResult::Done);
        loadDds(write, 0, word);
        // The buffer was recorded before the change: the carrier is not where the new LO puts it.
        EXPECT_LT(std::abs(toneAt(buffer, carrier - loOf(word))), 1);
        ASSERT_EQ(card.capture(buffer, 1000ms), audio::CaptureResult::Done);
        EXPECT_NEAR(std::abs(toneAt(buffer, carrier - loOf(word))), amplitudeOf(-10), 2);
        card.reset();
    }
}

TEST(SoundCard, RecordsOnlyWhenOpenAndAt48000Hz) {
    auto receiver = std::make_shared<sim::Receiver>(sim::Scene{}, false);
    sim::SoundCard card(receiver, ::receiver::steadyClock());
    // Filled with 5 so that the check for zeros below proves that a failed capture overwrites the
    // buffer with silence.
    std::vector<int16_t> buffer(2048, 5);
    EXPECT_EQ(card.capture(buffer, 1000ms), audio::CaptureResult::Failed);
    EXPECT_EQ(buffer, std::vector<int16_t>(2048, 0));
    EXPECT_FALSE(card.open(44100));
    EXPECT_NE(card.lastError().find("48000"), std::string::npos);
    EXPECT_FALSE(card.isOpen());
    ASSERT_TRUE(card.open(48000));
    EXPECT_EQ(card.capture(buffer, 1000ms), audio::CaptureResult::Done);
    receiver->setDelivering(false);  // a card that stops delivering times out at once
    EXPECT_EQ(card.capture(buffer, 1000ms), audio::CaptureResult::TimedOut);
    receiver->setDelivering(true);
    EXPECT_EQ(card.capture(buffer, 1000ms), audio::CaptureResult::Done);
    card.close();
    EXPECT_FALSE(card.isOpen());
    EXPECT_EQ(card.capture(buffer, 1000ms), audio::CaptureResult::Failed);
}

TEST(Simulation, BoardThroughTheSimTransportTunesTheSoundCard) {
    const double carrier = 3510000;
    sim::startSimulation(oneCarrier(carrier, -20), false);
    std::unique_ptr<hid::Transport> transport = hid::createRegisteredTransport(sim::kTransportName);
    ASSERT_TRUE(transport);
    const std::vector<std::string> paths = transport->listInterfaces();
    ASSERT_EQ(paths.size(), 1u);
    const hid::Handle handle = transport->open(paths[0], hid::OpenMode::Blocking);
    const PortWrite write = [&](int port, uint8_t value) {
        // A zero byte comes first, then the request number (1 for port 0, otherwise 2) and the
        // value for the port.
        const uint8_t report[9] = {0, static_cast<uint8_t>(port == 0 ? 1 : 2), value};
        transport->writeReport(handle, report);
    };
    const uint32_t word = wordFor(carrier - 100 * kBin);
    loadDds(write, 0, word);
    setAttenuator(write, 6);
    const sim::BoardState board = sim::boardState();
    EXPECT_EQ(board.tuningWord, word);
    EXPECT_EQ(board.attenuationDb, 6);
    EXPECT_DOUBLE_EQ(board.outputHz, loOf(word));

    std::unique_ptr<audio::SoundInput> card = sim::makeSoundInput();
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->open(48000));
    std::vector<int16_t> buffer(2048);
    ASSERT_EQ(card->capture(buffer, 1000ms), audio::CaptureResult::Done);
    // The carrier at -20 dBFS less 6 dB of attenuation is -26 dBFS, an amplitude of about 1642.
    EXPECT_NEAR(std::abs(toneAt(buffer, carrier - loOf(word))), amplitudeOf(-26), 1);

    // A new start powers the board up afresh; the open handle keeps working.
    sim::startSimulation(oneCarrier(carrier, -20), false);
    EXPECT_EQ(sim::boardState().tuningWord, 0u);
    loadDds(write, 0, word);
    EXPECT_EQ(sim::boardState().tuningWord, word);
}

}  // namespace
}  // namespace simtest
