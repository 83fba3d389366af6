#pragma once

#include <memory>
#include <string>

#include "receivers/receiver_choice.h"
#include "receivers/receiver_options.h"

namespace velmora::receivers {

// The receiver a window opens on, and what its user must be told about it.
struct OpenedReceiver {
    std::unique_ptr<ReceiverChoice> choice;
    ReceiverOptions options;  // the options `choice` was made of
    // Empty, or why the receiver remembered is not the one opened: it names that receiver and
    // says why it does not open.
    std::string missing;
};

// The receiver of `given` when it chooses one (a ReceiverError as ReceiverChoice raises it);
// else the one `remembered` (a receiverSetting() text; empty: the board). A remembered receiver
// that does not open is replaced by the simulated receiver when `fallBack`, `missing` saying so;
// without it, it is a ReceiverError that says what was remembered and how to choose another.
OpenedReceiver openReceiver(const ReceiverOptions& given, const std::string& remembered,
                            bool fallBack);

}  // namespace velmora::receivers
