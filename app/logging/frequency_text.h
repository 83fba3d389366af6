#pragma once

#include <optional>
#include <string_view>

namespace velmora::logging {

// A frequency as a user writes it on the command line: "7000000", "7e6", "500k", "1.5M",
// "1G" (case-insensitive suffixes k, M, G). nullopt for anything else.
std::optional<double> parseFrequency(std::string_view text);

// A length of time: seconds ("90", "1.5s") or with a unit ("30m", "2h", "1d"). nullopt for
// anything else, negative values included.
std::optional<double> parseDuration(std::string_view text);

}  // namespace velmora::logging
