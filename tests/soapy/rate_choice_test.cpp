/*
 * Checks two ways of choosing a sample rate from the ranges a device offers: a low rate that
 * favours multiples of 96 kHz, and a wideband rate that is as high as the cap allows. The ranges
 * are written by hand, so no device is needed.
 */
#include "soapy/rate_choice.h"

#include <gtest/gtest.h>

namespace sdrtest {
namespace {

using SoapySDR::Range;

struct RateCase {
    const char* device;
    SoapySDR::RangeList ranges;
    // Empty when no offered rate will do, as with no ranges at all.
    std::optional<double> chosen;
};

TEST(RateChoice, LowestRateFromTwoHundredKilohertzOnAMultipleOfNinetySixWherePossible) {
    // From 225001 to 300000 the only multiple of 96 kHz is 3 x 96000 = 288000. From 200 to 250 kHz
    // there is none, so 5 x 48000 = 240000 is taken.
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
    for (const RateCase& c : cases)
        EXPECT_EQ(soapy::chooseDeviceRate(c.ranges), c.chosen) << c.device;
}

struct WidebandRateCase {
    const char* device;
    // Affects the choice: identical ranges give 2.4 MHz under an RTL-SDR's key, in either case,
    // and 3.2 MHz under another.
    const char* driverKey;
    SoapySDR::RangeList ranges;
    std::optional<double> chosen;
};

TEST(RateChoice, WidebandRateIsTheHighestUpToTwentyMegahertzAndAnRtlSdrsSafeRate) {
    const SoapySDR::RangeList rtlSdr = {Range(225001, 300000), Range(900001, 3200000)};
    // Steps count from the range's minimum: 1 + 6 x 3 = 19 MHz fits under the cap and 22 does not.
    // The row with only higher rates lists its lowest range second, so the order of ranges must
    // not matter.
    const WidebandRateCase cases[] = {
        {"RTL-SDR", "RTLSDR", rtlSdr, 2.4e6},
        {"an RTL-SDR's driver key in lower case", "rtlsdr", rtlSdr, 2.4e6},
        {"another device with an RTL-SDR's rates", "velmorasim", rtlSdr, 3.2e6},
        {"RTL-SDR without 2.4 MHz", "RTLSDR", {Range(225001, 300000), Range(1e6, 2e6)}, 2e6},
        {"Airspy R2", "airspy", {Range(2.5e6, 2.5e6), Range(10e6, 10e6)}, 10e6},
        {"HackRF", "hackrf", {Range(1e6, 20e6)}, 20e6},
        {"LimeSDR", "lime", {Range(100e3, 61.44e6)}, 20e6},
        {"stepped past the cap", "stepped", {Range(1e6, 30e6, 3e6)}, 19e6},
        {"only rates above the cap: the lowest",
         "fast",
         {Range(61.44e6, 61.44e6), Range(30.72e6, 40e6)},
         30.72e6},
        {"nothing", "none", {}, std::nullopt},
    };
    for (const WidebandRateCase& c : cases)
        EXPECT_EQ(soapy::chooseWidebandRate(c.ranges, c.driverKey), c.chosen) << c.device;
}

}  // namespace
}  // namespace sdrtest
