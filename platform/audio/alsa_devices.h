#pragma once

#include <string>
#include <vector>

namespace audio {

// A PCM that can record, as ALSA's configuration names it.
struct CapturePcm {
    std::string name;         // what --audio-device takes: "default", "hw:CARD=PCH,DEV=0", ...
    std::string description;  // ALSA's description, on one line
};

// The capture PCMs of ALSA's name hints, in their order.
std::vector<CapturePcm> listCapturePcms();

}  // namespace audio
