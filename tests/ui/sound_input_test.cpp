/*
 * Tests how the sound input device is chosen, used and remembered. A Window holds the instrument
 * with a fake host; its choice() connects a SoundInputChoice to the menu item, with a chooser that
 * gives a fixed answer. A click on the panel runs that chooser, and the tests then look at the
 * device, the settings file and the host's messages. The last tests use the settings class alone.
 */
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sstream>

#include "core/loaded_controls.h"
#include "core/main_panel.h"
#include "instrument/instrument.h"
#include "support/app_fakes.h"
#include "ui/program_settings.h"
#include "ui/sound_input_choice.h"

using velmora::ui::ProgramSettings;
using velmora::ui::SoundInputChoice;

namespace {

// A file that does not exist reads as an empty text, so a comparison with it fails without an
// exception.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The window's logic with no board and no sound card, for the sound input's menu item.
struct Window {
    // setup() reads folder, and logic is given host, so both are declared before logic and are
    // ready when it is built.
    Window() : logic(host, setup()), panel(&logic.panel()) {}

    velmora::InstrumentSetup setup() {
        velmora::InstrumentSetup setup;
        setup.programFolder = folder.path().toStdString();
        setup.controlsFolder = QCoreApplication::applicationDirPath().toStdString();
        setup.hardware = "no-board";
        setup.startUp = false;
        return setup;
    }

    // A choice as the program makes it; the chooser answers `answer` and notes what it was
    // offered.
    std::unique_ptr<SoundInputChoice> choice(ProgramSettings& settings, std::string given,
                                             std::optional<std::string> answer,
                                             bool soundCard = true) {
        // The chooser keeps a pointer to this Window, so a choice must not outlive it. The tests
        // declare the window first, which destroys the choice before it.
        return std::make_unique<SoundInputChoice>(
            logic.context(), settings, std::move(given),
            [this, answer](const std::vector<audio::CapturePcm>& pcms, const std::string& current) {
                offered = pcms.size();
                preselected = current;
                return answer;
            },
            soundCard);
    }

    QTemporaryDir folder;
    apptest::FakeHost host;
    velmora::Instrument logic;
    velmora::PanelModel* panel;
    size_t offered = 0;
    // The device that the chooser was told is current, as it stood before the click changed it.
    std::string preselected;
};

}  // namespace

