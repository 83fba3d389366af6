#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::logging {

// One row of a band log in the CSV layout of rtl_power: date, time, lowest and highest
// frequency in Hz, the step between levels in Hz, the samples behind each level, then the
// levels in dB, from the lowest frequency up. No header line.
struct PowerRow {
    std::string date;  // YYYY-MM-DD
    std::string time;  // HH:MM:SS
    double lowHz = 0;
    double highHz = 0;
    double stepHz = 0;
    long samples = 0;
    std::vector<double> levels;
};

// The row as one line, ", " between the fields, levels with two decimals, no line end.
std::string formatRow(const PowerRow& row);

// A line that is not a row: what() says why.
class PowerCsvError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads one line (rtl_power's own or ours); raises PowerCsvError saying what is wrong.
PowerRow parseRow(std::string_view line);

// Every row of a log file; a blank line is skipped. Raises PowerCsvError naming the file and
// the line at fault, or saying that the file cannot be read or holds no row.
std::vector<PowerRow> readLog(const std::string& path);

}  // namespace velmora::logging
