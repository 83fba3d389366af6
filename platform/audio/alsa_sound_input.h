#pragma once

#include <functional>
#include <memory>
#include <string>

#include "audio/capture_loop.h"
#include "audio/sound_input.h"

namespace audio {

// The ALSA backend: PCM "default" (or the given device name), S16_LE, two channels, blocking
// reads of whole buffers, drop + prepare as the reset.
std::unique_ptr<SoundInput> makeAlsaSoundInput(std::string device = "default");

// The same backend on a PCM described by an ALSA configuration text (snd_pcm_open_lconf), e.g.
// a `file` PCM with an `infile` over a `null` slave for tests without a sound card. `pcmName`
// names the PCM inside that configuration.
// `filter`, when given, puts a device of its own between each capture and the PCM's, so that a
// test can make a read fail as a real device does (an overrun) on a PCM that never fails.
using CaptureDeviceFilter = std::function<std::unique_ptr<CaptureDevice>(CaptureDevice& pcm)>;
std::unique_ptr<SoundInput> makeAlsaSoundInputFromConfig(std::string configText,
                                                         std::string pcmName,
                                                         CaptureDeviceFilter filter = {});

}  // namespace audio
