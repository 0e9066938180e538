// Speed of a whole plot on a full-HD picture in memory, beside two yardsticks measured in the
// same run: QPainter drawing one line per step (what the plot would cost done naively) and the
// point arithmetic alone (what no drawing method can beat). After the runs a table sets them
// side by side and checks the speed goals.

#include "curve/Clock.h"
#include "curve/CurveGeometry.h"
#include "curve/PlotRoutine.h"
#include "platform/ImageSurface.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

using namespace vyuneta;

namespace {

constexpr int surfaceWidth = 1920;
constexpr int surfaceHeight = 1080;
constexpr double paramStep = 0.5;

struct Curve {
    const char* name;
    int a, b, c;
};

// The default model repeats about two thousand segments over and over; the long-segment curve
// rarely repeats one and draws segments of a hundred pixels and more.
constexpr Curve curves[] = {{"default", 50, 50, 50}, {"long", 120, 37, 200}};
constexpr std::int64_t stepCounts[] = {10'000, 100'000, 1'000'000, 10'000'000};
// One QPainter line per step takes about 4 us: beyond this the baseline only wastes time.
constexpr std::int64_t naiveStepLimit = 1'000'000;

const char* styleName(DrawStyle style) {
    return style == DrawStyle::Lines ? "lines" : "points";
}

PlotControls controlsFor(const Curve& curve, DrawStyle style, std::int64_t steps) {
    PlotControls controls;
    controls.slider1 = curve.a;
    controls.slider2 = curve.b;
    controls.slider3 = curve.c;
    controls.text4 = "0.5";
    controls.text5 = "1";
    controls.text6 = "1";
    // The step counter runs from 0 to the number in the box inclusive.
    controls.text8 = QString::number(steps - 1);
    controls.style = style;
    controls.picture1 = black;
    return controls;
}

void benchRis(benchmark::State& state, Curve curve, DrawStyle style, std::int64_t steps) {
    ImageSurface surface(surfaceWidth, surfaceHeight);
    const SteadyClock clock;
    PlotRoutine routine(clock);
    const PlotControls controls = controlsFor(curve, style, steps);
    for (auto _ : state) {
        routine.ris(controls, surface);
        benchmark::DoNotOptimize(surface.Image().constBits());
        benchmark::ClobberMemory();
    }
}

// The same points as the plot, each step one QPainter::drawLine with an aliased 1 px pen.
void benchNaive(benchmark::State& state, Curve curve, std::int64_t steps) {
    QImage image(surfaceWidth, surfaceHeight, QImage::Format_RGB32);
    const float w = surfaceWidth, h = surfaceHeight;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(QColor(Qt::black), 1));
        double t = 0;
        SurfacePoint from = surfacePoint(curveOffset(curve.a, curve.b, curve.c, t), 1.0, w, h);
        painter.drawPoint(QPointF(from.x, from.y));
        for (std::int64_t k = 0; k < steps; ++k) {
            t += paramStep;
            const SurfacePoint to =
                surfacePoint(curveOffset(curve.a, curve.b, curve.c, t), 1.0, w, h);
            painter.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
            from = to;
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}

// The points alone; every point is handed to DoNotOptimize so that none can be left out.
void benchArithmetic(benchmark::State& state, Curve curve, std::int64_t steps) {
    const float w = surfaceWidth, h = surfaceHeight;
    for (auto _ : state) {
        double t = 0;
        SurfacePoint p = surfacePoint(curveOffset(curve.a, curve.b, curve.c, t), 1.0, w, h);
        benchmark::DoNotOptimize(p);
        for (std::int64_t k = 0; k < steps; ++k) {
            t += paramStep;
            p = surfacePoint(curveOffset(curve.a, curve.b, curve.c, t), 1.0, w, h);
            benchmark::DoNotOptimize(p);
        }
    }
}

std::string caseName(const char* method, const Curve& curve, std::int64_t steps) {
    return std::string(method) + "/" + curve.name + "/" + std::to_string(steps);
}

void registerAll() {
    for (const Curve& curve : curves) {
        for (const std::int64_t steps : stepCounts) {
            for (const DrawStyle style : {DrawStyle::Lines, DrawStyle::Points}) {
                auto* b = benchmark::RegisterBenchmark(
                    caseName((std::string("ris_") + styleName(style)).c_str(), curve, steps)
                        .c_str(),
                    benchRis, curve, style, steps);
                b->Unit(benchmark::kMillisecond);
                if (steps >= 10'000'000)
                    b->Iterations(1);
            }
            if (steps <= naiveStepLimit) {
                auto* b = benchmark::RegisterBenchmark(caseName("naive", curve, steps).c_str(),
                                                       benchNaive, curve, steps);
                b->Unit(benchmark::kMillisecond);
                if (steps >= 1'000'000)
                    b->Iterations(1);
            }
            auto* b = benchmark::RegisterBenchmark(caseName("arithmetic", curve, steps).c_str(),
                                                   benchArithmetic, curve, steps);
            b->Unit(benchmark::kMillisecond);
            if (steps >= 10'000'000)
                b->Iterations(1);
        }
    }
}

// Prints the usual lines and keeps every run's time per plot, by case name.
class CollectingReporter final : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a saved run reads plainly.
    CollectingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // Time per plot in milliseconds, whatever unit the case was reported in.
            const double ms =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration)
                times_[name].push_back(ms);
            else if (run.aggregate_name == "median")
                medians_[name] = ms;
        }
    }

    // The median of a case's repetitions, or a negative value when the case did not run.
    double milliseconds(const std::string& name) const {
        if (const auto it = medians_.find(name); it != medians_.end())
            return it->second;
        const auto it = times_.find(name);
        if (it == times_.end() || it->second.empty())
            return -1;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

private:
    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> medians_; // reported by the library with repetitions
};

