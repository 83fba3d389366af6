#include "measure/peak_table.h"

namespace velmora::measure {

std::vector<Peak> peakTable(const Trace&, const PeakSearch&) {
    return {};
}

}  // namespace velmora::measure
