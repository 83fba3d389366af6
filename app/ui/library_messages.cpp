/*
 * Sets how much the audio, SDR and Qt libraries print, filtering Qt through a message handler.
 */
#include "ui/library_messages.h"

#include <QtGlobal>

#include "audio/alsa_messages.h"
#include "soapy/library_log.h"

namespace velmora::ui {

namespace {

QtMessageHandler qtHandler = nullptr;

void onlySeriousQtMessages(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        qtHandler(type, context, message);
}

}  // namespace

void showLibraryMessages(bool verbose) {
    audio::showAlsaLibraryMessages(verbose);
    soapy::showSoapyLibraryMessages(verbose);
    // The previous handler is kept for the messages let through. A second quiet call would store
    // this filter as its own target and recurse endlessly.
    if (!verbose)
        qtHandler = qInstallMessageHandler(onlySeriousQtMessages);
}

}  // namespace velmora::ui
