/*
 * Builds the list of receivers to offer, each entry carrying the options that select it.
 * receiverList works only from what it is given, while availableReceivers first searches the
 * machine and passes the results on.
 */
#include "receivers/available_receivers.h"

#include <algorithm>
#include <filesystem>

namespace velmora::receivers {

std::string boardState(const std::vector<hid::FoundBoard>& boards) {
    if (boards.empty())
        return "not connected";
    // One board that opens is enough: with errors "busy" and "" the state is "ready". When none
    // opens, the first board's error stands for them all.
    if (std::any_of(boards.begin(), boards.end(),
                    [](const hid::FoundBoard& board) { return board.openError.empty(); }))
        return "ready";
    return "cannot be opened: " + boards.front().openError;
}

std::vector<AvailableReceiver> receiverList(const std::vector<hid::FoundBoard>& boards,
                                            const std::vector<soapy::FoundDevice>& sdrs,
                                            const ReceiverOptions& inUse) {
    std::vector<AvailableReceiver> list;
    list.push_back({ReceiverKind::Board,
                    "Receiver board and sound card",
                    "board " + boardState(boards) + "; Misc > Sound Input... chooses the card",
                    {}});
    // The match is on the exact argument string. An SDR in use whose string differs from those
    // found gets an entry of its own, ahead of the found ones.
    const bool sdrFound = std::any_of(sdrs.begin(), sdrs.end(),
                                      [&](const auto& sdr) { return sdr.args == inUse.soapy; });
    if (!inUse.soapy.empty() && !sdrFound) {
        ReceiverOptions options;
        options.soapy = inUse.soapy;
        list.push_back({ReceiverKind::Sdr, "SDR " + inUse.soapy, "in use", options});
    }
    for (const soapy::FoundDevice& sdr : sdrs) {
        // Each entry starts from fresh options, so other settings in inUse are not carried into
        // it.
        ReceiverOptions options;
        options.soapy = sdr.args;
        list.push_back({ReceiverKind::Sdr, "SDR " + sdr.label, sdr.args, options});
    }
    if (!inUse.replay.empty()) {
        ReceiverOptions options;
        options.replay = inUse.replay;
        list.push_back({ReceiverKind::Replay,
                        "Recording " + std::filesystem::path(inUse.replay).filename().string(),
                        "in use: " + inUse.replay, options});
    }
    // The options stay empty here, so whoever takes this entry must supply the file before using
    // them.
    list.push_back({ReceiverKind::Replay, "Recording...", "a SigMF recording, chosen next", {}});
    ReceiverOptions simulated;
    simulated.demo = true;
    list.push_back({ReceiverKind::Simulated, "Simulated receiver",
                    "built in: a scene of signals, no hardware", simulated});
    return list;
}

std::vector<AvailableReceiver> availableReceivers(const ReceiverOptions& inUse) {
    return receiverList(hid::findBoards(), soapy::findDevices(), inUse);
}

}  // namespace velmora::receivers
