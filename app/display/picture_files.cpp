#include <filesystem>
#include <stdexcept>
#include <string>

#include "display/display.h"

namespace velmora {

namespace {

// The last pair is the one the dialog preselects.
constexpr const char* kPngFilter = "All files (*.*)|*.*|PNG pictures (*.png)|*.png";

}  // namespace

void Display::menuSaveWindowPng_Click() {
    savePicture(WindowPicture::Window, "Save Window Picture");
}

void Display::menuSaveChartPng_Click() {
    savePicture(WindowPicture::Chart, "Save Chart Picture");
}

void Display::menuSaveWaterfallPng_Click() {
    savePicture(WindowPicture::Waterfall, "Save Waterfall Picture");
}

// A name typed without an extension gets ".png", so that the file opens as a picture.
void Display::savePicture(WindowPicture picture, std::string_view title) {
    const std::optional<std::string> chosen = ctx_.host.saveFileDialog(title, kPngFilter);
    if (!chosen)
        return;
    std::string path = *chosen;
    if (std::filesystem::path(path).extension().empty())
        path += ".png";
    try {
        ctx_.host.savePicture(picture, path);
    } catch (const std::runtime_error& e) {
        ctx_.host.messageBox("The picture could not be saved to " + path + ": " + e.what(),
                             kWindowTitle, MessageIcon::Exclamation);
    }
}

}  // namespace velmora
