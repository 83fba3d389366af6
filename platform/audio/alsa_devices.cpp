/*
 * Walks ALSA's PCM name hints and keeps those that can record, copying each hint's C strings into
 * owned strings so that the hint list can be freed before returning.
 */
#include "audio/alsa_devices.h"

#include <alsa/asoundlib.h>

#include <cstdlib>

namespace audio {

namespace {

std::string hint(void* entry, const char* id) {
    // The library allocates the text for the caller, so it is freed after copying; an absent key
    // comes back as null and becomes an empty string.
    char* value = snd_device_name_get_hint(entry, id);
    if (value == nullptr)
        return {};
    std::string text(value);
    std::free(value);
    return text;
}

}  // namespace

std::vector<CapturePcm> listCapturePcms() {
    std::vector<CapturePcm> pcms;
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0)
        return pcms;
    for (void** entry = hints; *entry != nullptr; ++entry) {
        // No direction means both.
        const std::string direction = hint(*entry, "IOID");
        std::string name = hint(*entry, "NAME");
        // "Input" and an empty direction both pass.
        if (name.empty() || direction == "Output")
            continue;
        std::string description = hint(*entry, "DESC");
        for (char& c : description) {
            if (c == '\n')
                c = ' ';
        }
        pcms.push_back({std::move(name), std::move(description)});
    }
    snd_device_name_free_hint(hints);
    return pcms;
}

}  // namespace audio
