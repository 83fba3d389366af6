#include "receivers/sdr_session.h"

#include <charconv>
#include <cmath>

#include "core/window_context.h"

namespace velmora::receivers {

std::optional<std::chrono::microseconds> parseSettle(std::string_view text) {
    double ms = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
    if (error != std::errc() || end != text.data() + text.size() || !(ms >= 0 && ms <= 10000))
        return std::nullopt;
    return std::chrono::microseconds(std::llround(ms * 1000));
}

std::string receiverOptionsConflict(bool demo, const std::string& soapy, const std::string& replay,
                                    bool settle, const std::string& audioDevice) {
    if (int(demo) + int(!soapy.empty()) + int(!replay.empty()) > 1)
        return "--demo, --soapy and --replay each choose the receiver: give one of them";
    if (settle && soapy.empty())
        return "--settle is the SDR's settling time: use it with --soapy";
    if (!audioDevice.empty() && (demo || !soapy.empty() || !replay.empty()))
        return "--audio-device chooses the sound card, which --demo, --soapy and --replay do "
               "not use";
    return {};
}

std::string receiverDescription(bool demo, const std::string& soapy, const std::string& replay) {
    if (demo)
        return "simulated receiver";
    if (!soapy.empty())
        return "SDR " + soapy;
    if (!replay.empty())
        return "replay of " + replay;
    return "receiver board and sound card";
}

std::function<receiver::Reference()> referenceOf(Instrument& instrument) {
    const StateRecord& st = instrument.st();
    const OscillatorState& dds = instrument.oscillator().state();
    return [&st, &dds] {
        return receiver::Reference{static_cast<double>(st.DDScrystal),
                                   dds.LoInverted != 0 && !dds.Stopped};
    };
}

SdrSession::SdrSession(const soapy::Options& options) {
    soapy::startReceiver(options);
}

SdrSession::SdrSession(const std::string& args, std::optional<std::chrono::microseconds> settle)
    : SdrSession(settle ? soapy::Options{args, *settle} : soapy::Options{args}) {}

SdrSession::~SdrSession() {
    detach();
    soapy::stopReceiver();
}

SoundInputFactory SdrSession::soundInput() const {
    return [] { return soapy::makeSoundInput(); };
}

void SdrSession::attach(Instrument& instrument, WindowHost& host) {
    const std::shared_ptr<soapy::SdrReceiver> sdr = soapy::runningReceiver();
    if (!sdr)
        return;
    sdr->setReference(referenceOf(instrument));
    sdr->setMessageSink([&host](const std::string& text) {
        host.messageBox(text, kWindowTitle, MessageIcon::Exclamation);
    });
}

void SdrSession::detach() {
    if (const std::shared_ptr<soapy::SdrReceiver> sdr = soapy::runningReceiver()) {
        sdr->setReference(nullptr);
        sdr->setMessageSink(nullptr);
    }
}

}  // namespace velmora::receivers
