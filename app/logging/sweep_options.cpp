/*
 * Turns the words of a sweep command line into checked options, and holds the help texts of both
 * commands. parseSweepOptions reads the words from left to right, converts each value where it is
 * found and, once all are read, tests which options go together. A rule broken here leaves as a
 * SweepOptionError whose text is meant for the user. The helpers report in their own ways:
 * frequencyOf throws, parseCrop gives nullopt, and widebandConflict gives a sentence that is empty
 * when there is no conflict.
 */
#include "logging/sweep_options.h"

#include <charconv>
#include <limits>

#include "logging/frequency_text.h"
#include "text/excerpt.h"

namespace velmora::logging {

namespace {

// Throws instead of returning an empty optional, as --range has two values to read; `what` is LOW
// or HIGH and tells the user which side is wrong.
double frequencyOf(const std::string& text, const char* what) {
    const std::optional<double> hz = parseFrequency(text);
    if (!hz)
        throw SweepOptionError(std::string("--range: ") + what +
                               " is not a frequency (Hz, or with k, M or G)");
    return *hz;
}

// "0.25" or "25%", from 0 up to but not including 1.
std::optional<double> parseCrop(const std::string& text) {
    const bool percent = text.ends_with('%');
    const std::string digits = percent ? text.substr(0, text.size() - 1) : text;
    double value = -1;
    // from_chars takes no leading space or plus sign and stops at the first character it cannot
    // use, so its end is compared with the end of the digits: 0.25x is refused.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    if (percent)
        value /= 100;
    // Written as a negated range test so that nan, which from_chars accepts, is refused too. By
    // now 25% has become 0.25 and passes, while 100% has become 1 and fails.
    if (!(value >= 0 && value < 1))
        return std::nullopt;
    return value;
}

// What is wrong with the wideband options, apart from their values; empty when nothing is.
std::string widebandConflict(const SweepOptions& options) {
    const bool shaped =
        options.crop || options.integrationSeconds || options.transforms || options.noDcKeepOut;
    // These four options only shape a wideband sweep, so giving one without --rbw is an error.
    if (!options.rbwHz)
        return shaped ? "--crop, --integration, --transforms and --no-dc-keepout go with --rbw"
                      : "";
    // The order sets which conflict the user sees when there are several: the missing receiver
    // comes before the sound card's options, and those before the two ways of setting the
    // averaging.
    if (!options.demo && options.soapy.empty() && options.replay.empty())
        return "--rbw needs a receiver used at its own rate: --demo, --soapy or --replay";
    if (!options.span.empty() || options.quadrature)
        return "--rbw sweeps at the receiver's own rate: --span and --quadrature are the sound "
               "card's";
    if (options.integrationSeconds && options.transforms)
        return "--integration and --transforms exclude each other";
    return {};
}

}  // namespace

// The defaults and limits named here are plain text, not taken from the parser, so a change to an
// option has to be made in both places.
std::string sweepUsage() {
    return "usage: velmora sweep [--demo [--scene FILE] | --soapy ARGS [--settle MS] |\n"
           "                      --replay FILE | --audio-device NAME] [--record FILE]\n"
           "                     --range LOW:HIGH [--span NAME] [--quadrature]\n"
           "                     [--interval TIME] [--count N | --duration TIME]\n"
           "                     [--out FILE|-] [--png FILE] [--peaks N]\n"
           "       velmora sweep --demo [--scene FILE] | --soapy ARGS | --replay FILE\n"
           "                     --range LOW:HIGH --rbw HZ [--crop FRACTION]\n"
           "                     [--integration TIME | --transforms N] [--no-dc-keepout]\n"
           "                     [--record FILE] ...\n"
           "Logs the levels of a band without a window, one CSV row per sweep in rtl_power's\n"
           "layout, until the count or duration is reached or Ctrl-C (docs/band-logging.md).\n"
           "With --rbw, an SDR (or a recording of one) sweeps at its own rate, a row a hop.\n"
           "  --demo            the simulated receiver instead of the board and sound card\n"
           "  --scene FILE      the signals of the simulated receiver (default: a built-in scene)\n"
           "  --soapy ARGS      a SoapySDR device as the receiver (docs/sdr-receivers.md)\n"
           "  --settle MS       the SDR's settling time after a retune (default 5)\n"
           "  --replay FILE     a SigMF recording as the receiver (docs/recording.md)\n"
           "  --record FILE     record the I/Q as FILE.sigmf-data and FILE.sigmf-meta\n"
           "  --audio-device NAME  the ALSA capture device of the board's I/Q\n"
           "  --range LOW:HIGH  the band, in Hz or with k, M or G (1M:30M)\n"
           "  --span NAME       the span of each sweep: 12.2M, 6.14M, 3.07M, 1.53M, 768k,\n"
           "                    384k or 192k (default: the narrowest whose sweep holds the\n"
           "                    range, or 12.2M)\n"
           "  --quadrature      transform I and Q together: no image, no blind spot on the LO\n"
           "                    grid, and three captures where the in-phase sweep takes four\n"
           "  --interval TIME   the least time from the start of one pass over the range to\n"
           "                    the next (default 0: one after the other)\n"
           "  --count N         stop after N passes over the range\n"
           "  --duration TIME   stop after this long\n"
           "  --out FILE|-      the log; - (the default) is standard output\n"
           "  --png FILE        when the log ends, a heatmap of it\n"
           "  --peaks N         the N strongest peaks of each row, to FILE.peaks.csv beside\n"
           "                    the log (with --out FILE): date, time, the row's edges, rank,\n"
           "                    frequency and level\n"
           "  --rbw HZ          the resolution bandwidth: the receiver at its own rate,\n"
           "                    hopping over the range, Hann window (instead of --span)\n"
           "  --crop FRACTION   with --rbw, the part of each hop's band cut off (half at\n"
           "                    each edge): 0.25 or 25% (default 0: what the device does\n"
           "                    not pass flat)\n"
           "  --integration TIME  with --rbw, how long each hop listens (default 0.1 s)\n"
           "  --transforms N    with --rbw, the transforms averaged at each hop (instead of\n"
           "                    --integration)\n"
           "  --no-dc-keepout   with --rbw, for a device without a DC spike: each hop is\n"
           "                    tuned to its middle and spans both edges of its band\n"
           "TIME is seconds, or a number with s, m, h or d (90m, 2h).\n";
}

// heatmapCommand relies on this order of names: the first is read, the second written.
std::string heatmapUsage() {
    return "usage: velmora heatmap LOG.csv OUT.png\n"
           "Draws a band log (velmora sweep's or rtl_power's) as a PNG picture: frequency\n"
           "across, time downwards, levels in colour with a dB scale under them.\n";
}

// Reads all words in one pass, where a repeated option overwrites its earlier value, so --count 5
// --count 9 gives 9 passes. Rules that involve two options wait until the loop is over, because
// options may come in any order. The first broken rule throws, so no partly filled options are
// returned.
SweepOptions parseSweepOptions(const std::vector<std::string>& args) {
    SweepOptions options;
    bool haveRange = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Takes the word after the option and moves i onto it, so the loop's own step goes on
        // behind the value; a second call in one branch would take yet another word. Only words
        // that begin with two dashes are refused, so --out - works and -5 reaches the checks of
        // --count. The reference returned points into args, not to a copy.
        const auto value = [&]() -> const std::string& {
            // The next option is no value: "--scene --range 1M:2M" lacks its file.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--"))
                throw SweepOptionError(option + " needs a value");
            return args[++i];
        };
        if (option == "--demo") {
            options.demo = true;
        } else if (option == "--scene") {
            options.sceneFile = value();
        } else if (option == "--soapy") {
            options.soapy = value();
            // The later checks read an empty text as an option not given, so an empty value is
            // refused here.
            if (options.soapy.empty())
                throw SweepOptionError("--soapy needs SoapySDR device arguments");
        } else if (option == "--settle") {
            options.settle = receivers::parseSettle(value());
            if (!options.settle)
                throw SweepOptionError(receivers::kSettleRule);
        } else if (option == "--audio-device") {
            options.audioDevice = value();
        } else if (option == "--replay" || option == "--record") {
            std::string& file = option == "--replay" ? options.replay : options.record;
            file = value();
            if (file.empty())
                throw SweepOptionError(option + " needs a file name");
        } else if (option == "--range") {
            const std::string& range = value();
            // The split is at the first colon: 1M:30M gives 1M and 30M, and further colons would
            // be read as part of HIGH.
            const size_t colon = range.find(':');
            if (colon == std::string::npos)
                throw SweepOptionError("--range wants LOW:HIGH, as 1M:30M");
            options.lowHz = frequencyOf(range.substr(0, colon), "LOW");
            options.highHz = frequencyOf(range.substr(colon + 1), "HIGH");
            // Equal edges are refused as well, so highHz less lowHz is above zero from here on.
            if (options.highHz <= options.lowHz)
                throw SweepOptionError("--range is empty or reversed: HIGH must lie above LOW");
            // Remembered apart from the edges, so that the check after the loop need not take some
            // frequency to mean that none was given.
            haveRange = true;
        } else if (option == "--span") {
            options.span = value();
        } else if (option == "--quadrature") {
            options.quadrature = true;
        } else if (option == "--interval") {
            // Zero is not refused here, unlike for --duration: it lets the passes follow each
            // other at once.
            const std::optional<double> seconds = parseDuration(value());
            if (!seconds)
                throw SweepOptionError("--interval wants a time, as 60 or 5m");
            options.intervalSeconds = *seconds;
        } else if (option == "--count") {
            const std::string& text = value();
            long count = 0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), count);
            // On overflow from_chars still moves end past all the digits, so this tells a number
            // that is too large from one with trailing text.
            const bool whole = end == text.data() + text.size();
            // Where long has 64 bits, 99999999999999999999 lands here, while the same number with
            // a minus sign falls through to the general message below.
            if (error == std::errc::result_out_of_range && whole && !text.starts_with('-'))
                throw SweepOptionError("--count " + text::name(text) + " is too large: at most " +
                                       std::to_string(std::numeric_limits<long>::max()) +
                                       " passes");
            if (error != std::errc() || !whole || count < 1)
                throw SweepOptionError("--count wants a whole number of passes, 1 or more");
            options.count = count;
        } else if (option == "--duration") {
            const std::optional<double> seconds = parseDuration(value());
            if (!seconds || *seconds <= 0)
                throw SweepOptionError("--duration wants a time, as 3600, 90m or 2h");
            options.durationSeconds = *seconds;
        } else if (option == "--out") {
            options.out = value();
        } else if (option == "--png") {
            options.png = value();
        } else if (option == "--peaks") {
            const std::string& text = value();
            int count = 0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), count);
            // A number too large for int sets error and is refused by the same test; 1000 itself
            // passes.
            if (error != std::errc() || end != text.data() + text.size() || count < 1 ||
                count > 1000)
                throw SweepOptionError("--peaks wants a whole number from 1 to 1000");
            options.peaks = count;
        } else if (option == "--rbw") {
            const std::optional<double> hz = parseFrequency(value());
            if (!hz || *hz <= 0)
                throw SweepOptionError("--rbw wants a bandwidth in Hz, or with k or M (1k)");
            options.rbwHz = *hz;
        } else if (option == "--no-dc-keepout") {
            options.noDcKeepOut = true;
        } else if (option == "--crop") {
            const std::optional<double> crop = parseCrop(value());
            if (!crop)
                throw SweepOptionError("--crop wants a fraction from 0 to below 1, as 0.25 or 25%");
            options.crop = *crop;
        } else if (option == "--integration") {
            const std::optional<double> seconds = parseDuration(value());
            if (!seconds || *seconds <= 0)
                throw SweepOptionError("--integration wants a time, as 0.5 or 2s");
            options.integrationSeconds = *seconds;
        } else if (option == "--transforms") {
            const std::string& text = value();
            int count = 0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), count);
            if (error != std::errc() || end != text.data() + text.size() || count < 1)
                throw SweepOptionError("--transforms wants a whole number, 1 or more");
            options.transforms = count;
        } else {
            // Words that belong to no option end here too, such as a second word after --out.
            throw SweepOptionError("unknown option " + text::name(option));
        }
    }
    if (!haveRange)
        throw SweepOptionError("--range LOW:HIGH is needed");
    if (options.count && options.durationSeconds)
        throw SweepOptionError("--count and --duration exclude each other");
    // The peak file's name is made from the log's, and standard output has none to make it from.
    if (options.peaks && options.out == "-")
        throw SweepOptionError("--peaks needs --out FILE: the peaks go to a file beside the log");
    if (!options.sceneFile.empty() && !options.demo)
        throw SweepOptionError("--scene needs --demo");
    // The rules on receivers come before the wideband ones, so a command that breaks both hears of
    // the receiver first.
    if (const std::string conflict = receivers::receiverOptionsConflict(options); !conflict.empty())
        throw SweepOptionError(conflict);
    if (const std::string conflict = widebandConflict(options); !conflict.empty())
        throw SweepOptionError(conflict);
    // Set from rbwHz after the checks, so that the two agree in every result returned.
    options.wideband = options.rbwHz.has_value();
    return options;
}

}  // namespace velmora::logging
