#include "core/quadrature_plan.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr int kFirstCentre = kQuadratureOuterBin / 8 * 8;

QuadraturePlan planOf(const SpanInfo& span) {
    QuadraturePlan plan;
    plan.binsPerPoint = span.isWide() ? 512 / span.pointsPerStep : span.rateFactor;
    // The in-phase 3.07 MHz sweep takes its second and third steps from one segment, so its
    // points from the ninth on lie one step lower than their place: this trace begins one step
    // below the start so that those points agree.
    plan.startBin = (span.repeatsFirstStep ? span.pointsPerStep : 0) * plan.binsPerPoint;
    const int bins = kTracePoints * plan.binsPerPoint;
    // The bins from the first point up to `reached` are covered.
    auto add = [&](int centre, int reached) {
        plan.centres.push_back(centre);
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

}  // namespace

const QuadraturePlan& quadraturePlan(const SpanInfo& span) {
    static const std::vector<QuadraturePlan> plans = [] {
        std::vector<QuadraturePlan> all;
        for (const SpanInfo& s : spans())
            all.push_back(planOf(s));
        return all;
    }();
    return plans[static_cast<size_t>(&span - spans().data())];
}

double quadratureLoOffsetOf(int state) {
    const SpanInfo* span = spanOfState(state);
    if (span == nullptr)
        return 0;
    const QuadraturePlan& plan = quadraturePlan(*span);
    if (span->isWide())
        return state == span->firstState ? plan.loOffsetHz(0) : 0;
    const int capture = state - span->firstState;
    return capture < plan.captures() ? plan.loOffsetHz((capture + 1) % plan.captures()) : 0;
}

}  // namespace velmora
