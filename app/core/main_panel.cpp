#include "core/main_panel.h"

#include "core/control_names.h"
#include "core/panel_builder.h"

namespace velmora {

namespace {

void addMenus(PanelBuilder& window) {
    PanelBuilder files = window.menu(names::menuFiles, "Files");
    files.menuItem(names::menuLoadFile, "LoadFile");
    files.menuItem(names::menuSaveFile, "SaveFile");
    files.menuItem(names::menuSaveWindowPng, "Save Window As PNG...");
    files.menuItem(names::menuSaveChartPng, "Save Chart As PNG...");
    files.menuItem(names::menuSaveWaterfallPng, "Save Waterfall As PNG...");
    // Checked while the sound input's I/Q is being recorded.
    files.menuItem(names::menuRecordIq, "Record I/Q...");

    PanelBuilder fftWin = window.menu(names::menuFFTwin, "FFTwin");
    fftWin.menuItem(names::menuHahn, "Hahn", true);
    fftWin.menuItem(names::menuBlackman, "Blackman");
    fftWin.menuItem(names::menuBlackHarris, "Blackman-Harris");

    // An item of the bar itself: it has no menu and opens the DDS clock dialog when clicked.
    window.menuItem(names::menuDDS, "DDSclock");

    PanelBuilder misc = window.menu(names::menuMisc, "Misc");
    misc.menuItem(names::menuClipboardChart, "Chart To ClipBoard");
    misc.menuItem(names::menuClipBoardWaterfall, "Waterfall To Clipboard");
    // Checked while the window serves rigctl clients (bound by the view, which owns the socket).
    misc.menuItem(names::menuRemote, "Remote Control");
    // The receiver the window runs on, remembered for the next start (bound by the view).
    misc.menuItem(names::menuReceiver, "Receiver...");
    // The sound card the board's I/Q arrives on (bound by the view, which asks for it).
    misc.menuItem(names::menuSoundInput, "Sound Input...");
    misc.menuItem(names::menuWideband, "Wideband...");
    // Measurements: levels in dBm once the receiver is calibrated (beside the receiver's own
    // items, since a calibration belongs to the receiver), the noise marker, channel power and
    // occupied bandwidth between the markers, live minus reference, the peak table.
    misc.menuItem(names::menuCalibrate, "Calibrate...");
    misc.menuItem(names::menuClearCalibration, "Clear Calibration");
    misc.menuItem(names::menuNoiseMarker, "Noise Marker");
    misc.menuItem(names::menuChannelPower, "Channel Power A-B");
    misc.menuItem(names::menuOccupiedPercent, "Occupied Bandwidth %...");
    misc.menuItem(names::menuTraceMath, "Live - Reference");
    misc.menuItem(names::menuPeakTable, "Peak Table...");

    PanelBuilder help = window.menu(names::menuHelpMain, "Help");
    help.menuItem(names::menuHelp, "Help");
    help.menuItem(names::menuAbout, "About");
}

void addSpanFrame(PanelBuilder& window) {
    PanelBuilder span = window.frame(names::Frame1, "RF Span");
    span.option(names::Option6, "24 KHz", true);
    span.option(names::Option7, "48 KHz");
    span.option(names::Option8, "96 KHz");
    span.option(names::Option20, " 192 KHz");
    span.option(names::Option19, " 384 KHz");
    span.option(names::Option18, " 768 KHz");
    span.option(names::Option17, "1.53 MHz");
    span.option(names::Option16, "3.07 MHz");
    span.option(names::Option15, "6.14 MHz");
    span.option(names::Option3, "12 .2 MHz");
}

void addProcessingFrames(PanelBuilder& window) {
    PanelBuilder average = window.frame(names::frameFftAve, "FFT Ave");
    average.option(names::Option9, "none", true);
    average.option(names::Option2, "low");
    average.option(names::Option10, "med");
    average.option(names::Option11, "high");

    PanelBuilder reference = window.frame(names::frameRefSpectrum, "Ref Spectrum");
    reference.checkBox(names::Check3, "Display");
    reference.button(names::Command26, "Capture");

    // Beyond the front panel's own controls: holds of the trace and two markers.
    PanelBuilder trace = window.frame(names::frameTrace, "Trace");
    trace.checkBox(names::chkMaxHold, "Max hold");
    trace.checkBox(names::chkMinHold, "Min hold");
    // I and Q transformed together: no image, no blind spot, fewer captures.
    trace.checkBox(names::chkQuadrature, "Quadrature");
    trace.button(names::cmdClearHold, "Clear");
    trace.button(names::cmdMarkerA, "A");
    trace.button(names::cmdMarkerB, "B");
    trace.button(names::cmdMarkerPeak, "Peak");
    trace.button(names::cmdMarkerNext, "Next");
}

void addOscillatorFrames(PanelBuilder& window) {
    PanelBuilder lo = window.frame(names::frameLo, "LO Local Oscillator Hz");
    lo.textBox(names::Text2, "24,456,897");
    lo.button(names::Command20, "Set Freq");
    lo.button(names::Command21, "ClrFreq");
    // Column captions of the step buttons, then the up row above the down row, 100K to 100.
    lo.textBox(names::Text5, "100K");
    lo.textBox(names::Text16, "10K");
    lo.textBox(names::Text15, "1K");
    lo.textBox(names::Text14, "100");
    lo.pictureButton(names::Command4, "up");
    lo.pictureButton(names::Command9, "up");
    lo.pictureButton(names::Command7, "up");
    lo.pictureButton(names::Command5, "up");
    lo.pictureButton(names::Command14, "down");
    lo.pictureButton(names::Command10, "down");
    lo.pictureButton(names::Command8, "down");
    lo.pictureButton(names::Command6, "down");

    // One row per memory: its box, its store and its load button.
    PanelBuilder memory = window.frame(names::frameMemoryLo, "Memory LO");
    memory.textBox(names::Text4, "500,000");
    memory.button(names::Command2, "Sv 1");
    memory.button(names::Command13, "Ld 1");
    memory.textBox(names::Text9, "3,500,000");
    memory.button(names::Command15, "Sv 2");
    memory.button(names::Command16, "Ld 2");
    memory.textBox(names::Text10, "7,000,000");
    memory.button(names::Command17, "Sv 3");
    memory.button(names::Command19, "Ld 3");
    memory.textBox(names::Text11, "82,000,000");
    memory.button(names::Command18, "Sv 4");
    memory.button(names::Command23, "Ld 4");

    PanelBuilder scan = window.frame(names::frameScanForPeak, "Scan For Peak");
    scan.textBox(names::Text18, "Start Freq");
    scan.textBox(names::Text7, "7E06");
    scan.textBox(names::Text20, "End Freq");
    scan.textBox(names::Text8, "15E06");
    scan.textBox(names::Text21, "Peak >");
    scan.textBox(names::Text3, "-30");
    scan.textBox(names::Text19, "dB");
    scan.button(names::Command29, "Scan");
    scan.button(names::Command25, "Run");
    scan.button(names::Command24, "Stop");
}

void addWaterfallOptions(PanelBuilder& window) {
    PanelBuilder colorScale = window.frame(names::Frame7, "ColorScale");
    colorScale.option(names::Option13, "BW");
    colorScale.option(names::Option12, "BGR", true);
    colorScale.option(names::Option14, "RGB");

    // Designed flat: top to bottom, the slope only offered in relief.
    window.checkBox(names::Check1, "3D");
    window.option(names::Option1, "45 Degrees").enabled = false;
    window.option(names::Option4, "TopTo Bottom", true);
}

void addWindowControls(PanelBuilder& window) {
    window.button(names::btnStart, "Start");
    window.button(names::btnStop, "Stop");
    window.button(names::cmdExit, "Exit");

    window.checkBox(names::Check5, "Remove Image");
    window.checkBox(names::Check6, "FFT2");
    window.checkBox(names::Check2, "Check2", 1);
    window.checkBox(names::Check10, "SR 48000", 1);

    window.button(names::Command11, "SaveParams");
    window.button(names::Command12, "RecallParams");

    window.textBox(names::Text12, "0");
    window.button(names::Command22, "Set Attn");

    window.textBox(names::Text17, "Harmonic Ck");
    window.button(names::Command3, "X2");
    window.button(names::Command1, "X3");
    window.textBox(names::Text1, "Text1\r\n");
}

void addLabels(PanelBuilder& window) {
    window.label(names::Label1, "RF Spectrum Analyzer");

    // Readouts under their captions; the program writes them from start-up on.
    window.label(names::Label3, "Start");
    window.label(names::Label15);
    window.label(names::Label2, "Peak");
    window.label(names::Label19);
    window.label(names::Label6, "End");
    window.label(names::Label7);
    window.label(names::Label4, "Cursor");
    window.label(names::Label18);
    // How far a wide sweep has come, and how long the last one took.
    window.label(names::SweepProgress);
    // The markers and their difference.
    window.label(names::lblMarkers);
    // Shown only while a measurement is chosen or the receiver is calibrated (the RBW), or while
    // channel power or live minus reference is chosen (the measurements' line).
    window.label(names::lblTraceRbw).visible = false;
    window.label(names::lblMeasure).visible = false;

    // The dB scale beside the chart, top to bottom.
    window.label(names::Label5, "0 ");
    window.label(names::Label10, "-20");
    window.label(names::Label11, "-40");
    window.label(names::Label12, "-60");
    window.label(names::Label13, "-80");
    window.label(names::Label14, "-100");
}

}  // namespace

std::unique_ptr<PanelModel> makeMainPanel() {
    auto panel = std::make_unique<PanelModel>("frmMain", "RF Spectrum Analyzer");
    PanelBuilder window(*panel);
    addMenus(window);
    addSpanFrame(window);
    addProcessingFrames(window);
    addOscillatorFrames(window);
    addWaterfallOptions(window);
    addWindowControls(window);
    addLabels(window);
    return panel;
}

}  // namespace velmora
