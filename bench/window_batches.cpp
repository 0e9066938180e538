// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's answering during a plot costs: the same plots on a full-HD picture in
// memory drawn in one run, as the renderer draws them, and in the batches of a few hundredths of
// a second with a pause between them at which the window takes a picture of the plot so far
// (here an empty pause; an idle round of the event loop is measured apart).

#include "curve/Clock.h"
#include "curve/PlotRoutine.h"
#include "engine/ImageSurface.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

using namespace vyuneta;

namespace {

struct Curve {
    const char* name;
    int a, b, c;
    DrawStyle style;
    ColourMode mode;
};

// The default model, which repeats its segments; a curve of long segments; varying colours.
constexpr Curve curves[] = {
    {"default-lines-one", 50, 50, 50, DrawStyle::Lines, ColourMode::OneColour},
    {"long-lines-one", 120, 37, 200, DrawStyle::Lines, ColourMode::OneColour},
    {"default-lines-varying", 50, 50, 50, DrawStyle::Lines, ColourMode::Variations},
    {"long-points-varying", 120, 37, 200, DrawStyle::Points, ColourMode::Variations},
};
constexpr std::int64_t stepCounts[] = {1'000'000, 100'000'000};

void benchPlot(benchmark::State& state, Curve curve, std::int64_t steps, bool batched) {
    ImageSurface surface(1920, 1080);
    surface.setRecording(std::getenv("NO_RECORDING") == nullptr); // as the window's surface
    const SteadyClock clock;
    PlotRoutine routine(clock);
    std::int64_t pauses = 0;
    if (batched)
        routine.setPauseHandler([&pauses](const PlotProgress&) { ++pauses; });
    CurveSettings settings;
    settings.fixedRadius = curve.a;
    settings.rollingRadius = curve.b;
    settings.penDistance = curve.c;
    settings.stepCount = QString::number(steps - 1);
    settings.drawStyle = curve.style;
    settings.variationMode = curve.mode;
    settings.colourBars = {1, 50, 100};
    for (auto _ : state) {
        routine.ris(settings, surface);
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
    state.counters["pauses"] =
        benchmark::Counter(static_cast<double>(pauses), benchmark::Counter::kAvgIterations);
}

void benchIdleEvents(benchmark::State& state) {
    for (auto _ : state)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (const Curve& curve : curves)
        for (const std::int64_t steps : stepCounts)
            for (const bool batched : {false, true}) {
                const std::string name = std::string(curve.name) + "/" + std::to_string(steps) +
                                         (batched ? "/batched" : "/one-run");
                benchmark::RegisterBenchmark(name.c_str(), benchPlot, curve, steps, batched)
                    ->Unit(benchmark::kMillisecond)
                    ->MeasureProcessCPUTime()
                    ->UseRealTime();
            }
    benchmark::RegisterBenchmark("idle-event-loop-round", benchIdleEvents);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
