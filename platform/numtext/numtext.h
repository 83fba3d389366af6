#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numtext {

// "###,###,###": a whole number (rounded to the nearest, ties to even) with digit groups and no
// leading zeros; 0 gives "". Negative values carry a leading "-".
std::string grouped(double value);

// The plain form of a Single: at most seven significant digits, no grouping, a period, and for
// magnitudes of 10^7 and more (and non-zero ones below 10^-5) the exponent form with sign and two
// digits: 125000000 -> "1.25E+08", 7000000 -> "7000000", -50.00153 -> "-50.00153".
std::string plainSingle(float value);
// The same seven digits rounded from a Double, without passing through single precision:
// 433.943953125 -> "433.944" (the Single nearest it would give "433.9439").
std::string plainSeven(double value);
// The same for a Double with fifteen significant digits: 180016800 -> "180016800".
std::string plainDouble(double value);

// `value` with `decimals` digits after the point, as printf's "%.*f": 7009876.54, 1 ->
// "7009876.5".
std::string fixed(double value, int decimals);

// "0.00 dB": -50.0015 -> "-50.00 dB".
std::string decibels(double value);

// A whole text read as a number: blanks around, digit-group separators, a decimal point and an
// exponent ("24,456,897", "8.2E+07", "7E06"). nullopt when the text is not a number.
std::optional<double> parseNumber(std::string_view text);

// The leading number of a text: blanks ignored, the first character that cannot continue a
// number ends it, "&H1F" is hexadecimal; an empty or non-numeric text gives 0.
double leadingNumber(std::string_view text);

// The text without the blanks and tabs at either end, nor a carriage return at its end (a line
// written with CR LF).
std::string_view trimmed(std::string_view text);

// Rounding to the nearest, ties to even.
double roundHalfEven(double value);

// Conversions to Integer and Long: rounded ties-to-even; raise automation::AutomationError 6
// "Overflow" when the result does not fit (never a wrap).
int16_t toInteger(double value);
int32_t toLong(double value);

}  // namespace numtext
