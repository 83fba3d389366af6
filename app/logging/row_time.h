#pragma once

#include <chrono>
#include <string>

namespace velmora::logging {

// A row's date and time as rtl_power writes them: local time, "YYYY-MM-DD" and "HH:MM:SS".
struct RowTime {
    std::string date;
    std::string time;
};

RowTime rowTimeOf(std::chrono::system_clock::time_point when);

}  // namespace velmora::logging
