#include "core/main_panel.h"

#include "core/panel_builder.h"

namespace velmora {

namespace {

void addMenus(PanelBuilder& window) {
    PanelBuilder files = window.menu("menuFiles", "Files");
    files.menuItem("menuLoadFile", "LoadFile");
    files.menuItem("menuSaveFile", "SaveFile");
    files.menuItem("menuSaveWindowPng", "Save Window As PNG...");
    files.menuItem("menuSaveChartPng", "Save Chart As PNG...");
    files.menuItem("menuSaveWaterfallPng", "Save Waterfall As PNG...");

    PanelBuilder fftWin = window.menu("menuFFTwin", "FFTwin");
    fftWin.menuItem("menuHahn", "Hahn", true);
    fftWin.menuItem("menuBlackman", "Blackman");
    fftWin.menuItem("menuBlackHarris", "Blackman-Harris");

    // An item of the bar itself: it has no menu and opens the DDS clock dialog when clicked.
    window.menuItem("menuDDS", "DDSclock");

    PanelBuilder misc = window.menu("menuMisc", "Misc");
    misc.menuItem("menuClipboardChart", "Chart To ClipBoard");
    misc.menuItem("menuClipBoardWaterfall", "Waterfall To Clipboard");
    // Checked while the window serves rigctl clients (bound by the view, which owns the socket).
    misc.menuItem("menuRemote", "Remote Control");
    // The sound card the board's I/Q arrives on (bound by the view, which asks for it).
    misc.menuItem("menuSoundInput", "Sound Input...");

    PanelBuilder help = window.menu("menuHelpMain", "Help");
    help.menuItem("menuHelp", "Help");
    help.menuItem("menuAbout", "About");
}

void addSpanFrame(PanelBuilder& window) {
    PanelBuilder span = window.frame("Frame1", "RF Span");
    span.option("Option6", "24 KHz", true);
    span.option("Option7", "48 KHz");
    span.option("Option8", "96 KHz");
    span.option("Option20", " 192 KHz");
    span.option("Option19", " 384 KHz");
    span.option("Option18", " 768 KHz");
    span.option("Option17", "1.53 MHz");
    span.option("Option16", "3.07 MHz");
    span.option("Option15", "6.14 MHz");
    span.option("Option3", "12 .2 MHz");
}

void addProcessingFrames(PanelBuilder& window) {
    PanelBuilder average = window.frame("frameFftAve", "FFT Ave");
    average.option("Option9", "none", true);
    average.option("Option2", "low");
    average.option("Option10", "med");
    average.option("Option11", "high");

    PanelBuilder reference = window.frame("frameRefSpectrum", "Ref Spectrum");
    reference.checkBox("Check3", "Display");
    reference.button("Command26", "Capture");

    // Beyond the front panel's own controls: holds of the trace and two markers.
    PanelBuilder trace = window.frame("frameTrace", "Trace");
    trace.checkBox("chkMaxHold", "Max hold");
    trace.checkBox("chkMinHold", "Min hold");
    trace.button("cmdClearHold", "Clear");
    trace.button("cmdMarkerA", "A");
    trace.button("cmdMarkerB", "B");
    trace.button("cmdMarkerPeak", "Peak");
    trace.button("cmdMarkerNext", "Next");
}

void addOscillatorFrames(PanelBuilder& window) {
    PanelBuilder lo = window.frame("frameLo", "LO Local Oscillator Hz");
    lo.textBox("Text2", "24,456,897");
    lo.button("Command20", "Set Freq");
    lo.button("Command21", "ClrFreq");
    // Column captions of the step buttons, then the up row above the down row, 100K to 100.
    lo.textBox("Text5", "100K");
    lo.textBox("Text16", "10K");
    lo.textBox("Text15", "1K");
    lo.textBox("Text14", "100");
    lo.pictureButton("Command4", "up");
    lo.pictureButton("Command9", "up");
    lo.pictureButton("Command7", "up");
    lo.pictureButton("Command5", "up");
    lo.pictureButton("Command14", "down");
    lo.pictureButton("Command10", "down");
    lo.pictureButton("Command8", "down");
    lo.pictureButton("Command6", "down");

    // One row per memory: its box, its store and its load button.
    PanelBuilder memory = window.frame("frameMemoryLo", "Memory LO");
    memory.textBox("Text4", "500,000");
    memory.button("Command2", "Sv 1");
    memory.button("Command13", "Ld 1");
    memory.textBox("Text9", "3,500,000");
    memory.button("Command15", "Sv 2");
    memory.button("Command16", "Ld 2");
    memory.textBox("Text10", "7,000,000");
    memory.button("Command17", "Sv 3");
    memory.button("Command19", "Ld 3");
    memory.textBox("Text11", "82,000,000");
    memory.button("Command18", "Sv 4");
    memory.button("Command23", "Ld 4");

    PanelBuilder scan = window.frame("frameScanForPeak", "Scan For Peak");
    scan.textBox("Text18", "Start Freq");
    scan.textBox("Text7", "7E06");
    scan.textBox("Text20", "End Freq");
    scan.textBox("Text8", "15E06");
    scan.textBox("Text21", "Peak >");
    scan.textBox("Text3", "-30");
    scan.textBox("Text19", "dB");
    scan.button("Command29", "Scan");
    scan.button("Command25", "Run");
    scan.button("Command24", "Stop");
}

void addWaterfallOptions(PanelBuilder& window) {
    PanelBuilder colorScale = window.frame("Frame7", "ColorScale");
    colorScale.option("Option13", "BW");
    colorScale.option("Option12", "BGR", true);
    colorScale.option("Option14", "RGB");

    // Designed flat: top to bottom, the slope only offered in relief.
    window.checkBox("Check1", "3D");
    window.option("Option1", "45 Degrees").enabled = false;
    window.option("Option4", "TopTo Bottom", true);
}

void addWindowControls(PanelBuilder& window) {
    window.button("btnStart", "Start");
    window.button("btnStop", "Stop");
    window.button("cmdExit", "Exit");

    window.checkBox("Check5", "Remove Image");
    window.checkBox("Check6", "FFT2");
    window.checkBox("Check2", "Check2", 1);
    window.checkBox("Check10", "SR 48000", 1);

    window.button("Command11", "SaveParams");
    window.button("Command12", "RecallParams");

    window.textBox("Text12", "0");
    window.button("Command22", "Set Attn");

    window.textBox("Text17", "Harmonic Ck");
    window.button("Command3", "X2");
    window.button("Command1", "X3");
    window.textBox("Text1", "Text1\r\n");
}

void addLabels(PanelBuilder& window) {
    window.label("Label1", "RF Spectrum Analyzer");

    // Readouts under their captions; the program writes them from start-up on.
    window.label("Label3", "Start");
    window.label("Label15");
    window.label("Label2", "Peak");
    window.label("Label19");
    window.label("Label6", "End");
    window.label("Label7");
    window.label("Label4", "Cursor");
    window.label("Label18");
    // How far a wide sweep has come, and how long the last one took.
    window.label("SweepProgress");
    // The markers and their difference.
    window.label("lblMarkers");

    // The dB scale beside the chart, top to bottom.
    window.label("Label5", "0 ");
    window.label("Label10", "-20");
    window.label("Label11", "-40");
    window.label("Label12", "-60");
    window.label("Label13", "-80");
    window.label("Label14", "-100");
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
