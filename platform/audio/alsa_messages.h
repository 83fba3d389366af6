#pragma once

namespace audio {

// Whether ALSA's library prints its own diagnostics ("ALSA lib pcm.c:...") on the error stream,
// as it does by default. The backend reports every failure it meets itself, so a program may
// keep these for a user who asks for them.
void showAlsaLibraryMessages(bool shown);

}  // namespace audio
