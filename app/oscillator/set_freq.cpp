#include <cmath>
#include <cstdio>

#include "core/control_ids.h"
#include "numtext/numtext.h"
#include "oscillator/oscillator.h"
#include "text/excerpt.h"

namespace velmora {

namespace {

// A short pause the DDS needs between the bytes of a word.
constexpr int kDdsPauseSteps = 10000;

// The offset a processing state needs on the DDS, in Hz, before the sign of a folded LO.
struct StateOffset {
    StateRecord::Integer state;
    bool needsRemoveImage;
    double hertz;
};

constexpr StateOffset kOffsetsSr48000[] = {
    {10, true, 24000 - 46},   {20, false, 24000 - 46}, {21, false, 48000 - 93},
    {40, false, 24000 - 46},  {41, false, 48000 - 93}, {42, false, 72000 - 140},
    {43, false, 96000 - 187},
};

constexpr StateOffset kOffsetsOther[] = {
    {21, false, 22007}, {22, true, -22007}, {41, false, 22007},
    {42, false, 44014}, {43, false, 66021}, {44, false, -22007},
};

template <size_t N>
double offsetFor(const StateOffset (&table)[N], StateRecord::Integer state, bool removeImage) {
    for (const StateOffset& row : table) {
        if (row.state == state && (!row.needsRemoveImage || removeImage))
            return row.hertz;
    }
    return 0;
}

}  // namespace

std::optional<double> Oscillator::loValueOf(const std::string& text) {
    if (text.find_first_not_of(" \t") == std::string::npos)
        return 0.0;
    return numtext::parseNumber(text);
}

// With the multiplier on, the DDS runs from six times the crystal, so the tuning arithmetic
// must use that clock: otherwise the output would be six times the frequency asked for.
double Oscillator::ddsReference() const {
    const double crystal = st.DDScrystal;
    return st.DDSclkOpt == 6 ? crystal * 6 : crystal;
}

void Oscillator::WR_P0(int value) {
    st.P0Word = static_cast<StateRecord::Integer>(value);
    ctx_.controls.USB1->call(dispid::usb::WR_P0, {automation::Variant::fromI2(st.P0Word)});
}

void Oscillator::WR_P1(int value) {
    st.P1Word = static_cast<StateRecord::Integer>(value);
    ctx_.controls.USB1->call(dispid::usb::WR_P1, {automation::Variant::fromI2(st.P1Word)});
}

void Oscillator::LoadDdsWord(uint32_t W, int C) {
    const int bytes[4] = {static_cast<int>(W >> 24), static_cast<int>((W >> 16) & 0xFF),
                          static_cast<int>((W >> 8) & 0xFF), static_cast<int>(W & 0xFF)};
    auto port1 = [this] { WR_P1(st.FqUd * 2 + st.WClk); };
    auto clockIn = [&](int byte) {
        st.WClk = 0;
        port1();
        WR_P0(byte);
    };

    st.WClk = 0;
    st.FqUd = 0;
    port1();
    WR_P0(C);
    st.WClk = 1;
    port1();
    clockIn(bytes[0]);
    st.WClk = 1;
    port1();
    clockIn(bytes[1]);
    // volatile keeps the optimiser from removing the pause.
    volatile int pause = 0;
    while (pause < kDdsPauseSteps)
        pause = pause + 1;
    st.WClk = 1;
    port1();
    clockIn(bytes[2]);
    st.WClk = 1;
    port1();
    clockIn(bytes[3]);
    st.WClk = 1;
    port1();
    st.FqUd = 1;
    st.WClk = 1;
    port1();
}

void Oscillator::Command20_Click() {
    const double R = ddsReference();
    st.DdsStep = R / 4294967296.0;

    const std::optional<double> entered = loValueOf(panel_.text("Text2"));
    if (!entered) {
        // Loading a word computed from a text that is no frequency would put the oscillator
        // anywhere; it keeps its frequency and the user is told once per bad text.
        if (badLoText_ != panel_.text("Text2")) {
            badLoText_ = panel_.text("Text2");
            ctx_.host.messageBox("The LO frequency " + text::excerpt(badLoText_) +
                                     " is not a number. The oscillator was not changed.",
                                 kWindowTitle, MessageIcon::Exclamation);
        }
        return;
    }
    badLoText_.clear();

    const float singleR = static_cast<float>(R);
    if (static_cast<float>(*entered) > singleR) {
        panel_.setText("Text2", numtext::plainSingle(singleR));
    }
    st.LoInverted = 0;
    st.LoEntry = loValueOf(panel_.text("Text2")).value_or(0);
    const float halfR = static_cast<float>(R / 2);
    if (st.LoEntry == halfR)
        st.LoEntry = st.LoEntry + 1000;
    if (st.LoEntry > halfR) {
        st.LoEntry = R - st.LoEntry;
        st.LoInverted = -1;
    }
    st.DdsFreq = st.LoEntry;

    const bool removeImage = panel_.value("Check5") == 1;
    if (panel_.value("Check10") == 0) {
        st.DdsFreq += offsetFor(kOffsetsOther, st.CalState, removeImage);
    } else {
        const double offset = offsetFor(kOffsetsSr48000, st.CalState, removeImage);
        st.DdsFreq += st.LoInverted ? -offset : offset;
    }

    st.TuneWord = st.DdsFreq / st.DdsStep;
    const auto rounded = static_cast<int64_t>(numtext::roundHalfEven(st.TuneWord));
    const auto W = static_cast<uint32_t>(rounded);  // modulo 2^32: a negative word wraps
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", W);
    st.TuneHex = hex;
    uint32_t word = 0;
    for (int k = 0; k < 4; ++k) {
        st.TuneByte[k] = st.TuneHex.substr(2 * k, 2);
        word = (word << 8) | static_cast<uint32_t>(numtext::leadingNumber("&H" + st.TuneByte[k]));
    }
    LoadDdsWord(word, st.DDSclkOpt == 1 ? 0 : 1);
}

void Oscillator::Command21_Click() {
    st.DdsStep = ddsReference() / 4294967296.0;
    st.LoEntry = 0;
    st.DdsFreq = 0;
    st.TuneWord = 0;
    st.TuneHex = "00000000";
    st.TuneByte = {"00", "00", "00", "00"};
    LoadDdsWord(0, st.DDSclkOpt == 1 ? 0 : 1);
}

}  // namespace velmora
