#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace velmora {

// The module-level variables of the main window, shared by every handler. Integer = int16_t,
// Long = int32_t, Single = float, Double = double; Boolean flags are Integers holding -1 / 0.
// Arrays keep their declared inclusive bounds (several are one element longer than used).
struct StateRecord {
    using Integer = int16_t;
    using Long = int32_t;
    using Single = float;
    using Double = double;
    template <size_t UpperBound>
    using IntegerArray = std::array<Integer, UpperBound + 1>;
    template <size_t UpperBound>
    using SingleArray = std::array<Single, UpperBound + 1>;

    // Acquisition and analysis.
    Double Pi = 0;
    Integer CalState = 0;
    Integer RunFlag = 0;
    Integer CapDone = 0;
    Long SampleRate = 0;
    Long hWaveIn = 0;
    Long WaveRc = 0;
    IntegerArray<2048> RawBuf{};
    IntegerArray<1024> Isamp{};
    SingleArray<1024> FFTre{};
    SingleArray<1024> FFTim{};
    SingleArray<1024> WinHahn{};
    SingleArray<1024> WinBlackman{};
    SingleArray<1024> WinBlackHarris{};
    std::string WinType;
    IntegerArray<512> Spec{}, SpecAvg{};
    IntegerArray<512> SegA{}, SegB{}, SegC{}, SegD{}, SegE{};
    IntegerArray<512> SegAavg{}, SegBavg{}, SegCavg{}, SegDavg{}, SegEavg{};
    IntegerArray<511> Disp{};
    // Disp3(channel, point): channel 1 the reference, channel 2 the live trace. Stored with the
    // channel index fastest, as the chart takes a (3, 512) array.
    std::array<Integer, 3 * 512> Disp3{};
    Single Mag = 0;
    Single Pwr = 0;
    Single PeakMag = 0;
    Integer PeakBin = 0;
    Integer PeakIdx = 0;
    Double dBval = 0;
    Single dBscale = 0;
    Long Idx = 0;
    Integer Cnt = 0;

    // Wide-span sweep.
    Integer SweepPt = 0;
    Integer BinPos = 0;
    Single PeakPos = 0;

    // Oscillator: DDS settings and loading.
    Single DDScrystal = 0;
    Integer DDSclkOpt = 0;
    Double LoEntry = 0;
    Integer LoInverted = 0;
    Double DdsFreq = 0;
    Double DdsStep = 0;
    Double TuneWord = 0;
    std::string TuneHex;
    std::array<std::string, 4> TuneByte;
    Integer WClk = 0;
    Integer FqUd = 0;
    Integer P1Word = 0;
    Integer P0Word = 0;

    // Attenuator.
    Integer AttnData = 0;
    Integer AttnLe = 0;
    Integer AttnIdx = 0;
    Integer AttnBit = 0;

    // Memories, steps and harmonics.
    Single LoValue = 0;
    Single Mem1 = 0, Mem2 = 0, Mem3 = 0, Mem4 = 0;
    Single LoCalc = 0;
    std::string LoText;

    // Scan for peak.
    Single ScanFrom = 0;
    Single ScanTo = 0;
    Single ScanStep = 0;
    Single ScanResume = 0;
    Integer ScanNext = 0;

    // Files.
    std::string ParamPath;

    // Help and About.
    std::string MsgText;

    Integer& disp3(int channel, int point) {
        return Disp3[static_cast<size_t>(point) * 3 + channel];
    }
};

}  // namespace velmora
