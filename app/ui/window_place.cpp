/*
 * Stores the window's geometry as text under one settings key and applies it again.
 */
#include "ui/window_place.h"

#include <QByteArray>
#include <QWidget>
#include <string>

#include "ui/program_settings.h"

namespace velmora::ui {

namespace {

constexpr const char* kKey = "window";

}  // namespace

void restoreWindowPlace(QWidget& window, const ProgramSettings& settings) {
    const std::string stored = settings.value(kKey);
    if (stored.empty())
        return;
    window.restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(stored)));
}

bool keepWindowPlace(const QWidget& window, ProgramSettings& settings) {
    std::string error;
    // Qt's geometry is binary; Base64 makes it plain text for the settings, and restoreWindowPlace
    // must decode it the same way.
    return settings.setValue(kKey, window.saveGeometry().toBase64().toStdString(), error);
}

}  // namespace velmora::ui
