#include "oscillator/scan.h"

#include <exception>

#include "core/control_names.h"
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

Scan::Scan(WindowContext& context, Oscillator& oscillator, PassRunner& passes)
    : ctx_(context),
      st(context.st),
      panel_(context.panel),
      oscillator_(oscillator),
      passes_(passes) {}

void Scan::bind(Bindings& bindings) {
    bindings.click(names::Command29, [this] { Command29_Click(); });
}

void Scan::Command29_Click() {
    // Each step lets the window's events run; a click on Scan meanwhile must not start a second
    // scan inside the first.
    if (scanning_)
        return;
    panel_.setEnabled(names::Command25, false);

    const std::string& startText = panel_.text(names::Text7);
    const std::string& endText = panel_.text(names::Text8);
    const std::optional<double> start = numtext::parseNumber(startText);
    const std::optional<double> end = numtext::parseNumber(endText);
    // The range is tested on the leading numbers; texts that are no numbers at all cannot be
    // scanned either.
    if (numtext::leadingNumber(endText) < numtext::leadingNumber(startText) || !start || !end) {
        ctx_.host.messageBox("Not valid frequency range!", kTryAgain, MessageIcon::Exclamation);
        passes_.stopScan();
        return;
    }
    const double threshold = numtext::leadingNumber(panel_.text(names::Text3));
    if (threshold > 0 || threshold < -90) {
        ctx_.host.messageBox("Not valid dB range!", kTryAgain, MessageIcon::Exclamation);
        passes_.stopScan();
        return;
    }

    if (st.ScanNext) {
        ScanFrom = ScanResume;
    } else {
        ScanFrom = static_cast<float>(*start);
        // A step is one pass of the 24 KHz span, which in quadrature takes two.
        panel_.setCheckValue(names::chkQuadrature, 0);
        panel_.select(names::Option6);
        panel_.select(names::Option9);
        panel_.setCheckValue(names::Check5, 0);
    }
    ScanTo = static_cast<float>(*end);
    ScanStep = kScanStep;
    st.LoValue = ScanFrom;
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

void Scan::scanLoop() {
    bool hit = false;
    bool pastEnd = false;
    for (Cnt = 1; Cnt <= kMaxSteps; ++Cnt) {
        if (st.RunFlag == 0)
            break;
        if (st.LoValue > ScanTo) {
            pastEnd = true;
            break;
        }
        oscillator_.tuneTo(st.LoValue);
        if (!passes_.runOnePass() && st.RunFlag != 0) {
            // The sound input did not open (Start said so): every further step would fail too.
            passes_.stopScan();
            return;
        }
        const double threshold = numtext::leadingNumber(panel_.text(names::Text3));
        const float level = static_cast<float>(passes_.lastPeakLevel() / st.dBscale - 100);
        if (level > threshold) {
            hit = true;
            break;
        }
        st.LoValue = st.LoValue + ScanStep;
    }

    if (hit && st.RunFlag != 0) {
        // The LO stays at the hit, whose spectrum the window shows.
        st.ScanNext = -1;
        panel_.setCaptionOf(names::Command29, "Next");
        ScanResume = st.LoValue + ScanStep;
        st.RunFlag = 0;
    } else if (pastEnd) {
        st.RunFlag = 0;
        st.ScanNext = 0;
        panel_.setCaptionOf(names::Command29, "Scan");
        const float threshold =
            static_cast<float>(numtext::leadingNumber(panel_.text(names::Text3)));
        ctx_.host.messageBox("No peak above " + numtext::plainSingle(threshold) +
                                 " dB was found between " + hertzText(ScanFrom) + " and " +
                                 hertzText(ScanTo) + " Hz.",
                             "Scan For Peak", MessageIcon::Information);
    }
}

}  // namespace velmora
