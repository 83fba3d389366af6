/*
 * Turns the words of the command line into option structs, and builds the help and version texts.
 * takeCommonOptions has to run first: it removes the words it knows from the vector, while
 * parseOptions refuses each word it does not know, --help among them. parseOptions reads the words
 * once from left to right, with valueOption moving the index past a value, and checks which
 * options go together only when the whole line is read, so their order does not matter. What is
 * wrong is thrown as an OptionError whose text is meant for the user.
 */
#include "ui/program_options.h"

#include <QString>
#include <algorithm>
#include <optional>
#include <string_view>

#include "text/excerpt.h"
#include "ui/remote_service.h"

namespace velmora::ui {

namespace {

// The "=" belongs to the prefix, so that a word such as "--remotely" is not taken for this option
// and ends as an unknown one.
constexpr std::string_view kRemoteIs = "--remote=";

// The value of an option given as "--name VALUE" or "--name=VALUE", or nullopt when `args[i]`
// is another option; moves `i` past the value. `what` names the value in the message.
std::optional<std::string> valueOption(const std::vector<std::string>& args, size_t& i,
                                       const std::string& name, const char* what) {
    const std::string& arg = args[i];
    std::string value;
    if (arg == name) {
        // The next option is no value: "--scene --demo" lacks its file.
        if (i + 1 == args.size() || args[i + 1].starts_with("--"))
            throw OptionError(name + " needs " + what);
        // Leaves `i` on the value, and the caller's loop then steps to the next option: for
        // "--scene a.txt --demo" with `i` at 0, `i` becomes 1 here and the loop goes on with
        // "--demo" at 2.
        value = args[++i];
    } else if (arg.rfind(name + "=", 0) == 0) {
        // Cuts at the first "=" only: "--scene=a=b" gives "a=b". A value that itself begins with
        // "--" can be given in this form alone.
        value = arg.substr(name.size() + 1);
    } else {
        // `i` has not moved, so the next test in the caller's chain looks at the same word.
        return std::nullopt;
    }
    // Catches both "--scene=" and an empty word after "--scene". Callers can therefore take an
    // empty option string to mean that the option was not given.
    if (value.empty())
        throw OptionError(name + " needs " + what);
    return value;
}

std::optional<std::string> fileOption(const std::vector<std::string>& args, size_t& i,
                                      const std::string& name) {
    return valueOption(args, i, name, "a file name");
}

}  // namespace

// Each value option in the chain calls valueOption, which changes `i` only when the word is its
// own; the failed tests before the matching one leave no trace. A later value replaces an earlier
// one: "--scene a --scene b" keeps b.
ProgramOptions parseOptions(const std::vector<std::string>& args) {
    ProgramOptions options;
    // Held until the loop is over, because --demo may stand after --scene on the line.
    bool sceneGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--unpaced") {
            options.unpaced = true;
        } else if (auto scene = fileOption(args, i, "--scene")) {
            options.sceneFile = *scene;
            sceneGiven = true;
        } else if (auto script = fileOption(args, i, "--script")) {
            options.scriptFile = *script;
        } else if (auto sdr = valueOption(args, i, "--soapy", "SoapySDR device arguments")) {
            options.soapy = *sdr;
        } else if (auto settle = valueOption(args, i, "--settle", "milliseconds")) {
            // A text that parseSettle does not accept leaves `settle` unset, and the rule it broke
            // becomes the message.
            options.settle = receivers::parseSettle(*settle);
            if (!options.settle)
                throw OptionError(receivers::kSettleRule);
        } else if (auto pcm = valueOption(args, i, "--audio-device", "an ALSA device name")) {
            options.audioDevice = *pcm;
        } else if (auto replay = fileOption(args, i, "--replay")) {
            options.replay = *replay;
        } else if (auto record = fileOption(args, i, "--record")) {
            options.record = *record;
        } else if (arg == "--remote" || arg.rfind(kRemoteIs, 0) == 0) {
            // Unlike valueOption, this takes the next word whatever it begins with and leaves the
            // judgement to parseRemoteAddress, so that a word of the wrong form gets the message
            // with the examples.
            if (arg == "--remote" && i + 1 < args.size())
                options.remote = args[++i];
            else if (arg != "--remote")
                options.remote = arg.substr(kRemoteIs.size());
            // Only tests the text: the parsed address is dropped and `remote` keeps the words as
            // typed, to be parsed again where they are used.
            if (!parseRemoteAddress(QString::fromStdString(options.remote)))
                throw OptionError(
                    "--remote needs [ADDRESS:]PORT, for example 4532 or "
                    "127.0.0.1:4532");
        } else {
            throw OptionError("unknown option " + text::name(arg));
        }
    }
    // These checks need the whole line, so they stay after the loop; inside it, "--unpaced --demo"
    // would fail where "--demo --unpaced" passes.
    if (options.unpaced && !options.demo && options.replay.empty())
        throw OptionError(
            "--unpaced sets the pace of the simulated receiver or a replay: use it with --demo "
            "or --replay");
    if (sceneGiven && !options.demo)
        throw OptionError("--scene describes the simulated receiver: use it with --demo");
    // ProgramOptions derives from ReceiverOptions, so it can be passed as it is. An empty text
    // means that there is no conflict.
    if (const std::string conflict = receivers::receiverOptionsConflict(options); !conflict.empty())
        throw OptionError(conflict);
    return options;
}

