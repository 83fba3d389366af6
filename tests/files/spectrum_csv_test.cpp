/*
 * Checks the text written for a 512-point trace and the reader that takes such text back. Traces
 * go through spectrumCsv and are compared line by line, or are passed on to readSpectrumCsv, whose
 * levels displayOf turns back into display units. Hand-built texts probe the reader alone, which
 * yields either a SpectrumFile or a SpectrumFault naming a line. The last test covers widebandCsv,
 * a separate layout that the same reader must refuse.
 */
#include "files/spectrum_csv.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using velmora::StateRecord;
using namespace velmora::files;
using velmora::spanOfCode;
using velmora::spanOfOption;

// Display units per dB: a display value d is written as d / 327.67 - 100, so 0 gives -100 dB and
// 32767 gives 0 dB.
constexpr float kDBscale = 327.67f;

// Splits only at CR LF, so a lone LF stays inside its line and makes the comparison fail. After
// the loop, start is just past the last line end; it equals the text's size only if the final line
// was ended too.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

// A file of the 24 KHz span starting at 1 MHz, whose rows the test gives.
std::string fileWithRows(const std::vector<std::string>& rows, const char* lineEnd = "\r\n") {
    // Two header lines, the second ending in span code 6, then the rows, each with the chosen line
    // end. With no rows it is the bare header, whose size the truncation case below uses as an
    // offset.
    std::string text = std::string("\"Zplots GeneratedData\"") + lineEnd +
                       "\"Freq(MHz)\",\"Rs\",\"Xs\",6" + lineEnd;
    for (const std::string& row : rows)
        text += row + lineEnd;
    return text;
}

std::vector<std::string> rows(int count, const std::string& row = "1,-50,0") {
    return std::vector<std::string>(count, row);
}

TEST(SpectrumCsv, WritesTheZplotsLayoutOfA24KilohertzTrace) {
    StateRecord::IntegerArray<511> disp{};
    // 16384 / 327.67 - 100 is about -49.9985, the level expected in the second row.
    disp[1] = 16384;
    disp[511] = 32767;
    const std::vector<std::string> lines =
        linesOf(spectrumCsv(*spanOfOption("Option6"), 24456897, disp, kDBscale));
    // Two header lines and 512 rows, so point i stands at lines[2 + i].
    ASSERT_EQ(lines.size(), 514u);
    EXPECT_EQ(lines[0], "\"Zplots GeneratedData\"");
    EXPECT_EQ(lines[1], "\"Freq(MHz)\",\"Rs\",\"Xs\",6");
    EXPECT_EQ(lines[2], "24.4569,-100,0");
    EXPECT_EQ(lines[3], "24.45694,-49.99848,0");  // 24.456943875
    // 24,456,897 + 511 x 46.875 Hz = 24,480,850.125 Hz.
    EXPECT_EQ(lines[513].substr(0, 9), "24.48085,");
}

// Each row is the trace's own point, to the seven digits of the column, however far up the
// trace lies: a sum of single-precision steps drifts by a good part of a step.
TEST(SpectrumCsv, EachRowIsItsPointsFrequency) {
    // For the first case, 213 x 46.875 Hz = 9,984.375 Hz above the start gives 100.099984375 MHz.
    // Seven digits round that to 100.1000, and the trailing zeros are dropped.
    const struct {
        const char* option;
        double startHz;
        int row;
        const char* frequency;
    } cases[] = {
        {"Option6", 100090000, 213, "100.1"},      // 100,099,984.375 Hz
        {"Option6", 433920000, 511, "433.944"},    // 433,943,953.125 Hz
        {"Option6", 433920000, 256, "433.932"},    // 433,932,000 Hz
        {"Option3", 1000000000, 511, "1012.264"},  // 1,012,264,000 Hz
        {"Option20", 145000000, 300, "145.1125"},  // 145,112,500 Hz
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines =
            linesOf(spectrumCsv(*spanOfOption(c.option), c.startHz, {}, kDBscale));
        EXPECT_EQ(lines[2 + c.row], std::string(c.frequency) + ",-100,0")
            << c.option << " from " << c.startHz << ", row " << c.row;
    }
}

