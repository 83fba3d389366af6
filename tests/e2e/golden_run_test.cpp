// The golden run: every span in both modes, with the averaging, image removal, FFT2 and SR 48000
// choices, on one fixed scene of the simulated receiver. What the program wrote to the board,
// the chart and the waterfall, every trace it published and the labels it left are compared
// with tests/e2e/golden/<span>.txt, bit for bit; each span is a test of its own.
//
// A change that alters the processing on purpose re-records the file:
//   VELMORA_GOLDEN_RECORD=1 build/debug/bin/e2e_tests --gtest_filter='GoldenRun.*'
// and the difference is reviewed in the commit.

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "sim_window.h"

namespace e2e {
namespace {

// FNV-1a, 64 bits: a short, stable digest of a stream of values.
class Digest {
  public:
    void bytes(const void* data, size_t count) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t k = 0; k < count; ++k) {
            hash_ ^= p[k];
            hash_ *= 0x100000001B3u;
        }
    }
    template <typename T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    void text(const std::string& s) {
        value(s.size());
        bytes(s.data(), s.size());
    }
    std::string hex() const {
        char out[17];
        std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash_));
        return out;
    }

  private:
    uint64_t hash_ = 0xCBF29CE484222325u;
};

void digestVariant(Digest& d, const automation::Variant& v) {
    using automation::VarType;
    d.value(v.type());
    switch (v.type()) {
        case VarType::I2:
            d.value(v.i2());
            break;
        case VarType::I4:
            d.value(v.i4());
            break;
        case VarType::R4:
            d.value(std::bit_cast<uint32_t>(v.r4()));
            break;
        case VarType::R8:
            d.value(std::bit_cast<uint64_t>(v.r8()));
            break;
        case VarType::Bool:
            d.value(v.boolean());
            break;
        case VarType::BStr:
            d.text(v.string());
            break;
        case VarType::Array: {
            const automation::SafeArray& a = *v.array();
            d.value(a.elementType());
            for (const automation::ArrayBound& b : a.bounds()) {
                d.value(b.count);
                d.value(b.lowerBound);
            }
            d.bytes(a.data(), a.elementCount() * a.elementSize());
            break;
        }
        default:
            break;
    }
}

// Passes every call on to a control and digests the methods called and the properties put, in
// order, with their arguments.
class RecordingDispatch : public automation::Dispatch {
  public:
    explicit RecordingDispatch(automation::Dispatch* inner) : inner_(inner) {}

    automation::Variant invoke(automation::DispId id, automation::InvokeKind kind,
                               std::span<const automation::Variant> args) override {
        if (kind != automation::InvokeKind::PropertyGet) {
            ++calls;
            digest.value(id);
            digest.value(kind);
            for (const automation::Variant& arg : args)
                digestVariant(digest, arg);
        }
        return inner_->invoke(id, kind, args);
    }

    int calls = 0;
    Digest digest;

  private:
    automation::Dispatch* inner_;
};

// Every published trace, each field as it is.
class TraceRecorder : public velmora::TraceSink {
  public:
    void traceMade(const velmora::Trace& t) override {
        ++traces;
        Digest one;
        one.value(t.kind);
        one.bytes(t.levels.data(), sizeof t.levels);
        one.value(std::bit_cast<uint64_t>(t.startHz));
        one.value(std::bit_cast<uint64_t>(t.hertzPerPoint));
        one.value(t.filled);
        one.text(t.span != nullptr ? t.span->option : "");
        one.value(t.hasPeak);
        one.value(t.peakPoint);
        one.value(std::bit_cast<uint64_t>(t.peakOffsetHz));
        one.value(t.peakLevel);
        one.value(std::bit_cast<uint64_t>(t.readoutStartHz));
        one.value(t.waterfallLines);
        all.text(one.hex());
        last = t;
        lastHex = one.hex();
    }

    int traces = 0;
    Digest all;
    velmora::Trace last;
    std::string lastHex = "-";
};

struct Choices {
    const char* span;
    bool quadrature;
    const char* averaging;  // Option9 none, Option10 med
    bool removeImage;
    bool fft2;
    bool sr48000;
};

