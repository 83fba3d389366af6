#include "logging/sweep_options.h"

#include <charconv>

#include "logging/frequency_text.h"
#include "logging/sdr_session.h"

namespace velmora::logging {

namespace {

double frequencyOf(const std::string& text, const char* what) {
    const std::optional<double> hz = parseFrequency(text);
    if (!hz)
        throw SweepOptionError(std::string("--range: ") + what +
                               " is not a frequency (Hz, or with k, M or G)");
    return *hz;
}

}  // namespace

std::string sweepUsage() {
    return "usage: velmora sweep [--demo [--scene FILE] | --soapy ARGS [--settle MS] |\n"
           "                      --audio-device NAME] --range LOW:HIGH [--span NAME]\n"
           "                     [--interval SECONDS] [--count N | --duration TIME]\n"
           "                     [--out FILE|-] [--png FILE]\n"
           "       velmora heatmap LOG.csv OUT.png\n"
           "Frequencies in Hz or with k, M, G (1M:30M); TIME in seconds or with s, m, h, d.\n"
           "Spans: 12.2M (the default), 6.14M, 3.07M, 1.53M, 768k, 384k, 192k.\n";
}

SweepOptions parseSweepOptions(const std::vector<std::string>& args) {
    SweepOptions options;
    bool haveRange = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw SweepOptionError(option + " needs a value");
            return args[++i];
        };
        if (option == "--demo") {
            options.demo = true;
        } else if (option == "--scene") {
            options.sceneFile = value();
        } else if (option == "--soapy") {
            options.soapy = value();
            if (options.soapy.empty())
                throw SweepOptionError("--soapy needs SoapySDR device arguments");
        } else if (option == "--settle") {
            options.settle = parseSettle(value());
            if (!options.settle)
                throw SweepOptionError(kSettleRule);
        } else if (option == "--audio-device") {
            options.audioDevice = value();
        } else if (option == "--range") {
            const std::string& range = value();
            const size_t colon = range.find(':');
            if (colon == std::string::npos)
                throw SweepOptionError("--range wants LOW:HIGH, as 1M:30M");
            options.lowHz = frequencyOf(range.substr(0, colon), "LOW");
            options.highHz = frequencyOf(range.substr(colon + 1), "HIGH");
            if (options.highHz <= options.lowHz)
                throw SweepOptionError("--range is empty or reversed: HIGH must lie above LOW");
            haveRange = true;
        } else if (option == "--span") {
            options.span = value();
        } else if (option == "--interval") {
            const std::optional<double> seconds = parseDuration(value());
            if (!seconds)
                throw SweepOptionError("--interval wants a time, as 60 or 5m");
            options.intervalSeconds = *seconds;
        } else if (option == "--count") {
            const std::string& text = value();
            long count = 0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), count);
            if (error != std::errc() || end != text.data() + text.size() || count < 1)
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
        } else {
            throw SweepOptionError("unknown option " + option);
        }
    }
    if (!haveRange)
        throw SweepOptionError("--range LOW:HIGH is needed");
    if (options.count && options.durationSeconds)
        throw SweepOptionError("--count and --duration exclude each other");
    if (!options.sceneFile.empty() && !options.demo)
        throw SweepOptionError("--scene needs --demo");
    if (const std::string conflict = receiverOptionsConflict(
            options.demo, options.soapy, options.settle.has_value(), options.audioDevice);
        !conflict.empty())
        throw SweepOptionError(conflict);
    return options;
}

}  // namespace velmora::logging
