// The drawing work of one captured buffer on a chart-sized layer; each figure is to be read
// against the 21.3 ms between two buffers.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "raster/painter.h"

namespace {

// Times four drawing operations separately, each on layers of 512 by 261 pixels made before its
// loop. The layers are not reset between iterations, so an operation works on what the previous
// one left. The polyline takes its points from traceRows, while the other three start from layers
// of a single colour.
constexpr int kWidth = 512;
constexpr int kHeight = 261;

// A noisy trace: rows spread over the whole height, as a spectrum with noise draws them.
std::vector<int> traceRows() {
    std::vector<int> rows(kWidth);
    uint32_t state = 12345;
    for (int& row : rows) {
        // The unsigned product wraps modulo 2^32 by design, and the shift drops the low bits,
        // which repeat after short periods. The first step gives 87628868, shifted 342300, and
        // modulo 261 row 129; rows stay within 0 to 260.
        state = state * 1664525u + 1013904223u;
        row = static_cast<int>((state >> 8) % kHeight);
    }
    return rows;
}

void Polyline512(benchmark::State& state) {
    raster::Bitmap layer(kWidth, kHeight);
    raster::Painter painter(layer);
    painter.setPen({0x00FF00, static_cast<int>(state.range(0))});
    const std::vector<int> rows = traceRows();
    for (auto _ : state) {
        // Starts again at the left edge, so no line runs back from the last point; the loop then
        // draws 511 segments.
        painter.moveTo(0, rows[0]);
        for (int x = 1; x < kWidth; ++x) {
            painter.lineTo(x, rows[x]);
        }
        benchmark::DoNotOptimize(layer.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Polyline512)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void ScrollOneColumn(benchmark::State& state) {
    raster::Bitmap layer(kWidth, kHeight, 0x123456);
    for (auto _ : state) {
        raster::scroll(layer, -1, 0);
        benchmark::DoNotOptimize(layer.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ScrollOneColumn)->Unit(benchmark::kMicrosecond);

void AndCopy(benchmark::State& state) {
    raster::Bitmap screen(kWidth, kHeight, 0x00FF00);
    const raster::Bitmap overlay(kWidth, kHeight, 0xC0C0C0);
    for (auto _ : state) {
        raster::andCopy(screen, overlay);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(AndCopy)->Unit(benchmark::kMicrosecond);

void Blend(benchmark::State& state) {
    raster::Bitmap traces(kWidth, kHeight, 0x00FF00);
    const raster::Bitmap fade(kWidth, kHeight, 0xFFFFFF);
    for (auto _ : state) {
        // Both layers have the same size, so the full rectangle at 0, 0 covers the whole of
        // traces.
        raster::blend(traces, 0, 0, fade, fade.rect(), 64);
        benchmark::DoNotOptimize(traces.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Blend)->Unit(benchmark::kMicrosecond);

}  // namespace
