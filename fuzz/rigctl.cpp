// The rigctl-protocol command set as a network client reaches it: whatever bytes arrive on a
// connection, cut into request lines and answered on the main window.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app_window.h"
#include "remote/remote_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzing::AppWindow app;
    static std::vector<std::string> later;
    static velmora::remote::RigControl rig(
        app.window().context(), app.window().oscillator(), app.window().sweep(),
        app.window().acquisition(), app.window().wideband(),
        [](std::string control, std::function<void()>) { later.push_back(control); });
    velmora::remote::RemoteSession session(rig);
    // In two pieces, as a slow client sends them, answered a turn's share at a time.
    using velmora::remote::kRequestsPerTurn;
    const auto now = velmora::remote::RemoteSession::Clock::now();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    session.take(bytes.substr(0, size / 2));
    session.answer(kRequestsPerTurn, now);
    session.take(bytes.substr(size / 2));
    while (session.waiting() > 0)
        session.answer(kRequestsPerTurn, now);
    later.clear();
    app.forget();
    return 0;
}
