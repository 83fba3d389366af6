#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/spans.h"
#include "core/state_record.h"
#include "core/trace.h"

namespace velmora::files {

// A trace level in dB, as the file holds it, and back to display units; nullopt when the level
// does not fit the display range.
float levelOf(StateRecord::Integer display, float dBscale);
std::optional<StateRecord::Integer> displayOf(float FileLevel, float dBscale);

// The file of a trace: the Zplots header with the span code, then one row of frequency (MHz),
// level (dB) and 0 per trace point, lines ended by CR LF. Row n's frequency is `startHz` plus
// n steps of the span, rounded to the seven digits of a single-precision number.
//
// What a file tells of its trace beyond the rows goes in lines after them, which a reader of
// the layout never reads (it stops at the 512th row): `"RBW(Hz)",94.05` when the trace's
// resolution bandwidth is known, and, once the receiver is calibrated, `"dBm(Rs+)",-12.5`:
// the dB that a level of the Rs column plus this is in dBm.
struct SpectrumNotes {
    std::optional<double> rbwHz;
    std::optional<double> dBmOffsetDb;
};
std::string spectrumCsv(const SpanInfo& span, double startHz,
                        const StateRecord::IntegerArray<511>& Disp, float dBscale,
                        const SpectrumNotes& notes = {});

// The file of a wideband trace, every bin at full resolution: a header naming it and its RBW,
// the column names, then one row of frequency (Hz, the bin's centre) and level (dBFS) per bin,
// lines ended by CR LF. It has no span code, so it is not read back as a trace of the spans.
std::string widebandCsv(const TraceBins& bins);

// A spectrum file as read: its span and its 512 rows.
struct SpectrumFile {
    const SpanInfo* span = nullptr;
    std::array<float, 512> LoCalc{};     // MHz
    std::array<float, 512> FileLevel{};  // dB
    SpectrumNotes notes;                 // what lines after the rows tell, where they do
};

// The first line that is not as it must be, and what is wrong with it.
struct SpectrumFault {
    int line = 0;
    std::string what;
};

// Reads the text of a spectrum file; lines may end with CR LF or LF, the last one with none,
// numbers may be written with or without a zero before the decimal point. Lines after the
// 512th row are read only for the notes; any other line there is let be.
std::variant<SpectrumFile, SpectrumFault> readSpectrumCsv(std::string_view text);

}  // namespace velmora::files
