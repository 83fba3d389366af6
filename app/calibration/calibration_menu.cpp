/*
 * Turns one reading under marker A into a level offset for the receiver in use. The menu handler
 * asks for the true level, calibrate() checks and computes, and keep() stores the result under a
 * key made from the receiver's identity. The offset in force lives in ctx_.st.dBmOffset, where an
 * empty optional means uncalibrated; the display is told after each change to it.
 */
#include "calibration/calibration_menu.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/bindings.h"
#include "core/control_names.h"
#include "measure/calibration.h"
#include "measure/trace_spectrum.h"
#include "numtext/numtext.h"

namespace velmora {

namespace {

constexpr const char* kTitle = "Calibrate";
constexpr const char* kNoCalibration =
    "A recording has no calibration: its levels are those of the receiver that made it.";

}  // namespace

// The handlers capture `this`, so the object must stay in place while they are bound. identity_ is
// called before the constructor returns and must already be able to answer.
CalibrationMenu::CalibrationMenu(WindowContext& context, Display& display, SettingsStore& settings,
                                 ReceiverIdentity identity)
    : ctx_(context), display_(display), settings_(settings), identity_(std::move(identity)) {
    Bindings bindings(context.panel, context.handlers, context.states, context.events);
    bindings.click(names::menuCalibrate, [this] { menuCalibrate_Click(); });
    bindings.click(names::menuClearCalibration, [this] { menuClearCalibration_Click(); });
    receiverChanged();
}

// The old offset goes first, so one receiver's calibration cannot carry over to the next when that
// one has no usable value.
void CalibrationMenu::receiverChanged() {
    ctx_.st.dBmOffset.reset();
    if (const std::optional<std::string> receiver = identity_()) {
        const std::string kept = settings_.value(settingKey(*receiver));
        const std::optional<double> offset = numtext::parseNumber(kept);
        // An infinite or NaN offset would spoil every level it is added to.
        if (offset && std::isfinite(*offset))
            ctx_.st.dBmOffset = *offset;
    }
    display_.calibrationChanged();
}

// "board hw:1,0" becomes "calibration.board%20hw%3A1%2C0". The percent sign is itself escaped, as
// %25, which keeps different identities on different keys.
std::string CalibrationMenu::settingKey(const std::string& identity) {
    std::string key = "calibration.";
    // Unsigned, because std::isalnum is undefined for negative values other than EOF.
    for (const unsigned char c : identity) {
        if (std::isalnum(c) || c == '-' || c == '.') {
            key += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminator.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            key += escaped;
        }
    }
    return key;
}

// Nothing is changed until every check has passed, so a refusal leaves the earlier calibration in
// force.
std::optional<std::string> CalibrationMenu::calibrate(double trueDbm) {
    const std::optional<std::string> receiver = identity_();
    if (!receiver)
        return kNoCalibration;
    const Trace& shown = ctx_.st.Shown;
    if (shown.kind == TraceKind::Loaded)
        return "Calibrate on a live trace: this one was loaded from a file.";
    const std::optional<double> hz = display_.markerHz('A');
    if (!hz)
        return "Put marker A on a signal of known level first (Peak puts it on the strongest).";
    if (!std::isfinite(trueDbm))
        return "The true level must be a number of dBm.";
    double readDbfs = 0;
    // A marker outside the trace arrives as std::invalid_argument and becomes a refusal; other
    // exceptions pass through.
    try {
        readDbfs = measure::dbfsAt(shown, *hz);
    } catch (const std::invalid_argument& e) {
        return std::string("Marker A is not on the trace: ") + e.what();
    }
    // Takes the attenuation recorded with the shown trace, since the reading comes from that
    // trace.
    const measure::Calibration calibration =
        measure::calibrationFrom(readDbfs, trueDbm, shown.attenuationDb);
    ctx_.st.dBmOffset = calibration.offsetDb;
    keep(numtext::plainDouble(calibration.offsetDb));
    display_.calibrationChanged();
    return std::nullopt;
}

void CalibrationMenu::menuCalibrate_Click() {
    // Asked before the prompt, so that nobody types a level for a receiver that cannot take it;
    // calibrate() repeats the check for its direct callers.
    if (!identity_()) {
        ctx_.host.messageBox(kNoCalibration, kTitle, MessageIcon::Exclamation);
        return;
    }
    const std::optional<std::string> answer =
        ctx_.host.askText(kTitle, "The true level in dBm of the signal under marker A", "-30");
    if (!answer)
        return;
    const std::optional<double> dBm = numtext::parseNumber(*answer);
    const std::optional<std::string> refused =
        dBm ? calibrate(*dBm) : "\"" + *answer + "\" is not a level in dBm.";
    if (refused)
        ctx_.host.messageBox(*refused, kTitle, MessageIcon::Exclamation);
}

void CalibrationMenu::menuClearCalibration_Click() {
    // Without a calibration in force there is nothing to store or redraw.
    if (!ctx_.st.dBmOffset)
        return;
    ctx_.st.dBmOffset.reset();
    keep("");
    display_.calibrationChanged();
}

// The calibration holds for this run also when the settings cannot keep it; the user is told.
void CalibrationMenu::keep(const std::string& value) {
    // With no identity there is no key, and nothing is stored or reported.
    const std::optional<std::string> receiver = identity_();
    std::string error;
    if (receiver && !settings_.setValue(settingKey(*receiver), value, error))
        ctx_.host.messageBox(
            "The calibration holds until the program ends, but it could not be "
            "kept: " +
                error + ".",
            kTitle, MessageIcon::Exclamation);
}

}  // namespace velmora
