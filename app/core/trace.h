#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace velmora {

struct SpanInfo;

// What a trace is on its way to: a narrow span's finished pass, one step of a wide sweep (the
// points reached so far), the end of a sweep, or a trace read from a file.
enum class TraceKind { Pass, SweepStep, SweepEnd, Loaded };

// The bins a wideband trace was made of, at the full resolution its chart points reduce: the
// readouts and the markers read them.
struct TraceBins {
    std::vector<float> dBfs;  // one a bin, lowest frequency first
    double startHz = 0;       // lower edge of bin 0
    double binHz = 0;         // Hz between bins
    double rbwHz = 0;         // the resolution bandwidth, the window's ENBW x binHz

    double centreOf(size_t bin) const { return startHz + (static_cast<double>(bin) + 0.5) * binHz; }
    // The bin holding `hz`; nullopt outside the bins.
    std::optional<size_t> binAt(double hz) const;
    // The highest bin of those chart point `point` of `points` covers (as maxPerPoint reduces
    // them: bins floor(p N / M) to floor((p + 1) N / M), or the bin under its start).
    size_t highestBinOf(int point, int points) const;
};

// How a trace's levels were made, as far as a measurement over it needs to know: the resolution
// bandwidth, the scale of its levels and how its points detect and average noise. Zero
// bandwidths mean unknown (a trace read from a file that gives none).
struct TraceProcessing {
    double rbwHz = 0;     // the resolution bandwidth: enbwBins x binHz
    double binHz = 0;     // Hz between the bins of the transform
    double enbwBins = 0;  // the window's equivalent noise bandwidth, in bins
    // The dB a carrier of full scale at a bin's centre reads (level / levelsPerDb - 100): a
    // level's dB less this is dBFS.
    double fullScaleDb = 0;
    double levelsPerDb = 327.67;  // display units a dB of `levels`
    int binsPerPoint = 1;         // each point is the highest of this many bins
    // Each bin is the smaller of two captures' levels of its frequency (the image removed).
    bool imageMerged = false;
    // The exponential average of the dB levels, capture by capture: the weight of the newest
    // capture (1: not averaged in dB; 0.75 "low", 0.5 "med", 0.25 "high").
    double dbAverageWeight = 1;
    // Transforms averaged in power before the levels were taken in dB (a wideband trace).
    int powerAverages = 1;
};

// The dB (on the display's scale) a carrier of full scale reads at a bin's centre through the
// 1024-point transform of 16-bit samples with a window of `coherentGain`: 20 log10(32767 x 512
// x gain / 256) + 12.041 - 100, +2.35 dB with Hann.
double fullScaleCarrierDb(double coherentGain);

// One trace of the instrument, as the processing made it: 512 levels on the display's scale
// (0..32767, 327.67 a dB), the frequency of its first point and the hertz between two points,
// how many points hold a level, and the span it was made in. A wideband trace has no span: its
// points are the highest of its bins, which it carries.
struct Trace {
    static constexpr int kPoints = 512;

    TraceKind kind = TraceKind::Pass;
    std::array<int16_t, kPoints> levels{};
    double startHz = 0;
    double hertzPerPoint = 0;
    int filled = kPoints;
    const SpanInfo* span = nullptr;

    // The peak readout: the point of the peak, its distance from `readoutStartHz` in hertz and
    // its level. A loaded trace and the end of a sweep have none.
    bool hasPeak = false;
    int peakPoint = 0;
    double peakOffsetHz = 0;
    int16_t peakLevel = 0;
    double readoutStartHz = 0;
    // How many lines of the waterfall the trace makes.
    int waterfallLines = 0;
    // The bins of a wideband trace; nullptr for every other trace.
    std::shared_ptr<const TraceBins> bins;
    // How the levels were made; the bins a narrow span's points were reduced from, in the dB
    // of its levels (nullptr for other traces): measurements read them, the chart does not.
    TraceProcessing processing;
    // The attenuator's setting in dB while the trace was made, which a calibrated level adds
    // back: stamped by the chart's sink as the trace arrives.
    int attenuationDb = 0;
    // A trace read from a file that was saved calibrated: the dB that make a level's dB (on the
    // display's scale) dBm, as the file says; its readouts say dBm by it, whatever the receiver.
    std::optional<double> fileDbmOffsetDb;
    std::shared_ptr<const TraceBins> narrowBins;
};

// A receiver of traces: the chart, the waterfall, the readouts, the remote server, the band
// logger, the spectrum files.
class TraceSink {
  public:
    virtual ~TraceSink() = default;
    virtual void traceMade(const Trace& trace) = 0;
};

// The sinks every trace goes to, in the order they were added.
class TraceSinks {
  public:
    void add(TraceSink& sink) { sinks_.push_back(&sink); }
    void remove(TraceSink& sink) { std::erase(sinks_, &sink); }
    // A sink may add or remove sinks while it takes a trace; this trace still goes to the
    // sinks there were when it was published.
    void publish(const Trace& trace) const {
        const std::vector<TraceSink*> sinks = sinks_;
        for (TraceSink* sink : sinks)
            sink->traceMade(trace);
    }

  private:
    std::vector<TraceSink*> sinks_;
};

}  // namespace velmora
