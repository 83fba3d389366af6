#include "ui/program.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

#include "automation/loader.h"
#include "core/main_panel.h"
#include "hid/transport_factory.h"
#include "logging/logging_commands.h"
#include "logging/sdr_session.h"
#include "sim/simulation.h"
#include "ui/demo.h"
#include "ui/devices_command.h"
#include "ui/main_window_view.h"
#include "ui/remote_service.h"
#include "ui/script/demo_script.h"
#include "ui/script/qt_script_platform.h"
#include "ui/script/script_runner.h"
#include "ui/sound_input_choice.h"

namespace velmora::ui {

namespace {

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

std::optional<sim::Scene> sceneOf(const ProgramOptions& options) {
    if (!options.demo)
        return std::nullopt;
    return options.sceneFile.empty() ? sim::defaultScene() : sim::loadScene(options.sceneFile);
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
script::Script headlessScript(const std::optional<sim::Scene>& scene, QString picture) {
    std::optional<double> start;
    if (scene && !scene->signals.empty())
        start = demoStartFrequency(*scene);
    std::cout << "velmora: no display: the window runs on the offscreen platform with the "
                 "built-in demo script\n";
    return script::parseScript(
        script::demoScript(start, picturePath(std::move(picture)).toStdString()),
        script::kDemoScriptName);
}

}  // namespace

int runProgram(const ProgramOptions& options, int argc, char** argv, QString picture) {
    std::optional<sim::Scene> scene;
    std::optional<script::Script> script;
    try {
        scene = sceneOf(options);
        script = givenScript(options);
    } catch (const sim::SceneError& e) {
        std::cerr << "velmora: " << e.what() << '\n';
        return 2;
    } catch (const script::ScriptError& e) {
        std::cerr << script::describe(options.scriptFile, e.line(), e.what()) << '\n';
        return script::kExitInvalid;
    }

    // The SDR is looked for before any window opens, so that a wrong argument ends here.
    std::optional<logging::SdrSession> sdr;
    if (!options.soapy.empty()) {
        try {
            sdr.emplace(options.soapy, options.settle);
        } catch (const soapy::DeviceError& e) {
            std::cerr << "velmora: " << e.what() << '\n';
            return 2;
        }
    }

    if (options.headless || !hasDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own options are its whole command line; Qt sees only the program name.
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication app(qtArgc, qtArgv);
    const bool headless = QGuiApplication::platformName() == QLatin1String("offscreen");

    const std::string folder = QCoreApplication::applicationDirPath().toStdString();
    std::string hardware(hid::kHidTransport);
    SoundInputFactory soundInput;
    if (scene) {
        // Offscreen nobody watches: the passes run as fast as they can be made.
        sim::startSimulation(*scene, !headless);
        hardware = sim::kTransportName;
        soundInput = [] { return sim::makeSoundInput(); };
    } else if (sdr) {
        hardware = logging::SdrSession::kHardware;
        soundInput = sdr->soundInput();
    }

    QtHost host(!headless);
    std::unique_ptr<PanelModel> panel = makeMainPanel();
    // Served over the network, a window without a display waits for its clients instead.
    if (!script && headless && options.remote.empty())
        script = headlessScript(scene, std::move(picture));
    // A script answers the handlers' message boxes and file dialogs itself.
    QtScriptPlatform scriptPlatform(host);
    script::ScriptSession session(*panel, scriptPlatform, std::cout);
    WindowHost& logicHost = script ? static_cast<WindowHost&>(session) : host;
    std::unique_ptr<LoadedControls> controls;
    try {
        controls = std::make_unique<LoadedControls>(logicHost, folder, hardware);
    } catch (const automation::LoadError& e) {
        const std::string text = std::string("The controls could not be loaded: ") + e.what();
        std::cerr << "velmora: " << text << '\n';
        if (!headless) {
            QMessageBox::critical(nullptr, QString::fromUtf8(kWindowTitle),
                                  QString::fromStdString(text));
        }
        return 1;
    }
    // The sound card's device is chosen by the window's own menu too, so its input is made
    // from that choice when no other receiver gives one.
    std::optional<SoundInputChoice> soundCard;
    MainWindow logic(
        *panel, controls->controls(), logicHost,
        soundInput ? std::move(soundInput) : [&soundCard] { return soundCard->factory()(); },
        folder);
    ProgramSettings settings;
    soundCard.emplace(logic.context(), settings, options.audioDevice,
                      script ? SoundInputChoice::Chooser([&session](const auto&, const auto&) {
                          return session.saveFileDialog("Sound Input", "");
                      })
                             : SoundInputChoice::Chooser(chooseInDialog),
                      !scene && !sdr);
    if (sdr)
        sdr->attach(logic.st(), logicHost);
    controls->connectEvents(&logic.context().events);
    MainWindowView view(*panel, logic, *controls, host);
    if (scene)
        view.setTitleNote(QStringLiteral("simulated receiver"));
    else if (sdr)
        view.setTitleNote(QString::fromStdString("SDR " + options.soapy));
    // A click a request asks for runs from the event loop, after its answer has gone out.
    RemoteService remote(logic.context(), [&view](std::string name) {
        QTimer::singleShot(0, &view, [&view, name] { view.click(name); });
    });
    if (!options.remote.empty()) {
        const RemoteAddress where = *parseRemoteAddress(QString::fromStdString(options.remote));
        if (!remote.start(where)) {
            std::cerr << "velmora: the remote control could not listen on "
                      << where.toString().toStdString() << ": " << remote.error().toStdString()
                      << '\n';
            return 2;
        }
        std::cout << "velmora: serving rigctl clients on " << where.toString().toStdString()
                  << std::endl;
    }
    logic.acquisition().Form_Load();
    scriptPlatform.setView(&view);
    if (scene && !scene->signals.empty() && !script)
        tuneTo(*panel, demoStartFrequency(*scene));
    view.show();
    if (scene && !script && !headless) {
        // On the simulated receiver a newcomer sees the spectrum move at once; Stop stops it.
        QTimer::singleShot(0, &view, [&view] { view.click("Command25"); });
    }
    if (script) {
        QCoreApplication::processEvents();
        return script::runScript(*script, *panel, session, std::cout, std::cerr);
    }
    return app.exec();
}

int programMain(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "devices")
        return devicesCommand(std::vector<std::string>(argv + 2, argv + argc));
    // Band logging needs no window, so it starts before anything of Qt.
    if (argc > 1 &&
        (std::string_view(argv[1]) == "sweep" || std::string_view(argv[1]) == "heatmap")) {
        const std::vector<std::string> args(argv + 2, argv + argc);
        if (std::string_view(argv[1]) == "heatmap")
            return logging::heatmapCommand(args);
        return logging::sweepCommand(
            args, std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
    }
    ProgramOptions options;
    try {
        options = parseOptions(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    } catch (const OptionError& e) {
        std::cerr << "velmora: " << e.what() << "\n" << usageText();
        return 2;
    }
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    return runProgram(options, argc, argv);
}

}  // namespace velmora::ui
