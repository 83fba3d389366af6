#include "ui/program.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <algorithm>
#include <iostream>
#include <optional>

#include "audio/alsa_sound_input.h"
#include "automation/loader.h"
#include "core/main_panel.h"
#include "hid/transport_factory.h"
#include "sim/simulation.h"
#include "ui/demo.h"
#include "ui/main_window_view.h"

namespace velmora::ui {

namespace {

// Enough single passes on the 24 KHz span to fill the waterfall.
constexpr int kHeadlessPasses = 200;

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

int runHeadless(PanelModel& panel, MainWindowView& view, const QtHost& host, QString picture) {
    QCoreApplication::processEvents();
    const int passes = runPasses(panel, host, kHeadlessPasses);
    panel.click("btnStop");
    QCoreApplication::processEvents();
    const QString path = picturePath(std::move(picture));
    if (!saveWindowPicture(view, path)) {
        std::cerr << "velmora: could not write the picture of the window to " << path.toStdString()
                  << '\n';
        return 1;
    }
    std::cout << "velmora: no display: ran " << passes
              << " passes on the offscreen platform; the window is in " << path.toStdString()
              << '\n';
    return 0;
}

}  // namespace

int runProgram(const ProgramOptions& options, int argc, char** argv, QString picture) {
    std::optional<sim::Scene> scene;
    try {
        scene = sceneOf(options);
    } catch (const sim::SceneError& e) {
        std::cerr << "velmora: " << e.what() << '\n';
        return 2;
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
    SoundInputFactory soundInput = [] { return audio::makeAlsaSoundInput(); };
    if (scene) {
        // Offscreen nobody watches: the passes run as fast as they can be made.
        sim::startSimulation(*scene, !headless);
        hardware = sim::kTransportName;
        soundInput = [] { return sim::makeSoundInput(); };
    }

    QtHost host(!headless);
    std::unique_ptr<PanelModel> panel = makeMainPanel();
    std::unique_ptr<MainWindowControls> controls;
    try {
        controls = std::make_unique<MainWindowControls>(host, folder, hardware);
    } catch (const automation::LoadError& e) {
        const std::string text = std::string("The controls could not be loaded: ") + e.what();
        std::cerr << "velmora: " << text << '\n';
        if (!headless) {
            QMessageBox::critical(nullptr, QString::fromUtf8(MainWindow::kTitle),
                                  QString::fromStdString(text));
        }
        return 1;
    }
    MainWindow logic(*panel, controls->controls(), host, std::move(soundInput), folder);
    MainWindowView view(*panel, logic, *controls, host);
    if (scene)
        view.setTitleNote(QStringLiteral("simulated receiver"));
    logic.Form_Load();
    if (scene && !scene->signals.empty())
        tuneTo(*panel, demoStartFrequency(*scene));
    view.show();
    if (headless)
        return runHeadless(*panel, view, host, std::move(picture));
    return app.exec();
}

int programMain(int argc, char** argv) {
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
