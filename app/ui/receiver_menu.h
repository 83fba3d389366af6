#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/window_context.h"
#include "receivers/available_receivers.h"
#include "ui/program_settings.h"

namespace velmora::ui {

// The receiver the window runs on, chosen with the Misc menu's "Receiver..." item among those
// available: the board and its sound card, each SDR found, a recording, the simulated receiver.
// The choice is remembered between runs under the key `receiver` (a receivers::receiverSetting
// text), so that a plain `velmora` opens on it, and the window opens again on it at once:
// the instrument is made for its receiver when it starts.
class ReceiverMenu {
  public:
    static constexpr const char* kSettingKey = "receiver";
    using Lister = std::function<std::vector<receivers::AvailableReceiver>()>;
    // Asks the user for a receiver among `list`, the one of the setting `current` preselected;
    // returns the setting of the one chosen, nullopt when cancelled.
    using Chooser = std::function<std::optional<std::string>(
        const std::vector<receivers::AvailableReceiver>& list, const std::string& current)>;
    // Ends this window so that the program opens it again on the receiver of `setting`.
    using Reopen = std::function<void(const std::string& setting)>;

    // `current` is the setting of the receiver the window runs on.
    ReceiverMenu(WindowContext& context, ProgramSettings& settings, std::string current,
                 Lister lister, Chooser chooser, Reopen reopen);

    void menuReceiver_Click();

  private:
    WindowContext& ctx_;
    ProgramSettings& settings_;
    std::string current_;
    Lister lister_;
    Chooser chooser_;
    Reopen reopen_;
};

// The chooser of the window: the list in a dialog; the recording's entry asks for its file.
std::optional<std::string> chooseReceiverInDialog(
    QWidget* parent, const std::vector<receivers::AvailableReceiver>& list,
    const std::string& current);

// Tells the user, in a message over the window, that it does not run on the receiver meant and
// why; true when the user asks to choose another receiver.
bool askToChooseReceiver(QWidget* parent, const std::string& why);

}  // namespace velmora::ui