std::string nameOf(const Choices& c) {
    std::ostringstream out;
    out << c.span << (c.quadrature ? " quadrature" : " in-phase")
        << (std::string(c.averaging) == "Option9" ? " avg-none" : " avg-med")
        << (c.removeImage ? " image-removed" : " image-kept") << (c.fft2 ? " fft2" : " fft1")
        << (c.sr48000 ? " sr48000" : " sr-other");
    return out.str();
}

// The choices the run goes through. FFT2 and SR 48000 are taken in all four combinations for
// the narrow spans; a wide sweep, the costly part, takes them once each way.
std::vector<Choices> everyChoice(const velmora::SpanInfo& span) {
    std::vector<Choices> all;
    {
        for (bool quadrature : {false, true}) {
            for (const char* averaging : {"Option9", "Option10"}) {
                for (bool removeImage : {false, true}) {
                    for (bool fft2 : {false, true}) {
                        for (bool sr48000 : {true, false}) {
                            if (span.isWide() && fft2 == sr48000)
                                continue;
                            all.push_back(
                                {span.option, quadrature, averaging, removeImage, fft2, sr48000});
                        }
                    }
                }
            }
        }
    }
    return all;
}

// Carriers above and below the LO for every span, one drifting, one keyed, the mixer's DC
// offset at the LO, and noise.
sim::Scene goldenScene() {
    sim::Scene scene;
    scene.noiseDbfs = -75;
    scene.dcOffsetDbfs = -50;
    scene.signals = {
        {7003000, -30, 0, 0, 0.1},   {7012500.7, -45, 3, 0, 0.3}, {7030000, -40, 0, 0.2, 0},
        {7061000.3, -55, 0, 0, 0.7}, {6995000, -35, 0, 0, 0.2},   {7150000, -38, 0, 0, 0},
        {7420000, -33, 0, 0, 0.5},   {8100000, -28, 0, 0, 0},     {9650000, -20, 0, 0, 0.9},
        {13500000, -36, 0, 0, 0},    {18100000, -42, 0, 0, 0.4},
    };
    return scene;
}

constexpr double kGoldenLo = 7000000;
// Narrow spans: enough passes for three traces of the 96 KHz span with images removed.
constexpr int kNarrowPasses = 16;
// More than the 513 passes of the 12.2 MHz sweep in phase.
constexpr int kMostSweepPasses = 600;
// The cases whose last trace is kept in full, to show where a difference lies.
constexpr const char* kKeptInFull[] = {
    "Option6 in-phase avg-none image-removed fft1 sr48000",
    "Option7 in-phase avg-med image-kept fft1 sr-other",
    "Option8 quadrature avg-med image-removed fft1 sr48000",
    "Option20 in-phase avg-none image-removed fft2 sr-other",
    "Option16 quadrature avg-none image-kept fft2 sr-other",
};

class GoldenRun : public SimWindow, public ::testing::WithParamInterface<const char*> {
  protected:
    void startRecording() {
        window.reset();
        controls.reset();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        sim::startSimulation(goldenScene(), false);
        const std::string binFolder =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
        controls = std::make_unique<velmora::LoadedControls>(host, binFolder, "sim");
        velmora::ControlHandles handles = controls->controls();
        board = std::make_unique<RecordingDispatch>(handles.USB1);
        chart = std::make_unique<RecordingDispatch>(handles.Corvane1);
        waterfall = std::make_unique<RecordingDispatch>(handles.Nimbrel1);
        handles.USB1 = board.get();
        handles.Corvane1 = chart.get();
        handles.Nimbrel1 = waterfall.get();
        window = apptest::makeTestInstrument(
            host, handles, [] { return sim::makeSoundInput(); }, folder_.string(), false);
        panel = &window->panel();
        controls->connectEvents(&window->context().events);
        recorder = std::make_unique<TraceRecorder>();
        window->context().traces.add(*recorder);
        window->startUp();
    }

