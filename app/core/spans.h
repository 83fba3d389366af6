#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace velmora {

// The LO of each capture of a narrow span above the LO box's frequency, in hertz, in the order
// a pass takes them, with the image kept and with it removed.
struct CaptureOffsets {
    std::span<const double> imageKept;
    std::span<const double> imageRemoved;
};

enum class SpanKind { Narrow, Wide };

// One span of the RF Span frame and everything that differs from span to span.
struct SpanInfo {
    const char* option;  // its option button
    SpanKind kind;
    // Processing states: a narrow span runs firstState..lastState, one capture each; a wide
    // span's first cycle is firstState (N00) and every step lastState (N01).
    int firstState;
    int lastState;

    // Narrow spans: the trace is `segments` segments of `pointsPerSegment` points; a point is
    // `rateFactor` transform bins (rateFactor x sample rate / 1024 Hz); the End label lies
    // `endWidthHz` above the start.
    int segments;
    int pointsPerSegment;
    int rateFactor;
    int endWidthHz;
    // Whether selecting the span loads the DDS at once (the 24 KHz span), and how long the
    // DDS is given to settle after a wide span loads its start (the 192 KHz span).
    bool tunesOnSelect;
    double settleSeconds;
    // Without image removal, the points at the start of every segment but the first carry the
    // LO of the segment's capture: this many take the level of the first clean point.
    int jointPoints;

    // Wide spans: the points one 24 kHz step gives, the readout's hertz per point, the End
    // label (the LO text's value minus endOffset, or the LO text itself), the waterfall lines
    // of a finished sweep. The 768, 384 and 192 KHz spans advance the trace point while they
    // reduce a step, so their peak search includes the step just reduced; bin 0 is not used in
    // the 12.2 MHz span; the 3.07 MHz span holds the first stepped LO for two captures.
    int pointsPerStep;
    double readoutHzPerPoint;
    int endOffset;
    bool endIsLoText;
    int waterfallLines;
    bool advancesWhileReducing;
    int firstBin;
    bool repeatsFirstStep;

    // Spectrum files: the span's code and the frequency step between two rows.
    int16_t csvCode;
    double csvStepHz;

    // Narrow spans: the captures' LOs, with the sound input at 48000 Hz and at another rate.
    CaptureOffsets offsets48000;
    CaptureOffsets offsetsOther;

    bool isWide() const { return kind == SpanKind::Wide; }
    bool ownsState(int state) const { return state >= firstState && state <= lastState; }
    // The spacing of a wide sweep's points: one 24 kHz step over its points.
    double sweepPointHz() const { return 24000.0 / pointsPerStep; }
    // Where the frequency plan places point `point` of a finished sweep, in sweep points above
    // its start; -1 for a point that repeats another. The 3.07 MHz span takes its second and
    // third steps from the same segment (at the start + 24000 Hz), and the third step's
    // capture is kept: the second is the first after the DDS moved.
    int plannedOffset(int point) const {
        if (!repeatsFirstStep || point < pointsPerStep)
            return point;
        return point < 2 * pointsPerStep ? -1 : point - pointsPerStep;
    }
    // The points of a finished sweep that the plan places.
    int plannedPoints() const;
};

// The hertz one step of a wide sweep moves the LO.
inline constexpr double kSweepStepHz = 24000;
// The points of every trace.
inline constexpr int kTracePoints = 512;

// The ten spans, the narrow ones first.
std::span<const SpanInfo> spans();
// The seven wide spans, 12.2 MHz first.
std::span<const SpanInfo> wideSpans();
// The span of an option button, of a processing state, of a spectrum file's code; nullptr for
// none.
const SpanInfo* spanOfOption(std::string_view option);
const SpanInfo* spanOfState(int state);
const SpanInfo* spanOfCode(int code);
// The span whose option is known to exist; a logic error otherwise.
const SpanInfo& span(std::string_view option);
}  // namespace velmora
