#include "audio/alsa_messages.h"

#include <alsa/asoundlib.h>

namespace audio {

namespace {

void dropMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void showAlsaLibraryMessages(bool shown) {
    // A null handler restores the library's own, which prints.
    snd_lib_error_set_handler(shown ? nullptr : dropMessage);
}

}  // namespace audio
