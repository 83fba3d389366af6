#include "remote/rig_control.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include "acquisition/acquisition.h"
#include "core/control_names.h"
#include "core/lo_text.h"
#include "core/spans.h"
#include "numtext/numtext.h"
#include "oscillator/oscillator.h"
#include "remote/rig_request.h"
#include "sweep/sweep.h"
#include "widebandmode/wideband_mode.h"

namespace velmora::remote {

namespace {

// A number written in full: "7100000", "7100000.000000" or "7.1E6"; nothing else may follow.
std::optional<double> wholeNumber(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Captions compared without blanks and case: "12.2 MHz" and "192 kHz" name "12 .2 MHz" and
// " 192 KHz".
std::string captionKey(std::string_view caption) {
    std::string key;
    for (const char c : caption) {
        if (c != ' ' && c != '\t')
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

double levelDb(StateRecord::Integer level, float dBscale) {
    return level / static_cast<double>(dBscale) - 100;
}

struct Command {
    char shortName;  // 0: only the long form exists
    const char* longName;
};

// The commands this window answers; every other request gets "not available".
constexpr Command kCommands[] = {
    {'F', "set_freq"},
    {'f', "get_freq"},
    {'l', "get_level"},
    {'q', "quit"},
    {'Q', "quit"},
    {'m', "get_mode"},
    {'v', "get_vfo"},
    {'t', "get_ptt"},
    {'s', "get_split_vfo"},
    {0, "chk_vfo"},
    {0, "dump_state"},
    {0, "get_powerstat"},
    {0, "velmora_set_span"},
    {0, "velmora_get_span"},
    {0, "velmora_set_run"},
    {0, "velmora_get_run"},
    {0, "velmora_get_trace"},
    {0, "velmora_get_rbw"},
    {0, "velmora_get_unit"},
    {0, "velmora_get_channel_power"},
    {0, "velmora_get_obw"},
    {0, "velmora_get_noise"},
    {0, "velmora_get_peaks"},
};

// What logging programs poll besides the frequency. The analyzer is a receiver with one
// oscillator and no transmitter; what it shows in its narrowest span is the band from the LO
// up to 24000 Hz above it: an upper sideband that wide.
constexpr const char* kMode = "USB";
constexpr const char* kPassbandHz = "24000";
constexpr const char* kVfo = "VFOA";

bool isSeparatorPrefix(char c) {
    return c == '+' || c == ';' || c == '|' || c == ',';
}

}  // namespace

RigControl::RigControl(WindowContext& context, Oscillator& oscillator, Sweep& sweep,
                       Acquisition& acquisition, WidebandMode& wideband, RunLater runLater)
    : ctx_(context),
      panel_(context.panel),
      oscillator_(oscillator),
      sweep_(sweep),
      acquisition_(acquisition),
      wideband_(wideband),
      runLater_(std::move(runLater)) {}

bool RigControl::widebandShown() const {
    return wideband_.running() || wideband_.shown();
}

double RigControl::maxFrequency() const {
    return oscillator_.ddsReference();
}

RigReply RigControl::execute(std::string_view line) {
    line = numtext::trimmed(line);
    // Extended responses: the command echoed, values as "key: value", and "RPRT n" at the
    // end, each record ended by the separator.
    char separator = 0;
    if (!line.empty() && isSeparatorPrefix(line.front())) {
        separator = line.front() == '+' ? '\n' : line.front();
        line = numtext::trimmed(line.substr(1));
    }

    Request request;
    bool known = false;
    if (!line.empty() && line.front() == '\\') {
        const size_t end = std::min(line.find_first_of(" \t"), line.size());
        request.name = std::string(line.substr(1, end - 1));
        request.args = std::string(numtext::trimmed(line.substr(end)));
        known = std::any_of(std::begin(kCommands), std::end(kCommands),
                            [&](const Command& c) { return request.name == c.longName; });
    } else if (!line.empty()) {
        request.name = std::string(1, line.front());
        request.args = std::string(numtext::trimmed(line.substr(1)));
        for (const Command& c : kCommands) {
            if (c.shortName != 0 && c.shortName == line.front()) {
                request.name = c.longName;
                known = true;
            }
        }
    }

    Answer answer;
    try {
        if (!known)
            answer = Answer::failure(RigError::NotAvailable);
        else if (request.name == "set_freq")
            answer = setFreq(request);
        else if (request.name == "get_freq")
            answer = getFreq();
        else if (request.name == "get_level")
            answer = getLevel(request);
        else if (request.name == "quit")
            answer.endSession = true;
        else if (request.name == "get_mode")
            answer = {RigError::Ok, {{"Mode", kMode}, {"Passband", kPassbandHz}}, false};
        else if (request.name == "get_vfo")
            answer = Answer::value("VFO", kVfo);
        else if (request.name == "get_ptt")
            answer = Answer::value("PTT", "0");
        else if (request.name == "get_split_vfo")
            answer = {RigError::Ok, {{"Split", "0"}, {"TX VFO", kVfo}}, false};
        else if (request.name == "chk_vfo")
            answer = Answer::value("ChkVFO", "0");
        else if (request.name == "dump_state")
            answer = dumpState();
        else if (request.name == "get_powerstat")
            answer = Answer::value("Power Status", "1");
        else if (request.name == "velmora_set_span")
            answer = setSpan(request);
        else if (request.name == "velmora_get_span")
            answer = getSpan();
        else if (request.name == "velmora_set_run")
            answer = setRun(request);
        else if (request.name == "velmora_get_run")
            answer = getRun();
        else if (request.name == "velmora_get_trace")
            answer = getTrace();
        else if (request.name == "velmora_get_rbw")
            answer = getRbw();
        else if (request.name == "velmora_get_unit")
            answer = getUnit();
        else if (request.name == "velmora_get_channel_power")
            answer = getChannelPower(request);
        else if (request.name == "velmora_get_obw")
            answer = getObw(request);
        else if (request.name == "velmora_get_noise")
            answer = getNoise(request);
        else if (request.name == "velmora_get_peaks")
            answer = getPeaks(request);
    } catch (const std::exception&) {
        // A control call that failed inside a handler the request ran.
        answer = Answer::failure(RigError::IoError);
    }

    RigReply reply;
    reply.endSession = answer.endSession;
    const int code = static_cast<int>(answer.error);
    if (separator != 0) {
        reply.text = request.name + ":" + (request.args.empty() ? "" : " " + request.args);
        reply.text += separator;
        if (answer.error == RigError::Ok) {
            for (const auto& [key, value] : answer.values)
                reply.text += (key.empty() ? value : key + ": " + value) + separator;
        }
        reply.text += "RPRT " + std::to_string(code) + "\n";
    } else if (answer.error != RigError::Ok || answer.values.empty()) {
        reply.text = "RPRT " + std::to_string(code) + "\n";
    } else {
        for (const auto& entry : answer.values)
            reply.text += entry.second + "\n";
    }
    return reply;
}

// Writes the LO text box and runs Set Freq, as a user typing the frequency and clicking
// "Set Freq" would. A frequency outside what the DDS can make is refused before anything
// changes.
RigControl::Answer RigControl::setFreq(const Request& request) {
    const std::optional<double> hz = wholeNumber(request.args);
    // In wideband the range moves to be centred there, in hertz up to the receiver's range.
    if (widebandShown()) {
        if (!hz || wideband_.tune(*hz))
            return Answer::failure(RigError::InvalidArgument);
        return {};
    }
    if (!hz || *hz < 0 || *hz > maxFrequency())
        return Answer::failure(RigError::InvalidArgument);
    if (!panel_.isEnabled(names::Command20))
        return Answer::failure(RigError::Rejected);
    // The program writes every LO text in its grouped form, which leaves 0 empty.
    const double whole = numtext::roundHalfEven(*hz);
    oscillator_.tune(whole == 0 ? std::string("0") : numtext::grouped(whole));
    return {};
}

RigControl::Answer RigControl::getFreq() {
    const std::optional<double> hz = widebandShown() ? wideband_.centreHz() : readLo(panel_);
    if (!hz)
        return Answer::failure(RigError::Rejected);
    return Answer::value("Frequency", numtext::fixed(*hz, 0));
}

// STRENGTH: the peak of the last trace in whole dB on the analyzer's scale (0 at the top of
// the chart, -100 at its foot).
RigControl::Answer RigControl::getLevel(const Request& request) {
    if (request.args.empty())
        return Answer::failure(RigError::InvalidArgument);
    if (request.args == "?")
        return Answer::value("", "STRENGTH");
    if (request.args != "STRENGTH")
        return Answer::failure(RigError::NotAvailable);
    const auto peak = *std::max_element(ctx_.st.Shown.levels.begin(), ctx_.st.Shown.levels.end());
    return Answer::value("Level Value",
                         numtext::fixed(std::round(levelDb(peak, ctx_.st.dBscale)), 0));
}

// What a NET rigctl client reads when it connects: one receive range from 0 to the DDS clock
// in the one mode, no transmitter, no modes or VFOs to choose, and the STRENGTH level to read.
RigControl::Answer RigControl::dumpState() {
    constexpr const char* kEnd = "0 0 0 0 0 0 0\n";
    std::string state;
    state += "1\n";  // protocol version
    state += "2\n";  // the NET rigctl model
    state += "0\n";  // ITU region
    state += "0.000000 " + numtext::fixed(maxFrequency(), 6) + " 0x2 -1 -1 0x1 0x0\n";  // USB, VFOA
    state += kEnd;                 // receive ranges
    state += kEnd;                 // transmit ranges: none
    state += "0 0\n";              // tuning steps
    state += "0x2 24000\n0 0\n";   // filters: USB 24000 Hz
    state += "0\n0\n0\n0\n";       // RIT, XIT, IF shift, announcements
    state += "\n\n";               // preamplifier, attenuator steps
    state += "0x0\n0x0\n";         // functions to get and set
    state += "0x40000000\n0x0\n";  // levels to get (STRENGTH) and set
    state += "0x0\n0x0\n";         // parameters to get and set
    state += "vfo_ops=0x0\nptt_type=0x0\ntargetable_vfo=0x0\n";
    state += "has_set_vfo=0\nhas_get_vfo=1\nhas_set_freq=1\nhas_get_freq=1\n";
    state += "timeout=0\ndone";
    return Answer::value("", state);
}

// Selects a span by its caption, as a click on its option button does.
RigControl::Answer RigControl::setSpan(const Request& request) {
    const std::string wanted = captionKey(request.args);
    if (wanted.empty())
        return Answer::failure(RigError::InvalidArgument);
    for (const SpanInfo& span : spans()) {
        if (captionKey(panel_.captionOf(span.option)) == wanted) {
            if (!panel_.isEnabled(span.option))
                return Answer::failure(RigError::Rejected);
            sweep_.selectSpan(span);
            return {};
        }
    }
    return Answer::failure(RigError::InvalidArgument);
}

RigControl::Answer RigControl::getSpan() {
    const std::string selected = panel_.selectedInGroup(names::Frame1);
    if (selected.empty())
        return Answer::failure(RigError::Rejected);
    return Answer::value("Span", panel_.captionOf(selected));
}

// 1 clicks "Run" once this answer has gone out; 0 clicks "Stop".
RigControl::Answer RigControl::setRun(const Request& request) {
    if (request.args == "0") {
        wideband_.stop();
        acquisition_.stop();
        return {};
    }
    if (request.args != "1")
        return Answer::failure(RigError::InvalidArgument);
    if (widebandShown()) {
        if (!wideband_.running())
            runLater_(names::wideband::cmdRun, [this] { wideband_.run(); });
        return {};
    }
    if (acquisition_.running())
        return {};
    if (!panel_.isEnabled(names::Command25))
        return Answer::failure(RigError::Rejected);
    runLater_(names::Command25, [this] { acquisition_.run(); });
    return {};
}

// A Run whose input did not open waits for a Stop without making a pass: for a client it is
// not running, since no trace will come.
RigControl::Answer RigControl::getRun() {
    const bool passesRun =
        wideband_.running() || (acquisition_.running() && acquisition_.state().hWaveIn != 0);
    return Answer::value("Run", passesRun ? "1" : "0");
}

// The last trace: its 512 levels in dB, lowest frequency first, on one line.
RigControl::Answer RigControl::getTrace() {
    std::string levels;
    for (const auto level : ctx_.st.Shown.levels) {
        if (!levels.empty())
            levels += ' ';
        levels += numtext::fixed(levelDb(level, ctx_.st.dBscale), 2);
    }
    return Answer::value("Trace", levels);
}

}  // namespace velmora::remote
