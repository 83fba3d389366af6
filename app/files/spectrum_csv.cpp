/*
 * Turns traces into CSV text and reads such text back, working on strings alone, without touching
 * a file. Writing puts the span code at the end of the second line, then 512 rows, then optional
 * notes. Reading follows the same layout from the top and gives up at the first faulty line, so a
 * caller gets either a complete set of rows or one fault with its line number. The wideband text
 * is written only: its second line has two items, so the reader refuses it there for lack of a
 * span code.
 */
#include "files/spectrum_csv.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "numtext/numtext.h"

namespace velmora::files {

namespace {

constexpr int kRows = 512;
constexpr int kFirstRowLine = 3;

// Empty parts are kept, so "a,,b" gives three and an empty text gives one. The parts are views
// into `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return parts;
        text.remove_prefix(end + 1);
    }
}

// The lines of a text without their line ends; a line end at the very end starts no line.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    if (text.empty())
        return lines;
    if (text.back() == '\n')
        text.remove_suffix(1);
    for (std::string_view line : split(text, '\n')) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

// The check comes after narrowing, because a number such as 1e300 is finite as a double but not as
// a float.
std::optional<float> singleOf(std::string_view item) {
    const std::optional<double> value = numtext::parseNumber(item);
    if (!value)
        return std::nullopt;
    const float single = static_cast<float>(*value);
    if (!std::isfinite(single))
        return std::nullopt;
    return single;
}

constexpr std::string_view kRbwNote = "\"RBW(Hz)\"";
constexpr std::string_view kDbmNote = "\"dBm(Rs+)\"";

// A note's value: a finite number after its name, or nullopt.
std::optional<double> noteOf(std::string_view line, std::string_view name) {
    const std::vector<std::string_view> items = split(line, ',');
    if (items.size() != 2 || items[0] != name)
        return std::nullopt;
    const std::optional<double> value = numtext::parseNumber(items[1]);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::string missing(int line) {
    return "line " + std::to_string(line) + " is missing";
}

}  // namespace

// With a scale of 5 display units per dB, display 250 gives 250 / 5 - 100 = -50 dB; displayOf
// turns -50 back into 250.
float levelOf(StateRecord::Integer display, float dBscale) {
    return static_cast<float>(display) / dBscale - 100.0f;
}

std::optional<StateRecord::Integer> displayOf(float FileLevel, float dBscale) {
    const float display = (FileLevel + 100.0f) * dBscale;
    const double rounded = numtext::roundHalfEven(display);
    // Written as a negated range test so that a NaN, for which both comparisons are false, is
    // refused too.
    if (!(rounded >= INT16_MIN && rounded <= INT16_MAX))
        return std::nullopt;
    return static_cast<StateRecord::Integer>(rounded);
}

std::string widebandCsv(const TraceBins& bins) {
    std::string out = "\"Wideband trace\",\"RBW(Hz)\"," + numtext::plainDouble(bins.rbwHz) +
                      "\r\n\"Freq(Hz)\",\"Level(dBFS)\"\r\n";
    char level[32];
    for (size_t bin = 0; bin < bins.dBfs.size(); ++bin) {
        std::snprintf(level, sizeof level, "%.2f", bins.dBfs[bin]);
        out += numtext::plainDouble(bins.centreOf(bin)) + "," + level + "\r\n";
    }
    return out;
}

std::string spectrumCsv(const SpanInfo& span, double startHz,
                        const StateRecord::IntegerArray<511>& Disp, float dBscale,
                        const SpectrumNotes& notes) {
    std::string out = "\"Zplots GeneratedData\"\r\n\"Freq(MHz)\",\"Rs\",\"Xs\"," +
                      std::to_string(span.csvCode) + "\r\n";
    for (int n = 1; n <= kRows; ++n) {
        // Each row's own frequency, rounded once to the column's seven digits: a sum of the
        // steps in single precision drifts off the trace's points by a good part of a step at
        // VHF and above.
        const double hz = startHz + (n - 1) * span.csvStepHz;
        out += numtext::plainSeven(hz * 0.000001) + "," +
               numtext::plainSingle(levelOf(Disp[n - 1], dBscale)) + ",0\r\n";
    }
    if (notes.rbwHz)
        out += std::string(kRbwNote) + "," + numtext::plainSeven(*notes.rbwHz) + "\r\n";
    if (notes.dBmOffsetDb)
        out += std::string(kDbmNote) + "," + numtext::plainSeven(*notes.dBmOffsetDb) + "\r\n";
    return out;
}

std::variant<SpectrumFile, SpectrumFault> readSpectrumCsv(std::string_view text) {
    const std::vector<std::string_view> lines = linesOf(text);
    if (lines.empty())
        return SpectrumFault{1, "the file is empty"};
    // The first line and the three names of the second are not checked.
    if (lines.size() < 2)
        return SpectrumFault{2, missing(2)};
    const std::vector<std::string_view> header = split(lines[1], ',');
    std::optional<double> SpanCode;
    // The code is the fourth item, where spectrumCsv puts it; with any other number of items it
    // stays unset and is reported below.
    if (header.size() == 4)
        SpanCode = numtext::parseNumber(header[3]);
    if (!SpanCode)
        return SpectrumFault{2, "line 2 does not end with a span code"};
    SpectrumFile file;
    // The limit keeps the cast to int in range and also stops infinity, which equals its own
    // floor. A code such as 2.5 leaves the span null and ends in the fault below.
    if (*SpanCode == std::floor(*SpanCode) && std::fabs(*SpanCode) <= 100)
        file.span = spanOfCode(static_cast<int>(*SpanCode));
    if (!file.span) {
        return SpectrumFault{2, "line 2 ends with " + numtext::plainDouble(*SpanCode) +
                                    ", which is not the code of a span"};
    }
    for (int n = 0; n < kRows; ++n) {
        const int lineNumber = kFirstRowLine + n;
        if (lines.size() < static_cast<size_t>(lineNumber))
            return SpectrumFault{lineNumber, missing(lineNumber)};
        const std::vector<std::string_view> items = split(lines[lineNumber - 1], ',');
        std::optional<float> frequency, level, third;
        // A row with more or fewer items leaves all three values unset, so it gets the same fault
        // as an unreadable number.
        if (items.size() == 3) {
            frequency = singleOf(items[0]);
            level = singleOf(items[1]);
            third = singleOf(items[2]);
        }
        if (!frequency || !level || !third)
            return SpectrumFault{lineNumber,
                                 "line " + std::to_string(lineNumber) + " is not three numbers"};
        file.LoCalc[n] = *frequency;
        file.FileLevel[n] = *level;
    }
    // Starts at index 514, the line after the last row. If a note occurs twice, the last valid one
    // wins.
    for (size_t line = kFirstRowLine - 1 + kRows; line < lines.size(); ++line) {
        // A bandwidth must be positive, while the dBm offset may be zero or negative.
        if (auto rbw = noteOf(lines[line], kRbwNote); rbw && *rbw > 0)
            file.notes.rbwHz = rbw;
        if (auto offset = noteOf(lines[line], kDbmNote))
            file.notes.dBmOffsetDb = offset;
    }
    return file;
}

}  // namespace velmora::files
