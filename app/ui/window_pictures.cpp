#include "ui/window_pictures.h"

#include <QFile>
#include <QPixmap>
#include <stdexcept>

#include "ui/control_view.h"
#include "ui/qt_host.h"

namespace velmora::ui {

namespace {

QImage controlPicture(QWidget& window, const char* name) {
    auto* view = dynamic_cast<ControlView*>(window.findChild<QWidget*>(QString::fromLatin1(name)));
    if (view == nullptr)
        throw std::runtime_error(std::string("the window has no control ") + name);
    // A copy: the control goes on drawing into its window.
    return imageOf(view->hosted().window()).copy();
}

}  // namespace

QImage pictureOf(QWidget& window, WindowPicture picture) {
    switch (picture) {
        case WindowPicture::Window:
            return window.grab().toImage();
        case WindowPicture::Chart:
            return controlPicture(window, "Corvane1");
        case WindowPicture::Waterfall:
            return controlPicture(window, "Nimbrel1");
    }
    return {};
}

void writePng(const QImage& image, const std::filesystem::path& path) {
    // Opened here rather than by QImage, which would not say why a file cannot be written.
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(file.errorString().toStdString());
    if (!image.save(&file, "PNG"))
        throw std::runtime_error("the PNG could not be written");
}

}  // namespace velmora::ui