void printCell(double value, const char* format) {
    if (value < 0)
        std::printf("%10s", "-");
    else
        std::printf(format, value);
}

enum class Goal { AtLeast, AtMost };

void printGoal(const char* text, double value, Goal goal, double limit) {
    if (value < 0) {
        std::printf("  %-58s not measured\n", text);
        return;
    }
    const bool met = goal == Goal::AtMost ? value <= limit : value >= limit;
    std::printf("  %-58s %8.2f  %s\n", text, value, met ? "met" : "NOT MET");
}

void printSummary(const CollectingReporter& r) {
    std::printf("\nms per plot (median of repetitions), 1920 x 1080, step 0.5, scale 1:1, one "
                "colour, one thread\n");
    std::printf("%-8s %9s %10s %10s %10s %10s %10s %10s\n", "curve", "steps", "ris lines",
                "ris points", "naive", "arith", "naive/ris", "ris/arith");
    for (const Curve& curve : curves) {
        for (const std::int64_t steps : stepCounts) {
            const double lines = r.milliseconds(caseName("ris_lines", curve, steps));
            const double points = r.milliseconds(caseName("ris_points", curve, steps));
            const double naive = r.milliseconds(caseName("naive", curve, steps));
            const double arith = r.milliseconds(caseName("arithmetic", curve, steps));
            std::printf("%-8s %9lld", curve.name, static_cast<long long>(steps));
            printCell(lines, " %10.2f");
            printCell(points, " %10.2f");
            printCell(naive, " %10.1f");
            printCell(arith, " %10.2f");
            printCell(lines > 0 && naive > 0 ? naive / lines : -1, " %9.1fx");
            printCell(lines > 0 && arith > 0 ? lines / arith : -1, " %9.2fx");
            std::printf("\n");
        }
    }
    const auto ratio = [&](const char* top, const char* bottom, const Curve& curve,
                           std::int64_t steps) {
        const double a = r.milliseconds(caseName(top, curve, steps));
        const double b = r.milliseconds(caseName(bottom, curve, steps));
        return a > 0 && b > 0 ? a / b : -1;
    };
    const Curve& def = curves[0];
    const Curve& lng = curves[1];
    std::printf("\nGoals (lines style)\n");
    printGoal("default curve, 1e6 steps: naive / ris, at least 20",
              ratio("naive", "ris_lines", def, 1'000'000), Goal::AtLeast, 20);
    printGoal("default curve, 1e6 steps: ris / arithmetic, at most 2",
              ratio("ris_lines", "arithmetic", def, 1'000'000), Goal::AtMost, 2);
    printGoal("long-segment curve, 1e6 steps: naive / ris, at least 6",
              ratio("naive", "ris_lines", lng, 1'000'000), Goal::AtLeast, 6);
    printGoal("default curve, 1e5 steps: ms per plot, under 10",
              r.milliseconds(caseName("ris_lines", def, 100'000)), Goal::AtMost, 10);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerAll();
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter);
    benchmark::Shutdown();
    return 0;
}
