/*
 * Writes band log rows as CSV lines and reads them back. parseRow splits a line into trimmed
 * fields, checks the six fixed ones and takes the rest as levels; readLog applies it line by line
 * and adds the file and line number to whatever it raises. One bad line ends the reading, so a
 * caller gets the whole log or an exception.
 */
#include "logging/power_csv.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "numtext/numtext.h"

namespace velmora::logging {

namespace {

// The views point into `line`, which must outlive them. Empty fields are kept: "a,,b" gives three
// and a trailing comma adds an empty last one.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> result;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        // Without a further comma the length is far larger than what remains, and substr cuts it
        // to the end of the line.
        result.push_back(numtext::trimmed(line.substr(start, comma - start)));
        if (comma == std::string_view::npos)
            return result;
        start = comma + 1;
    }
}

double number(std::string_view field, const char* what) {
    double value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field has to be used up, so "12x" is refused; from_chars also accepts "inf", which
    // the finite check turns away.
    if (field.empty() || error != std::errc() || end != field.data() + field.size() ||
        !std::isfinite(value))
        throw PowerCsvError(std::string(what) + " is not a number");
    return value;
}

// Digits and separators in a fixed pattern, as "2026-12-16" or "13:05:40".
bool matches(std::string_view field, std::string_view pattern) {
    if (field.size() != pattern.size())
        return false;
    for (size_t i = 0; i < field.size(); ++i) {
        const bool digit = field[i] >= '0' && field[i] <= '9';
        // A 9 in the pattern stands for any digit and every other character for itself. This
        // checks the shape only, not whether the month or hour exists.
        if (pattern[i] == '9' ? !digit : field[i] != pattern[i])
            return false;
    }
    return true;
}

}  // namespace

std::string formatRow(const PowerRow& row) {
    char head[160];
    std::snprintf(head, sizeof head, "%s, %s, %.0f, %.0f, %.2f, %ld", row.date.c_str(),
                  row.time.c_str(), row.lowHz, row.highHz, row.stepHz, row.samples);
    // The levels are appended one by one because their number varies, while the fixed fields fit
    // one buffer.
    std::string line = head;
    char level[32];
    for (double dB : row.levels) {
        std::snprintf(level, sizeof level, ", %.2f", dB);
        line += level;
    }
    return line;
}

PowerRow parseRow(std::string_view line) {
    const std::vector<std::string_view> f = fields(line);
    // Six fixed fields and one level make seven.
    if (f.size() < 7)
        throw PowerCsvError("it has " + std::to_string(f.size()) +
                            " fields, not the date, time, Hz low, Hz high, Hz step, samples and "
                            "at least one level");
    PowerRow row;
    if (!matches(f[0], "9999-99-99"))
        throw PowerCsvError("the date is not YYYY-MM-DD");
    if (!matches(f[1], "99:99:99"))
        throw PowerCsvError("the time is not HH:MM:SS");
    row.date = f[0];
    row.time = f[1];
    row.lowHz = number(f[2], "Hz low");
    row.highHz = number(f[3], "Hz high");
    row.stepHz = number(f[4], "Hz step");
    const double samples = number(f[5], "samples");
    if (row.stepHz <= 0)
        throw PowerCsvError("Hz step is not above 0");
    if (row.highHz <= row.lowHz)
        throw PowerCsvError("Hz high is not above Hz low");
    // Read as a double, so "1e3" passes as 1000. The upper limit comes before the cast: up to 1e15
    // a double holds whole numbers exactly, and the value fits a 64-bit long.
    if (samples < 0 || samples != std::floor(samples) || samples > 1e15)
        throw PowerCsvError("samples is not a whole number");
    row.samples = static_cast<long>(samples);
    for (size_t i = 6; i < f.size(); ++i) {
        // rtl_power writes "nan" for a level it could not measure; such a level stays empty.
        if (f[i] == "nan" || f[i] == "-nan") {
            // The place is kept, since a level's frequency follows from its position in the row.
            row.levels.push_back(std::nan(""));
            continue;
        }
        // Levels are counted from 1 in the message, so field 6 is "level 1".
        row.levels.push_back(number(f[i], ("level " + std::to_string(i - 5)).c_str()));
    }
    return row;
}

std::vector<PowerRow> readLog(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw PowerCsvError(path + ": cannot be read: " + std::strerror(errno));
    std::vector<PowerRow> rows;
    std::string line;
    // Blank lines are counted too, so the number in a message is the line's number in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (numtext::trimmed(line).empty())
            continue;
        try {
            rows.push_back(parseRow(line));
        } catch (const PowerCsvError& e) {
            // Gives, for example, "log.csv:3: Hz step is not above 0".
            throw PowerCsvError(path + ":" + std::to_string(number) + ": " + e.what());
        }
    }
    // The loop also ends at the normal end of the file, which sets eof and fail; bad is set by a
    // real read error.
    if (in.bad())
        throw PowerCsvError(path + ": cannot be read: " + std::strerror(errno));
    if (rows.empty())
        throw PowerCsvError(path + ": holds no row");
    return rows;
}

}  // namespace velmora::logging
