/*
 * Does in Qt what the window's handlers ask of the toolkit: message boxes, questions, the
 * clipboard, pictures, panel dialogs and turns of the event loop. `interactive_` decides how:
 * messages are recorded either way, but boxes appear only when it is set, and questions for a file
 * or a text otherwise come back as cancelled. `window_` is the parent of the boxes and dialogs and
 * has to be set before a picture is saved. `dialogs_` pairs a panel with its window through a
 * QPointer, which turns null by itself when Qt deletes the window.
 */
#include "ui/qt_host.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "core/panel_model.h"
#include "ui/dds_clock_dialog.h"
#include "ui/peak_table_view.h"
#include "ui/wideband_dialog.h"
#include "ui/window_pictures.h"

namespace velmora::ui {

namespace {

// The length is passed along because a string_view need not end with a zero byte.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Critical:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

// The const pointer selects QImage's read-only constructor: painting on the result makes Qt copy
// the pixels first, so the bitmap stays unchanged. Rows have no padding: 800 pixels take 3200
// bytes.
QImage imageOf(const raster::Bitmap& bitmap) {
    return QImage(reinterpret_cast<const uchar*>(bitmap.data()), bitmap.width(), bitmap.height(),
                  static_cast<qsizetype>(bitmap.width()) * 4, QImage::Format_RGB32);
}

// For example, "Pictures (*.bmp)|*.bmp|All|*.*" becomes "Pictures (*.bmp);;All (*)" with "All (*)"
// preselected.
QtFileFilter qtFileFilter(std::string_view filter) {
    const QStringList parts = qs(filter).split(QLatin1Char('|'));
    if (parts.size() < 2)
        return {qs(filter), {}};
    QStringList filters;
    // A description left without a pattern at the end is dropped: "A|*.a|B" gives one filter. With
    // two parts or more the loop runs at least once, so `filters.last()` below has an element.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Qt reads the patterns from the parentheses of the description; "*.*" would hide
        // files without an extension there.
        QString pattern = parts[i + 1].trimmed();
        // Qt separates patterns with blanks: "*.bmp;*.png" becomes "*.bmp *.png".
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
        QString description = parts[i].trimmed();
        // A pattern already shown in the description is cut off, or it would appear twice.
        const qsizetype paren = description.indexOf(QLatin1Char('('));
        if (paren >= 0)
            description = description.left(paren).trimmed();
        filters << description + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return {filters.join(QStringLiteral(";;")), filters.last()};
}

QtHost::QtHost(bool interactive) : interactive_(interactive) {}

// A window that Qt has deleted gives nullptr here, just like a panel that was never shown.
QWidget* QtHost::dialogWindow(const PanelModel& dialog) const {
    for (const auto& [panel, view] : dialogs_) {
        if (panel == &dialog)
            return view.data();
    }
    return nullptr;
}

// Keeps one window for a panel: a second call brings the first one to the front. Entries of
// deleted windows go first, because dialogWindow stops at the first match and a dead entry would
// hide the new window behind it. The click handler holds a reference to the panel, so the panel
// has to live until closeDialog has let go of it.
void QtHost::showDialog(PanelModel& dialog) {
    std::erase_if(dialogs_, [](const auto& entry) { return entry.second.isNull(); });
    QWidget* view = dialogWindow(dialog);
    if (view == nullptr) {
        const std::string& name = dialog.windowName();
        // Checked before anything is made, so the last `else` below can only mean PeakTable. A new
        // dialog needs its name here and a branch there.
        if (name != "DDSclock" && name != "Wideband" && name != "PeakTable")
            throw std::invalid_argument("no window shows the dialog " + name);
        // A click that escapes its handler is shown as the main window shows one.
        auto click = [this, &dialog](std::string_view name) {
            try {
                dialog.click(name);
            } catch (const std::exception& e) {
                messageBox(std::string(name) + ": " + e.what(), dialog.caption(),
                           MessageIcon::Critical);
            }
        };
        PanelDialog* made = nullptr;
        if (name == "DDSclock")
            made = new DdsClockDialog(dialog, click, window_);
        else if (name == "Wideband")
            made = new WidebandDialog(dialog, click, window_);
        else
            made = new PeakTableView(dialog, click, window_);
        dialogs_.emplace_back(&dialog, made);
        view = made;
    }
    view->show();
    view->raise();
    view->activateWindow();
}

// Called from the dialog's own Close click: the window goes when the event loop is back, and
// lets go of the panel at once.
void QtHost::closeDialog(PanelModel& dialog) {
    // A panel without a window is left alone. The window outlives this call until deleteLater
    // takes effect, so it is detached first and cannot reach a panel that may be gone by then.
    for (auto it = dialogs_.begin(); it != dialogs_.end(); ++it) {
        if (it->first != &dialog)
            continue;
        if (PanelDialog* view = it->second.data()) {
            view->widgets().detach();
            view->hide();
            view->deleteLater();
        }
        // Erasing invalidates the iterator, hence the return right after it.
        dialogs_.erase(it);
        return;
    }
}

// Handlers of waiting clicks and timers run inside this call, so the caller's state may have
// changed when it returns.
void QtHost::doEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// One turn of the event loop that sleeps until an event comes or the time is up; the timer's
// own event ends the wait.
void QtHost::waitForEvents(int milliseconds) {
    // Any event ends the wait, so the call may return well before the time is up; a caller that
    // needs the full time has to check the clock and call again.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.start(milliseconds);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtHost::record(std::string_view text, std::string_view title, MessageIcon icon) {
    messages_.push_back({std::string(text), std::string(title), icon});
    if (!interactive_)
        std::cerr << "velmora: [" << title << "] " << text << '\n';
}

void QtHost::messageBox(std::string_view text, std::string_view title, MessageIcon icon) {
    record(text, title, icon);
    if (!interactive_)
        return;
    QMessageBox box(qtIcon(icon), qs(title), qs(text), QMessageBox::Ok, window_);
    box.exec();
}

std::optional<std::string> QtHost::fileDialog(FileDialog dialog, std::string_view title,
                                              std::string_view filter) {
    if (!interactive_)
        return std::nullopt;
    QtFileFilter qtFilter = qtFileFilter(filter);
    // `selected` goes in as the preselected filter; Qt writes the user's pick back into it, which
    // is not used.
    const QString path = dialog(window_, qs(title), {}, qtFilter.filters, &qtFilter.selected, {});
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> QtHost::openFileDialog(std::string_view title, std::string_view filter) {
    return fileDialog(&QFileDialog::getOpenFileName, title, filter);
}

std::optional<std::string> QtHost::saveFileDialog(std::string_view title, std::string_view filter) {
    return fileDialog(&QFileDialog::getSaveFileName, title, filter);
}

// The event loop ends once the running handler has returned to it.
void QtHost::endProgram() {
    // Qt's exit() reaches only event loops that are running, so the flag keeps the request for
    // code that asks hasEnded().
    ended_ = true;
    QCoreApplication::exit(0);
}

bool QtHost::setClipboardImage(const raster::Bitmap& image) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    // imageOf only looks at the bitmap's memory, while the clipboard keeps its image after this
    // call; copy() gives it pixels of its own.
    clipboard->setImage(imageOf(image).copy());
    return true;
}

bool QtHost::setClipboardText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    clipboard->setText(QString::fromStdString(text));
    return true;
}

std::optional<std::string> QtHost::askText(std::string_view title, std::string_view prompt,
                                           std::string_view current) {
    if (!interactive_)
        return std::nullopt;
    bool ok = false;
    const QString text =
        QInputDialog::getText(window_, qs(title), qs(prompt), QLineEdit::Normal, qs(current), &ok);
    // `ok` tells a cancelled question from an empty answer: the first gives nullopt, the second an
    // empty string.
    if (!ok)
        return std::nullopt;
    return text.toStdString();
}

void QtHost::savePicture(WindowPicture picture, const std::string& path) {
    // Also true once the window has been destroyed, since `window_` is a QPointer.
    if (window_ == nullptr)
        throw std::runtime_error("the window is not there");
    writePng(pictureOf(*window_, picture), path);
}

void QtHost::aboutBox(std::string_view title, std::string_view line, std::string_view button) {
    // Recorded with icon None, by which `messages()` tells it from other boxes, although the box
    // on screen shows the information icon.
    record(line, title, MessageIcon::None);
    if (!interactive_)
        return;
    QMessageBox box(QMessageBox::Information, qs(title), qs(line), QMessageBox::NoButton, window_);
    box.setDefaultButton(box.addButton(qs(button), QMessageBox::AcceptRole));
    box.exec();
}

}  // namespace velmora::ui