// Qt Test runs each private slot as a test. Those that need a settings file put it in a temporary
// folder of their own, so no test depends on another's choice.
class SoundInputTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // The Misc menu's choice is kept in velmora.conf and is the next run's sound card;
    // --audio-device is this run's only.
    void menuChoiceIsRememberedBetweenRuns() {
        QTemporaryDir config;
        // The velmora folder does not exist yet, so remembering the choice has to create it as
        // well as the file.
        const std::string path = config.filePath("velmora/velmora.conf").toStdString();
        ProgramSettings settings(path);
        {
            // The block ends the first window and its choice before the next one is made, as
            // between two runs; only the settings carry over.
            Window first;
            auto choice = first.choice(settings, "", "hw:CARD=USB,DEV=0");
            // With no device given and none saved, the choice falls back to "default".
            QCOMPARE(choice->device(), std::string("default"));
            first.panel->click("menuSoundInput");
            QCOMPARE(first.preselected, std::string("default"));
            QCOMPARE(choice->device(), std::string("hw:CARD=USB,DEV=0"));
            QVERIFY(first.host.messages.empty());
        }
        QCOMPARE(fileText(path), std::string("sound-input=hw:CARD=USB,DEV=0\n"));
        Window next;
        QCOMPARE(next.choice(settings, "", std::nullopt)->device(),
                 std::string("hw:CARD=USB,DEV=0"));
        // A device given for this run wins over the saved one, and the check below shows that it
        // does not replace it in the settings.
        QCOMPARE(next.choice(settings, "plughw:2", std::nullopt)->device(),
                 std::string("plughw:2"));
        QCOMPARE(settings.value(SoundInputChoice::kSettingKey), std::string("hw:CARD=USB,DEV=0"));
    }

    // The window's sound input opens the device chosen, not ALSA's "default".
    void theInputOpensTheChosenDevice() {
        QTemporaryDir config;
        ProgramSettings settings(config.filePath("velmora.conf").toStdString());
        Window window;
        auto choice = window.choice(settings, "", "velmora-no-such-pcm");
        window.panel->click("menuSoundInput");
        // The factory is asked for after the click, so the input it makes must carry the new
        // device.
        std::unique_ptr<audio::SoundInput> input = choice->factory()();
        QVERIFY(!input->open(48000));
        // Opening has to fail, since no such device exists, and the name in the error shows which
        // device was tried.
        QVERIFY(input->lastError().find("\"velmora-no-such-pcm\"") != std::string::npos);
    }

    void cancellingChangesNothing() {
        QTemporaryDir config;
        ProgramSettings settings(config.filePath("velmora.conf").toStdString());
        Window window;
        auto choice = window.choice(settings, "hw:1", std::nullopt);
        window.panel->click("menuSoundInput");
        QCOMPARE(choice->device(), std::string("hw:1"));
        // A device given for one run is not written to the settings, not even when the dialog is
        // opened and cancelled.
        QVERIFY(settings.value(SoundInputChoice::kSettingKey).empty());
    }

    // A choice that cannot be written is still used, and the user is told.
    void aChoiceThatCannotBeRememberedIsSaid() {
        QTemporaryDir config;
        const std::string blocker = config.filePath("file").toStdString();
        // An ordinary file stands where the path needs a folder, so the settings cannot be
        // written, whatever rights the test runs with.
        std::ofstream(blocker) << "not a folder";
        ProgramSettings settings(blocker + "/velmora/velmora.conf");
        Window window;
        auto choice = window.choice(settings, "", "hw:2");
        window.panel->click("menuSoundInput");
        QCOMPARE(choice->device(), std::string("hw:2"));
        QCOMPARE(window.host.messages.size(), size_t(1));
        // Only the start is compared, since the reason that follows comes from the failed write.
        QVERIFY(window.host.messages[0].text.rfind(
                    "The sound input hw:2 is used until the program ends; it could not be "
                    "remembered: ",
                    0) == 0);
    }

    void disabledOnAnotherReceiver() {
        QTemporaryDir config;
        ProgramSettings settings(config.filePath("velmora.conf").toStdString());
        Window window;
        // The last argument says that the receiver does not use the sound card, and making the
        // choice is enough to disable the item.
        auto choice = window.choice(settings, "", "hw:1", false);
        QVERIFY(!window.panel->isEnabled("menuSoundInput"));
    }

    // Other keys and their order are kept; a value cannot break into a second line.
    void settingsFileKeepsWhatItDoesNotKnow() {
        QTemporaryDir config;
        const std::string path = config.filePath("velmora.conf").toStdString();
        // The known key stands between two others, so the comparison shows that it is replaced in
        // place and neither moved nor appended.
        std::ofstream(path) << "colour=blue\nsound-input=hw:0\nwidth=3\n";
        ProgramSettings settings(path);
        std::string error;
        QVERIFY(settings.setValue("sound-input", "hw:1", error));
        QCOMPARE(fileText(path), std::string("colour=blue\nsound-input=hw:1\nwidth=3\n"));
        // Written as it is, this value would add a line of its own, width=9. It is refused whole,
        // and width still reads 3.
        QVERIFY(!settings.setValue("sound-input", "hw:1\nwidth=9", error));
        QCOMPARE(error, std::string("the value holds a line break"));
        QCOMPARE(settings.value("width"), std::string("3"));
        // Without a path there is nowhere to keep settings: reading gives an empty value and
        // writing reports failure.
        QVERIFY(ProgramSettings(std::nullopt).value("sound-input").empty());
        QVERIFY(!ProgramSettings(std::nullopt).setValue("sound-input", "hw:1", error));
    }

    void settingsLiveInTheConfigurationFolder() {
        const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
        const QByteArray home = qgetenv("HOME");
        qputenv("XDG_CONFIG_HOME", "/tmp/cfg");
        QCOMPARE(ProgramSettings::defaultPath()->string(),
                 std::string("/tmp/cfg/velmora/velmora.conf"));
        // A relative XDG_CONFIG_HOME is ignored, and the path falls back to .config under HOME.
        qputenv("XDG_CONFIG_HOME", "relative");
        qputenv("HOME", "/home/someone");
        QCOMPARE(ProgramSettings::defaultPath()->string(),
                 std::string("/home/someone/.config/velmora/velmora.conf"));
        qputenv("XDG_CONFIG_HOME", xdg);
        qputenv("HOME", home);
    }
};

// Runs with a QCoreApplication, which applicationDirPath() needs, and without a display.
QTEST_GUILESS_MAIN(SoundInputTest)
#include "sound_input_test.moc"
