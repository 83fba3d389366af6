/*
 * Picks the options to open, the command line's before the remembered text, and makes the
 * ReceiverChoice from them. When the remembered receiver fails, the reason is kept as text, which
 * either leaves in a ReceiverError or travels with the simulated receiver opened instead.
 */
#include "receivers/remembered_receiver.h"

#include <optional>

#include "receivers/receiver_setting.h"

namespace velmora::receivers {

namespace {

OpenedReceiver opened(const ReceiverOptions& options) {
    return {std::make_unique<ReceiverChoice>(options), options, {}};
}

}  // namespace

OpenedReceiver openReceiver(const ReceiverOptions& given, const std::string& remembered,
                            bool fallBack) {
    // Opened outside the try below, so a failure here reaches the caller even with `fallBack`.
    if (choosesReceiver(given) || remembered.empty())
        return opened(given);
    std::string missing;
    if (const std::optional<ReceiverOptions> options = receiverOfSetting(remembered)) {
        try {
            return opened(*options);
        } catch (const ReceiverError& e) {
            missing = "The receiver chosen last time, " + receiverDescription(*options) +
                      ", does not open: " + e.what();
        }
    } else {
        missing = "The receiver remembered, \"" + remembered + "\", is none the program knows.";
    }
    if (!fallBack) {
        throw ReceiverError(missing +
                            "\nvelmora devices lists the receivers: give one on the command "
                            "line, or choose one in the window with Misc > Receiver...");
    }
    // Fresh options, so nothing of the failed choice carries over into the simulated receiver.
    ReceiverOptions simulated;
    simulated.demo = true;
    OpenedReceiver fallen = opened(simulated);
    fallen.missing = missing;
    return fallen;
}

}  // namespace velmora::receivers
