#include "measure/trace_math.h"

namespace velmora::measure {

Trace difference(const Trace& live, const Trace&, int16_t) {
    return live;
}

}  // namespace velmora::measure
