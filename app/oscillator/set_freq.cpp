#include <cmath>
#include <cstdio>
#include <string>

#include "core/capture_plan.h"
#include "core/control_ids.h"
#include "core/control_names.h"
#include "core/lo_text.h"
#include "core/spans.h"
#include "numtext/numtext.h"
#include "oscillator/oscillator.h"

namespace velmora {

namespace {

// A short pause the DDS needs between the bytes of a word.
constexpr int kDdsPauseSteps = 10000;

}  // namespace

// With the multiplier on, the DDS runs from six times the crystal, so the tuning arithmetic
// must use that clock: otherwise the output would be six times the frequency asked for.
double Oscillator::ddsReference() const {
    const double crystal = st.DDScrystal;
    return st.DDSclkOpt == 6 ? crystal * 6 : crystal;
}

void Oscillator::WR_P0(int value) {
    os.P0Word = static_cast<StateRecord::Integer>(value);
    ctx_.controls.USB1->call(dispid::usb::WR_P0, {automation::Variant::fromI2(os.P0Word)});
}

void Oscillator::WR_P1(int value) {
    os.P1Word = static_cast<StateRecord::Integer>(value);
    ctx_.controls.USB1->call(dispid::usb::WR_P1, {automation::Variant::fromI2(os.P1Word)});
}

void Oscillator::LoadDdsWord(uint32_t W, int C) {
    const int bytes[4] = {static_cast<int>(W >> 24), static_cast<int>((W >> 16) & 0xFF),
                          static_cast<int>((W >> 8) & 0xFF), static_cast<int>(W & 0xFF)};
    auto port1 = [this] { WR_P1(os.FqUd * 2 + os.WClk); };
    auto clockIn = [&](int byte) {
        os.WClk = 0;
        port1();
        WR_P0(byte);
    };

    os.WClk = 0;
    os.FqUd = 0;
    port1();
    WR_P0(C);
    os.WClk = 1;
    port1();
    clockIn(bytes[0]);
    os.WClk = 1;
    port1();
    clockIn(bytes[1]);
    // volatile keeps the optimiser from removing the pause.
    volatile int pause = 0;
    while (pause < kDdsPauseSteps)
        pause = pause + 1;
    os.WClk = 1;
    port1();
    clockIn(bytes[2]);
    os.WClk = 1;
    port1();
    clockIn(bytes[3]);
    os.WClk = 1;
    port1();
    os.FqUd = 1;
    os.WClk = 1;
    port1();
}

void Oscillator::Command20_Click() {
    const double R = ddsReference();
    const double step = R / 4294967296.0;

    const std::optional<double> entered = readLo(panel_);
    if (!entered) {
        // Loading a word computed from a text that is no frequency would put the oscillator
        // anywhere; it keeps its frequency and the user is told once per bad text.
        refuseOnce(loText(), loTextError(loText()));
        return;
    }

    // The whole word is worked out before anything changes, so that a refused LO leaves the
    // box, the tuning and the ports as they were.
    const float singleR = static_cast<float>(R);
    std::optional<std::string> clamped;
    if (static_cast<float>(*entered) > singleR)
        clamped = numtext::plainSingle(singleR);
    double loEntry = clamped ? readLoText(*clamped).value_or(0) : *entered;
    StateRecord::Integer loInverted = 0;
    const float halfR = static_cast<float>(R / 2);
    if (loEntry == halfR)
        loEntry = loEntry + 1000;
    if (loEntry > halfR) {
        loEntry = R - loEntry;
        loInverted = -1;
    }
    double ddsFreq = loEntry;

    // The offset of the capture the next state processes; in quadrature every capture is at
    // 48000 Hz, whatever SR 48000 says. An LO taken from the DDS image moves against the DDS.
    const DdsOffset offset = ddsOffsetOf(st.CalState, planChoiceOf(panel_));
    ddsFreq += loInverted && offset.followsFold ? -offset.hertz : offset.hertz;

    const double tuneWord = ddsFreq / step;
    // One turn of the phase either way is all a word can say; beyond it (a reference of almost
    // nothing) the conversion to a word would not be defined.
    if (!(std::abs(tuneWord) < 4294967296.0)) {
        refuseOnce(loText() + '@' + std::to_string(R),
                   "A DDS clock of " + numtext::plainSingle(singleR) + " Hz cannot tune to " +
                       loText() + " Hz.");
        return;
    }
    refused_.clear();
    if (clamped)
        enterLo(*clamped);
    os.DdsStep = step;
    os.LoEntry = loEntry;
    os.LoInverted = loInverted;
    os.DdsFreq = ddsFreq;
    os.TuneWord = tuneWord;
    os.Stopped = false;
    const auto rounded = static_cast<int64_t>(numtext::roundHalfEven(os.TuneWord));
    const auto W = static_cast<uint32_t>(rounded);  // modulo 2^32: a negative word wraps
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", W);
    os.TuneHex = hex;
    uint32_t word = 0;
    for (int k = 0; k < 4; ++k) {
        os.TuneByte[k] = os.TuneHex.substr(2 * k, 2);
        word = (word << 8) | static_cast<uint32_t>(numtext::leadingNumber("&H" + os.TuneByte[k]));
    }
    LoadDdsWord(word, st.DDSclkOpt == 1 ? 0 : 1);
    if (clamped && explainsClamp_) {
        ctx_.host.messageBox(
            "The LO cannot go above the DDS clock of " + numtext::grouped(R) +
                " Hz: " + numtext::grouped(*entered) + " Hz was set to " + numtext::grouped(R) +
                " Hz. To reach it, open DDSclock, enter a crystal frequency of "
                "at least " +
                numtext::grouped(*entered) + " Hz, select x1 Multiplier and press Apply.",
            kWindowTitle, MessageIcon::Exclamation);
    }
}

// Tells why the oscillator keeps its frequency, once for each text and reference it refused.
void Oscillator::refuseOnce(const std::string& what, const std::string& why) {
    if (refused_ == what)
        return;
    refused_ = what;
    ctx_.host.messageBox(why + " The oscillator was not changed.", kWindowTitle,
                         MessageIcon::Exclamation);
}

void Oscillator::Command21_Click() {
    os.DdsStep = ddsReference() / 4294967296.0;
    os.LoEntry = 0;
    os.DdsFreq = 0;
    os.TuneWord = 0;
    os.TuneHex = "00000000";
    os.TuneByte = {"00", "00", "00", "00"};
    os.Stopped = true;
    LoadDdsWord(0, st.DDSclkOpt == 1 ? 0 : 1);
}

}  // namespace velmora
