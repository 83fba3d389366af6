#include "ui/program.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>

#include "automation/loader.h"
#include "calibration/calibration_menu.h"
#include "core/control_names.h"
#include "core/main_panel.h"
#include "core/program_folders.h"
#include "hid/board_finder.h"
#include "instrument/instrument.h"
#include "logging/logging_commands.h"
#include "logging/sweep_options.h"
#include "readings/measurement_lines.h"
#include "receivers/available_receivers.h"
#include "receivers/receiver_choice.h"
#include "receivers/receiver_setting.h"
#include "receivers/remembered_receiver.h"
#include "sim/scene.h"
#include "soapy/soapy.h"
#include "ui/demo.h"
#include "ui/devices_command.h"
#include "ui/library_messages.h"
#include "ui/main_window_view.h"
#include "ui/receiver_menu.h"
#include "ui/remote_service.h"
#include "ui/script/demo_script.h"
#include "ui/script/qt_script_platform.h"
#include "ui/script/script_runner.h"
#include "ui/sound_input_choice.h"
#include "ui/window_place.h"

namespace velmora::ui {

namespace {

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString picturePath(QString picture) {
    if (picture.isEmpty())
        picture = QStringLiteral("velmora-window.png");
    return QDir::current().absoluteFilePath(picture);
}

// The script of --script, read before any window opens; nullopt when none was given.
std::optional<script::Script> givenScript(const ProgramOptions& options) {
    if (options.scriptFile.empty())
        return std::nullopt;
    return script::readScript(options.scriptFile);
}

// Without a display, and without a script of its own, the program runs the demo script.
script::Script headlessScript(const sim::Scene* scene, QString picture) {
    std::optional<double> start;
    if (scene && !scene->signals.empty())
        start = demoStartFrequency(*scene);
    std::cout << "velmora: " << (hasDisplay() ? "--headless" : "no display")
              << ": the window runs on the offscreen platform with the built-in demo script\n";
    return script::parseScript(
        script::demoScript(start, picturePath(std::move(picture)).toStdString()),
        script::kDemoScriptName);
}

// The demo script shows what the board and the sound card receive: without them it could only
// fail, so the program says which one is missing instead.
std::optional<std::string> missingReceiver(const SoundInputChoice& soundCard) {
    const std::vector<hid::FoundBoard> boards = hid::findBoards();
    if (boards.empty())
        return "no receiver board is connected";
    if (std::none_of(boards.begin(), boards.end(),
                     [](const hid::FoundBoard& board) { return board.openError.empty(); }))
        return "the receiver board cannot be opened: " + boards.front().openError;
    const std::unique_ptr<audio::SoundInput> input = soundCard.factory()();
    if (!input->open(kCaptureRate))
        return "the sound input \"" + soundCard.device() +
               "\" does not open: " + input->lastError();
    input->close();
    return std::nullopt;
}

// A window that a user looks at: not driven by a script, not offscreen.
bool userWatches(const ProgramOptions& options) {
    return options.scriptFile.empty() && !options.headless && hasDisplay() &&
           qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("offscreen");
}

// How a window ended: its exit status, or the setting of the receiver chosen in it to open the
// window on next.
struct WindowEnd {
    WindowEnd(int status, std::optional<std::string> reopenOn = std::nullopt)
        : status(status), reopenOn(std::move(reopenOn)) {}

