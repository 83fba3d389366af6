#include "numtext/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "automation/error.h"

namespace numtext {

namespace {

// Formatting and reading go through <charconv> so that the process locale (which a window
// toolkit may set) never changes the decimal separator.

std::string nonFiniteText(double value) {
    if (std::isnan(value))
        return "NaN";
    return value < 0 ? "-Inf" : "Inf";
}

// At most `digits` significant digits, the shortest form; exponent form for magnitudes of
// 10^digits and more and for those below 10^-5.
std::string plainForm(double value, int digits) {
    if (!std::isfinite(value))
        return nonFiniteText(value);
    if (value == 0)
        return "0";

    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, digits - 1);
    const std::string_view text(buffer, result.ptr - buffer);

    const bool negative = text.front() == '-';
    const size_t ePos = text.find('e');
    std::string mantissa;
    for (char c : text.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0))) {
        if (c != '.')
            mantissa += c;
    }
    int exponent = 0;
    const std::string_view expText = text.substr(ePos + 1);
    std::from_chars(expText.data() + (expText.front() == '+' ? 1 : 0),
                    expText.data() + expText.size(), exponent);
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= digits || exponent < -5) {
        out += mantissa.front();
        if (mantissa.size() > 1)
            out += "." + mantissa.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = std::abs(exponent);
        if (magnitude < 10)
            out += '0';
        out += std::to_string(magnitude);
    } else if (exponent >= 0) {
        const size_t intDigits = static_cast<size_t>(exponent) + 1;
        if (mantissa.size() <= intDigits) {
            out += mantissa + std::string(intDigits - mantissa.size(), '0');
        } else {
            out += mantissa.substr(0, intDigits) + "." + mantissa.substr(intDigits);
        }
    } else {
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    }
    return out;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number taken apart: the digits before and after the point and a power of ten.
struct DecimalParts {
    bool negative = false;
    std::string intDigits;
    std::string fracDigits;
    long exponent = 0;
};

// Reads "[+-]digits[.digits][E[+-]digits]" from the start of `text`; group separators are
// skipped in the integer part when `groups` is set. `pos` ends after the last character used;
// an exponent without digits is not used. Returns false when there is no mantissa digit.
bool scanDecimal(std::string_view text, size_t& pos, bool groups, bool exponentD,
                 DecimalParts& parts) {
    size_t i = pos;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        parts.negative = text[i] == '-';
        ++i;
    }
    while (i < text.size() &&
           (isDigit(text[i]) || (groups && text[i] == ',' && !parts.intDigits.empty()))) {
        if (text[i] != ',')
            parts.intDigits += text[i];
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            parts.fracDigits += text[i++];
    }
    if (parts.intDigits.empty() && parts.fracDigits.empty())
        return false;
    pos = i;

    if (i < text.size() &&
        (text[i] == 'E' || text[i] == 'e' || (exponentD && (text[i] == 'D' || text[i] == 'd')))) {
        size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            // Far beyond the range of a double either way; clamping keeps the sum below from
            // overflowing.
            constexpr long kExponentLimit = 100000;
            long exponent = 0;
            while (j < text.size() && isDigit(text[j])) {
                exponent = std::min(exponent * 10 + (text[j] - '0'), kExponentLimit);
                ++j;
            }
            parts.exponent = negativeExponent ? -exponent : exponent;
            pos = j;
        }
    }
    return true;
}

