#include "display/waterfall_sink.h"

#include "automation/variant.h"
#include "core/control_ids.h"
#include "display/chart_columns.h"

namespace velmora {

void WaterfallSink::traceMade(const Trace& trace) {
    automation::Dispatch& waterfall = *controls_.Nimbrel1;
    // A waterfall wider than the trace shows every point over the columns it spans.
    const int width = waterfall.get(dispid::waterfall::Xmax).toI4();
    const automation::SafeArray line = spreadOverColumns(
        automation::SafeArray::ofI2(trace.levels.data(), trace.levels.size()), width);
    for (int i = 0; i < trace.waterfallLines; ++i)
        waterfall.call(dispid::waterfall::Chart, {automation::Variant::fromArray(line)});
}

}  // namespace velmora
