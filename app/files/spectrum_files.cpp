#include <stdexcept>
#include <variant>

#include "acquisition/acquisition.h"
#include "automation/error.h"
#include "core/control_names.h"
#include "core/lo_text.h"
#include "core/spans.h"
#include "files/file_io.h"
#include "files/files.h"
#include "files/spectrum_csv.h"
#include "measure/trace_spectrum.h"
#include "numtext/numtext.h"
#include "oscillator/oscillator.h"

namespace velmora {

namespace {

constexpr const char* kLoadFilter = "All Files (*.*)|*.*|Spectrum Analyzer Files (*.csv)|*.csv";
constexpr const char* kSaveFilter = "All Files (*.*)|*.*|Spectrum Analyzer File (*.csv)|*.csv";

// A spectrum file is some 15 KB; more than this is not one, and is not read further.
constexpr size_t kSpectrumFileLimit = 1 << 20;

// The file dialog's path; nullopt when the user cancels, or when the dialog fails, which is
// told. A failed dialog does not go on with whatever name it may hold.
template <typename Dialog>
std::optional<std::string> chooseFile(WindowHost& host, Dialog dialog) {
    try {
        return dialog();
    } catch (const automation::AutomationError& e) {
        host.messageBox(
            "Error " + std::to_string(e.number()) + " selecting file.\n" + e.description(),
            kWindowTitle, MessageIcon::None);
        return std::nullopt;
    }
}

// The resolution bandwidth of the trace shown, where it is known, and once the receiver is
// calibrated the dB that turn its levels into dBm; only while the window shows the RBW (the
// receiver is calibrated or a measurement chosen), so that a file is otherwise as it always is.
files::SpectrumNotes notesOf(const StateRecord& st, const PanelModel& panel) {
    files::SpectrumNotes notes;
    if (!panel.control(names::lblTraceRbw).visible)
        return notes;
    notes.rbwHz = measure::knownResolutionBandwidthHz(st.Shown);
    if (st.Shown.fileDbmOffsetDb)
        notes.dBmOffsetDb = st.Shown.fileDbmOffsetDb;
    else if (st.dBmOffset)
        notes.dBmOffsetDb =
            *st.dBmOffset + st.Shown.attenuationDb - st.Shown.processing.fullScaleDb;
    return notes;
}

// A trace read from a file is the file's levels alone, on the display's scale: none of the bins
// of the trace shown before; its resolution bandwidth where the file gives it.
TraceProcessing processingOf(const files::SpectrumFile& file, const TraceProcessing& shown) {
    TraceProcessing processing;
    processing.fullScaleDb = shown.fullScaleDb;
    processing.levelsPerDb = shown.levelsPerDb;
    if (file.notes.rbwHz) {
        processing.rbwHz = *file.notes.rbwHz;
        processing.enbwBins = *file.notes.rbwHz / file.span->csvStepHz;
    }
    return processing;
}

}  // namespace

void Files::menuSaveFile_Click() {
    WindowHost& host = ctx_.host;
    auto path = chooseFile(host, [&host] { return host.saveFileDialog("Save As", kSaveFilter); });
    if (path)
        SaveFile1(*path);
}

void Files::menuLoadFile_Click() {
    WindowHost& host = ctx_.host;
    auto path = chooseFile(host, [&host] { return host.openFileDialog("Open", kLoadFilter); });
    if (path)
        LoadFile1(*path);
}

void Files::SaveFile1(const std::string& path) {
    // The file describes the trace shown, made in its own span from its own start, whatever
    // span was chosen since; before the first trace, the selected span from the Start label.
    if (st.Shown.bins) {
        if (auto error = files::writeFileReplacing(path, files::widebandCsv(*st.Shown.bins)))
            warn("Cannot save " + path + ": " + *error + ".");
        return;
    }
    const SpanInfo* span = st.Shown.span;
    double startHz = st.Shown.startHz;
    if (span == nullptr) {
        span = spanOfOption(panel_.selectedInGroup(names::Frame1));
        startHz = readStartLabel(panel_);
    }
    if (!span)
        throw std::logic_error("no span is selected");
    const std::string content =
        files::spectrumCsv(*span, startHz, st.Shown.levels, st.dBscale, notesOf(st, panel_));
    if (auto error = files::writeFileReplacing(path, content))
        warn("Cannot save " + path + ": " + *error + ".");
}

void Files::LoadFile1(const std::string& path) {
    const files::FileText text = files::readFileStart(path, kSpectrumFileLimit);
    if (!text.text) {
        warn("Cannot load " + path + ": " + text.error + ".");
        return;
    }
    const auto read = files::readSpectrumCsv(*text.text);
    if (const auto* fault = std::get_if<files::SpectrumFault>(&read)) {
        warn("Cannot load " + path + ": " + fault->what + ".");
        return;
    }
    const files::SpectrumFile& file = std::get<files::SpectrumFile>(read);

    panel_.select(file.span->option);
    oscillator_.enterLo(static_cast<double>(file.LoCalc[0]) * 1000000);
    panel_.setCaptionOf(names::Label15, oscillator_.loText());
    panel_.setCaptionOf(names::Label7,
                        numtext::grouped(static_cast<double>(file.LoCalc[511]) * 1000000));
    Trace loaded = st.Shown;
    loaded.kind = TraceKind::Loaded;
    for (int n = 0; n < 512; ++n) {
        // A level that does not fit the display range leaves its point as it was.
        if (auto display = files::displayOf(file.FileLevel[n], st.dBscale))
            loaded.levels[n] = *display;
    }
    loaded.startHz = readLo(panel_).value_or(0);
    loaded.hertzPerPoint = file.span->csvStepHz;
    loaded.filled = Trace::kPoints;
    loaded.span = file.span;
    loaded.hasPeak = false;
    loaded.waterfallLines = 0;
    loaded.bins.reset();
    loaded.narrowBins.reset();
    loaded.processing = processingOf(file, st.Shown.processing);
    loaded.fileDbmOffsetDb = file.notes.dBmOffsetDb;
    panel_.setCaptionOf(names::Label19, "- - - ");
    panel_.setCaptionOf(names::Label18, "- - - ");
    // Stopped first, so that the reference-display handler, which draws only when no Run loop
    // is going on, shows the loaded trace also when the file was loaded during a Run.
    acquisition_.stop();
    ctx_.traces.publish(loaded);
    panel_.runClick(names::Check3);
}

}  // namespace velmora
