/*
 * Prints a plain-text list of receivers, one section after another, and gives each SDR and sound
 * card the command line that selects it. Each section runs its own search, prints what was found
 * and says so when there is nothing. Device arguments and PCM names go through the quoting helper,
 * so that a printed command can be pasted into a shell.
 */
#include "ui/devices_command.h"

#include <iostream>

#include "audio/alsa_devices.h"
#include "hid/board_finder.h"
#include "soapy/device_list.h"

namespace velmora::ui {

std::string shellWord(const std::string& word) {
    // Characters outside this list only cause quoting, so leaving one out is harmless, while
    // adding one the shell interprets would break the printed command.
    constexpr std::string_view kPlain =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789=,.:_-/+@%";
    // An empty word must be quoted too, as '', or the shell would drop the argument.
    if (!word.empty() && word.find_first_not_of(kPlain) == std::string::npos)
        return word;
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds \' and opens
    // it again: it's becomes 'it'\''s'.
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int devicesCommand(const std::vector<std::string>& args, const std::string& guides) {
    if (!args.empty()) {
        // Only a lone --help or -h is a request for help, with exit status 0; other arguments get
        // the same text on the error stream and status 2.
        const bool help = args.size() == 1 && (args[0] == "--help" || args[0] == "-h");
        (help ? std::cout : std::cerr)
            << "usage: velmora devices    lists the receivers velmora can use\n";
        return help ? 0 : 2;
    }
    // `guides` is joined straight to the file name, so it has to end with its own separator.
    std::cout << "Receivers, each with the options that choose it (in the window: Misc > "
                 "Receiver...):\n\n"
                 "The simulated receiver (built in):\n"
                 "  velmora --demo\n\n"
                 "SDRs (SoapySDR devices; "
              << guides << "sdr-receivers.md):\n";
    const std::vector<soapy::FoundDevice> sdrs = soapy::findDevices();
    for (const soapy::FoundDevice& sdr : sdrs)
        std::cout << "  " << sdr.label << "\n    velmora --soapy " << shellWord(sdr.args) << '\n';
    if (sdrs.empty()) {
        // The drivers tell a missing module from a missing device, which need different remedies.
        const std::vector<std::string> drivers = soapy::installedDrivers();
        std::string names;
        for (const std::string& driver : drivers)
            names += (names.empty() ? "" : ", ") + driver;
        if (drivers.empty())
            std::cout << "  none found: no SoapySDR module is installed (an SDR needs its "
                         "module, for example the Debian package soapysdr-module-rtlsdr)\n";
        else
            std::cout << "  none found: the installed SoapySDR modules (" << names
                      << ") found no device attached\n";
    }

    std::cout << "\nThe USB board (its DDS and attenuator; velmora without a receiver option "
                 "uses it,\nunless one chosen in the window is remembered):\n";
    const std::vector<hid::FoundBoard> boards = hid::findBoards();
    for (const hid::FoundBoard& board : boards) {
        std::cout << "  " << board.path << " (product " << board.productId << "): ";
        if (board.openError.empty())
            std::cout << "ready\n";
        else
            std::cout << "present, but it cannot be opened: " << board.openError << "; " << guides
                      << "usb-access.md says how to give your user access\n";
    }
    if (boards.empty())
        std::cout << "  none found\n";

    std::cout << "\nSound cards (the board's I and Q; also in the window's Misc > Sound "
                 "Input...):\n";
    const std::vector<audio::CapturePcm> pcms = audio::listCapturePcms();
    for (const audio::CapturePcm& pcm : pcms) {
        // The description is only for reading; the option takes the PCM name.
        std::cout << "  " << (pcm.description.empty() ? pcm.name : pcm.description)
                  << "\n    velmora --audio-device " << shellWord(pcm.name) << '\n';
    }
    if (pcms.empty())
        std::cout << "  none found\n";
    return 0;
}

}  // namespace velmora::ui
