/*
 * Connects the span table to the panel's handlers. A click on a span's option starts that span,
 * and for a wide span each later cycle arrives through the handler of its first or last state.
 * These pick the in-phase or the quadrature path at that moment.
 */
#include "sweep/sweep.h"

#include "acquisition/acquisition.h"
#include "core/control_names.h"

namespace velmora {

Sweep::Sweep(WindowContext& context, Acquisition& acquisition, Oscillator& oscillator)
    : ctx_(context),
      st(context.st),
      panel_(context.panel),
      acquisition_(acquisition),
      oscillator_(oscillator) {}

// Every span's option button and every wide span's two states, from the span table.
void Sweep::bind(Bindings& bindings) {
    // The handlers keep a reference to the table's entry, so the entries must outlive the
    // bindings.
    for (const SpanInfo& span : spans()) {
        if (!span.isWide()) {
            bindings.click(span.option, [this, &span] { selectNarrowSpan(span); });
            continue;
        }
        bindings.click(span.option, [this, &span] { selectWideSpan(span); });
        bindings.states(span.firstState, span.firstState, [this, &span] {
            // The mode is read at each cycle, not when the handlers are bound.
            if (acquisition_.quadrature()) {
                quadratureCycle(span, true);
            } else {
                firstCycle(span);
            }
        });
        bindings.states(span.lastState, span.lastState, [this, &span] {
            if (acquisition_.quadrature()) {
                quadratureCycle(span, false);
            } else {
                stepCycle(span);
            }
        });
    }
    bindings.click(names::chkQuadrature, [this] { quadratureChanged(); });
}

}  // namespace velmora