TEST(SpectrumCsv, EachSpanHasItsCodeAndStep) {
    const struct {
        const char* option;
        const char* codeEnd;
        const char* secondRow;
    } spans[] = {
        {"Option3", ",3", "1.024,"},      {"Option15", ",15", "1.012,"},
        {"Option16", ",16", "1.006,"},    {"Option17", ",17", "1.003,"},
        {"Option18", ",18", "1.0015,"},   {"Option19", ",19", "1.00075,"},
        {"Option20", ",20", "1.000375,"}, {"Option6", ",6", "1.000047,"},
        {"Option7", ",7", "1.000094,"},   {"Option8", ",8", "1.000188,"},
    };
    // All traces start at 1 MHz, so the second row shows the step directly: 24 kHz gives 1.024,
    // while 46.875 Hz gives 1.000046875, rounded to 1.000047.
    for (const auto& span : spans) {
        const std::vector<std::string> lines =
            linesOf(spectrumCsv(*spanOfOption(span.option), 1000000, {}, kDBscale));
        EXPECT_TRUE(lines[1].ends_with(span.codeEnd)) << span.option << ": " << lines[1];
        EXPECT_EQ(lines[2], "1,-100,0") << span.option;
        EXPECT_TRUE(lines[3].starts_with(span.secondRow)) << span.option << ": " << lines[3];
        // The + 1 skips the comma before the code; the number must lead back to the span it was
        // written for.
        EXPECT_EQ(spanOfCode(std::stoi(std::string(span.codeEnd + 1)))->option,
                  std::string(span.option));
    }
}

// Seven significant digits of a level are enough: every display value comes back.
TEST(SpectrumCsv, EveryDisplayLevelComesBackFromItsText) {
    // 64 traces of 512 consecutive values each cover every display value from 0 to 32767 once.
    for (int base = 0; base < 32768; base += 512) {
        StateRecord::IntegerArray<511> disp{};
        for (int i = 0; i < 512; ++i)
            disp[i] = static_cast<StateRecord::Integer>(base + i);
        const auto read =
            readSpectrumCsv(spectrumCsv(*spanOfOption("Option3"), 7000000, disp, kDBscale));
        // std::get throws if the reader returned a fault, which fails the test at that point.
        const auto& file = std::get<SpectrumFile>(read);
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ(displayOf(file.FileLevel[i], kDBscale), disp[i]) << base + i;
    }
}

TEST(SpectrumCsv, LevelsOutsideTheDisplayRangeDoNotFit) {
    // 0 dB is the top of the scale, 100 x 327.67 = 32767. One dB more would need about 33095,
    // beyond the range, so there is no value rather than a clamped one.
    EXPECT_EQ(displayOf(0.0f, kDBscale), 32767);
    EXPECT_EQ(displayOf(1.0f, kDBscale), std::nullopt);
    EXPECT_EQ(displayOf(-100.0f, kDBscale), 0);
    // Levels that give 328.5 and 573.5 display units in single precision: halves go to the
    // even neighbour.
    EXPECT_EQ(displayOf(-0x1.8bfd68p+6f, kDBscale), 328);
    EXPECT_EQ(displayOf(-0x1.88ffc2p+6f, kDBscale), 574);
}

TEST(SpectrumCsv, ReadsEitherLineEndAndNumbersWithOrWithoutALeadingZero) {
    std::vector<std::string> withZero = rows(512, "0.5,-0.25,0");
    std::vector<std::string> withoutZero = rows(512, ".5,-.25,0");
    // The last two texts lose their final line end, two characters for CR LF and one for LF: the
    // last row counts even when nothing ends it.
    const std::string texts[] = {
        fileWithRows(withZero),
        fileWithRows(withoutZero),
        fileWithRows(withoutZero, "\n"),
        fileWithRows(withZero).substr(0, fileWithRows(withZero).size() - 2),
        fileWithRows(withZero, "\n").substr(0, fileWithRows(withZero, "\n").size() - 1),
    };
    for (const std::string& text : texts) {
        const auto read = readSpectrumCsv(text);
        ASSERT_TRUE(std::holds_alternative<SpectrumFile>(read))
            << std::get<SpectrumFault>(read).what;
        const auto& file = std::get<SpectrumFile>(read);
        EXPECT_EQ(file.span->option, std::string("Option6"));
        // 0.5 and -0.25 are exact in binary, so the floats can be compared for equality.
        EXPECT_EQ(file.LoCalc[511], 0.5f);
        EXPECT_EQ(file.FileLevel[0], -0.25f);
    }
}

