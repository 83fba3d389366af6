/*
 * Checks how command-line text turns into numbers and into a SweepOptions, calling the parsers
 * directly with strings instead of running a sweep. A frequency or duration that cannot be read
 * comes back as an empty optional, while an unusable option line throws SweepOptionError. Accepted
 * lines are therefore checked field by field, and refused ones by a fragment of the exception's
 * text. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "logging/frequency_text.h"
#include "logging/sweep_options.h"

namespace velmora::logging {
namespace {

TEST(FrequencyText, ReadsHertzAndSuffixes) {
    // The number and at most one suffix must make up the whole text, so a doubled suffix, an inner
    // space or a bare "k" gives nullopt. A lower-case "m" means mega here: "30m" is 30,000,000 Hz.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"7000000", 7e6},     {"7e6", 7e6},          {"500k", 5e5},         {"1.5M", 1.5e6},
        {"30m", 30e6},        {"1G", 1e9},           {"", std::nullopt},    {"k", std::nullopt},
        {"5x", std::nullopt}, {"-1M", std::nullopt}, {"1MM", std::nullopt}, {"1 M", std::nullopt},
    };
    // Compares optionals, so a nullopt row fails if any number at all is returned. The values are
    // compared exactly, without a tolerance.
    for (const auto& [text, hz] : cases)
        EXPECT_EQ(parseFrequency(text), hz) << text;
}

TEST(FrequencyText, ReadsDurations) {
    EXPECT_EQ(parseDuration("90"), 90);
    EXPECT_EQ(parseDuration("1.5s"), 1.5);
    // In a duration "m" is minutes, 30 * 60 = 1800 s, although parseFrequency reads the same text
    // as 30 MHz.
    EXPECT_EQ(parseDuration("30m"), 1800);
    EXPECT_EQ(parseDuration("2h"), 7200);
    EXPECT_EQ(parseDuration("1d"), 86400);
    EXPECT_EQ(parseDuration("1w"), std::nullopt);
}

TEST(SweepOptions, TakesEveryOption) {
    // The lone "-" after --out has to be taken as a value, not as the start of another option.
    // --duration is absent because it cannot be combined with --count.
    const SweepOptions o = parseSweepOptions({"--demo", "--scene", "s.scene", "--range", "1M:30M",
                                              "--span", "768k", "--quadrature", "--interval", "5m",
                                              "--count", "3", "--out", "-", "--png", "h.png"});
    EXPECT_TRUE(o.demo);
    EXPECT_EQ(o.sceneFile, "s.scene");
    EXPECT_EQ(o.lowHz, 1e6);
    EXPECT_EQ(o.highHz, 30e6);
    EXPECT_EQ(o.span, "768k");
    EXPECT_TRUE(o.quadrature);
    // The interval goes by the duration suffixes: 5 * 60 = 300 s.
    EXPECT_EQ(o.intervalSeconds, 300);
    EXPECT_EQ(o.count, 3);
    EXPECT_EQ(o.out, "-");
    EXPECT_EQ(o.png, "h.png");

    // A line of its own, since --soapy excludes --demo and --settle is accepted only along with
    // --soapy.
    const SweepOptions sdr = parseSweepOptions(
        {"--soapy", "driver=rtlsdr,serial=01", "--settle", "12.5", "--range", "1M:30M"});
    EXPECT_EQ(sdr.soapy, "driver=rtlsdr,serial=01");
    EXPECT_FALSE(sdr.quadrature);
    // --settle is given in milliseconds and may have a fraction: 12.5 ms is 12,500 us, which a
    // whole number of milliseconds could not hold.
    EXPECT_EQ(sdr.settle, std::chrono::microseconds(12500));
    EXPECT_EQ(parseSweepOptions({"--audio-device", "hw:1", "--range", "1M:30M"}).audioDevice,
              "hw:1");
    const SweepOptions replay =
        parseSweepOptions({"--replay", "a.sigmf-meta", "--record", "b", "--range", "1M:30M"});
    EXPECT_EQ(replay.replay, "a.sigmf-meta");
    EXPECT_EQ(replay.record, "b");
    EXPECT_EQ(parseSweepOptions({"--range", "1M:30M", "--out", "a.csv", "--peaks", "5"}).peaks, 5);
}

TEST(SweepOptions, RefusesWhatCannotBeUsed) {
    // Each row pairs a line with a fragment its message must contain. The three long counts
    // separate the errors: a negative number and one with a trailing "x" are malformed however
    // many digits they have, and only a clean number above 2^63 - 1 is "too large". In the row
    // with --scene directly before --range, the next option must not be swallowed as the scene's
    // file name.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "--range LOW:HIGH is needed"},
        {{"--range", "30M:1M"}, "empty or reversed"},
        {{"--range", "5M:5M"}, "empty or reversed"},
        {{"--range", "5M"}, "LOW:HIGH"},
        {{"--range", "x:5M"}, "LOW is not a frequency"},
        {{"--range", "1M:30M", "--count", "0"}, "--count wants a whole number of passes"},
        {{"--range", "1M:30M", "--count", "-99999999999999999999999"}, "1 or more"},
        {{"--range", "1M:30M", "--count", "99999999999999999999999x"}, "1 or more"},
        {{"--range", "1M:30M", "--count", "99999999999999999999999"},
         "--count 99999999999999999999999 is too large: at most 9223372036854775807 passes"},
        {{"--range", "1M:30M", "--count", "2", "--duration", "1h"}, "exclude each other"},
        {{"--range", "1M:30M", "--scene", "a.scene"}, "--scene needs --demo"},
        {{"--range", "1M:30M", "--out"}, "--out needs a value"},
        {{"--demo", "--scene", "--range", "1M:30M"}, "--scene needs a value"},
        {{"--range", "1M:30M", "--loud"}, "unknown option --loud"},
        {{"--range", "1M:30M", "--demo", "--soapy", "driver=rtlsdr"}, "give one of them"},
        {{"--range", "1M:30M", "--soapy", ""}, "--soapy needs"},
        {{"--range", "1M:30M", "--settle", "5"}, "use it with --soapy"},
        {{"--range", "1M:30M", "--soapy", "driver=x", "--settle", "-1"}, "milliseconds"},
        {{"--range", "1M:30M", "--soapy", "driver=x", "--settle", "5ms"}, "milliseconds"},
        {{"--range", "1M:30M", "--demo", "--audio-device", "hw:1"}, "chooses the sound card"},
        {{"--range", "1M:30M", "--soapy", "driver=x", "--replay", "a"}, "give one of them"},
        {{"--range", "1M:30M", "--replay", "a", "--audio-device", "hw:1"}, "chooses the sound"},
        {{"--range", "1M:30M", "--replay", ""}, "--replay needs a file name"},
        {{"--range", "1M:30M", "--record"}, "--record needs a value"},
        {{"--range", "1M:30M", "--peaks", "3"}, "--peaks needs --out FILE"},
        {{"--range", "1M:30M", "--out", "a", "--peaks", "0"}, "from 1 to 1000"},
        {{"--range", "1M:30M", "--out", "a", "--peaks", "2x"}, "from 1 to 1000"},
    };
    for (const auto& [args, expected] : cases) {
        try {
            parseSweepOptions(args);
            // Reached only if the parser did not throw. The failure is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << "accepted: " << expected;
        } catch (const SweepOptionError& e) {
            // Matching the text makes sure the line was refused for the intended reason and not by
            // some other check. An exception of another type is not caught here and fails the
            // test.
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

TEST(SweepOptions, TakesTheWidebandOptions) {
    const SweepOptions o = parseSweepOptions(
        {"--demo", "--range", "88M:108M", "--rbw", "2.5k", "--crop", "25%", "--integration", "2s"});
    EXPECT_EQ(o.rbwHz, 2500);
    // The percent form is divided by 100, so 25% and 0.25 mean the same crop.
    EXPECT_EQ(o.crop, 0.25);
    EXPECT_EQ(o.integrationSeconds, 2);
    EXPECT_TRUE(o.wideband);  // a replay opens as the device it was recorded from
    // Zero is the lowest crop accepted, whereas 1 is refused. --transforms stands in for
    // --integration here because the two exclude each other.
    const SweepOptions replay = parseSweepOptions({"--replay", "a", "--range", "88M:108M", "--rbw",
                                                   "1k", "--crop", "0", "--transforms", "8"});
    EXPECT_EQ(replay.crop, 0);
    EXPECT_EQ(replay.transforms, 8);
    EXPECT_FALSE(replay.noDcKeepOut);
    EXPECT_TRUE(
        parseSweepOptions({"--demo", "--range", "88M:108M", "--rbw", "1k", "--no-dc-keepout"})
            .noDcKeepOut);
    // Without --rbw the sweep stays an ordinary one, even on a receiver that could run wideband.
    EXPECT_FALSE(parseSweepOptions({"--demo", "--range", "1M:30M"}).wideband);
}

TEST(SweepOptions, RefusesWidebandOptionsThatCannotBeUsed) {
    // The rows leave out --range, which the loop adds. Those without --rbw show that the other
    // wideband options are refused alone, and the last row that --rbw itself needs a source named
    // on the line.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--demo", "--rbw", "0"}, "--rbw wants a bandwidth"},
        {{"--demo", "--rbw", "wide"}, "--rbw wants a bandwidth"},
        {{"--demo", "--rbw", "1k", "--crop", "1"}, "--crop wants a fraction from 0 to below 1"},
        {{"--demo", "--rbw", "1k", "--crop", "-0.1"}, "--crop wants a fraction"},
        {{"--demo", "--rbw", "1k", "--crop", "25%%"}, "--crop wants a fraction"},
        {{"--demo", "--rbw", "1k", "--integration", "0"}, "--integration wants a time"},
        {{"--demo", "--rbw", "1k", "--transforms", "0"}, "--transforms wants a whole number"},
        {{"--demo", "--rbw", "1k", "--transforms", "2.5"}, "--transforms wants a whole number"},
        {{"--demo", "--rbw", "1k", "--transforms", "4", "--integration", "1"},
         "exclude each other"},
        {{"--demo", "--crop", "0.2"},
         "--crop, --integration, --transforms and --no-dc-keepout go with --rbw"},
        {{"--demo", "--no-dc-keepout"}, "go with --rbw"},
        {{"--demo", "--transforms", "4"}, "go with --rbw"},
        {{"--demo", "--rbw", "1k", "--span", "768k"}, "--span and --quadrature are the sound"},
        {{"--demo", "--rbw", "1k", "--quadrature"}, "--span and --quadrature are the sound"},
        // The board and its sound card have no rate beyond 48 kHz.
        {{"--rbw", "1k"}, "--rbw needs a receiver used at its own rate: --demo, --soapy or"},
    };
    for (const auto& [args, expected] : cases) {
        // A valid range goes in front of every row, so that a missing --range cannot be what gets
        // the line refused.
        std::vector<std::string> line = {"--range", "88M:108M"};
        line.insert(line.end(), args.begin(), args.end());
        try {
            parseSweepOptions(line);
            ADD_FAILURE() << "accepted: " << expected;
        } catch (const SweepOptionError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace velmora::logging
