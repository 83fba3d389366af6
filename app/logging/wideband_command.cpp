/*
 * Runs a sweep with the receiver at its own sample rate, from checked options to a finished log.
 * The options become a receiver, then a request, then a hop plan, against which a replayed
 * recording is also held. What cannot work is refused, with a message and the usage exit status,
 * before the first hop is read. The plan then drives a WidebandSweep, whose hops a WidebandLogger
 * turns into rows, along with a recording and a peak log when asked for.
 */
#include "logging/wideband_command.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>

#include "logging/command_support.h"
#include "logging/log_file.h"
#include "logging/wideband_logger.h"
#include "logging/wisdom_file.h"
#include "numtext/numtext.h"
#include "receivers/receiver_choice.h"
#include "recording/replay_receiver.h"

namespace velmora::logging {

namespace {

// The resolution limit, the plan's request and the sweep itself must all use the same window.
// planText spells out Hann, so a change here needs one there.
constexpr wideband::WindowShape kWindow = wideband::WindowShape::Hann;

int refuse(const std::string& what) {
    std::cerr << "velmora sweep: " << what << '\n';
    return kExitUsage;
}

// A number as the user would type it again: no more digits than it needs.
std::string shortNumber(double value) {
    char text[32];
    // Fifteen significant digits give a typed decimal back without binary noise: 0.1 prints as
    // 0.1, and 100e6 as 100000000.
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

std::string hertzText(double hz) {
    return numtext::grouped(std::round(hz)) + " Hz";
}

// "24,000,000 to 1,766,000,000 Hz", ranges joined by "and".
std::string rangesText(const std::vector<receiver::FrequencyRange>& ranges) {
    std::string text;
    for (const receiver::FrequencyRange& range : ranges)
        text += (text.empty() ? "" : " and ") + numtext::grouped(range.lowHz) + " to " +
                hertzText(range.highHz);
    return text;
}

// The options that make the plan, as a recording keeps them in core:description.
std::string planOptions(const SweepOptions& options) {
    // This and requestOf dereference rbwHz, so both may be called only with options where it is
    // set.
    std::string text = "velmora sweep --range " + shortNumber(options.lowHz) + ":" +
                       shortNumber(options.highHz) + " --rbw " + shortNumber(*options.rbwHz);
    if (options.crop)
        text += " --crop " + shortNumber(*options.crop);
    if (options.noDcKeepOut)
        text += " --no-dc-keepout";
    // The integration is written even when left to the default, so that the text holds the whole
    // plan: 88 to 108 MHz at 10 kHz gives "--range 88000000:108000000 --rbw 10000 --integration
    // 0.1".
    if (options.transforms)
        text += " --transforms " + std::to_string(*options.transforms);
    else
        text += " --integration " +
                shortNumber(options.integrationSeconds.value_or(kDefaultIntegrationSeconds));
    return text;
}

wideband::SweepRequest requestOf(const SweepOptions& options) {
    wideband::SweepRequest request;
    request.lowHz = options.lowHz;
    request.highHz = options.highHz;
    request.rbwHz = *options.rbwHz;
    request.window = kWindow;
    request.crop = options.crop.value_or(0);
    request.keepOutDc = !options.noDcKeepOut;
    request.integration =
        options.transforms ? wideband::Integration::transforms(*options.transforms)
                           : wideband::Integration::seconds(
                                 options.integrationSeconds.value_or(kDefaultIntegrationSeconds));
    return request;
}

// Why the plan cannot be made, as the user is told: the plan's rule without its class name.
std::string planProblem(const std::string& what) {
    constexpr std::string_view kPrefix = "HopPlan: ";
    return what.starts_with(kPrefix) ? what.substr(kPrefix.size()) : what;
}

// A replay reads the hops of a sweep in the order they were recorded, one capture each, so a
// sweep can log only a recording made with its plan (or its first hops, if that sweep was
// stopped). nullopt when the captures of `replay` are the plan's hops in order, each of the
// plan's length (the last may be shorter: the replay ends there as a receiver that is lost);
// otherwise why not, with the options it was recorded with.
std::optional<std::string> hopsShortfall(const wideband::HopPlan& plan,
                                         const recording::WidebandReplay& replay,
                                         const std::string& path) {
    const auto& captures = replay.metadata().captures;
    // Widened before multiplying, so that a long hop does not overflow int: 10 transforms of 1,024
    // points make 10,240 samples.
    const uint64_t hopSamples =
        static_cast<uint64_t>(plan.transformsPerHop()) * static_cast<uint64_t>(plan.fftSize());
    size_t last = 0;  // the last capture with samples
    for (size_t i = 0; i < captures.size(); ++i)
        last = replay.captureSamples(i) > 0 ? i : last;
    std::string problem;
    // The hop that the next capture with samples must match. It wraps at the plan's end, since a
    // recording may hold several passes: with 3 hops, captures 1 to 7 are held against hops 1, 2,
    // 3, 1, 2, 3, 1.
    size_t hop = 0;
    for (size_t i = 0; i < captures.size() && problem.empty(); ++i) {
        const uint64_t samples = replay.captureSamples(i);
        // An empty capture is passed over without moving on to the next hop, but still counts in
        // the capture number of a message.
        if (samples == 0)
            continue;
        const double hopHz = plan.hops()[hop].centreHz;
        const std::string capture = "its capture " + std::to_string(i + 1);
        // The frequency is tested first, then the length: where a hop reads 10,240 samples, 10,241
        // are refused anywhere, while 5,000 pass only in the last capture with samples.
        if (std::abs(captures[i].frequencyHz - hopHz) > recording::ReplayReceiver::kSameFrequencyHz)
            problem = capture + " is at " + hertzText(captures[i].frequencyHz) + ", where hop " +
                      std::to_string(hop + 1) + " of this sweep tunes to " + hertzText(hopHz);
        else if (samples > hopSamples || (samples < hopSamples && i < last))
            problem = capture + " holds " + numtext::grouped(static_cast<double>(samples)) +
                      " samples, where this sweep reads " +
                      numtext::grouped(static_cast<double>(hopSamples)) + " a hop";
        hop = (hop + 1) % plan.hops().size();
    }
    if (problem.empty())
        return std::nullopt;
    const std::string& recordedWith = replay.metadata().description;
    return path + " is not a recording of this sweep: " + problem +
           (recordedWith.empty() ? "" : "; it was recorded with " + recordedWith);
}

// What the plan is, for the error stream.
std::string planText(const wideband::HopPlan& plan, double sampleRateHz) {
    char text[256];
    // The strings made in the arguments live until the call returns, so their c_str() pointers
    // hold. Widths are rounded to two decimals first: 1464.84375 becomes 1464.84.
    std::snprintf(
        text, sizeof text,
        "RBW %s Hz (Hann, %d-point transforms, bins of %s Hz), %zu %s of %s at %s "
        "samples a second, %d %s a hop",
        numtext::plainDouble(std::round(plan.rbwHz() * 100) / 100).c_str(), plan.fftSize(),
        numtext::plainDouble(std::round(plan.binHz() * 100) / 100).c_str(), plan.hops().size(),
        plan.hops().size() == 1 ? "hop" : "hops",
        hertzText(plan.binsPerHop() * plan.binHz()).c_str(), numtext::grouped(sampleRateHz).c_str(),
        plan.transformsPerHop(), plan.transformsPerHop() == 1 ? "transform" : "transforms");
    return text;
}

}  // namespace

int widebandSweepCommand(const SweepOptions& options) {
    // Must last for the whole function: `device` and `replay` point to what it provides, and the
    // sweep and logger use them.
    std::optional<receivers::ReceiverChoice> choice;
    try {
        choice.emplace(options);
    } catch (const receivers::ReceiverError& e) {
        return refuse(e.what());
    }
    // Nobody watches a log: the simulated receiver runs as fast as it can.
    receiver::WidebandReceiver* device = choice->wideband(false);
    if (device == nullptr)
        return refuse("--rbw: the " + choice->description() + " is not used at its own rate here");

    // The longest transform has the narrowest bins, the rate over kMaxFftSize, and the window
    // widens them by its noise bandwidth, 1.5 bins for Hann. The product is the finest resolution
    // bandwidth.
    const double finest = wideband::equivalentNoiseBandwidth(kWindow) * device->sampleRateHz() /
                          wideband::HopPlan::kMaxFftSize;
    // The tolerance lets a value equal to the limit pass in spite of rounding. The message rounds
    // the limit up, so that the number it offers is accepted when typed: 3.2 is told as 4.
    if (*options.rbwHz < finest * (1 - 1e-9))
        return refuse("--rbw " + shortNumber(*options.rbwHz) +
                      " is finer than the receiver resolves at its rate of " +
                      hertzText(device->sampleRateHz()) + ": " + shortNumber(std::ceil(finest)) +
                      " Hz or more");
    for (const double hz : {options.lowHz, options.highHz}) {
        if (!receiver::tunable(device->frequencyRanges(), hz))
            return refuse("--range: " + device->description() + " does not tune to " +
                          hertzText(hz) + "; it tunes to " + rangesText(device->frequencyRanges()));
    }
    std::optional<wideband::HopPlan> plan;
    try {
        plan.emplace(wideband::planSweep(*device, requestOf(options)));
    } catch (const std::invalid_argument& e) {
        return refuse(planProblem(e.what()));
    }
    const recording::WidebandReplay* replay = choice->widebandReplay();
    if (replay) {
        if (const std::optional<std::string> why = hopsShortfall(*plan, *replay, options.replay))
            return refuse(*why);
    }
    std::cerr << "velmora sweep: " << planText(*plan, device->sampleRateHz()) << '\n';

    std::string reason;
    if (options.out != "-" && !canCreate(options.out, reason))
        return refuse("cannot write " + options.out + ": " + reason);
    std::optional<recording::Recorder> recorder;
    if (!options.record.empty()) {
        const recording::RecordingPaths paths = recording::recordingPaths(options.record);
        // Recording onto the file being replayed would destroy the source, so this is tested
        // before the recorder is created.
        if (replay && replay->reads(paths.data))
            return refuse("cannot record " + options.record + ": " + paths.data +
                          ": it is the recording being replayed");
        recording::Metadata global;
        global.datatype = "cf32_le";
        global.sampleRate = device->sampleRateHz();
        global.recorder = "velmora " VELMORA_VERSION;
        global.hw = device->description();
        global.description = planOptions(options);
        global.device = recording::DeviceTraits{device->usableFraction(), device->hasDcSpike()};
        try {
            recorder.emplace(options.record, std::move(global));
        } catch (const recording::RecordingError& e) {
            return refuse("cannot record " + options.record + ": " + e.what());
        }
    }

    // Planned from the kept wisdom, the transform is the one every earlier run used.
    loadKeptWisdom();
    wideband::WidebandSweep sweep(*device, *plan, kWindow);
    // Saved after the sweep is built, so that a transform planned just now is kept too. Both
    // results are ignored: the sweep runs without a wisdom file as well.
    keepWisdom();

    std::optional<PeakLogFile> peaks;
    if (options.peaks)
        peaks.emplace(peakLogPath(options.out), *options.peaks);
    LogFile file(options.out);
    std::ostream toFile(&file);
    std::ostream& out = options.out == "-" ? std::cout : toFile;
    int status = 0;
    std::vector<PowerRow> rows;
    {
        StopSignals signals;
        WidebandLogger logger(*device, sweep,
                              {options.count, options.durationSeconds, options.intervalSeconds},
                              out, std::cerr, [] { return StopSignals::interrupted(); });
        if (replay)
            logger.takeTimesFrom(*replay);
        // Must come before run(), which asks the sweep for its samples only if a recorder is set
        // when it starts.
        if (recorder)
            logger.recordTo(*recorder);
        // Progress rewrites one line with a carriage return and an erase sequence, which would
        // litter a file or a pipe.
        if (::isatty(STDERR_FILENO))
            logger.showProgressOn(std::cerr);
        if (peaks)
            logger.writePeaksTo(peaks->log());
        status = logger.run();
        rows = logger.rows();
    }
    // Replaces the logger's status: even when every row was written, a recording that does not
    // finish makes the command end in a fault.
    if (recorder && !recorder->finish()) {
        std::cerr << "velmora sweep: the recording stopped: " << recorder->error() << '\n';
        status = kExitFault;
    }
    return finishLog(file, toFile, options.out, options.png, rows, closePeaks(peaks, status));
}

}  // namespace velmora::logging
