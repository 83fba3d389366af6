/*
 * Feeds scene text to the parser and checks the fields of good scenes, the defaults left by sparse
 * ones and the messages of the SceneError thrown for bad ones. Text cases go through parse() and
 * need no file; loadScene() is used where the path itself matters, and the built-in scene is
 * checked on its own. Expected messages are matched as substrings, so wording outside the checked
 * part may change freely. The tests share no state and may run in any order.
 */
#include "sim/scene.h"

#include <gtest/gtest.h>

#include <sstream>

namespace simtest {
namespace {

// The second argument is the name that error messages start with, which is why the expected texts
// below begin with test.scene, a colon and the line number.
sim::Scene parse(const std::string& text) {
    std::istringstream in(text);
    return sim::parseScene(in, "test.scene");
}

// The text mixes blank lines, a comment after a value, leading spaces, a tab as separator and
// exponents. Signal options appear in both orders, keying before drift and fm before keying, so
// the parser must not depend on their order.
TEST(Scene, ReadsSettingsSignalsAndComments) {
    const sim::Scene scene = parse(
        "# a comment\n"
        "\n"
        "crystal 2e7   # the crystal\n"
        "  noise -80\n"
        "dc\t-55.5\n"
        "signal 7000000 -30\n"
        "signal 7.0125e6 -45 drift 2\n"
        "signal 3525000 -50 keying 1.5 drift -0.25\n"
        "signal 7020000 -30 fm 2500 1e3 keying 2\n"
        "band 7010000 4000 -90.5\n"
        "band 7.03e6 1 -200\n");
    // Exact comparison works throughout this test because each number in the text, such as -55.5
    // or -0.25, has an exact double value.
    EXPECT_EQ(scene.crystalHz, 2e7);
    EXPECT_EQ(scene.noiseDbfs, -80);
    EXPECT_EQ(scene.dcOffsetDbfs, -55.5);
    // ASSERT, not EXPECT: with fewer signals the indexing below would run past the end of the
    // vector.
    ASSERT_EQ(scene.signals.size(), 4u);
    EXPECT_EQ(scene.signals[0].frequencyHz, 7000000);
    EXPECT_EQ(scene.signals[0].levelDbfs, -30);
    EXPECT_EQ(scene.signals[0].driftHzPerSecond, 0);
    // An option left out leaves 0. For keying that cannot be mistaken for a given value, since a
    // period of 0 is refused as a bad line.
    EXPECT_EQ(scene.signals[0].keyingPeriodSeconds, 0);
    EXPECT_EQ(scene.signals[1].frequencyHz, 7012500);
    EXPECT_EQ(scene.signals[1].driftHzPerSecond, 2);
    EXPECT_EQ(scene.signals[2].keyingPeriodSeconds, 1.5);
    EXPECT_EQ(scene.signals[2].driftHzPerSecond, -0.25);
    EXPECT_EQ(scene.signals[2].fmRateHz, 0);
    // fm takes two numbers, the deviation and then the modulating rate, so "fm 2500 1e3" gives
    // 2500 and 1000.
    EXPECT_EQ(scene.signals[3].fmDeviationHz, 2500);
    EXPECT_EQ(scene.signals[3].fmRateHz, 1000);
    EXPECT_EQ(scene.signals[3].keyingPeriodSeconds, 2);
    ASSERT_EQ(scene.bands.size(), 2u);
    EXPECT_EQ(scene.bands[0].centreHz, 7010000);
    EXPECT_EQ(scene.bands[0].widthHz, 4000);
    EXPECT_EQ(scene.bands[0].densityDbfsPerHz, -90.5);
    // This band sits at the lower limits of both width and density, 1 Hz and -200 dBFS/Hz, which
    // must still be accepted.
    EXPECT_EQ(scene.bands[1].widthHz, 1);
}

TEST(Scene, SettingsNotGivenKeepTheirDefaults) {
    const sim::Scene scene = parse("signal 1000000 -20\n");
    const sim::Scene defaults;
    // The crystal's default is pinned to a number, while the other two follow whatever a
    // default-constructed Scene holds.
    EXPECT_EQ(scene.crystalHz, 125000000);
    EXPECT_EQ(scene.noiseDbfs, defaults.noiseDbfs);
    EXPECT_EQ(scene.dcOffsetDbfs, defaults.dcOffsetDbfs);
}

// The text is a C string, so a row here cannot hold a zero byte; the test for escaped words uses
// std::string instead.
struct BadScene {
    const char* text;
    const char* message;  // what() must hold it
};

TEST(Scene, BadLinesAreReportedWithFileAndLineNumber) {
    const BadScene cases[] = {
        {"sigal 7000000 -30\n", "test.scene:1: unknown keyword \"sigal\""},
        {"\n# fine\nsignal 7000000\n", "test.scene:3: missing level"},
        {"signal\n", "test.scene:1: missing frequency"},
        {"signal 7,000,000 -30\n", "test.scene:1: frequency \"7,000,000\" is not a number"},
        {"signal 7000000 loud\n", "test.scene:1: level \"loud\" is not a number"},
        {"signal 7000000 -30dB\n", "test.scene:1: level \"-30dB\" is not a number"},
        {"signal 0 -30\n", "test.scene:1: frequency must be above 0"},
        {"signal 7000000 nan\n", "test.scene:1: level \"nan\" is not a number"},
        {"signal 7000000 -30 keying 0\n", "test.scene:1: keying period must be above 0"},
        {"signal 7000000 -30 drift\n", "test.scene:1: missing drift"},
        {"signal 7000000 -30 drift 1 drift 2\n", "test.scene:1: drift given twice"},
        {"signal 7000000 -30 fade 3\n", "test.scene:1: unknown signal option \"fade\""},
        {"crystal -1\n", "test.scene:1: crystal must be above 0"},
        {"crystal 125000000 x6\n", "test.scene:1: unexpected \"x6\""},
        {"crystal 1e8\nnoise -70\ncrystal 2e7\n",
         "test.scene:3: crystal given twice (first on line 1)"},
        {"noise inf\n", "test.scene:1: noise \"inf\" is not a number"},
        // Values a real scene cannot use: each of these once hung or broke the simulation.
        {"signal 7003000 -30 keying 7.7e14\n", "test.scene:1: keying period must be at most"},
        {"signal 7003000 -30 keying 1e-9\n", "test.scene:1: keying period must be at least"},
        {"noise 6166\n", "test.scene:1: noise must be from -200 to 20 dBFS"},
        {"dc 6166\n", "test.scene:1: dc must be from -200 to 20 dBFS"},
        {"signal 7003000 6166\n", "test.scene:1: level must be from -200 to 20 dBFS"},
        {"signal 7003000 -201\n", "test.scene:1: level must be from -200 to 20 dBFS"},
        {"signal 1.5e9 -30\n", "test.scene:1: frequency must be at most 1e+09 Hz"},
        {"crystal 1e300\n", "test.scene:1: crystal must be at most 1e+09 Hz"},
        {"signal 7003000 -30 drift 1e300\n", "test.scene:1: drift must be from -1000 to 1000"},
        {"signal 7003000 -30 fm 5000\n", "test.scene:1: missing modulating rate"},
        {"signal 7003000 -30 fm 0 1000\n", "test.scene:1: deviation must be above 0"},
        {"signal 7003000 -30 fm 2e6 1000\n", "test.scene:1: deviation must be at most 1e+06 Hz"},
        {"signal 7003000 -30 fm 5000 1e-3\n",
         "test.scene:1: modulating rate must be at least 0.01 Hz"},
        {"signal 7003000 -30 fm 5000 1000 fm 1 1\n", "test.scene:1: fm given twice"},
        {"signal 7003000 -30 am 0.5\n", "(drift, keying or fm)"},
        {"\nband 7003000 4000\n", "test.scene:2: missing density"},
        {"band 0 4000 -90\n", "test.scene:1: frequency must be above 0"},
        {"band 7003000 0.5 -90\n", "test.scene:1: width must be from 1 to 48000 Hz"},
        {"band 7003000 48001 -90\n", "test.scene:1: width must be from 1 to 48000 Hz"},
        {"band 7003000 4000 1\n", "test.scene:1: density must be from -200 to 0 dBFS/Hz"},
        {"band 7003000 4000 -90 drift 1\n", "test.scene:1: unexpected \"drift\""},
        {"band 7003000 4kHz -90\n", "test.scene:1: width \"4kHz\" is not a number"},
        {"band 1e6 1 -90\nband 2e6 1 -90\nband 3e6 1 -90\nband 4e6 1 -90\nband 5e6 1 -90\n"
         "band 6e6 1 -90\nband 7e6 1 -90\nband 8e6 1 -90\nband 9e6 1 -90\n",
         "test.scene:9: more than 8 bands"},
    };
    for (const BadScene& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse(c.text);
            // Reached only if nothing was thrown. ADD_FAILURE lets the loop go on, so one accepted
            // scene does not hide the results of later rows.
            ADD_FAILURE() << "accepted";
        } catch (const sim::SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A message quotes a short piece of the offending word, escaped: a huge one-word scene once
// wrote the whole word to the terminal, and binary bytes were echoed raw.
TEST(Scene, MessagesQuoteAShortEscapedPieceOfTheWord) {
    // The first word has ten million letters, of which 32 are quoted before the dots. The second
    // text needs its length of 17: built from the literal alone, the string would end before the
    // zero byte, after 15 characters, and the last two escapes would go untested.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {std::string(10'000'000, 'x'),
         "test.scene:1: unknown keyword \"" + std::string(32, 'x') + "\"... (signal"},
        {std::string("signal 7e6 \x1B[2J\0\xFF", 17), "level \"\\x1B[2J\\x00\\xFF\" is not"},
    };
    for (const auto& c : cases) {
        try {
            parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const sim::SceneError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
            // Bounds the whole message, so the long word cannot slip in anywhere else in it.
            EXPECT_LT(what.size(), 200u);
        }
    }
}

// The temporary folder serves as a path that exists but is no file; its message must differ from
// the one for a missing file.
TEST(Scene, AFolderIsReportedAsOne) {
    try {
        sim::loadScene(testing::TempDir());
        FAIL() << "no error";
    } catch (const sim::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find(": cannot be read: it is a folder"), std::string::npos)
            << e.what();
    }
}

TEST(Scene, MissingFileNamesIt) {
    try {
        sim::loadScene("/nonexistent/demo.scene");
        FAIL() << "no error";
    } catch (const sim::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/demo.scene: cannot be opened"),
                  std::string::npos)
            << e.what();
    }
}

TEST(Scene, ExampleFileReads) {
    const sim::Scene scene = sim::loadScene(EXAMPLE_SCENE);
    EXPECT_EQ(scene.crystalHz, 125000000);
    // A lower bound, so that signals can be added to the example without touching this test.
    EXPECT_GE(scene.signals.size(), 5u);
}

TEST(Scene, DefaultSceneHasCarriersBetween500KHzAnd15MHz) {
    const sim::Scene scene = sim::defaultScene();
    // Without this, an empty scene would pass, as the loop below would check nothing.
    ASSERT_GE(scene.signals.size(), 4u);
    for (const sim::Signal& signal : scene.signals) {
        EXPECT_GE(signal.frequencyHz, 500000);
        EXPECT_LE(signal.frequencyHz, 15000000);
    }
}

}  // namespace
}  // namespace simtest
