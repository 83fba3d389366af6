#include "core/capture_plan.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "core/control_names.h"
#include "core/panel_model.h"

namespace velmora {

namespace {

constexpr int kFirstCentre = kQuadratureOuterBin / 8 * 8;

CapturePlan quadratureOf(const SpanInfo& span) {
    CapturePlan plan;
    plan.mode = CaptureMode::Quadrature;
    plan.landing = Landing::Stitched;
    plan.settleSeconds = span.settleSeconds;
    plan.binsPerPoint = span.isWide() ? 512 / span.pointsPerStep : span.rateFactor;
    // The in-phase 3.07 MHz sweep takes its second and third steps from one segment, so its
    // points from the ninth on lie one step lower than their place: this trace begins one step
    // below the start so that those points agree.
    plan.startBin = (span.repeatsFirstStep ? span.pointsPerStep : 0) * plan.binsPerPoint;
    const int bins = kTracePoints * plan.binsPerPoint;
    // The bins from the first point up to `reached` are covered.
    auto add = [&](int centre, int reached) {
        plan.centres.push_back(centre);
        plan.loOffsets.push_back((centre - plan.startBin) * kQuadratureBinHz);
        plan.pointsFilled.push_back(std::min(kTracePoints, (reached + 1) / plan.binsPerPoint));
    };
    for (int first = kFirstCentre;; first += kQuadraturePairPeriod) {
        // Alone, the first of a pair covers up to its centre's gap.
        add(first, first - kQuadratureInnerBin);
        if (first - kQuadratureInnerBin >= bins - 1)
            break;
        const int second = first + kQuadraturePairStep;
        add(second, second + kQuadratureOuterBin);
        if (second + kQuadratureOuterBin >= bins - 1)
            break;
    }
    return plan;
}

// A narrow span: a capture a state; each capture but the first completes the segment of the
// capture before it. The 24 KHz span is one segment, taken again for images at an offset LO.
CapturePlan narrowInPhaseOf(const SpanInfo& span, const PlanChoice& choice) {
    CapturePlan plan;
    plan.landing = choice.removeImage ? Landing::ImageMerged : Landing::Reduced;
    plan.binsPerPoint = span.rateFactor;
    plan.offsetsFollowFold = choice.rate48000;
    plan.jointPoints = choice.removeImage ? 0 : span.jointPoints;
    const CaptureOffsets& offsets = choice.rate48000 ? span.offsets48000 : span.offsetsOther;
    const std::span<const double> los =
        choice.removeImage ? offsets.imageRemoved : offsets.imageKept;
    plan.loOffsets.assign(los.begin(), los.end());
    if (span.segments == 1) {
        // One capture is the whole trace; a second for images merges into it.
        plan.pointsFilled.assign(los.size(), 0);
        plan.pointsFilled.back() = kTracePoints;
        return plan;
    }
    for (int n = 0; n < plan.captures(); ++n)
        plan.pointsFilled.push_back(n * span.pointsPerSegment);
    return plan;
}

// A wide span: the first capture at the start, then one a 24 kHz step, each completing the step
// of the capture before it. The 3.07 MHz span takes its second and third captures at one LO.
CapturePlan wideInPhaseOf(const SpanInfo& span, const PlanChoice& choice) {
    CapturePlan plan;
    plan.landing = choice.removeImage ? Landing::ImageMerged : Landing::Reduced;
    plan.binsPerPoint = 512 / span.pointsPerStep;
    plan.settleSeconds = span.settleSeconds;
    const int steps = kTracePoints / span.pointsPerStep;
    for (int n = 0; n <= steps; ++n) {
        const int step = span.repeatsFirstStep && n >= 2 ? n - 1 : n;
        plan.loOffsets.push_back(step * kSweepStepHz);
        plan.pointsFilled.push_back(std::min(kTracePoints, n * span.pointsPerStep));
    }
    return plan;
}

CapturePlan planOf(const SpanInfo& span, const PlanChoice& choice) {
    if (choice.mode == CaptureMode::Quadrature)
        return quadratureOf(span);
    return span.isWide() ? wideInPhaseOf(span, choice) : narrowInPhaseOf(span, choice);
}

}  // namespace

PlanChoice planChoiceOf(const PanelModel& panel) {
    return {panel.value(names::chkQuadrature) == 1 ? CaptureMode::Quadrature : CaptureMode::InPhase,
            panel.value(names::removeImage) == 1, panel.value(names::sr48000) != 0};
}

const CapturePlan& capturePlan(const SpanInfo& span, const PlanChoice& choice) {
    // Every plan, made once: ten spans, and for the in-phase mode image removal and rate.
    static const std::map<std::tuple<const SpanInfo*, CaptureMode, bool, bool>, CapturePlan> plans =
        [] {
            std::map<std::tuple<const SpanInfo*, CaptureMode, bool, bool>, CapturePlan> all;
            for (const SpanInfo& s : spans()) {
                for (CaptureMode mode : {CaptureMode::InPhase, CaptureMode::Quadrature}) {
                    for (bool removeImage : {false, true}) {
                        for (bool rate48000 : {false, true}) {
                            all.emplace(std::tuple(&s, mode, removeImage, rate48000),
                                        planOf(s, {mode, removeImage, rate48000}));
                        }
                    }
                }
            }
            return all;
        }();
    return plans.at(std::tuple(&span, choice.mode, choice.removeImage, choice.rate48000));
}

const CapturePlan& quadraturePlan(const SpanInfo& span) {
    return capturePlan(span, {CaptureMode::Quadrature, false, true});
}

DdsOffset ddsOffsetOf(int state, const PlanChoice& choice) {
    const SpanInfo* span = spanOfState(state);
    if (span == nullptr)
        return {};
    const CapturePlan& plan = capturePlan(*span, choice);
    if (span->isWide()) {
        // An in-phase sweep loads each step's LO itself, through the LO box.
        if (choice.mode == CaptureMode::InPhase || state != span->firstState)
            return {};
        return {plan.loOffsetHz(0), plan.offsetsFollowFold};
    }
    const int capture = state - span->firstState;
    if (capture >= plan.captures())
        return {0, plan.offsetsFollowFold};
    return {plan.loOffsetHz((capture + 1) % plan.captures()), plan.offsetsFollowFold};
}

double quadratureLoOffsetOf(int state) {
    return ddsOffsetOf(state, {CaptureMode::Quadrature, false, true}).hertz;
}

}  // namespace velmora