TEST(SpectrumCsv, NamesTheFirstLineAtFault) {
    std::vector<std::string> twoNumbers = rows(512);
    twoNumbers[297] = "1,-50";
    twoNumbers[400] = "x,y,z";
    std::vector<std::string> notANumber = rows(512);
    // The level holds the letter O in place of a zero.
    notANumber[0] = "1,-5O,0";
    // Cut inside row 300, after "1,-5".
    std::string truncated = fileWithRows(rows(512));
    truncated.resize(fileWithRows({}).size() + 299 * std::string("1,-50,0\r\n").size() + 4);
    const struct {
        std::string text;
        int line;
        const char* what;
    } cases[] = {
        {"", 1, "the file is empty"},
        {"\"Zplots GeneratedData\"\r\n", 2, "line 2 is missing"},
        {fileWithRows(rows(299)), 302, "line 302 is missing"},
        {truncated, 302, "line 302 is not three numbers"},
        {fileWithRows(twoNumbers), 300, "line 300 is not three numbers"},
        {fileWithRows(notANumber), 3, "line 3 is not three numbers"},
        {fileWithRows({"1,-50,0", "", "1,-50,0"}), 4, "line 4 is not three numbers"},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 2,
         "line 2 does not end with a span code"},
        {"\"Zplots GeneratedData\"\r\n\"Freq(MHz)\",\"Rs\",\"Xs\"\r\n", 2,
         "line 2 does not end with a span code"},
        {"\"Zplots GeneratedData\"\r\n\"Freq(MHz)\",\"Rs\",\"Xs\",5\r\n", 2,
         "line 2 ends with 5, which is not the code of a span"},
        {"\"Zplots GeneratedData\"\r\n\"Freq(MHz)\",\"Rs\",\"Xs\",6.5\r\n", 2,
         "line 2 ends with 6.5, which is not the code of a span"},
        {fileWithRows(rows(512, "1,1E+39,0")), 3, "line 3 is not three numbers"},
    };
    for (const auto& c : cases) {
        const auto read = readSpectrumCsv(c.text);
        // The assertion must stop the test here, since the std::get calls below throw on a text
        // that was accepted.
        ASSERT_TRUE(std::holds_alternative<SpectrumFault>(read)) << c.what;
        EXPECT_EQ(std::get<SpectrumFault>(read).line, c.line) << c.what;
        EXPECT_EQ(std::get<SpectrumFault>(read).what, c.what);
    }
}

TEST(SpectrumCsv, LinesAfterTheLastRowAreNotRead) {
    std::vector<std::string> longer = rows(512);
    longer.push_back("more");
    longer.push_back("");
    EXPECT_TRUE(std::holds_alternative<SpectrumFile>(readSpectrumCsv(fileWithRows(longer))));
}

}  // namespace

namespace {

// Every bin at its centre frequency, the RBW in the header, and no span code that would let the
// spans' reader take it for one of theirs.
TEST(WidebandCsv, WritesEveryBinAtItsCentre) {
    // A centre lies half a bin above the bin's lower edge: 88,000,000 + 4687.5 / 2 = 88,002,343.75
    // Hz for the first. Levels are rounded to two decimals, so -23.456 becomes -23.46.
    velmora::TraceBins bins;
    bins.dBfs = {-100.004f, -23.456f, -99.5f};
    bins.startHz = 88e6;
    bins.binHz = 4687.5;
    bins.rbwHz = 7031.25;
    const std::string text = widebandCsv(bins);
    EXPECT_EQ(linesOf(text),
              (std::vector<std::string>{"\"Wideband trace\",\"RBW(Hz)\",7031.25",
                                        "\"Freq(Hz)\",\"Level(dBFS)\"", "88002343.75,-100.00",
                                        "88007031.25,-23.46", "88011718.75,-99.50"}));
    EXPECT_TRUE(std::holds_alternative<SpectrumFault>(readSpectrumCsv(text)));
}

}  // namespace
