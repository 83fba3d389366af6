/*
 * Turns a number with an optional unit letter into hertz or seconds. Both parsers share
 * scaledNumber() and differ only in the table of factors they hand it, where 0 marks an unknown
 * unit.
 */
#include "logging/frequency_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace velmora::logging {

namespace {

// A plain decimal number followed by at most one unit letter, scaled by that unit's factor.
std::optional<double> scaledNumber(std::string_view text, double (*factorOf)(char)) {
    if (text.empty())
        return std::nullopt;
    double factor = 1;
    // A final "e" is not taken for a unit but left to the number parser, which stops before it, so
    // "7e" is refused.
    if (std::isalpha(static_cast<unsigned char>(text.back())) &&
        std::tolower(static_cast<unsigned char>(text.back())) != 'e') {
        factor = factorOf(static_cast<char>(std::tolower(static_cast<unsigned char>(text.back()))));
        if (factor == 0)
            return std::nullopt;
        text.remove_suffix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text, which refuses "5 k" for its space. The finite check
    // catches "infm", whose "inf" parses as a number.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < 0)
        return std::nullopt;
    return value * factor;
}

double frequencyFactor(char unit) {
    switch (unit) {
        case 'k':
            return 1e3;
        case 'm':
            return 1e6;
        case 'g':
            return 1e9;
        default:
            return 0;
    }
}

// Here "m" is minutes, not the million it is for frequencies: "1.5m" gives 90.
double durationFactor(char unit) {
    switch (unit) {
        case 's':
            return 1;
        case 'm':
            return 60;
        case 'h':
            return 3600;
        case 'd':
            return 86400;
        default:
            return 0;
    }
}

}  // namespace

std::optional<double> parseFrequency(std::string_view text) {
    return scaledNumber(text, frequencyFactor);
}

std::optional<double> parseDuration(std::string_view text) {
    return scaledNumber(text, durationFactor);
}

}  // namespace velmora::logging
