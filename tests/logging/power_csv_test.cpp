/*
 * Checks the text form of a log's rows in both directions, and the errors for text that is not a
 * log. formatRow and parseRow work on one line and are tested against each other and against fixed
 * lines; readLog works on a whole file and adds the place of the fault to the message. Both
 * readers report bad input as a PowerCsvError.
 */
#include "logging/power_csv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace velmora::logging {
namespace {

TEST(PowerCsv, RowIsWrittenInRtlPowersLayout) {
    // Three levels fill the range: (1072000 - 1000000) / 24000 = 3.
    const PowerRow row{"2026-12-16", "13:05:40", 1000000, 1072000, 24000, 1024, {-48.564, -100, 0}};
    EXPECT_EQ(formatRow(row),
              "2026-12-16, 13:05:40, 1000000, 1072000, 24000.00, 1024, -48.56, -100.00, 0.00");
    const PowerRow back = parseRow(formatRow(row));
    EXPECT_EQ(back.date, row.date);
    EXPECT_EQ(back.time, row.time);
    EXPECT_EQ(back.lowHz, row.lowHz);
    EXPECT_EQ(back.highHz, row.highHz);
    EXPECT_EQ(back.stepHz, row.stepHz);
    EXPECT_EQ(back.samples, row.samples);
    // Levels are written with two decimals, so -48.564 comes back as -48.56 and the row's own
    // levels would not compare equal.
    EXPECT_EQ(back.levels, (std::vector<double>{-48.56, -100, 0}));
}

// The carriage return of a CRLF line must not spoil the last level, and nan is kept as a level so
// that the ones after it stay in their columns.
TEST(PowerCsv, ReadsRtlPowersOwnRows) {
    const PowerRow row =
        parseRow("2019-08-09, 10:13:51, 24000000, 25000000, 976.56, 16, -21.32, nan, -20.09\r");
    EXPECT_EQ(row.stepHz, 976.56);
    EXPECT_EQ(row.samples, 16);
    ASSERT_EQ(row.levels.size(), 3u);
    EXPECT_TRUE(std::isnan(row.levels[1]));
}

TEST(PowerCsv, BadLinesSayWhatIsWrong) {
    // The first line has all six leading fields but no level, which is too few. Levels are counted
    // from 1 in the message: loud is the second.
    const std::pair<const char*, const char*> cases[] = {
        {"2019-08-09, 10:13:51, 1, 2, 1, 16", "fields"},
        {"09-08-2019, 10:13:51, 1, 2, 1, 16, -3", "date"},
        {"2019-08-09, 10:13, 1, 2, 1, 16, -3", "time"},
        {"2019-08-09, 10:13:51, x, 2, 1, 16, -3", "Hz low is not a number"},
        {"2019-08-09, 10:13:51, 2, 1, 1, 16, -3", "Hz high is not above"},
        {"2019-08-09, 10:13:51, 1, 2, 0, 16, -3", "Hz step"},
        {"2019-08-09, 10:13:51, 1, 2, 1, 1.5, -3", "samples"},
        {"2019-08-09, 10:13:51, 1, 2, 1, 16, -3, loud", "level 2 is not a number"},
    };
    for (const auto& [line, expected] : cases) {
        try {
            parseRow(line);
            ADD_FAILURE() << "accepted " << line;
        } catch (const PowerCsvError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

TEST(PowerCsv, LogErrorNamesTheFileAndTheLine) {
    // The process id keeps test processes running at the same time out of each other's file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("velmora-log-" + std::to_string(::getpid()) + ".csv");
    std::ofstream(path) << "2019-08-09, 10:13:51, 1, 2, 1, 16, -3\n\n"
                           "2019-08-09, 10:13:52, 1, 2, 1, 16\n";
    try {
        readLog(path.string());
        ADD_FAILURE() << "accepted";
    } catch (const PowerCsvError& e) {
        EXPECT_NE(std::string(e.what()).find(path.string() + ":3: "), std::string::npos)
            << e.what();
    }
    // A file with only a blank line holds no row and is refused, as is the missing file after the
    // removal.
    std::ofstream(path, std::ios::trunc) << "\n";
    EXPECT_THROW(readLog(path.string()), PowerCsvError);
    std::filesystem::remove(path);
    EXPECT_THROW(readLog(path.string()), PowerCsvError);
}

}  // namespace
}  // namespace velmora::logging
