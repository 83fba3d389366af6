/*
 * Hands out a callback that reads the instrument's state by reference at each call, so the
 * instrument must outlive it.
 */
#include "receivers/instrument_reference.h"

namespace velmora::receivers {

std::function<receiver::Reference()> referenceOf(Instrument& instrument) {
    const StateRecord& st = instrument.st();
    const OscillatorState& dds = instrument.oscillator().state();
    return [&st, &dds] {
        // Stopping the oscillator leaves LoInverted as it was, so Stopped has to mask it.
        return receiver::Reference{static_cast<double>(st.DDScrystal),
                                   dds.LoInverted != 0 && !dds.Stopped};
    };
}

}  // namespace velmora::receivers
