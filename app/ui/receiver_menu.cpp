/*
 * Lets the user move the window to another receiver. The menu's handler passes the lister's list
 * to the chooser, checks the setting text that comes back, stores it and asks for the window to be
 * opened again if the receiver differs from the one in use. The two free functions are the Qt
 * dialogs for this; they only return the answer and neither store it nor open anything.
 */
#include "ui/receiver_menu.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/bindings.h"
#include "core/control_names.h"
#include "receivers/receiver_setting.h"

namespace velmora::ui {

ReceiverMenu::ReceiverMenu(WindowContext& context, ProgramSettings& settings, std::string current,
                           Lister lister, Chooser chooser, Reopen reopen)
    : ctx_(context),
      settings_(settings),
      current_(std::move(current)),
      lister_(std::move(lister)),
      chooser_(std::move(chooser)),
      reopen_(std::move(reopen)) {
    // The handler bound here captures `this`, so the object has to stay in place for as long as
    // the menu item can be clicked; the context and the settings are held by reference and have to
    // outlive it too.
    Bindings bindings(context.panel, context.handlers, context.states, context.events);
    bindings.click(names::menuReceiver, [this] { menuReceiver_Click(); });
}

void ReceiverMenu::menuReceiver_Click() {
    const std::optional<std::string> chosen = chooser_(lister_(), current_);
    if (!chosen || chosen->empty())
        return;
    // Checked before it is stored, so that a text naming no receiver does not reach the settings,
    // where the next start would read it.
    if (!receivers::receiverOfSetting(*chosen)) {
        ctx_.host.messageBox(
            "\"" + *chosen + "\" is no receiver: board, demo, soapy:ARGS or replay:FILE.",
            kWindowTitle, MessageIcon::Exclamation);
        return;
    }
    std::string error;
    // A failed write does not end the handler: after the message the window still opens again on
    // the choice.
    if (!settings_.setValue(kSettingKey, *chosen, error)) {
        ctx_.host.messageBox(
            "The receiver " + *chosen +
                " is used until the program ends; it could not be remembered: " + error,
            kWindowTitle, MessageIcon::Exclamation);
    }
    // The receiver in use is only remembered: nothing has to open again.
    if (*chosen != current_)
        reopen_(*chosen);
}

namespace {

// The entry that asks for its recording when chosen.
bool asksForFile(const receivers::AvailableReceiver& entry) {
    return entry.kind == receivers::ReceiverKind::Replay && entry.options.replay.empty();
}

}  // namespace

std::optional<std::string> chooseReceiverInDialog(
    QWidget* parent, const std::vector<receivers::AvailableReceiver>& list,
    const std::string& current) {
    // The layout hands the widgets below to the dialog, which deletes them when this function
    // ends; `entries` can thus still be read after exec().
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Receiver"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(
        QStringLiteral("Run the analyzer on (the window opens again on the one chosen):")));
    auto* entries = new QListWidget;
    for (const receivers::AvailableReceiver& entry : list) {
        // Giving the list as parent appends the item, so row n is entry n of `list`. The lookup
        // after exec() relies on this: nothing may sort the rows or add others.
        auto* item = new QListWidgetItem(
            QString::fromStdString(entry.label + "\n    " + entry.detail), entries);
        // The entry that asks for a file stands for no recording yet, so it has no setting to
        // compare with `current`.
        if (!asksForFile(entry) && receivers::receiverSetting(entry.options) == current)
            entries->setCurrentItem(item);
    }
    entries->setMinimumWidth(entries->sizeHintForColumn(0) + 40);
    layout->addWidget(entries);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(entries, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    // OK without a selected row counts as cancelled, which also keeps a row of -1 from being used
    // as an index.
    if (dialog.exec() != QDialog::Accepted || entries->currentRow() < 0)
        return std::nullopt;
    const receivers::AvailableReceiver& chosen = list[static_cast<size_t>(entries->currentRow())];
    if (!asksForFile(chosen))
        return receivers::receiverSetting(chosen.options);
    const QString path = QFileDialog::getOpenFileName(
        parent, QStringLiteral("Recording"), {},
        QStringLiteral("SigMF recordings (*.sigmf-meta);;All Files (*)"));
    // Cancelling the file question cancels the whole choice; the list is not shown again.
    if (path.isEmpty())
        return std::nullopt;
    // Fresh options with only the recording set, so the text has the same form as the settings of
    // the other entries.
    receivers::ReceiverOptions replay;
    replay.replay = path.toStdString();
    return receivers::receiverSetting(replay);
}

bool askToChooseReceiver(QWidget* parent, const std::string& why) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kWindowTitle),
                    QString::fromStdString(why), QMessageBox::NoButton, parent);
    QPushButton* choose =
        box.addButton(QStringLiteral("Choose Receiver..."), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Close);
    box.setDefaultButton(choose);
    box.exec();
    // Compares with the button itself, so closing the box in another way, such as with Escape,
    // gives false. The box owns the button, so this has to happen before the box goes.
    return box.clickedButton() == choose;
}

}  // namespace velmora::ui
