/*
 * Splits a clock reading into local date and time texts, dropping fractions of a second.
 */
#include "logging/row_time.h"

#include <ctime>

namespace velmora::logging {

RowTime rowTimeOf(std::chrono::system_clock::time_point when) {
    // Flooring first leaves to_time_t nothing to round, so 12:00:00.9 stays 12:00:00.
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(when));
    std::tm local{};
    localtime_r(&seconds, &local);
    char date[16];
    char time[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
    return {date, time};
}

}  // namespace velmora::logging