// The value of the parts; +-infinity when it is too large for a double, 0 when too small.
double toDouble(const DecimalParts& parts) {
    const std::string clean = (parts.intDigits.empty() ? "0" : parts.intDigits) + "." +
                              parts.fracDigits + "e" + std::to_string(parts.exponent);
    double value = 0;
    const auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Decide by the decimal magnitude of the first significant digit.
        long magnitude = 0;
        const size_t firstInt = parts.intDigits.find_first_not_of('0');
        if (firstInt != std::string::npos) {
            magnitude = static_cast<long>(parts.intDigits.size() - firstInt) - 1;
        } else {
            const size_t firstFrac = parts.fracDigits.find_first_not_of('0');
            if (firstFrac == std::string::npos)
                return 0;
            magnitude = -static_cast<long>(firstFrac) - 1;
        }
        value = magnitude + parts.exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return parts.negative ? -value : value;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Val ignores line breaks as well as spaces and tabs.
bool isValBlank(char c) {
    return isBlank(c) || c == '\r' || c == '\n';
}

// "&H1F", "&O17" or "&17": BASIC's literal rules, so a value that fits 16 bits is an Integer
// (&HFFFF is -1) and one that fits 32 bits a Long. Digits that would leave 32 bits end it.
double leadingRadixNumber(std::string_view text) {
    size_t i = 1;
    int base = 8;
    if (i < text.size() && (text[i] == 'H' || text[i] == 'h')) {
        base = 16;
        ++i;
    } else if (i < text.size() && (text[i] == 'O' || text[i] == 'o')) {
        ++i;
    }
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        int digit = 0;
        const char c = text[i];
        if (isDigit(c)) {
            digit = c - '0';
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            break;
        }
        if (digit >= base || value * base + digit > 0xFFFFFFFFu)
            break;
        value = value * base + digit;
    }
    if (value <= 0xFFFF)
        return static_cast<int16_t>(static_cast<uint16_t>(value));
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

}  // namespace

std::string grouped(double value) {
    if (!std::isfinite(value))
        return nonFiniteText(value);
    const double whole = roundHalfEven(value);
    if (whole == 0)
        return "";

    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
    std::string_view digits(buffer, result.ptr - buffer);
    std::string out;
    if (digits.front() == '-') {
        out += '-';
        digits.remove_prefix(1);
    }
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string plainSingle(float value) {
    return plainForm(value, 7);
}

std::string plainSeven(double value) {
    return plainForm(value, 7);
}

std::string plainDouble(double value) {
    return plainForm(value, 15);
}

std::string fixed(double value, int decimals) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string decibels(double value) {
    if (!std::isfinite(value))
        return nonFiniteText(value) + " dB";
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    std::string text(buffer, result.ptr);
    // A level that rounds to zero reads "0.00 dB", not "-0.00 dB".
    if (text == "-0.00")
        text = "0.00";
    return text + " dB";
}

std::optional<double> parseNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);

    DecimalParts parts;
    size_t pos = 0;
    if (!scanDecimal(text, pos, true, false, parts) || pos != text.size())
        return std::nullopt;
    const double value = toDouble(parts);
    if (std::isinf(value))
        return std::nullopt;
    return value;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

double leadingNumber(std::string_view text) {
    std::string compact;
    for (char c : text) {
        if (!isValBlank(c))
            compact += c;
    }
    if (!compact.empty() && compact.front() == '&')
        return leadingRadixNumber(compact);

    DecimalParts parts;
    size_t pos = 0;
    if (!scanDecimal(compact, pos, false, true, parts))
        return 0;
    return toDouble(parts);
}

double roundHalfEven(double value) {
    if (!std::isfinite(value))
        return value;
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5)
        return below;
    if (fraction > 0.5)
        return below + 1;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

int16_t toInteger(double value) {
    const double rounded = roundHalfEven(value);
    if (!(rounded >= std::numeric_limits<int16_t>::min() &&
          rounded <= std::numeric_limits<int16_t>::max())) {
        throw automation::errors::overflow();
    }
    return static_cast<int16_t>(rounded);
}

int32_t toLong(double value) {
    const double rounded = roundHalfEven(value);
    if (!(rounded >= std::numeric_limits<int32_t>::min() &&
          rounded <= std::numeric_limits<int32_t>::max())) {
        throw automation::errors::overflow();
    }
    return static_cast<int32_t>(rounded);
}

}  // namespace numtext
