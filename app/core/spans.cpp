/*
 * Holds the fixed table of frequency spans and the lookups into it by option name, state number or
 * CSV code. narrow() and wide() build the rows at compile time, filling the fields that the other
 * kind uses with zeros or empty offsets. The lookups return pointers or references into the table,
 * which lives as long as the program, so callers can keep them.
 */
#include "core/spans.h"

#include <stdexcept>
#include <string>

#include "core/control_names.h"

namespace velmora {

namespace {

// At 48000 Hz the captures step by 24 kHz less one bin (46.875 Hz) a step, rounded down; at
// another rate by 22007 Hz, the 48 KHz span's first capture below the LO only for images.
constexpr double k24At48000Kept[] = {0};
constexpr double k24At48000Removed[] = {0, 24000 - 46};
constexpr double k24OtherKept[] = {0};
constexpr double k24OtherRemoved[] = {0, 0};
constexpr double k48At48000[] = {0, 24000 - 46, 48000 - 93};
constexpr double k48OtherKept[] = {0, 0, 22007};
constexpr double k48OtherRemoved[] = {-22007, 0, 22007};
// The bins taken off are 46.875, 93.75, 140.625 and 187.5 Hz, cut to 46, 93, 140 and 187. The
// captures therefore lie at 0, 23954, 47907, 71860 and 95813 Hz.
constexpr double k96At48000[] = {0, 24000 - 46, 48000 - 93, 72000 - 140, 96000 - 187};
// Even steps of 22007 Hz, starting one step below the LO: 44014 is two steps and 66021 is three.
constexpr double k96Other[] = {-22007, 0, 22007, 44014, 66021};

constexpr CaptureOffsets k24Offsets48000{k24At48000Kept, k24At48000Removed};
constexpr CaptureOffsets k24OffsetsOther{k24OtherKept, k24OtherRemoved};
constexpr CaptureOffsets k48Offsets48000{k48At48000, k48At48000};
constexpr CaptureOffsets k48OffsetsOther{k48OtherKept, k48OtherRemoved};
constexpr CaptureOffsets k96Offsets48000{k96At48000, k96At48000};
constexpr CaptureOffsets k96OffsetsOther{k96Other, k96Other};

constexpr double kBinHz = 48000.0 / 1024;

// The values are positional and must follow the field order of SpanInfo; two swapped integers
// would still compile. Derived fields come from the segments and the factor: with 4 and 4, a
// segment has 512 / 4 = 128 points, the span is 24000 * 4 = 96000 Hz and the CSV step is 46.875 *
// 4 = 187.5 Hz.
constexpr SpanInfo narrow(const char* option, int first, int last, int segments, int factor,
                          int joint, bool tunes, int16_t code, CaptureOffsets at48000,
                          CaptureOffsets other) {
    return {option,
            SpanKind::Narrow,
            first,
            last,
            segments,
            512 / segments,
            factor,
            24000 * factor,
            tunes,
            0,
            joint,
            0,
            0,
            0,
            false,
            1,
            false,
            0,
            false,
            code,
            kBinHz * factor,
            at48000,
            other};
}

// A wide span gets two states, the given one and the next, such as 100 and 101. The CSV step is
// passed in rather than derived from the readout step, since the two can differ: Option3 has 24000
// against 23953. The order of the values matters here as in narrow().
constexpr SpanInfo wide(const char* option, int first, int pointsPerStep, double readoutHz,
                        int endOffset, bool endIsLoText, int lines, bool advances, int firstBin,
                        bool repeatsFirstStep, double settle, int16_t code, double csvStepHz) {
    return {option,
            SpanKind::Wide,
            first,
            first + 1,
            0,
            0,
            0,
            0,
            true,
            settle,
            0,
            pointsPerStep,
            readoutHz,
            endOffset,
            endIsLoText,
            lines,
            advances,
            firstBin,
            repeatsFirstStep,
            code,
            csvStepHz,
            {},
            {}};
}

// Narrow spans must come first, because wideSpans() cuts the table at kNarrowSpans.
// quadraturePlan() finds its plan from a row's address within this table, so it must be given a
// reference to a row here and not to a copy.
const SpanInfo kSpans[] = {
    // option, states, segments, rate factor, joint points, tunes on select, CSV code, the
    // captures' LOs
    narrow(names::Option6, 10, 11, 1, 1, 0, true, 6, k24Offsets48000, k24OffsetsOther),
    narrow(names::Option7, 20, 22, 2, 2, 2, false, 7, k48Offsets48000, k48OffsetsOther),
    narrow(names::Option8, 40, 44, 4, 4, 1, false, 8, k96Offsets48000, k96OffsetsOther),
    // option, N00, points a step, readout Hz a point, End offset, End is the LO text,
    // waterfall lines, advances while reducing, first bin, repeats its first step, settling,
    // CSV code, CSV step
    wide(names::Option3, 100, 1, 23953, 72000, false, 4, false, 1, false, 0, 3, 24000),
    wide(names::Option15, 200, 2, 11953.1, 48000, false, 3, false, 0, false, 0, 15, 12000),
    wide(names::Option16, 400, 4, 6000, 0, true, 3, false, 0, true, 0, 16, 6000),
    wide(names::Option17, 600, 8, 3000, 24000, false, 2, false, 0, false, 0, 17, 3000),
    wide(names::Option18, 700, 16, 1500, 24000, false, 2, true, 0, false, 0, 18, 1500),
    wide(names::Option19, 800, 32, 750, 24000, false, 2, true, 0, false, 0, 19, 750),
    wide(names::Option20, 900, 64, 375, 24000, false, 2, true, 0, false, 0.1, 20, 375),
};

// Must equal the number of narrow() rows above. With 3, wideSpans() starts at Option3 and covers
// the seven wide rows.
constexpr size_t kNarrowSpans = 3;

}  // namespace

std::span<const SpanInfo> spans() {
    return kSpans;
}

std::span<const SpanInfo> wideSpans() {
    return std::span<const SpanInfo>(kSpans).subspan(kNarrowSpans);
}

int SpanInfo::plannedPoints() const {
    // A span that repeats its first step loses that step's points from the trace. Only Option16
    // does so, with 4 points a step, so it plans four points fewer than the full trace.
    return kTracePoints - (repeatsFirstStep ? pointsPerStep : 0);
}

const SpanInfo* spanOfOption(std::string_view option) {
    for (const SpanInfo& s : kSpans) {
        if (option == s.option)
            return &s;
    }
    return nullptr;
}

const SpanInfo* spanOfState(int state) {
    for (const SpanInfo& s : kSpans) {
        if (s.ownsState(state))
            return &s;
    }
    // A state that belongs to no span is an ordinary result, and callers must test for null;
    // quadratureLoOffsetOf() answers it with an offset of 0.
    return nullptr;
}

const SpanInfo* spanOfCode(int code) {
    for (const SpanInfo& s : kSpans) {
        if (code == s.csvCode)
            return &s;
    }
    return nullptr;
}

const SpanInfo& span(std::string_view option) {
    if (const SpanInfo* s = spanOfOption(option))
        return *s;
    // For callers that need the span to exist: an unknown option raises here, where spanOfOption()
    // returns null.
    throw std::logic_error("no span " + std::string(option));
}

}  // namespace velmora
