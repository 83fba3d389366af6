#include <vector>

#include "recording/replay.h"
#include "sim_window.h"

namespace e2e {
namespace {

// The traces a window publishes, in order.
class TraceLog : public velmora::TraceSink {
  public:
    void traceMade(const velmora::Trace& trace) override { traces.push_back(trace); }
    std::vector<velmora::Trace> traces;
};

class RecordedSweep : public SimWindow {
  protected:
    // Two 1.53 MHz sweeps from 1 MHz, then a trace of the 96 KHz span (each of its captures at
    // an LO of its own), logging the traces.
    std::vector<velmora::Trace> sweepTwice() {
        TraceLog log;
        window->context().traces.add(log);
        setLo(1e6);
        panel->click("Option17");
        panel->click("Command25");
        panel->click("Command25");
        panel->click("Option8");
        setLo(1.2e6);
        for (int pass = 0; pass < 6; ++pass)
            panel->click("btnStart");
        window->context().traces.remove(log);
        EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
        return log.traces;
    }
};

// Recorded on the simulated receiver and replayed, a sweep's traces are the original's, point
// for point: the replay plays each LO's buffers in the order the sweep captured them.
TEST_F(RecordedSweep, AReplayedSweepShowsTheOriginalTracesPointForPoint) {
    sim::Scene scene;
    scene.signals.push_back({1.3e6 + 1234.5, -30, 0, 0});
    scene.signals.push_back({2.1e6 + 777, -45, 0, 0});
    scene.signals.push_back({1.2e6 + 9000, -50, 0, 0});
    start(scene);
    const std::string file = (folder_ / "sweep").string();
    std::string error;
    ASSERT_TRUE(window->recording().start(file, error)) << error;
    const std::vector<velmora::Trace> original = sweepTwice();
    window->recording().stop();
    ASSERT_GT(original.size(), 100u);

    window.reset();
    controls.reset();
    recording::startReplay(file + ".sigmf-meta");
    const std::string binFolder =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    controls =
        std::make_unique<velmora::LoadedControls>(host, binFolder, recording::kTransportName);
    window = apptest::makeTestInstrument(
        host, controls->controls(), [] { return recording::makeSoundInput(false); },
        folder_.string(), false);
    panel = &window->panel();
    window->startUp();
    const std::vector<velmora::Trace> replayed = sweepTwice();
    recording::stopReplay();

    ASSERT_EQ(replayed.size(), original.size());
    for (size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(replayed[i].kind, original[i].kind) << "trace " << i;
        EXPECT_EQ(replayed[i].startHz, original[i].startHz) << "trace " << i;
        EXPECT_EQ(replayed[i].filled, original[i].filled) << "trace " << i;
        EXPECT_EQ(replayed[i].levels, original[i].levels) << "trace " << i;
    }
}

}  // namespace
}  // namespace e2e
