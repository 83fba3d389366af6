#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/trace.h"

namespace velmora {

// The one rate the program opens the sound input with.
inline constexpr int32_t kCaptureRate = 48000;

// The module-level variables that two or more subsystems of the main window share. Integer =
// int16_t, Long = int32_t, Single = float, Double = double; Boolean flags are Integers holding
// -1 / 0. Arrays keep their declared inclusive bounds. What one subsystem alone uses lives in
// that subsystem.
struct StateRecord {
    using Integer = int16_t;
    using Long = int32_t;
    using Single = float;
    using Double = double;
    template <size_t UpperBound>
    using IntegerArray = std::array<Integer, UpperBound + 1>;
    template <size_t UpperBound>
    using SingleArray = std::array<Single, UpperBound + 1>;

    // The processing state docalib runs next: written by acquisition (start-up, the narrow
    // states) and the sweep (span selection, its states); read by the oscillator's offsets.
    Integer CalState = 0;
    // 1 while the Run loop (or a scan) goes on: written by acquisition's run control and the
    // scan; read by the sweep, the display, the remote commands and scripts.
    Integer RunFlag = 0;
    // The sound input's rate: written by acquisition when it opens the input; read by the
    // cursor readout.
    Long SampleRate = 0;
    // The rate traces are read at: the input's, or before it was first opened (a trace loaded
    // from a file) the rate every trace is captured with.
    Long captureRate() const { return SampleRate != 0 ? SampleRate : kCaptureRate; }
    // Display units per dB: written by start-up; read by every level conversion.
    Single dBscale = 0;

    // The DDS clock: written by start-up, the parameter file and the DDS clock dialog; read by
    // the oscillator and the band logger's range check.
    Single DDScrystal = 0;
    Integer DDSclkOpt = 0;
    // The LO of the parameter file and of a scan: written by start-up, the parameter file and
    // the scan.
    Single LoValue = 0;
    // The four LO memories: written by start-up and the parameter file.
    Single Mem1 = 0, Mem2 = 0, Mem3 = 0, Mem4 = 0;
    // -1 while a scan waits for Next: written by start-up, Stop and the scan.
    Integer ScanNext = 0;

    // The attenuation in dB the attenuator was last set to: written by Set Attn; read by the
    // calibrated readouts, which add it back.
    Integer attenuationDb = 0;
    // The receiver's calibration, dBm = dBFS + dBmOffset + attenuationDb; nullopt while the
    // receiver is not calibrated. Written by the calibration menu; read by the readouts, the
    // dB scale and the spectrum files.
    std::optional<Double> dBmOffset;

    // The trace the chart shows: written by the display when the chart takes a trace; read by
    // the cursor readout, the markers, the reference, the spectrum files and the remote
    // commands.
    Trace Shown;
};

}  // namespace velmora
