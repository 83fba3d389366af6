/*
 * Checks the choice of a device's sample rate against a table of the ranges that devices offer,
 * one expected rate to a row.
 */
#include "soapy/rate_choice.h"

#include <gtest/gtest.h>

namespace sdrtest {
namespace {

using SoapySDR::Range;

struct RateCase {
    const char* device;
    SoapySDR::RangeList ranges;
    std::optional<double> chosen;
};

TEST(RateChoice, LowestRateFromTwoHundredKilohertzOnAMultipleOfNinetySixWherePossible) {
    // In the first row 3 x 96000 = 288000 is the lowest multiple in range; from 1 MHz it is 11 x
    // 96000. Between 200 and 250 kHz there is none, so 5 x 48000 is taken.
    const RateCase cases[] = {
        {"RTL-SDR", {Range(225001, 300000), Range(900001, 3200000)}, 288000},
        {"continuous from 1 MHz", {Range(1e6, 20e6)}, 1056000},
        {"continuous from 0", {Range(0, 10e6)}, 192000},
        {"Airspy R2", {Range(2.5e6, 2.5e6), Range(10e6, 10e6)}, 2.5e6},
        {"Airspy Mini", {Range(3e6, 3e6), Range(6e6, 6e6)}, 3e6},
        {"stepped by 250 kHz", {Range(250e3, 8e6, 250e3)}, 250e3},
        {"stepped by 48 kHz", {Range(48e3, 4.8e6, 48e3)}, 192e3},
        {"a multiple of 48 only", {Range(200e3, 250e3)}, 240e3},
        {"below 192 kHz: the highest",
         {Range(48e3, 48e3), Range(96e3, 96e3), Range(150e3, 150e3)},
         150e3},
        {"only 48 kHz", {Range(48e3, 48e3)}, 48e3},
        {"too slow", {Range(8e3, 44.1e3)}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    // The device name is printed on a mismatch, since the rows share one assertion.
    for (const RateCase& c : cases)
        EXPECT_EQ(soapy::chooseDeviceRate(c.ranges), c.chosen) << c.device;
}

}  // namespace
}  // namespace sdrtest
