#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "core/panel_model.h"
#include "core/window_host.h"
#include "ui/script/script_platform.h"

namespace velmora::script {

// The main window's host while a script drives it. Message boxes never block: each is printed
// as "message: TITLE: TEXT" and waits for an expect-message line to answer it. File dialogs
// return the file a choose line gives. Event turns go to the program, and end a run that
// outlives its time limit by clicking Stop, as a user would.
class ScriptSession : public WindowHost {
  public:
    struct Message {
        std::string title;
        std::string text;
        int line = 0;  // the script line that was running when it was shown; 0 = start-up
    };

    ScriptSession(PanelModel& panel, ScriptPlatform& program, std::ostream& out);

    ScriptPlatform& program() { return program_; }

    // The script line now running, to which message boxes are attributed.
    void setLine(int line) { line_ = line; }

    // Message boxes shown and not yet answered, oldest first.
    const std::deque<Message>& unanswered() const { return unanswered_; }
    std::optional<Message> answer();

    // The answer of the next file dialog: a path, or nullopt to cancel it.
    void prepareFileAnswer(std::optional<std::string> path);
    // Whether the prepared answer was taken by a dialog; clears it.
    bool takeFileAnswerUsed();

    // What went wrong in a dialog since the last call (a dialog without an answer, a file to
    // open that does not exist); clears it.
    std::optional<std::string> takeProblem();

    // From now on, the first event turn at or after `deadline` clicks `stop` (the main
    // window's Stop, or a dialog's control).
    void setDeadline(ScriptPlatform::Clock::time_point deadline, std::function<void()> stop = {});
    // Ends the time limit; true when it expired and Stop was clicked.
    bool clearDeadline();

    bool hasEnded() const { return ended_; }

    // What a measure line prints: the measurement `name` with its argument, or
    // std::invalid_argument saying why it cannot be had.
    using Measurer =
        std::function<std::string(const std::string& name, const std::string& argument)>;
    void setMeasurer(Measurer measurer) { measurer_ = std::move(measurer); }
    std::string measure(const std::string& name, const std::string& argument) const;

    // The panel of an open dialog window by its name ("DDSclock"), or nullptr while it is closed.
    PanelModel* dialog(std::string_view windowName) const;

    // WindowHost.
    void doEvents() override;
    void waitForEvents(int milliseconds) override;
    void messageBox(std::string_view text, std::string_view title, MessageIcon icon) override;
    std::optional<std::string> openFileDialog(std::string_view title,
                                              std::string_view filter) override;
    std::optional<std::string> saveFileDialog(std::string_view title,
                                              std::string_view filter) override;
    void endProgram() override;
    bool setClipboardImage(const raster::Bitmap& image) override;
    bool setClipboardText(const std::string& text) override;
    // A value asked for is answered by the choose line that clicked the menu item, as a file
    // dialog is.
    std::optional<std::string> askText(std::string_view title, std::string_view prompt,
                                       std::string_view current) override;
    void aboutBox(std::string_view title, std::string_view line, std::string_view button) override;
    void savePicture(WindowPicture picture, const std::string& path) override;
    void showDialog(PanelModel& dialog) override;
    void closeDialog(PanelModel& dialog) override;

  private:
    std::optional<std::string> fileDialog(std::string_view title, bool mustExist);
    void checkDeadline();
    void note(std::string problem);

    PanelModel& panel_;
    ScriptPlatform& program_;
    std::ostream& out_;
    int line_ = 0;
    std::deque<Message> unanswered_;
    bool answerPrepared_ = false;
    bool answerUsed_ = false;
    std::optional<std::string> answer_;
    std::optional<std::string> problem_;
    std::optional<ScriptPlatform::Clock::time_point> deadline_;
    std::function<void()> stop_;
    bool expired_ = false;
    bool ended_ = false;
    std::map<std::string, PanelModel*, std::less<>> dialogs_;
    Measurer measurer_;
};

}  // namespace velmora::script
