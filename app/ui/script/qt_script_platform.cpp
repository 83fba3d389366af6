#include "ui/script/qt_script_platform.h"

#include <QFile>
#include <QPixmap>
#include <stdexcept>

#include "ui/main_window_view.h"

namespace velmora::ui {

void QtScriptPlatform::savePng(script::Picture picture, const std::filesystem::path& path) {
    if (view_ == nullptr)
        throw std::runtime_error("the window is not there yet");
    QImage image;
    switch (picture) {
        case script::Picture::Window:
            image = view_->grab().toImage();
            break;
        case script::Picture::Chart:
            image = imageOf(view_->chart().hosted().window());
            break;
        case script::Picture::Waterfall:
            image = imageOf(view_->waterfall().hosted().window());
            break;
    }
    // Opened here rather than by QImage, which would not say why a file cannot be written.
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(file.errorString().toStdString());
    if (!image.save(&file, "PNG"))
        throw std::runtime_error("the PNG could not be written");
}

}  // namespace velmora::ui
