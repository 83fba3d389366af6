#include "logging/peak_log.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using velmora::logging::PeakLog;
using velmora::logging::peakLogPath;
using velmora::logging::PowerRow;

TEST(PeakLog, FileBesideTheLog) {
    const std::pair<const char*, const char*> cases[] = {
        {"band.csv", "band.peaks.csv"},
        {"logs/40m.2027.csv", "logs/40m.2027.peaks.csv"},
        {"logs.d/band", "logs.d/band.peaks.csv"},
        {".hidden", ".hidden.peaks.csv"},
    };
    for (const auto& [log, peaks] : cases)
        EXPECT_EQ(peakLogPath(log), peaks);
}

// A header, then each row's strongest peaks at their interpolated frequency and level: a
// parabola through -50, -20 and -50 dB tops at its middle bin; a row whose levels hold no peak
// writes no line.
TEST(PeakLog, StrongestPeaksOfEachRow) {
    PowerRow row{"2027-01-04",
                 "01:30:00",
                 7e6,
                 7e6 + 10 * 1500,
                 1500,
                 1024,
                 {-90, -90, -50, -20, -50, -90, -80, -70, -80, -90}};
    PowerRow flat = row;
    flat.levels.assign(10, -90);
    std::ostringstream out;
    PeakLog log(out, 1);
    EXPECT_TRUE(log.write(row));
    EXPECT_TRUE(log.write(flat));
    PeakLog two(out, 2);
    EXPECT_TRUE(two.write(row));
    EXPECT_EQ(out.str(),
              "date,time,low_hz,high_hz,rank,hz,db\n"
              "2027-01-04,01:30:00,7000000,7015000,1,7005250.0,-20.00\n"
              "date,time,low_hz,high_hz,rank,hz,db\n"
              "2027-01-04,01:30:00,7000000,7015000,1,7005250.0,-20.00\n"
              "2027-01-04,01:30:00,7000000,7015000,2,7011250.0,-70.00\n");
}

}  // namespace
