#include "display/waterfall_sink.h"

#include "automation/variant.h"
#include "core/control_ids.h"

namespace velmora {

void WaterfallSink::traceMade(const Trace& trace) {
    for (int line = 0; line < trace.waterfallLines; ++line) {
        controls_.Nimbrel1->call(dispid::waterfall::Chart,
                                 {automation::Variant::fromArray(automation::SafeArray::ofI2(
                                     trace.levels.data(), trace.levels.size()))});
    }
}

}  // namespace velmora
