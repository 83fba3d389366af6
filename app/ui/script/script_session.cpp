/*
 * Holds what a script prepares for the window and what the window reports back, so that dialogs
 * return at once instead of blocking. Message boxes queue until answer() takes them. The file
 * answer, the noted problem and the expiry flag each stay until their take or clear call reads and
 * resets them. Event turns go to the platform and then test the deadline, so an answer or a
 * deadline must be set before the click that needs it, and its outcome collected afterwards.
 */
#include "ui/script/script_session.h"

#include <filesystem>

namespace velmora::script {

ScriptSession::ScriptSession(PanelModel& panel, ScriptPlatform& program, std::ostream& out)
    : panel_(panel), program_(program), out_(out) {}

std::optional<ScriptSession::Message> ScriptSession::answer() {
    if (unanswered_.empty())
        return std::nullopt;
    // Moved out first, because pop_front destroys the element.
    Message message = std::move(unanswered_.front());
    unanswered_.pop_front();
    return message;
}

// Arms one dialog. A nullopt path still counts as prepared, so that dialog is cancelled without a
// problem being noted.
void ScriptSession::prepareFileAnswer(std::optional<std::string> path) {
    answerPrepared_ = true;
    answerUsed_ = false;
    answer_ = std::move(path);
}

bool ScriptSession::takeFileAnswerUsed() {
    // Read before the reset. Disarming here keeps an untaken path from reaching a later dialog.
    const bool used = answerUsed_;
    answerPrepared_ = false;
    answerUsed_ = false;
    answer_.reset();
    return used;
}

std::optional<std::string> ScriptSession::takeProblem() {
    std::optional<std::string> problem = std::move(problem_);
    // A moved-from optional still holds a value, so without this reset note() would see an old
    // problem and drop new ones.
    problem_.reset();
    return problem;
}

// Keeps the first problem; later ones are dropped until takeProblem() empties the slot.
void ScriptSession::note(std::string problem) {
    if (!problem_)
        problem_ = std::move(problem);
}

void ScriptSession::setDeadline(ScriptPlatform::Clock::time_point deadline,
                                std::function<void()> stop) {
    deadline_ = deadline;
    stop_ = std::move(stop);
    // A leftover expiry would make checkDeadline() return early and the new limit would not fire.
    expired_ = false;
}

bool ScriptSession::clearDeadline() {
    deadline_.reset();
    const bool expired = expired_;
    expired_ = false;
    return expired;
}

void ScriptSession::checkDeadline() {
    if (!deadline_ || expired_ || program_.now() < *deadline_)
        return;
    // Set before the stop is called, so a stop handler that runs event turns itself does not
    // trigger a second stop.
    expired_ = true;
    if (stop_)
        stop_();
    else
        panel_.click("btnStop");
}

void ScriptSession::doEvents() {
    program_.doEvents();
    checkDeadline();
}

void ScriptSession::waitForEvents(int milliseconds) {
    program_.waitForEvents(milliseconds);
    checkDeadline();
}

void ScriptSession::messageBox(std::string_view text, std::string_view title, MessageIcon) {
    out_ << "message: " << title << ": " << text << std::endl;
    unanswered_.push_back({std::string(title), std::string(text), line_});
}

void ScriptSession::aboutBox(std::string_view title, std::string_view line, std::string_view) {
    messageBox(line, title, MessageIcon::None);
}

std::optional<std::string> ScriptSession::fileDialog(std::string_view title, bool mustExist) {
    // An answer serves one dialog: a second one shown before the next prepareFileAnswer() is
    // cancelled and noted.
    if (!answerPrepared_ || answerUsed_) {
        note("a file dialog " + quote(title) +
             " was shown without a file for it (give one with choose); it was cancelled");
        return std::nullopt;
    }
    // Set before the file test, so an answer naming a missing file still counts as taken.
    answerUsed_ = true;
    if (answer_ && mustExist) {
        std::error_code ec;
        // With an error_code, a path that cannot be examined gives false instead of throwing; a
        // directory is refused as well.
        if (!std::filesystem::is_regular_file(*answer_, ec)) {
            note("missing file " + quote(*answer_));
            return std::nullopt;
        }
    }
    return answer_;
}

std::optional<std::string> ScriptSession::openFileDialog(std::string_view title, std::string_view) {
    return fileDialog(title, true);
}

std::optional<std::string> ScriptSession::saveFileDialog(std::string_view title, std::string_view) {
    return fileDialog(title, false);
}

void ScriptSession::endProgram() {
    ended_ = true;
    program_.endProgram();
}

bool ScriptSession::setClipboardImage(const raster::Bitmap& image) {
    return program_.setClipboardImage(image);
}

std::string ScriptSession::measure(const std::string& name, const std::string& argument) const {
    if (!measurer_)
        throw std::invalid_argument("this window takes no measurements");
    return measurer_(name, argument);
}

bool ScriptSession::setClipboardText(const std::string& text) {
    return program_.setClipboardText(text);
}

std::optional<std::string> ScriptSession::askText(std::string_view title, std::string_view,
                                                  std::string_view) {
    // The answer is a value here, not a path, so no file has to exist.
    return fileDialog(title, false);
}

void ScriptSession::savePicture(WindowPicture picture, const std::string& path) {
    switch (picture) {
        case WindowPicture::Window:
            program_.savePng(Picture::Window, path);
            return;
        case WindowPicture::Chart:
            program_.savePng(Picture::Chart, path);
            return;
        case WindowPicture::Waterfall:
            program_.savePng(Picture::Waterfall, path);
            return;
    }
}

PanelModel* ScriptSession::dialog(std::string_view windowName) const {
    const auto it = dialogs_.find(windowName);
    return it == dialogs_.end() ? nullptr : it->second;
}

void ScriptSession::showDialog(PanelModel& dialog) {
    // The map does not own the panel, so closeDialog() must come before the panel is destroyed.
    dialogs_[dialog.windowName()] = &dialog;
    program_.showDialog(dialog);
}

void ScriptSession::closeDialog(PanelModel& dialog) {
    const auto it = dialogs_.find(dialog.windowName());
    // A newer dialog of the same name may have taken the entry; the pointer test leaves it in
    // place.
    if (it != dialogs_.end() && it->second == &dialog)
        dialogs_.erase(it);
    program_.closeDialog(dialog);
}

}  // namespace velmora::script
