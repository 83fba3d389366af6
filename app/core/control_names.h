/*
 * Gives the controls of the main window and its dialogs one string constant each, so that a
 * mistyped name fails to compile instead of missing its control at run time. The numbered controls
 * have a second, descriptive name further down, which is a reference to the same array and not
 * another string. Code such as planChoiceOf and the trace labels uses the descriptive names, and
 * the panel still receives the numbered text. The dialogs have nested namespaces because some of
 * their control names occur in more than one window.
 */
#pragma once

// The names of the window's controls, as the panel, the bindings and the view know them. Logic
// outside the bindings reaches controls through these names, never through literals.
namespace velmora::names {

// Each constant holds its own identifier as text. The order is that of text, not of number, so
// Check10 stands before Check2, and the numbers have gaps: there is no Check4, Command27 or
// Option5. Being inline, each array is a single object shared by the whole program.
inline constexpr const char Check1[] = "Check1";
inline constexpr const char Check10[] = "Check10";
inline constexpr const char Check2[] = "Check2";
inline constexpr const char Check3[] = "Check3";
inline constexpr const char Check5[] = "Check5";
inline constexpr const char Check6[] = "Check6";
inline constexpr const char Command1[] = "Command1";
inline constexpr const char Command10[] = "Command10";
inline constexpr const char Command11[] = "Command11";
inline constexpr const char Command12[] = "Command12";
inline constexpr const char Command13[] = "Command13";
inline constexpr const char Command14[] = "Command14";
inline constexpr const char Command15[] = "Command15";
inline constexpr const char Command16[] = "Command16";
inline constexpr const char Command17[] = "Command17";
inline constexpr const char Command18[] = "Command18";
inline constexpr const char Command19[] = "Command19";
inline constexpr const char Command2[] = "Command2";
inline constexpr const char Command20[] = "Command20";
inline constexpr const char Command21[] = "Command21";
inline constexpr const char Command22[] = "Command22";
inline constexpr const char Command23[] = "Command23";
inline constexpr const char Command24[] = "Command24";
inline constexpr const char Command25[] = "Command25";
inline constexpr const char Command26[] = "Command26";
inline constexpr const char Command29[] = "Command29";
inline constexpr const char Command3[] = "Command3";
inline constexpr const char Command4[] = "Command4";
inline constexpr const char Command5[] = "Command5";
inline constexpr const char Command6[] = "Command6";
inline constexpr const char Command7[] = "Command7";
inline constexpr const char Command8[] = "Command8";
inline constexpr const char Command9[] = "Command9";
inline constexpr const char Frame1[] = "Frame1";
inline constexpr const char Frame7[] = "Frame7";
inline constexpr const char Label1[] = "Label1";
inline constexpr const char Label10[] = "Label10";
inline constexpr const char Label11[] = "Label11";
inline constexpr const char Label12[] = "Label12";
inline constexpr const char Label13[] = "Label13";
inline constexpr const char Label14[] = "Label14";
inline constexpr const char Label15[] = "Label15";
inline constexpr const char Label18[] = "Label18";
inline constexpr const char Label19[] = "Label19";
inline constexpr const char Label2[] = "Label2";
inline constexpr const char Label3[] = "Label3";
inline constexpr const char Label4[] = "Label4";
inline constexpr const char Label5[] = "Label5";
inline constexpr const char Label6[] = "Label6";
inline constexpr const char Label7[] = "Label7";
inline constexpr const char Option1[] = "Option1";
inline constexpr const char Option10[] = "Option10";
inline constexpr const char Option11[] = "Option11";
inline constexpr const char Option12[] = "Option12";
inline constexpr const char Option13[] = "Option13";
inline constexpr const char Option14[] = "Option14";
inline constexpr const char Option15[] = "Option15";
inline constexpr const char Option16[] = "Option16";
inline constexpr const char Option17[] = "Option17";
inline constexpr const char Option18[] = "Option18";
inline constexpr const char Option19[] = "Option19";
inline constexpr const char Option2[] = "Option2";
inline constexpr const char Option20[] = "Option20";
inline constexpr const char Option3[] = "Option3";
inline constexpr const char Option4[] = "Option4";
inline constexpr const char Option6[] = "Option6";
inline constexpr const char Option7[] = "Option7";
inline constexpr const char Option8[] = "Option8";
inline constexpr const char Option9[] = "Option9";
inline constexpr const char SweepProgress[] = "SweepProgress";
inline constexpr const char Text1[] = "Text1";
inline constexpr const char Text10[] = "Text10";
inline constexpr const char Text11[] = "Text11";
inline constexpr const char Text12[] = "Text12";
inline constexpr const char Text14[] = "Text14";
inline constexpr const char Text15[] = "Text15";
inline constexpr const char Text16[] = "Text16";
inline constexpr const char Text17[] = "Text17";
inline constexpr const char Text18[] = "Text18";
inline constexpr const char Text19[] = "Text19";
inline constexpr const char Text2[] = "Text2";
inline constexpr const char Text20[] = "Text20";
inline constexpr const char Text21[] = "Text21";
inline constexpr const char Text3[] = "Text3";
inline constexpr const char Text4[] = "Text4";
inline constexpr const char Text5[] = "Text5";
inline constexpr const char Text7[] = "Text7";
inline constexpr const char Text8[] = "Text8";
inline constexpr const char Text9[] = "Text9";
// btnStart and btnStop are different controls from the `run` and `runStop` aliases below, which
// are Command25 and Command24. Acquisition has a separate click handler for each of the four.
inline constexpr const char btnStart[] = "btnStart";
inline constexpr const char btnStop[] = "btnStop";
inline constexpr const char chkMaxHold[] = "chkMaxHold";
inline constexpr const char chkMinHold[] = "chkMinHold";
// planChoiceOf takes quadrature only when this box's value is exactly 1. In that mode the capture
// plan is built from the span alone, and the image and rate boxes no longer alter it.
inline constexpr const char chkQuadrature[] = "chkQuadrature";
inline constexpr const char cmdClearHold[] = "cmdClearHold";
inline constexpr const char cmdExit[] = "cmdExit";
inline constexpr const char cmdMarkerA[] = "cmdMarkerA";
inline constexpr const char cmdMarkerB[] = "cmdMarkerB";
inline constexpr const char cmdMarkerNext[] = "cmdMarkerNext";
inline constexpr const char cmdMarkerPeak[] = "cmdMarkerPeak";
inline constexpr const char frameFftAve[] = "frameFftAve";
inline constexpr const char frameLo[] = "frameLo";
inline constexpr const char frameMemoryLo[] = "frameMemoryLo";
inline constexpr const char frameRefSpectrum[] = "frameRefSpectrum";
inline constexpr const char frameScanForPeak[] = "frameScanForPeak";
inline constexpr const char frameTrace[] = "frameTrace";
inline constexpr const char lblMarkers[] = "lblMarkers";
// The trace's resolution bandwidth, between the Start and End readouts, and the measurements'
// line under the markers: channel power, occupied bandwidth, live minus reference.
inline constexpr const char lblTraceRbw[] = "lblTraceRbw";
inline constexpr const char lblMeasure[] = "lblMeasure";
// The measurements of the Misc menu.
inline constexpr const char menuCalibrate[] = "menuCalibrate";
// Bound together with menuCalibrate in CalibrationMenu's constructor; the text here must match the
// panel's control for the click to arrive.
inline constexpr const char menuClearCalibration[] = "menuClearCalibration";
inline constexpr const char menuNoiseMarker[] = "menuNoiseMarker";
inline constexpr const char menuChannelPower[] = "menuChannelPower";
inline constexpr const char menuOccupiedPercent[] = "menuOccupiedPercent";
inline constexpr const char menuTraceMath[] = "menuTraceMath";
inline constexpr const char menuPeakTable[] = "menuPeakTable";
inline constexpr const char menuAbout[] = "menuAbout";
// One of three window choices with menuBlackman and menuHahn, each with its own click handler in
// Acquisition.
inline constexpr const char menuBlackHarris[] = "menuBlackHarris";
inline constexpr const char menuBlackman[] = "menuBlackman";
inline constexpr const char menuClipBoardWaterfall[] = "menuClipBoardWaterfall";
inline constexpr const char menuClipboardChart[] = "menuClipboardChart";
inline constexpr const char menuDDS[] = "menuDDS";
inline constexpr const char menuFFTwin[] = "menuFFTwin";
inline constexpr const char menuFiles[] = "menuFiles";
inline constexpr const char menuHahn[] = "menuHahn";
inline constexpr const char menuHelp[] = "menuHelp";
inline constexpr const char menuHelpMain[] = "menuHelpMain";
inline constexpr const char menuLoadFile[] = "menuLoadFile";
inline constexpr const char menuMisc[] = "menuMisc";
inline constexpr const char menuRecordIq[] = "menuRecordIq";
inline constexpr const char menuReceiver[] = "menuReceiver";
inline constexpr const char menuRemote[] = "menuRemote";
inline constexpr const char menuSaveChartPng[] = "menuSaveChartPng";
inline constexpr const char menuSoundInput[] = "menuSoundInput";
// Opens the wideband dialog: an SDR swept or watched at its own rate.
inline constexpr const char menuWideband[] = "menuWideband";
inline constexpr const char menuSaveFile[] = "menuSaveFile";
inline constexpr const char menuSaveWaterfallPng[] = "menuSaveWaterfallPng";
inline constexpr const char menuSaveWindowPng[] = "menuSaveWindowPng";
// The three hosted controls, also the member names in ControlHandles. ControlEvents finds a
// handler by this text together with the event's identifier, and an event whose name does not
// match is dropped silently, so the container must pass the same spelling.
inline constexpr const char Corvane1[] = "Corvane1";
inline constexpr const char Nimbrel1[] = "Nimbrel1";
inline constexpr const char USB1[] = "USB1";

// What the numbered controls are, for the bindings and the logic: the window, its scripts and
// its stored files keep the numbered names.
inline constexpr auto& span24k = Option6;
// The spans run from narrow to wide, but their option numbers do not: 6, 7, 8, then 20 down to 15,
// then 3. Take the span from the alias, never from the number.
inline constexpr auto& span48k = Option7;
inline constexpr auto& span96k = Option8;
inline constexpr auto& span192k = Option20;
inline constexpr auto& span384k = Option19;
inline constexpr auto& span768k = Option18;
// The underscore stands for the decimal point, and the figure is rounded. Each span doubles the
// one before it, so 24 kHz doubled six times is 1536 kHz, shown as 1.53M, and three more doublings
// give 12288 kHz, shown as 12_2M.
inline constexpr auto& span1_53M = Option17;
inline constexpr auto& span3_07M = Option16;
inline constexpr auto& span6_14M = Option15;
inline constexpr auto& span12_2M = Option3;
// Here too the numbers do not follow the strength: none is Option9, low is Option2, and medium and
// high are Option10 and Option11.
inline constexpr auto& averageNone = Option9;
inline constexpr auto& averageLow = Option2;
inline constexpr auto& averageMed = Option10;
inline constexpr auto& averageHigh = Option11;
inline constexpr auto& showReference = Check3;
inline constexpr auto& captureReference = Command26;
// The box holds the frequency that the capture plans' LO offsets are counted from. Its text is
// copied unchanged to the Start label of a narrow trace, so whatever it shows at that moment is
// what the label says.
inline constexpr auto& loBox = Text2;
// In the narrow processing states the offset added to the frequency comes from ddsOffsetOf, and
// belongs to the capture that the next state handles.
inline constexpr auto& setFreq = Command20;
inline constexpr auto& clrFreq = Command21;
// For 10k, 1k and 100 the step down has the number after the step up: Command9 and Command10,
// Command7 and Command8, Command5 and Command6. The 100k pair breaks the pattern with Command4 and
// Command14.
inline constexpr auto& stepUp100k = Command4;
inline constexpr auto& stepUp10k = Command9;
inline constexpr auto& stepUp1k = Command7;
inline constexpr auto& stepUp100 = Command5;
inline constexpr auto& stepDown100k = Command14;
inline constexpr auto& stepDown10k = Command10;
inline constexpr auto& stepDown1k = Command8;
inline constexpr auto& stepDown100 = Command6;
// Each memory is a group of three: its text box, a save button and a load button. The button
// numbers interleave, as memory 3 saves with Command17 and loads with Command19 while memory 4
// saves with Command18, so adjacent numbers do not mean the same memory.
inline constexpr auto& memory1 = Text4;
inline constexpr auto& saveMemory1 = Command2;
inline constexpr auto& loadMemory1 = Command13;
inline constexpr auto& memory2 = Text9;
inline constexpr auto& saveMemory2 = Command15;
inline constexpr auto& loadMemory2 = Command16;
inline constexpr auto& memory3 = Text10;
inline constexpr auto& saveMemory3 = Command17;
inline constexpr auto& loadMemory3 = Command19;
inline constexpr auto& memory4 = Text11;
inline constexpr auto& saveMemory4 = Command18;
inline constexpr auto& loadMemory4 = Command23;
// The scan's three boxes and its button; the threshold is Text3, apart from the start and end in
// Text7 and Text8.
inline constexpr auto& scanStart = Text7;
inline constexpr auto& scanEnd = Text8;
inline constexpr auto& scanThreshold = Text3;
inline constexpr auto& scan = Command29;
// The higher number starts and the lower one stops: Command25 runs, Command24 ends the run.
inline constexpr auto& run = Command25;
inline constexpr auto& runStop = Command24;
inline constexpr auto& colourBw = Option13;
inline constexpr auto& colourBgr = Option12;
inline constexpr auto& colourRgb = Option14;
// Check1 and Option1 are different controls that share a number; the prefix is part of the name.
inline constexpr auto& waterfall3d = Check1;
inline constexpr auto& waterfall45Degrees = Option1;
inline constexpr auto& waterfallTopToBottom = Option4;
// For an in-phase plan, a value of 1 selects the image-merging landing. On narrow spans it also
// selects other LO offsets and sets the joint points to 0.
inline constexpr auto& removeImage = Check5;
inline constexpr auto& fft2 = Check6;
inline constexpr auto& resetInputAfterCapture = Check2;
// planChoiceOf counts any value but 0 as set, whereas Quadrature and Remove Image need exactly 1.
// It selects the narrow in-phase spans' table of LO offsets and whether those offsets follow a
// folded LO.
inline constexpr auto& sr48000 = Check10;
inline constexpr auto& saveParams = Command11;
inline constexpr auto& recallParams = Command12;
// Text12 is unrelated to Command12, which recalls the parameters; the button that goes with this
// box is Command22.
inline constexpr auto& attenuation = Text12;
inline constexpr auto& setAttn = Command22;
// The digit in the control's name is not the factor: times two is Command3 and times three is
// Command1.
inline constexpr auto& harmonicX2 = Command3;
inline constexpr auto& harmonicX3 = Command1;
inline constexpr auto& notice = Text1;
// More than a display: writeEndLabel reads the start frequency back from this label, so it must be
// written before endLabel on every narrow trace.
inline constexpr auto& startLabel = Label15;
inline constexpr auto& endLabel = Label7;
inline constexpr auto& peakLabel = Label19;
inline constexpr auto& cursorLabel = Label18;
inline constexpr auto& spanFrame = Frame1;
inline constexpr auto& colourScaleFrame = Frame7;

// The DDS clock dialog's controls.
namespace ddsClock {
// Label1 and Option1 here hide the main window's constants of the same name inside this namespace.
// Their texts are equal too, so only the panel in which a name is looked up tells the two controls
// apart. The alias waterfall45Degrees refers to the main window's Option1.
inline constexpr const char DDSclock[] = "DDSclock";
inline constexpr const char Crystalfreq[] = "Crystalfreq";
inline constexpr const char DDSfreq[] = "DDSfreq";
inline constexpr const char Label1[] = "Label1";
inline constexpr const char Option1[] = "Option1";
inline constexpr const char cmdApply[] = "cmdApply";
inline constexpr const char cmdClose[] = "cmdClose";
inline constexpr const char labCrystal[] = "labCrystal";
inline constexpr const char labDDSclock[] = "labDDSclock";
inline constexpr const char labText[] = "labText";
inline constexpr const char op1x1[] = "op1x1";
inline constexpr const char op2x6[] = "op2x6";
}  // namespace ddsClock

// The wideband dialog.
namespace wideband {
// The constant and its namespace differ only in the case of the first letter, as with PeakTable
// below.
inline constexpr const char Wideband[] = "Wideband";
inline constexpr const char lblReceiver[] = "lblReceiver";
inline constexpr const char optStartStop[] = "optStartStop";
inline constexpr const char optCentreSpan[] = "optCentreSpan";
// A label and its box share the ending of their names, lblStart with txtStart and so on to lblRbw
// with txtRbw. lblReceiver and lblPlan have no box.
inline constexpr const char lblStart[] = "lblStart";
inline constexpr const char txtStart[] = "txtStart";
inline constexpr const char lblStop[] = "lblStop";
inline constexpr const char txtStop[] = "txtStop";
inline constexpr const char lblCentre[] = "lblCentre";
inline constexpr const char txtCentre[] = "txtCentre";
inline constexpr const char lblSpan[] = "lblSpan";
inline constexpr const char txtSpan[] = "txtSpan";
inline constexpr const char lblRbw[] = "lblRbw";
inline constexpr const char txtRbw[] = "txtRbw";
inline constexpr const char chkKeepOutDc[] = "chkKeepOutDc";
inline constexpr const char lblPlan[] = "lblPlan";
// The dialog's own run and stop buttons, separate from the main window's `run` and `runStop`.
inline constexpr const char cmdRun[] = "cmdRun";
inline constexpr const char cmdStop[] = "cmdStop";
// cmdClose exists in all three dialog namespaces with the same text. Qualify it: using-directives
// for two of them at once make the bare name ambiguous.
inline constexpr const char cmdClose[] = "cmdClose";
}  // namespace wideband

// The peak table dialog.
namespace peakTable {
inline constexpr const char PeakTable[] = "PeakTable";
inline constexpr const char lblCount[] = "lblCount";
// Count, threshold and separation each have a label and a box; lblPeaks stands alone.
inline constexpr const char txtCount[] = "txtCount";
inline constexpr const char lblThreshold[] = "lblThreshold";
inline constexpr const char txtThreshold[] = "txtThreshold";
inline constexpr const char lblSeparation[] = "lblSeparation";
inline constexpr const char txtSeparation[] = "txtSeparation";
inline constexpr const char lblPeaks[] = "lblPeaks";
inline constexpr const char cmdCopy[] = "cmdCopy";
inline constexpr const char cmdSave[] = "cmdSave";
inline constexpr const char cmdClose[] = "cmdClose";
}  // namespace peakTable

}  // namespace velmora::names
