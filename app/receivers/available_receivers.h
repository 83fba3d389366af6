#pragma once

#include <string>
#include <vector>

#include "hid/board_finder.h"
#include "receivers/receiver_options.h"
#include "soapy/device_list.h"

namespace velmora::receivers {

// A receiver the window offers to run on.
struct AvailableReceiver {
    ReceiverKind kind = ReceiverKind::Board;
    std::string label;   // what the list calls it
    std::string detail;  // whether it is ready, or why not; the SDR's arguments
    // The options that choose it; the entry that asks for a recording has no file yet.
    ReceiverOptions options;
};

// The receivers in the order the window lists them: the board with its sound card (listed also
// when it is not there, saying so), each SDR found, a recording, the simulated receiver. The
// receiver `inUse` is among them even where the search does not find it: an SDR already open,
// or reached by arguments of its own, and the recording being replayed.
std::vector<AvailableReceiver> receiverList(const std::vector<hid::FoundBoard>& boards,
                                            const std::vector<soapy::FoundDevice>& sdrs,
                                            const ReceiverOptions& inUse);

// The same list of the boards and SDRs on the machine now.
std::vector<AvailableReceiver> availableReceivers(const ReceiverOptions& inUse);

// Whether the board is ready, or why not: "ready", "not connected", "cannot be opened: why".
std::string boardState(const std::vector<hid::FoundBoard>& boards);

}  // namespace velmora::receivers
