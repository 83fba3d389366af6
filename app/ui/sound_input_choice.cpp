/*
 * Settles which ALSA capture device is used and lets a menu item change it. The constructor picks
 * the starting name and binds the menu handler, which asks the chooser, updates the name, tells
 * the listener and then stores the setting. The factory reads that same name whenever it is
 * called.
 */
#include "ui/sound_input_choice.h"

#include <QInputDialog>
#include <QStringList>

#include "audio/alsa_sound_input.h"
#include "core/bindings.h"

namespace velmora::ui {

SoundInputChoice::SoundInputChoice(WindowContext& context, ProgramSettings& settings,
                                   std::string given, Chooser chooser, bool soundCardInUse)
    : ctx_(context), settings_(settings), chooser_(std::move(chooser)), device_(std::move(given)) {
    // A given device wins for this run but is not stored; the menu handler does the storing.
    if (device_.empty())
        device_ = settings_.value(kSettingKey);
    if (device_.empty())
        device_ = "default";
    Bindings bindings(context.panel, context.handlers, context.states, context.events);
    bindings.click("menuSoundInput", [this] { menuSoundInput_Click(); });
    context.panel.setEnabled("menuSoundInput", soundCardInUse);
}

SoundInputFactory SoundInputChoice::factory() const {
    // Captures this rather than the name, so a factory handed out earlier follows later choices.
    // This object must outlive it.
    return [this] { return audio::makeAlsaSoundInput(device_); };
}

void SoundInputChoice::menuSoundInput_Click() {
    const std::optional<std::string> chosen = chooser_(audio::listCapturePcms(), device_);
    if (!chosen || chosen->empty())
        return;
    // Compared before device_ is overwritten. Choosing the current device again skips the listener
    // but still stores the name.
    const bool changed = *chosen != device_;
    device_ = *chosen;
    if (changed && changed_)
        changed_();
    std::string error;
    if (!settings_.setValue(kSettingKey, device_, error)) {
        ctx_.host.messageBox(
            "The sound input " + device_ +
                " is used until the program ends; it could not be remembered: " + error,
            kWindowTitle, MessageIcon::Exclamation);
    }
}

std::optional<std::string> chooseInDialog(const std::vector<audio::CapturePcm>& pcms,
                                          const std::string& current) {
    // Each device's name first, its description after a tab; a name typed in is taken as is.
    QStringList items;
    int selected = -1;
    for (const audio::CapturePcm& pcm : pcms) {
        if (pcm.name == current)
            selected = static_cast<int>(items.size());
        items << QString::fromStdString(pcm.name + "\t" + pcm.description);
    }
    // A current name that is not listed, such as one typed in, gets its own entry: after three
    // devices it is index 3.
    if (selected < 0) {
        selected = static_cast<int>(items.size());
        items << QString::fromStdString(current);
    }
    bool ok = false;
    const QString item = QInputDialog::getItem(nullptr, QStringLiteral("Sound Input"),
                                               QStringLiteral("Record the board's I and Q from:"),
                                               items, selected, true, &ok);
    if (!ok)
        return std::nullopt;
    // "hw:1", a tab and a description give "hw:1"; text without a tab is kept whole. Blank input
    // becomes empty, which the menu handler treats as no choice.
    return item.section(QLatin1Char('\t'), 0, 0).trimmed().toStdString();
}

}  // namespace velmora::ui
