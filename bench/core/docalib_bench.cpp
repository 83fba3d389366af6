// One processing pass of each narrow-span state on controls that do nothing, so the figure is
// the program's own work: windowing, the transform, levels, averaging, reduction and labels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "core/main_panel.h"
#include "core/main_window.h"

namespace {

class NullControl : public automation::Dispatch {
  public:
    automation::Variant invoke(automation::DispId, automation::InvokeKind,
                               std::span<const automation::Variant>) override {
        return automation::Variant::fromI4(0);
    }
};

class NullHost : public velmora::WindowHost {
  public:
    void doEvents() override {}
    void waitForEvents(int) override {}
    void messageBox(std::string_view, std::string_view, velmora::MessageIcon) override {}
    std::optional<std::string> openFileDialog(std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::optional<std::string> saveFileDialog(std::string_view, std::string_view) override {
        return std::nullopt;
    }
    void endProgram() override {}
    bool setClipboardImage(const raster::Bitmap&) override { return false; }
    void aboutBox(std::string_view, std::string_view, std::string_view) override {}
};

struct Window {
    Window() : panel(velmora::makeMainPanel()) {
        window = std::make_unique<velmora::MainWindow>(
            *panel, velmora::ControlHandles{&usb, &chart, &waterfall}, host, nullptr, "/nonexistent");
        window->acquisition().Form_Load();
        panel->setText("Text2", "24,456,897");
        // A tone over a little noise on I.
        uint32_t x = 1;
        for (int n = 0; n < 1024; ++n) {
            x = x * 1664525u + 1013904223u;
            const double noise = static_cast<int32_t>(x >> 20) - 2048;
            window->st().RawBuf[2 * n] =
                static_cast<int16_t>(std::lround(16000 * std::cos(0.3 * n) + noise));
        }
    }
    NullControl usb, chart, waterfall;
    NullHost host;
    std::unique_ptr<velmora::PanelModel> panel;
    std::unique_ptr<velmora::MainWindow> window;
};

Window& sharedWindow() {
    static Window w;
    return w;
}

void BM_docalib(benchmark::State& state) {
    Window& w = sharedWindow();
    const auto calState = static_cast<int16_t>(state.range(0));
    w.panel->setCheckValue("Check5", calState == 11 ? 1 : 0);
    w.panel->select("Option10");  // "med" averaging: the full arithmetic of a pass
    for (auto _ : state) {
        w.window->st().CalState = calState;
        w.window->acquisition().docalib();
        benchmark::DoNotOptimize(w.window->st().Disp.data());
    }
}
BENCHMARK(BM_docalib)
    ->ArgName("CalState")
    ->Arg(10)
    ->Arg(11)
    ->Arg(20)
    ->Arg(21)
    ->Arg(22)
    ->Arg(40)
    ->Arg(41)
    ->Arg(42)
    ->Arg(43)
    ->Arg(44)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
