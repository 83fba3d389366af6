#include <algorithm>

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
    auto port1 = [this] { WR_P1(st.AttnLe * 8 + st.AttnData * 4 + st.FqUd * 2 + st.WClk); };

    // The attenuator clock is the DDS update line, which a DDS load leaves high: it goes low
    // first, or the first bit would get no rising edge and the setting would lose its 64 dB.
    st.AttnLe = 0;
    st.FqUd = 0;
    port1();
    for (st.AttnIdx = 0; st.AttnIdx <= 6; ++st.AttnIdx) {
        const int slot = 6 - st.AttnIdx;
        st.AttnBit = static_cast<StateRecord::Integer>(
            (attenuationSetting(panel_.text("Text12")) >> slot) & 1);
        st.AttnData = st.AttnBit;
        st.AttnLe = 0;
        st.FqUd = 1;
        port1();
        st.FqUd = 0;
        st.AttnLe = 0;
        port1();
    }
    st.AttnLe = 1;
    port1();
    st.AttnLe = 0;
}

}  // namespace velmora