    int status;
    std::optional<std::string> reopenOn;
};

// The window on the receiver of the options, else on the one `remembered` (a setting text).
WindowEnd runWindow(const ProgramOptions& options, const std::string& remembered, int argc,
                    char** argv, QString picture) {
    // The receiver is opened before any window, so that a wrong argument ends here. A window a
    // user watches opens also when the receiver remembered is not there, and says so.
    const bool watchedWindow = userWatches(options);
    receivers::OpenedReceiver opened;
    std::optional<script::Script> script;
    try {
        opened = receivers::openReceiver(options, remembered, watchedWindow);
        script = givenScript(options);
    } catch (const receivers::ReceiverError& e) {
        std::cerr << "velmora: " << e.what() << '\n';
        return {2};
    } catch (const script::ScriptError& e) {
        std::cerr << "velmora: " << script::describe(options.scriptFile, e.line(), e.what())
                  << '\n';
        return {script::kExitInvalid};
    }

    receivers::ReceiverChoice* receiver = opened.choice.get();
    ProgramSettings settings;
    // What the user is told over the window, and in its status line, when it does not run on
    // the receiver meant.
    std::string notice;
    QString noticeLine;
    if (!opened.missing.empty()) {
        notice = opened.missing + "\n\nThe window runs on the simulated receiver.";
        noticeLine = QStringLiteral(
            "On the simulated receiver: the receiver chosen last time does not open (Misc > "
            "Receiver... chooses another)");
    }
    const sim::Scene* scene = receiver->scene();
    // On the board, the window chooses the sound card's device itself (Misc > Sound Input...).
    const bool onSoundCard = receiver->kind() == receivers::ReceiverKind::Board;

    if (options.headless || !hasDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own options are its whole command line; Qt sees only the program name.
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication app(qtArgc, qtArgv);
    // Wayland desktops find the window's icon and name through its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
    const bool headless = QGuiApplication::platformName() == QLatin1String("offscreen");
    // Offscreen nobody watches: the passes run as fast as they can be made. A station that
    // serves clients runs at the receiver's pace, as a real one would, unless asked otherwise.
    const bool paced = !options.unpaced && (!headless || !options.remote.empty());

    const ProgramFolders folders =
        programFolders(QCoreApplication::applicationDirPath().toStdString());
    QtHost host(!headless);
    std::unique_ptr<PanelModel> madePanel = makeMainPanel();
    PanelModel& panel = *madePanel;
    // Served over the network, a window without a display waits for its clients instead.
    const bool runsDemoScript = !script && headless && options.remote.empty();
    // A script answers the handlers' message boxes and file dialogs itself.
    QtScriptPlatform scriptPlatform(host);
    script::ScriptSession session(panel, scriptPlatform, std::cout);
    WindowHost& logicHost = script || runsDemoScript ? static_cast<WindowHost&>(session) : host;
    // Made after the instrument, the window's choice of sound card gives the board its input.
    std::optional<SoundInputChoice> soundCard;
    std::unique_ptr<Instrument> instrument;
    try {
        InstrumentSetup setup;
        setup.programFolder = folders.settings;
        setup.controlsFolder = folders.controls;
        setup.soundInput = onSoundCard
                               ? SoundInputFactory([&soundCard] { return soundCard->factory()(); })
                               : receiver->start(paced);
        setup.hardware = receiver->hardware();
        setup.wideband = [&receiver, paced] { return receiver->wideband(paced); };
        setup.panel = std::move(madePanel);
        setup.startUp = false;
        instrument = std::make_unique<Instrument>(logicHost, std::move(setup));
    } catch (const automation::LoadError& e) {
        const std::string text = std::string("The controls could not be loaded: ") + e.what();
        std::cerr << "velmora: " << text << '\n';
        if (!headless) {
            QMessageBox::critical(nullptr, QString::fromUtf8(kWindowTitle),
                                  QString::fromStdString(text));
        }
        return {1};
    }
    Instrument& logic = *instrument;
    soundCard.emplace(logic.context(), settings, options.audioDevice,
                      script || runsDemoScript
                          ? SoundInputChoice::Chooser([&session](const auto&, const auto&) {
                                return session.saveFileDialog("Sound Input", "");
                            })
                          : SoundInputChoice::Chooser(chooseInDialog),
                      onSoundCard);
    // A calibration belongs to the receiver: the board with the sound card it is read through,
    // an SDR by its driver and serial (its gain follows the attenuator, which the levels add
    // back), whatever arguments found it.
    const receivers::ReceiverKind receiverKind = receiver->kind();
    CalibrationMenu calibration(
        logic.context(), logic.display(), settings,
        [&soundCard, receiverKind]() -> std::optional<std::string> {
            switch (receiverKind) {
                case receivers::ReceiverKind::Board:
                    return "board " + soundCard->device();
                case receivers::ReceiverKind::Simulated:
                    return "simulated";
                case receivers::ReceiverKind::Sdr:
                    if (const std::shared_ptr<soapy::SdrReceiver> sdr = soapy::runningReceiver())
                        return "sdr " + sdr->identity();
                    return std::nullopt;
                case receivers::ReceiverKind::Replay:
                    break;
            }
            return std::nullopt;
        });
    soundCard->onChange([&calibration] { calibration.receiverChanged(); });
    const MeasurementLines measurements(logic.st(), logic.display(), logic.peakTable());
    session.setMeasurer([&measurements](const std::string& name, const std::string& argument) {
        return measurements.text(name, argument);
    });
    if (runsDemoScript && onSoundCard) {
        if (const std::optional<std::string> missing = missingReceiver(*soundCard)) {
            std::cerr << "velmora: " << *missing
                      << " (velmora devices lists the receivers; --demo runs on the simulated "
                         "one)\n";
            return {1};
        }
    }
    // A user meets a board or a sound card that is not there in the window, not at Start.
    if (watchedWindow && onSoundCard) {
        if (const std::optional<std::string> missing = missingReceiver(*soundCard)) {
            notice = "The window runs on the receiver board and sound card, and " + *missing +
                     ".\n\nChoose another receiver, or connect the board (Misc > Sound "
                     "Input... chooses the sound card).";
            noticeLine = QStringLiteral(
                "The receiver board and sound card are not ready (Misc > Receiver... chooses "
                "another receiver)");
        }
    }
    if (runsDemoScript)
        script = headlessScript(scene, std::move(picture));
    MainWindowView view(panel, logic, *logic.loadedControls(), host);
    // A receiver chosen in the window ends it, as Exit does, and the program opens it again; a
    // script's window stays on its receiver to the script's end, the choice kept for the next.
    std::optional<std::string> reopenOn;
    ReceiverMenu receiverMenu(
        logic.context(), settings, receivers::receiverSetting(opened.options),
        [&opened] { return receivers::availableReceivers(opened.options); },
        script || runsDemoScript
            ? ReceiverMenu::Chooser([&session](const auto&, const auto&) {
                  return session.saveFileDialog("Receiver", "");
              })
            : ReceiverMenu::Chooser([&view](const auto& list, const auto& current) {
                  return chooseReceiverInDialog(&view, list, current);
              }),
        [&reopenOn, &view, keepsReceiver = script || runsDemoScript](const std::string& setting) {
            if (keepsReceiver)
                return;
            reopenOn = setting;
            view.close();
        });
    if (!onSoundCard)
        view.setTitleNote(QString::fromStdString(receiver->description()));
    // Where a recording has nothing, the window's status line says so.
    receiver->attach(logic, logicHost, [&view](const std::string& text) {
        view.statusBar()->showMessage(QString::fromStdString(text));
    });
    logic.recording().setReceiver(receiver->description());
    std::string recordError;
    if (!options.record.empty() && !logic.recording().start(options.record, recordError)) {
        std::cerr << "velmora: cannot record " << options.record << ": " << recordError << '\n';
        return {2};
    }
    // What a request asks to run later runs from the event loop, after its answer has gone out.
    RemoteService remote(logic, [&view](std::string control, std::function<void()> action) {
        QTimer::singleShot(0, &view,
                           [&view, control = std::move(control), action = std::move(action)] {
                               view.perform(control, action);
                           });
    });
    remote.rig().readLevelScaleFrom([&logic] { return logic.display().units().scale(); });
    if (!options.remote.empty()) {
        const RemoteAddress where = *parseRemoteAddress(QString::fromStdString(options.remote));
        if (!remote.start(where)) {
            std::cerr << "velmora: the remote control could not listen on "
                      << where.toString().toStdString() << ": " << remote.error().toStdString()
                      << '\n';
            return {2};
        }
        std::cout << "velmora: serving rigctl clients on " << where.toString().toStdString()
                  << std::endl;
    }
    logic.startUp();
    scriptPlatform.setView(&view);
    if (scene && !scene->signals.empty() && !script)
        tuneTo(logic, demoStartFrequency(*scene));
    // A user's window opens where it was left; a script's window always at its first size.
    const bool keepsPlace = !script && !headless;
    if (keepsPlace)
        restoreWindowPlace(view, settings);
    view.show();
    if (!notice.empty()) {
        view.statusBar()->showMessage(noticeLine);
        QTimer::singleShot(0, &view, [&view, notice] {
            if (askToChooseReceiver(&view, notice))
                view.click(names::menuReceiver);
        });
    } else if (scene && !script && !headless) {
        // On the simulated receiver a newcomer sees the spectrum move at once; Stop stops it.
        QTimer::singleShot(0, &view, [&view, &logic] {
            view.perform("Run", [&logic] { logic.acquisition().run(); });
        });
    }
    if (script) {
        QCoreApplication::processEvents();
        // The engine reports the failing line as it ends; the program says it is its own.
        std::ostringstream failure;
        const int status = script::runScript(*script, panel, session, std::cout, failure);
        std::istringstream lines(failure.str());
        for (std::string line; std::getline(lines, line);)
            std::cerr << "velmora: " << line << '\n';
        return {status};
    }
    const int status = app.exec();
    if (keepsPlace)
        keepWindowPlace(view, settings);
    return {status, reopenOn};
}

}  // namespace

int runProgram(const ProgramOptions& options, int argc, char** argv, QString picture) {
    ProgramOptions run = options;
    std::string remembered = receivers::choosesReceiver(options)
                                 ? std::string()
                                 : ProgramSettings().value(ReceiverMenu::kSettingKey);
    for (;;) {
        const WindowEnd end = runWindow(run, remembered, argc, argv, picture);
        if (!end.reopenOn)
            return end.status;
        // The receiver chosen in the window replaces the command line's; a recording of the
        // I/Q ended with the receiver it recorded.
        static_cast<receivers::ReceiverOptions&>(run) = {};
        run.record.clear();
        remembered = *end.reopenOn;
    }
}

namespace {

std::string programFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// The commands beside the window, each with its own --help; a new command (a device list, say)
// is one more row. Band logging needs no window, so these start before anything of Qt.
constexpr ProgramCommand kCommands[] = {
    {"sweep", "log a band without a window (docs/band-logging.md)", logging::sweepUsage,
     [](const std::vector<std::string>& args) {
         return logging::sweepCommand(args, programFolder());
     }},
    {"heatmap", "draw a band log as a PNG picture", logging::heatmapUsage, logging::heatmapCommand},
    {"devices", "list the receivers the program can use, with the option for each",
     [] {
         return std::string(
             "usage: velmora devices\n"
             "Lists the simulated receiver, SoapySDR devices, USB boards and the\n"
             "sound card's capture devices, each with the option that picks it.\n");
     },
     [](const std::vector<std::string>& args) {
         return devicesCommand(args, programFolders(programFolder()).guides);
     }},
};

}  // namespace

int programMain(int argc, char** argv) {
    std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    const ProgramCommand* command = nullptr;
    for (const ProgramCommand& candidate : kCommands) {
        if (!args.empty() && args[0] == candidate.name)
            command = &candidate;
    }
    if (command)
        args.erase(args.begin());
    const CommonOptions common = takeCommonOptions(args);
    if (common.help) {
        std::cout << withGuidesFolder(command ? commandUsageText(*command) : usageText(kCommands),
                                      programFolders(programFolder()).guides);
        return 0;
    }
    if (common.version) {
        std::cout << versionText();
        return 0;
    }
    showLibraryMessages(common.verbose);
    if (command)
        return command->run(args);

    ProgramOptions options;
    try {
        options = parseOptions(args);
    } catch (const OptionError& e) {
        std::cerr << "velmora: " << e.what() << "\n(velmora --help lists the options)\n";
        return 2;
    }
    return runProgram(options, argc, argv);
}

}  // namespace velmora::ui