    void choose(const Choices& c) {
        panel->setCheckValue("Check10", c.sr48000 ? 1 : 0);
        panel->setCheckValue("Check6", c.fft2 ? 1 : 0);
        panel->setCheckValue("chkQuadrature", c.quadrature ? 1 : 0);
        panel->setCheckValue("Check5", c.removeImage ? 1 : 0);
        // Selected, not clicked: a wide span disables the averaging options, which its sweep
        // still reads.
        panel->select(c.averaging);
    }

    // One case from a fresh start: the LO set, the choices made, the span selected (a wide span
    // sets its own image removal and averaging, which are then made again) and passes taken with
    // Start: enough for three traces of a narrow span, one sweep of a wide one (a Run would
    // select the wide span again).
    std::string runCase(const Choices& c) {
        startRecording();
        setLo(kGoldenLo);
        choose(c);
        panel->click(c.span);
        choose(c);
        if (velmora::spanOfOption(c.span)->isWide()) {
            for (int k = 0; k < kMostSweepPasses && !window->sweep().finished(); ++k)
                panel->click("btnStart");
        } else {
            for (int k = 0; k < kNarrowPasses; ++k)
                panel->click("btnStart");
        }
        std::ostringstream line;
        line << nameOf(c) << " | board " << board->calls << ' ' << board->digest.hex()
             << " | chart " << chart->calls << ' ' << chart->digest.hex() << " | waterfall "
             << waterfall->calls << ' ' << waterfall->digest.hex() << " | traces "
             << recorder->traces << ' ' << recorder->all.hex() << " last " << recorder->lastHex
             << " | LO '" << panel->text("Text2") << "' start '" << panel->captionOf("Label15")
             << "' end '" << panel->captionOf("Label7") << "' readouts '"
             << panel->captionOf("Label18") << "' '" << panel->captionOf("Label19") << "' messages "
             << host.messages.size();
        for (const char* kept : kKeptInFull) {
            if (nameOf(c) == kept) {
                line << "\n  levels";
                for (int16_t level : recorder->last.levels)
                    line << ' ' << level;
            }
        }
        return line.str();
    }

    std::unique_ptr<RecordingDispatch> board, chart, waterfall;
    std::unique_ptr<TraceRecorder> recorder;
};

std::vector<std::string> linesOf(std::istream& in) {
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    }
    return lines;
}

TEST_P(GoldenRun, EveryChoiceAsRecorded) {
    const std::string file = std::string(VELMORA_GOLDEN_DIR) + "/" + GetParam() + ".txt";
    std::vector<std::string> made;
    for (const Choices& c : everyChoice(velmora::span(GetParam()))) {
        std::istringstream lines(runCase(c));
        for (const std::string& line : linesOf(lines))
            made.push_back(line);
    }
    window.reset();

    const char* record = std::getenv("VELMORA_GOLDEN_RECORD");
    if (record != nullptr && std::string(record) == "1") {
        std::ofstream out(file);
        out << "# The golden run (tests/e2e/golden_run_test.cpp); re-recorded with\n"
               "# VELMORA_GOLDEN_RECORD=1. One line a case: the calls made on the board, the\n"
               "# chart and the waterfall and their digest, the traces published and their\n"
               "# digest, the LO box and labels; a few cases keep their last trace in full.\n";
        for (const std::string& line : made)
            out << line << '\n';
        ASSERT_TRUE(out.good()) << file;
        GTEST_SKIP() << "recorded " << made.size() << " lines to " << file;
    }

    std::ifstream in(file);
    ASSERT_TRUE(in.good()) << file;
    const std::vector<std::string> golden = linesOf(in);
    ASSERT_EQ(made.size(), golden.size());
    int differing = 0;
    for (size_t k = 0; k < made.size() && differing < 10; ++k) {
        EXPECT_EQ(made[k], golden[k]);
        differing += made[k] != golden[k] ? 1 : 0;
    }
}

INSTANTIATE_TEST_SUITE_P(EverySpan, GoldenRun,
                         ::testing::Values("Option6", "Option7", "Option8", "Option20", "Option19",
                                           "Option18", "Option17", "Option16", "Option15",
                                           "Option3"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace e2e
