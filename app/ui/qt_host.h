#pragma once

#include <QFileDialog>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "core/window_host.h"

namespace velmora::ui {

class PanelDialog;

// A raster bitmap seen as a Qt image over the same memory (pixels 0xFFRRGGBB are Qt's RGB32,
// the backing store's own format, which Qt copies without converting).
// The image is valid as long as the bitmap keeps its size.
QImage imageOf(const raster::Bitmap& bitmap);

// Turns a file filter of "description|pattern|description|pattern" pairs into Qt's form.
// The last pair is the one preselected; a filter without '|' is taken as it is.
struct QtFileFilter {
    QString filters;
    QString selected;
};
QtFileFilter qtFileFilter(std::string_view filter);

// The window toolkit's side of the main window's handlers. Interactive, it shows modal boxes
// and dialogs over the main window; otherwise (offscreen runs, tests) it writes what a box
// would say to the error stream and keeps it, and file dialogs are cancelled.
class QtHost : public WindowHost {
  public:
    struct Message {
        std::string text;
        std::string title;
        MessageIcon icon;
    };

    explicit QtHost(bool interactive);

    void setWindow(QWidget* window) { window_ = window; }
    bool isInteractive() const { return interactive_; }
    bool hasEnded() const { return ended_; }
    // The boxes shown so far, in order (About boxes with icon None).
    const std::vector<Message>& messages() const { return messages_; }
    // The window that shows a dialog's panel, or nullptr while it is not shown.
    QWidget* dialogWindow(const PanelModel& dialog) const;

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
    std::optional<std::string> askText(std::string_view title, std::string_view prompt,
                                       std::string_view current) override;
    void aboutBox(std::string_view title, std::string_view line, std::string_view button) override;
    // Pictures of the window given by setWindow.
    void savePicture(WindowPicture picture, const std::string& path) override;
    // The program's one dialog window, the DDS clock dialog.
    void showDialog(PanelModel& dialog) override;
    void closeDialog(PanelModel& dialog) override;

  private:
    // QFileDialog's getOpenFileName or getSaveFileName.
    using FileDialog = QString (*)(QWidget*, const QString&, const QString&, const QString&,
                                   QString*, QFileDialog::Options);
    std::optional<std::string> fileDialog(FileDialog dialog, std::string_view title,
                                          std::string_view filter);
    void record(std::string_view text, std::string_view title, MessageIcon icon);

    bool interactive_;
    bool ended_ = false;
    QPointer<QWidget> window_;
    std::vector<Message> messages_;
    std::vector<std::pair<PanelModel*, QPointer<PanelDialog>>> dialogs_;
};

}  // namespace velmora::ui
