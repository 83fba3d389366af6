#pragma once

#include <QImage>
#include <QWidget>
#include <filesystem>

#include "core/window_host.h"

namespace velmora::ui {

// A picture of the main window `window` as it is shown, or of its chart or waterfall at their
// pixel size. Raises std::runtime_error when the window has no such control.
QImage pictureOf(QWidget& window, WindowPicture picture);

// Writes a PNG file; raises std::runtime_error saying why it could not.
void writePng(const QImage& image, const std::filesystem::path& path);

}  // namespace velmora::ui