// Goes by the word alone, wherever it stands: "-h" after "--script" is taken as the help option,
// not as a file name. The words left keep their order.
CommonOptions takeCommonOptions(std::vector<std::string>& args) {
    CommonOptions options;
    // Each `return options.x = true` does two things: it sets the flag and, as the value of the
    // assignment, tells erase_if to remove the word. A repeated option is removed each time.
    std::erase_if(args, [&options](const std::string& arg) {
        if (arg == "-h" || arg == "--help")
            return options.help = true;
        if (arg == "-V" || arg == "--version")
            return options.version = true;
        if (arg == "--verbose")
            return options.verbose = true;
        return false;
    });
    return options;
}

namespace {

// Shared by usageText and commandUsageText. An option added here also needs its test in
// takeCommonOptions, or it is listed but refused.
constexpr std::string_view kCommonOptions =
    "Options of the window and of every command:\n"
    "  -h, --help      print this help (velmora COMMAND --help: the command's) and exit\n"
    "  -V, --version   print the version and exit\n"
    "  --verbose       also show the messages of the window toolkit (Qt), of the sound\n"
    "                  library (ALSA) and of SoapySDR and its modules, which are kept off\n"
    "                  the terminal otherwise\n";

}  // namespace

std::string usageText(std::span<const ProgramCommand> commands) {
    std::string text =
        "usage: velmora [--demo [--scene FILE] | --soapy ARGS [--settle MS] |\n"
        "                --replay FILE | --audio-device NAME] [--record FILE]\n"
        "               [--headless] [--script FILE] [--remote [ADDRESS:]PORT] [--unpaced]\n"
        "               [--verbose]\n"
        "       velmora COMMAND [OPTIONS]\n"
        "An RF spectrum analyzer: the window on the receiver board and the sound card.\n"
        "Without --demo, --soapy, --replay or --audio-device it opens on the receiver\n"
        "chosen last in its Misc > Receiver... (docs/window.md), else on the board.\n"
        "  --demo          run on the simulated receiver instead of the board and sound card\n"
        "  --scene FILE    the signals of the simulated receiver (default: a built-in scene)\n"
        "  --soapy ARGS    an SDR as the receiver, by its SoapySDR device arguments, for\n"
        "                  example driver=rtlsdr or driver=remote,remote=HOST\n"
        "                  (docs/sdr-receivers.md)\n"
        "  --settle MS     the SDR's settling time after a retune (default 5 ms)\n"
        "  --replay FILE   a SigMF recording (FILE.sigmf-meta) as the receiver\n"
        "                  (docs/recording.md)\n"
        "  --record FILE   record the I/Q from the start as FILE.sigmf-data and\n"
        "                  FILE.sigmf-meta (Files > Record I/Q... stops it)\n"
        "  --audio-device NAME\n"
        "                  the ALSA capture device the board's I/Q arrives on (default: the\n"
        "                  one chosen in Misc > Sound Input..., else \"default\")\n"
        "  --headless      no window on screen: run a few passes, save a picture of the\n"
        "                  window to a PNG file and say where (also when there is no display)\n"
        "  --script FILE   run the lines of FILE in the window, then exit (docs/scripting.md)\n"
        "  --remote [ADDRESS:]PORT\n"
        "                  serve rigctl clients (Hamlib's NET rigctl, rigctl -m 2) on PORT,\n"
        "                  on 127.0.0.1 unless ADDRESS is given (docs/remote.md)\n"
        "  --unpaced       the simulated receiver or the replay as fast as passes are made,\n"
        "                  not at the sound card's pace (the default with --headless and\n"
        "                  no --remote)\n"
        "Commands:\n";
    for (const ProgramCommand& command : commands) {
        std::string name(command.name);
        // Pads the name to 16 characters, which with the two leading blanks puts the summary in
        // the column of the option texts above. A longer name still gets one blank: 20 characters
        // become 21.
        name.resize(std::max<size_t>(name.size() + 1, 16), ' ');
        text += "  " + name + std::string(command.summary) + "\n";
    }
    return text + std::string(kCommonOptions);
}

// The common options follow directly, so the command's own text has to end with a line break.
std::string commandUsageText(const ProgramCommand& command) {
    return command.usage() + std::string(kCommonOptions);
}

std::string versionText() {
    // VELMORA_VERSION has to be a string literal, since the compiler joins it with the literals on
    // both sides.
    return "velmora " VELMORA_VERSION
           "\n"
           "Copyright (C) 2026 The Velmora developers\n"
           "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace velmora::ui
