#pragma once

#include <functional>

#include "instrument/instrument.h"
#include "receiver/tuning.h"

namespace velmora::receivers {

// The DDS reference of an instrument as a receiver reads it: the crystal of its DDS clock
// settings and whether the LO is folded.
std::function<receiver::Reference()> referenceOf(Instrument& instrument);

}  // namespace velmora::receivers
