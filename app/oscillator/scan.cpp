#include <exception>

#include "core/acquisition.h"
#include "numtext/numtext.h"
#include "oscillator/oscillator.h"

namespace velmora {

namespace {

constexpr float kScanStep = 20000;
constexpr int kMaxSteps = 10000;
constexpr const char* kTryAgain = "Try again!";

// A frequency in a message: grouped, and 0 written as such.
std::string hertzText(float hertz) {
    const std::string text = numtext::grouped(hertz);
    return text.empty() ? "0" : text;
}

}  // namespace

void Oscillator::Command29_Click() {
    // Each step lets the window's events run; a click on Scan meanwhile must not start a second
    // scan inside the first.
    if (scanning_)
        return;
    panel_.setEnabled("Command25", false);

    const std::string& startText = panel_.text("Text7");
    const std::string& endText = panel_.text("Text8");
    const std::optional<double> start = numtext::parseNumber(startText);
    const std::optional<double> end = numtext::parseNumber(endText);
    // The range is tested on the leading numbers; texts that are no numbers at all cannot be
    // scanned either.
    if (numtext::leadingNumber(endText) < numtext::leadingNumber(startText) || !start || !end) {
        ctx_.host.messageBox("Not valid frequency range!", kTryAgain, MessageIcon::Exclamation);
        ctx_.acquisition().Command24_Click();
        return;
    }
    const double threshold = numtext::leadingNumber(panel_.text("Text3"));
    if (threshold > 0 || threshold < -90) {
        ctx_.host.messageBox("Not valid dB range!", kTryAgain, MessageIcon::Exclamation);
        ctx_.acquisition().Command24_Click();
        return;
    }

    if (st.ScanNext) {
        st.ScanFrom = st.ScanResume;
    } else {
        st.ScanFrom = static_cast<float>(*start);
        panel_.select("Option6");
        panel_.select("Option9");
        panel_.setCheckValue("Check5", 0);
    }
    st.ScanTo = static_cast<float>(*end);
    st.ScanStep = kScanStep;
    st.LoValue = st.ScanFrom;
    st.RunFlag = 1;

    struct Scanning {
        bool& flag;
        StateRecord& st;
        Scanning(bool& f, StateRecord& s) : flag(f), st(s) { flag = true; }
        // A step that fails ends the scan: nothing runs it any more.
        ~Scanning() {
            flag = false;
            if (std::uncaught_exceptions() > 0)
                st.RunFlag = 0;
        }
    } scanning(scanning_, st);
    scanLoop();
}

void Oscillator::scanLoop() {
    bool hit = false;
    bool pastEnd = false;
    for (st.Cnt = 1; st.Cnt <= kMaxSteps; ++st.Cnt) {
        if (st.RunFlag == 0)
            break;
        if (st.LoValue > st.ScanTo) {
            pastEnd = true;
            break;
        }
        panel_.setText("Text2", numtext::grouped(st.LoValue));
        Command20_Click();
        ctx_.acquisition().btnStart_Click();
        if (st.hWaveIn == 0 && st.RunFlag != 0) {
            // The sound input did not open (Start said so): every further step would fail too.
            ctx_.acquisition().Command24_Click();
            return;
        }
        const double threshold = numtext::leadingNumber(panel_.text("Text3"));
        const float level = static_cast<float>(st.Spec[st.PeakIdx] / st.dBscale - 100);
        if (level > threshold) {
            hit = true;
            break;
        }
        st.LoValue = st.LoValue + st.ScanStep;
    }

    if (hit && st.RunFlag != 0) {
        // The LO stays at the hit, whose spectrum the window shows.
        st.ScanNext = -1;
        panel_.setCaptionOf("Command29", "Next");
        st.ScanResume = st.LoValue + st.ScanStep;
        st.RunFlag = 0;
    } else if (pastEnd) {
        st.RunFlag = 0;
        st.ScanNext = 0;
        panel_.setCaptionOf("Command29", "Scan");
        const float threshold = static_cast<float>(numtext::leadingNumber(panel_.text("Text3")));
        ctx_.host.messageBox("No peak above " + numtext::plainSingle(threshold) +
                                 " dB was found between " + hertzText(st.ScanFrom) + " and " +
                                 hertzText(st.ScanTo) + " Hz.",
                             "Scan For Peak", MessageIcon::Information);
    }
}

}  // namespace velmora
