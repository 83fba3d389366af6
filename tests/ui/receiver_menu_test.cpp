#include "ui/receiver_menu.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>

#include "instrument/instrument.h"
#include "receivers/available_receivers.h"
#include "support/app_fakes.h"
#include "ui/program_settings.h"

using velmora::receivers::AvailableReceiver;
using velmora::ui::ProgramSettings;
using velmora::ui::ReceiverMenu;

namespace {

// The window's logic with no board and no sound card, for the Misc menu's receiver item.
struct ReceiverWindow {
    ReceiverWindow() : logic(host, setup()), panel(&logic.panel()) {}

    velmora::InstrumentSetup setup() {
        velmora::InstrumentSetup setup;
        setup.programFolder = folder.path().toStdString();
        setup.controlsFolder = QCoreApplication::applicationDirPath().toStdString();
        setup.hardware = "no-board";
        setup.startUp = false;
        return setup;
    }

    // The menu as the program makes it on the receiver `current`: the chooser answers `answer`
    // and notes what it was offered; reopening notes the receiver.
    std::unique_ptr<ReceiverMenu> menu(ProgramSettings& settings, const std::string& current,
                                       std::optional<std::string> answer) {
        return std::make_unique<ReceiverMenu>(
            logic.context(), settings, current,
            [] {
                return velmora::receivers::receiverList({}, {{"Airspy", "driver=airspy"}}, {});
            },
            [this, answer](const std::vector<AvailableReceiver>& list, const std::string& now) {
                offered = list.size();
                preselected = now;
                return answer;
            },
            [this](const std::string& setting) { reopenedOn.push_back(setting); });
    }

    QTemporaryDir folder;
    apptest::FakeHost host;
    velmora::Instrument logic;
    velmora::PanelModel* panel;
    size_t offered = 0;
    std::string preselected;
    std::vector<std::string> reopenedOn;
};

// Runs `action` on the dialog or message box that the next call opens, once it is shown.
void onNextModal(std::function<void(QWidget*)> action) {
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal != nullptr);
        action(modal);
    });
}

}  // namespace

class ReceiverMenuTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Another receiver is remembered and the window opens again on it; the one in use is only
    // remembered; a cancelled choice, or a text of no receiver, changes nothing.
    void aChoiceIsRememberedAndReopensTheWindowOnIt() {
        struct Case {
            const char* what;
            std::optional<std::string> answer;
            const char* remembered;
            std::vector<std::string> reopenedOn;
            const char* message;
        };
        const Case cases[] = {
            {"another receiver",
             "soapy:driver=airspy",
             "soapy:driver=airspy",
             {"soapy:driver=airspy"},
             ""},
            {"the one in use", "board", "board", {}, ""},
            {"cancelled", std::nullopt, "", {}, ""},
            {"a text of no receiver",
             "airspy",
             "",
             {},
             "\"airspy\" is no receiver: board, demo, soapy:ARGS or replay:FILE."},
        };
        for (const Case& c : cases) {
            QTemporaryDir config;
            ProgramSettings settings(config.filePath("velmora/velmora.conf").toStdString());
            ReceiverWindow window;
            auto menu = window.menu(settings, "board", c.answer);
            window.panel->click("menuReceiver");
            QVERIFY2(window.offered == 4, c.what);
            QVERIFY2(window.preselected == "board", c.what);
            QVERIFY2(settings.value(ReceiverMenu::kSettingKey) == c.remembered, c.what);
            QVERIFY2(window.reopenedOn == c.reopenedOn, c.what);
            if (*c.message == '\0') {
                QVERIFY2(window.host.messages.empty(), c.what);
            } else {
                QCOMPARE(window.host.messages.size(), size_t(1));
                QCOMPARE(window.host.messages[0].text, std::string(c.message));
            }
        }
    }

    // A choice that cannot be written is still taken, and the user is told.
    void aChoiceThatCannotBeRememberedIsStillTaken() {
        QTemporaryDir config;
        const std::string blocker = config.filePath("file").toStdString();
        std::ofstream(blocker) << "not a folder";
        ProgramSettings settings(blocker + "/velmora/velmora.conf");
        ReceiverWindow window;
        auto menu = window.menu(settings, "board", "demo");
        window.panel->click("menuReceiver");
        QCOMPARE(window.reopenedOn, std::vector<std::string>{"demo"});
        QCOMPARE(window.host.messages.size(), size_t(1));
        QVERIFY(window.host.messages[0].text.rfind(
                    "The receiver demo is used until the program ends; it could not be "
                    "remembered: ",
                    0) == 0);
    }

    // The dialog preselects the receiver in use and answers the setting of the entry chosen.
    void theDialogAnswersTheEntryChosen() {
        const std::vector<AvailableReceiver> list =
            velmora::receivers::receiverList({}, {{"Airspy", "driver=airspy"}}, {});
        int preselected = -1;
        onNextModal([&preselected](QWidget* dialog) {
            auto* entries = dialog->findChild<QListWidget*>();
            preselected = entries->currentRow();
            entries->setCurrentRow(1);
            static_cast<QDialog*>(dialog)->accept();
        });
        QCOMPARE(velmora::ui::chooseReceiverInDialog(nullptr, list, "demo"),
                 std::optional<std::string>("soapy:driver=airspy"));
        QCOMPARE(preselected, 3);

        onNextModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
        QCOMPARE(velmora::ui::chooseReceiverInDialog(nullptr, list, "demo"), std::nullopt);
    }

    // The message over the window offers the choice; closing it declines.
    void theMessageOffersTheChoice() {
        for (const bool choose : {true, false}) {
            onNextModal([choose](QWidget* box) {
                QPushButton* button = nullptr;
                for (QPushButton* candidate : box->findChildren<QPushButton*>()) {
                    if (candidate->text() ==
                        (choose ? QStringLiteral("Choose Receiver...") : QStringLiteral("Close")))
                        button = candidate;
                }
                QVERIFY(button != nullptr);
                button->click();
            });
            QCOMPARE(velmora::ui::askToChooseReceiver(nullptr, "No receiver board is connected."),
                     choose);
        }
    }
};

QTEST_MAIN(ReceiverMenuTest)
#include "receiver_menu_test.moc"
