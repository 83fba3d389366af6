/*
 * Runs the two log commands: one sweeps a band into a CSV log, the other draws an existing log as
 * a picture. The sweep parses its options, sets up a receiver and an instrument around one host,
 * plans the tuning and hands the plan to a BandLogger, whose rows then go to finishLog with the
 * picture's path and the status. The host, receiver and instrument are locals that the logger
 * works on, so they are declared before it and outlive it.
 */
#include "logging/logging_commands.h"

#include <unistd.h>

#include <cmath>
#include <iostream>
#include <memory>

#include "automation/loader.h"
#include "core/control_names.h"
#include "core/program_folders.h"
#include "instrument/instrument.h"
#include "logging/band_logger.h"
#include "logging/command_support.h"
#include "logging/heatmap.h"
#include "logging/log_file.h"
#include "logging/replay_coverage.h"
#include "logging/sweep_options.h"
#include "logging/wideband_command.h"
#include "numtext/numtext.h"
#include "raster/png_file.h"
#include "receivers/receiver_choice.h"
#include "text/excerpt.h"

namespace velmora::logging {

namespace {

int usageError(const std::string& what) {
    std::cerr << "velmora sweep: " << what << '\n';
    return kExitUsage;
}

}  // namespace

int sweepCommand(const std::vector<std::string>& args, const std::string& programFolder) {
    SweepOptions options;
    try {
        options = parseSweepOptions(args);
    } catch (const SweepOptionError& e) {
        return usageError(std::string(e.what()) + "\n(velmora sweep --help lists the options)");
    }
    std::string reason;
    // Unusable paths for the picture and the peaks are reported here, before a receiver is opened
    // and long before the log that would fill them ends.
    if (!options.png.empty() && !canCreate(options.png, reason))
        return usageError("cannot write " + options.png + ": " + reason);
    if (options.peaks && !canCreate(peakLogPath(options.out), reason))
        return usageError("cannot write " + peakLogPath(options.out) + ": " + reason);
    if (options.rbwHz)
        return widebandSweepCommand(options);

    std::optional<receivers::ReceiverChoice> receiver;
    try {
        receiver.emplace(options);
    } catch (const receivers::ReceiverError& e) {
        return usageError(e.what());
    }

    LoggingHost host;
    const ProgramFolders folders = programFolders(programFolder);
    std::unique_ptr<Instrument> instrument;
    try {
        InstrumentSetup setup;
        setup.programFolder = folders.settings;
        setup.controlsFolder = folders.controls;
        // Nobody watches a log: the simulated receiver and the replay run as fast as they can.
        setup.soundInput = receiver->start(false);
        setup.hardware = receiver->hardware();
        // The instrument is built without starting, so that the receiver can be attached and a
        // recording opened first; startUp() below then runs with both in place.
        setup.startUp = false;
        instrument = std::make_unique<Instrument>(host, std::move(setup));
    } catch (const automation::LoadError& e) {
        std::cerr << "velmora sweep: the controls could not be loaded: " << e.what() << '\n';
        return kExitFault;
    }
    receiver->attach(*instrument, host, [](const std::string& text) {
        std::cerr << "velmora sweep: " << text << '\n';
    });
    instrument->recording().setReceiver(receiver->description());
    if (!options.record.empty() && !instrument->recording().start(options.record, reason))
        return usageError("cannot record " + options.record + ": " + reason);
    instrument->startUp();

    // Only a named span can come back null; the default is a reference to an existing span, so its
    // address never is.
    const SpanInfo* span = options.span.empty()
                               ? &narrowestSpanHolding(options.lowHz, options.highHz)
                               : wideSpanNamed(options.span, instrument->panel());
    if (span == nullptr)
        return usageError("there is no span " + options.span.substr(0, 20) +
                          "; the spans are 12.2M, 6.14M, 3.07M, 1.53M, 768k, 384k and 192k");
    const std::string spanText = "the " + spanCaption(*span, instrument->panel()) + " span (" +
                                 numtext::grouped(span->sweepPointHz()) + " Hz a point)";
    // A row holds the points that lie wholly within the range: a range narrower than one
    // point would log rows without levels.
    if (options.highHz - options.lowHz < span->sweepPointHz())
        return usageError("the range is narrower than one point of " + spanText);
    if (options.span.empty())
        std::cerr << "velmora sweep: " << spanText << "; --span chooses another\n";
    if (options.quadrature)
        instrument->panel().setCheckValue(names::chkQuadrature, 1);
    const LogPlan plan = planLog(*span, options.lowHz, options.highHz, options.quadrature);
    const double clock = instrument->oscillator().ddsReference();
    // The plan's highest LO decides here, not the range's upper edge; an LO exactly at the clock
    // passes.
    if (plan.highestLo() > clock) {
        return usageError("the range needs the oscillator up to " +
                          std::to_string(std::lround(plan.highestLo())) +
                          " Hz, above the DDS clock of " + std::to_string(std::lround(clock)) +
                          " Hz");
    }
    // Without a replay session this check is skipped; with one, every LO of the plan has to be
    // among the recorded ones.
    if (const receivers::ReplaySession* replay = receiver->replay()) {
        if (const std::optional<std::string> why =
                replayShortfall(plan, replay->recordedLos(), instrument->panel(), options.replay))
            return usageError(*why);
    }

    if (options.out != "-" && !canCreate(options.out, reason))
        return usageError("cannot write " + options.out + ": " + reason);
    std::optional<PeakLogFile> peaks;
    if (options.peaks)
        peaks.emplace(peakLogPath(options.out), *options.peaks);
    // The file and its stream exist even when the log goes to standard output, since finishLog
    // takes both; out alone decides where the rows go.
    LogFile file(options.out);
    std::ostream toFile(&file);
    std::ostream& out = options.out == "-" ? std::cout : toFile;

    int status = 0;
    std::vector<PowerRow> rows;
    {
        // The inner block ends the logger and the signal handling before finishLog runs; status
        // and rows are declared outside it so that they survive.
        StopSignals signals;
        BandLogger logger(*instrument, host, plan,
                          {options.count, options.durationSeconds, options.intervalSeconds}, out,
                          [] { return StopSignals::interrupted(); });
        // Progress is shown only on a terminal, so an error stream sent to a file holds no
        // progress text.
        if (::isatty(STDERR_FILENO))
            logger.showProgressOn(std::cerr);
        if (peaks)
            logger.writePeaksTo(peaks->log());
        status = logger.run();
        rows = logger.rows();
    }
    // closePeaks takes the run's status and gives the one finishLog receives, so the peak file is
    // dealt with before the log is finished.
    return finishLog(file, toFile, options.out, options.png, rows, closePeaks(peaks, status));
}

int heatmapCommand(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        // A lone - is let through as a file name; longer words that start with a dash are refused.
        if (arg.size() > 1 && arg[0] == '-') {
            std::cerr << "velmora heatmap: unknown option " << text::name(arg) << '\n';
            return kExitUsage;
        }
    }
    if (args.size() != 2) {
        std::cerr << "velmora heatmap: wants LOG.csv OUT.png (velmora heatmap --help)\n";
        return kExitUsage;
    }
    std::vector<PowerRow> rows;
    try {
        rows = readLog(args[0]);
    } catch (const PowerCsvError& e) {
        std::cerr << "velmora heatmap: " << e.what() << '\n';
        return kExitUsage;
    }
    std::string reason;
    // writePng runs only after canCreate succeeds and gives no reason of its own, hence the form
    // of the message without one.
    if (!canCreate(args[1], reason) || !raster::writePng(renderHeatmap(rows), args[1])) {
        std::cerr << "velmora heatmap: cannot write " << args[1]
                  << (reason.empty() ? "" : ": " + reason) << '\n';
        return kExitUsage;
    }
    // A log without levels still makes a picture and still ends with status 0.
    if (!hasLevels(rows))
        std::cerr << "velmora heatmap: " << args[0] << " holds no levels: the picture says so\n";
    else
        tellPassesPerLine("velmora heatmap", rows);
    return 0;
}

}  // namespace velmora::logging
