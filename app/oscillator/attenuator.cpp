#include <algorithm>

#include "core/control_names.h"
#include "numtext/numtext.h"
#include "oscillator/oscillator.h"

namespace velmora {

namespace {

// The attenuator takes its setting in whole dB, 0 to 127, as seven bits.
int attenuationSetting(const std::string& text) {
    const double dB = numtext::roundHalfEven(numtext::leadingNumber(text));
    return static_cast<int>(std::clamp(dB, 0.0, 127.0));
}

}  // namespace

void Oscillator::Command22_Click() {
    auto port1 = [this] { WR_P1(os.AttnLe * 8 + os.AttnData * 4 + os.FqUd * 2 + os.WClk); };

    // The attenuator clock is the DDS update line, which a DDS load leaves high: it goes low
    // first, or the first bit would get no rising edge and the setting would lose its 64 dB.
    os.AttnLe = 0;
    os.FqUd = 0;
    port1();
    for (os.AttnIdx = 0; os.AttnIdx <= 6; ++os.AttnIdx) {
        const int slot = 6 - os.AttnIdx;
        os.AttnBit = static_cast<StateRecord::Integer>(
            (attenuationSetting(panel_.text(names::Text12)) >> slot) & 1);
        os.AttnData = os.AttnBit;
        os.AttnLe = 0;
        os.FqUd = 1;
        port1();
        os.FqUd = 0;
        os.AttnLe = 0;
        port1();
    }
    os.AttnLe = 1;
    port1();
    os.AttnLe = 0;
    st.attenuationDb =
        static_cast<StateRecord::Integer>(attenuationSetting(panel_.text(names::Text12)));
}

}  // namespace velmora
