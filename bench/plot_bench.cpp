// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of whole plots on a full-HD picture in memory: the plot engine on eight and on two
// threads beside the plain routine drawing step by step, and two yardsticks measured in the
// same run: QPainter drawing one line per step (what the plot would cost done naively) and the
// point arithmetic alone on one core, scalar, the former vector code and the engine's table
// arithmetic. After the runs a table sets them side by side and checks the speed goals; with
// --threads=8,2,1 they include the engine on one thread against its own arithmetic.
//
// Options besides Google Benchmark's own:
//   --threads=8,2        the engine's thread counts (the first is the "many cores" one)
//   --without_1e9        leave out the billion-step plots
//   --with_plain_1e9     also time the plain routine at a billion steps (half an hour and more)
//   --recording          the surface keeps the record of its plots, as the window's does

#include "curve/Clock.h"
#include "curve/CurveGeometry.h"
#include "curve/PlotRoutine.h"
#include "engine/ImageSurface.h"
#include "engine/StepPoints.h"
#include "engine/StepPointsTable.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

using namespace vyuneta;

namespace {

// Times the curve plots and the arithmetic beneath them as Google Benchmark cases, then prints one
// table and a list of goals from the collected times. takeSettings strips this program's options,
// registerAll turns the constant tables below into named cases, and CollectingReporter files the
// measured times under those names. printSummary builds the same names again to look the times up,
// so plotName, plainName and engineMethod are the only link between a case and its result. A case
// that was not run comes back as a negative time, which ratio, printCell and printGoal pass on as
// "not measured". The order in main matters: options first, then registration, the runs, and the
// summary last.
constexpr int surfaceWidth = 1920;
constexpr int surfaceHeight = 1080;
constexpr double paramStep = 0.5;

// One curve of the comparison. settingsFor hands a, b and c to the plot as fixed radius, rolling
// radius and pen distance; the arithmetic cases pass the same three on directly. The name becomes
// part of the case names.
struct Curve {
    const char* name;
    int a, b, c;
};

// The default model repeats about two thousand segments over and over; the long-segment curve
// rarely repeats one and draws segments of a hundred pixels and more.
constexpr Curve curves[] = {{"default", 50, 50, 50}, {"long", 120, 37, 200}};
// The goals in printSummary ask for 100'000, 10'000'000 and a billion steps by number; dropping
// one of these here turns its goals into "not measured".
constexpr std::int64_t stepCounts[] = {10'000, 100'000, 1'000'000, 10'000'000, 1'000'000'000};
// From this count on a case runs once only, and --without_1e9 leaves it out.
constexpr std::int64_t billion = 1'000'000'000;
// One QPainter line per step takes about 4 us: beyond this the baseline only wastes time.
constexpr std::int64_t naiveStepLimit = 1'000'000;
constexpr DrawStyle styles[] = {DrawStyle::Lines, DrawStyle::Points};
constexpr ColourMode modes[] = {ColourMode::OneColour, ColourMode::Variations};

// Curves whose angles grow fast or huge, for the table arithmetic alone: each should cost at most
// twice the default curve's time per step, at any step count.
struct StepCurve {
    const char* name;
    int a, b, c;
    // The parameter step of this curve alone, used in place of paramStep.
    double step;
};
// These names must differ from those in curves: both kinds are registered as "table/NAME/STEPS",
// and the reporter would mix the times of two cases with one name.
constexpr StepCurve tableCurves[] = {{"huge-step", 50, 50, 50, 1e6},
                                     {"fast-turn", 7, 500, 3, 2.1},
                                     {"large-radii", 1, 500, 500, 0.5},
                                     {"100-30-60", 100, 30, 60, 0.7},
                                     {"slow-turn", 500, 1, 500, 0.013}};
// Each count needs the default curve's table time as the divisor of its goals. registerAll adds
// that case where stepCounts lacks the count, as with 100'000'000.
constexpr std::int64_t tableCurveSteps[] = {100'000'000, 1'000'000'000};

struct Settings {
    // Order counts: printSummary takes the first entry for its "many" column and the second for
    // its "two" column. Further entries are timed but show up only in the goals.
    std::vector<int> threads{8, 2};
    bool billionSteps = true;
    // Has an effect only while billionSteps is true, since registerAll skips the whole
    // billion-step pass otherwise.
    bool plainBillion = false;
    // --recording: the surface keeps the record of its plots, as the window's does.
    bool recording = false;
};

const char* styleName(DrawStyle style) {
    return style == DrawStyle::Lines ? "lines" : "points";
}

const char* modeName(ColourMode mode) {
    return mode == ColourMode::OneColour ? "one" : "varying";
}

// Puts one case into the text fields the plot routine reads. The step "0.5" must stay equal to
// paramStep and the scale 1/1 to the 1.0 in the yardsticks, or plots and yardsticks would no
// longer compute the same points. For 10'000 steps the step box gets "9999", as the counter takes
// 0 to 9999.
CurveSettings settingsFor(const Curve& curve, DrawStyle style, ColourMode mode,
                          std::int64_t steps) {
    CurveSettings settings;
    settings.fixedRadius = curve.a;
    settings.rollingRadius = curve.b;
    settings.penDistance = curve.c;
    settings.paramStep = "0.5";
    settings.scaleNumerator = "1";
    settings.scaleDenominator = "1";
    // The step counter runs from 0 to the number in the box inclusive.
    settings.stepCount = QString::number(steps - 1);
    settings.drawStyle = style;
    settings.curveColour = black;
    settings.variationMode = mode;
    settings.colourBars = {1, 50, 100};
    return settings;
}

// threads 0: the plain routine, the surface drawing step by step.
bool recordPlots = false; // from the settings, for every plot

// Times ris alone: surface and routine are set up once before the loop, and the iterations draw on
// the same surface. Handing the pixels to DoNotOptimize keeps the compiler from dropping the
// drawing.
void benchRis(benchmark::State& state, Curve curve, DrawStyle style, ColourMode mode,
              std::int64_t steps, int threads) {
    ImageSurface surface;
    // Read from the namespace variable, not from the case's arguments, so main must set
    // recordPlots before the cases run.
    surface.setRecording(recordPlots);
    surface.resize(surfaceWidth, surfaceHeight);
    surface.setStepEngineEnabled(threads > 0);
    surface.setThreadCount(threads);
    const SteadyClock clock;
    PlotRoutine routine(clock);
    const CurveSettings settings = settingsFor(curve, style, mode, steps);
    for (auto _ : state) {
        routine.ris(settings, surface);
        benchmark::DoNotOptimize(surface.Image().constBits());
        benchmark::ClobberMemory();
    }
}

// The same points as the plot, each step one QPainter::drawLine with an aliased 1 px pen.
void benchNaive(benchmark::State& state, Curve curve, std::int64_t steps) {
    QImage image(surfaceWidth, surfaceHeight, QImage::Format_RGB32);
    const float w = surfaceWidth, h = surfaceHeight;
    for (auto _ : state) {
        // Clearing is inside the timed loop, so each iteration starts from a white picture and its
        // time includes the fill and the painter's set-up.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(QColor(Qt::black), 1));
        double t = 0;
        SurfacePoint from = surfacePoint(curveOffset(curve.a, curve.b, curve.c, t), 1.0, w, h);
        painter.drawPoint(QPointF(from.x, from.y));
        for (std::int64_t k = 0; k < steps; ++k) {
            // The parameter is summed up, not computed as k * paramStep. Since 0.5 is an exact
            // binary fraction the sum stays exact here: after 1'000'000 steps t is 500'000.
            t += paramStep;
            const SurfacePoint to =
                surfacePoint(curveOffset(curve.a, curve.b, curve.c, t), 1.0, w, h);
            painter.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
            // The end of this line is the start of the next, so each step computes one new point.
            from = to;
        }
        // Ends the painter before the pixels are handed over, so that the cost of finishing counts
        // towards the plot.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}

// The scalar points alone on one core; every point is handed to DoNotOptimize so that none can
// be left out.
void benchArithmetic(benchmark::State& state, Curve curve, std::int64_t steps) {
    const float w = surfaceWidth, h = surfaceHeight;
    for (auto _ : state) {
        double t = 0;
        // The starting point at t = 0 comes on top of the steps, so one iteration computes steps +
        // 1 points, as benchNaive does.
        SurfacePoint p = surfacePoint(curveOffset(curve.a, curve.b, curve.c, t), 1.0, w, h);
        benchmark::DoNotOptimize(p);
        for (std::int64_t k = 0; k < steps; ++k) {
            t += paramStep;
            p = surfacePoint(curveOffset(curve.a, curve.b, curve.c, t), 1.0, w, h);
            benchmark::DoNotOptimize(p);
        }
    }
}

// The engine's vector points alone on one core, in its blocks, for orientation.
void benchVectorArithmetic(benchmark::State& state, Curve curve, std::int64_t steps) {
    // Asks for the vector arithmetic outright, so registerAll registers this case only where
    // vectorArithmeticSupported() holds.
    const StepPoints points(curve.a, curve.b, curve.c, 1.0, surfaceWidth, surfaceHeight,
                            Arithmetic::Vector, Rolling::Outside);
    constexpr std::int64_t block = 1024;
    // The buffers are allocated once, outside the timed loop, and reused for each block.
    std::vector<double> t(block);
    std::vector<float> x(block), y(block);
    for (auto _ : state) {
        double tk = 0;
        for (std::int64_t k = 0; k < steps; k += block) {
            // The last block may be short: 10'000 steps make nine blocks of 1024, which is 9216,
            // and one of 784.
            const std::int64_t n = std::min(block, steps - k);
            // tk runs on across the blocks, so the first block holds 0.5, 1.0 and so on, and the
            // next goes on where it stopped. The point at t = 0 is not computed here.
            for (std::int64_t i = 0; i < n; ++i)
                t[i] = tk += paramStep;
            points.compute(t.data(), static_cast<std::size_t>(n), x.data(), y.data());
            benchmark::DoNotOptimize(x.data());
            benchmark::DoNotOptimize(y.data());
            benchmark::ClobberMemory();
        }
    }
}

// The engine's table arithmetic alone on one core, in its blocks: what its points cost now.
void benchTableArithmetic(benchmark::State& state, Curve curve, std::int64_t steps,
                          double step = paramStep) {
    const StepPoints points(curve.a, curve.b, curve.c, 1.0, surfaceWidth, surfaceHeight,
                            Arithmetic::Vector, Rolling::Outside);
    constexpr std::size_t block = StepPointsTable::maxSteps;
    // One place more than the steps of a block, because t[n] is read after compute as the start of
    // the next block, plus the padding that StepPointsTable asks for. Cutting this down to the
    // block size would put that read past the end.
    const std::size_t room = block + 1 + StepPointsTable::padding;
    std::vector<double> t(room);
    std::vector<float> x(room), y(room);
    std::vector<std::int32_t> ix(room), iy(room);
    for (auto _ : state) {
        // Built inside the timed loop on purpose: setting up the table is part of what the points
        // cost, and it weighs most at small step counts.
        StepPointsTable table(points);
        double tk = 0;
        for (std::int64_t k = 0; k < steps; k += static_cast<std::int64_t>(block)) {
            const auto n = static_cast<std::size_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(block), steps - k));
            table.compute(tk, step, n, 1, t.data(), x.data(), y.data(), ix.data(), iy.data());
            // The parameter value after the block's n steps starts the next block, so the blocks
            // join without a gap or a repeated step.
            tk = t[n];
            benchmark::DoNotOptimize(x.data());
            benchmark::DoNotOptimize(y.data());
            benchmark::ClobberMemory();
        }
    }
}

// Gives names such as "engine8/default/lines/one/10000". Whatever tells two plots apart must be in
// the name, because the reporter gathers times by name alone.
std::string plotName(const std::string& method, const Curve& curve, DrawStyle style,
                     ColourMode mode, std::int64_t steps) {
    return method + "/" + curve.name + "/" + styleName(style) + "/" + modeName(mode) + "/" +
           std::to_string(steps);
}

// printSummary skips the first six characters, the length of "engine", to get the number back; a
// different prefix needs a different offset there.
std::string engineMethod(int threads) {
    return "engine" + std::to_string(threads);
}

// For the yardsticks, which have neither style nor colour: "naive/default/10000".
std::string plainName(const std::string& method, const Curve& curve, std::int64_t steps) {
    return method + "/" + curve.name + "/" + std::to_string(steps);
}

// seconds is a rough forecast that only decides between one run and many. A naive case of
// 1'000'000 steps is forecast at 4 s and runs once; 100'000 steps give 0.4 s and the library
// chooses the count. Wall time is used because processor time of the calling thread would miss the
// engine's other threads.
void finish(benchmark::internal::Benchmark* b, std::int64_t steps, double seconds) {
    b->Unit(benchmark::kMillisecond)->UseRealTime();
    // Long cases run once; the library repeats short ones until they have taken a while.
    if (steps >= billion || seconds > 1.0)
        b->Iterations(1);
}

void registerAll(const Settings& settings) {
    for (const std::int64_t steps : stepCounts) {
        if (steps >= billion && !settings.billionSteps)
            continue;
        for (const Curve& curve : curves) {
            for (const DrawStyle style : styles) {
                for (const ColourMode mode : modes) {
                    // At a billion steps the plain routine needs its own option; the smaller
                    // counts are always registered.
                    if (steps < billion || settings.plainBillion) {
                        finish(benchmark::RegisterBenchmark(
                                   plotName("plain", curve, style, mode, steps).c_str(), benchRis,
                                   curve, style, mode, steps, 0),
                               steps, steps * 70e-9);
                    }
                    // A thread count given twice registers two cases of the same name, whose times
                    // the reporter then pools into one median.
                    for (const int threads : settings.threads) {
                        finish(
                            benchmark::RegisterBenchmark(
                                plotName(engineMethod(threads), curve, style, mode, steps).c_str(),
                                benchRis, curve, style, mode, steps, threads),
                            steps, steps * 10e-9);
                    }
                }
            }
            if (steps <= naiveStepLimit)
                finish(benchmark::RegisterBenchmark(plainName("naive", curve, steps).c_str(),
                                                    benchNaive, curve, steps),
                       steps, steps * 4e-6);
            finish(benchmark::RegisterBenchmark(plainName("arith", curve, steps).c_str(),
                                                benchArithmetic, curve, steps),
                   steps, steps * 70e-9);
            if (vectorArithmeticSupported())
                finish(benchmark::RegisterBenchmark(plainName("vector", curve, steps).c_str(),
                                                    benchVectorArithmetic, curve, steps),
                       steps, steps * 10e-9);
            // paramStep is passed by hand because the default argument of benchTableArithmetic is
            // lost once the library calls it through a function pointer.
            if (vectorArithmeticSupported())
                finish(benchmark::RegisterBenchmark(plainName("table", curve, steps).c_str(),
                                                    benchTableArithmetic, curve, steps, paramStep),
                       steps, steps * 2e-9);
        }
    }
    // Without vector arithmetic there are no table cases, so the goals that need them print "not
    // measured".
    if (!vectorArithmeticSupported())
        return;
    for (const std::int64_t steps : tableCurveSteps) {
        if (steps >= billion && !settings.billionSteps)
            continue;
        // The default curve is the divisor of the goals for tableCurves. At a billion steps the
        // loop above has already registered it, and a second case would share its name; at
        // 100'000'000 it must be added here.
        if (std::find(std::begin(stepCounts), std::end(stepCounts), steps) == std::end(stepCounts))
            finish(benchmark::RegisterBenchmark(plainName("table", curves[0], steps).c_str(),
                                                benchTableArithmetic, curves[0], steps, paramStep),
                   steps, steps * 2e-9);
        for (const StepCurve& c : tableCurves) {
            // Drops the step so that plainName and benchTableArithmetic can be reused; the step
            // travels as a separate argument. The library keeps a copy of this local object until
            // the case runs.
            const Curve curve{c.name, c.a, c.b, c.c};
            finish(benchmark::RegisterBenchmark(plainName("table", curve, steps).c_str(),
                                                benchTableArithmetic, curve, steps, c.step),
                   steps, steps * 4e-9);
        }
    }
}

// Prints the usual lines and keeps every run's time per plot, by case name.
class CollectingReporter final : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a saved run reads plainly.
    CollectingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    // The base class does the printing; the rest only records. GetAdjustedRealTime gives the time
    // of one iteration in the run's unit, so 12.5 in a case reported in ms becomes 0.0125 s and
    // then 12.5 ms again.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // A failed run leaves no time behind, so its case counts as not measured and not as
            // very fast.
            if (run.error_occurred)
                continue;
            // Time per plot in milliseconds, whatever unit the case was reported in.
            const double ms =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
            // The bare registered name. The full run name also carries suffixes such as
            // "/iterations:1" and "/real_time", and the look-ups by plotName and plainName would
            // miss it.
            const std::string& name = run.run_name.function_name;
            // With repetitions there is one iteration run per repetition, followed by aggregates
            // such as mean, median and standard deviation. Of these only the median is kept;
            // mixing the others into times_ would spoil the result.
            if (run.run_type == Run::RT_Iteration)
                times_[name].push_back(ms);
            else if (run.aggregate_name == "median")
                medians_[name] = ms;
        }
    }

    // The median of a case's repetitions, or a negative value when the case did not run.
    double milliseconds(const std::string& name) const {
        // The library's own median goes first, as it is the only time there is when just the
        // aggregates are reported.
        if (const auto it = medians_.find(name); it != medians_.end())
            return it->second;
        const auto it = times_.find(name);
        if (it == times_.end() || it->second.empty())
            return -1;
        // Sorts a copy, since this method is const and must leave the recorded times alone.
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        // With an odd count the middle value, with an even one the mean of the two middle ones: 1,
        // 2, 3, 10 gives (2 + 3) / 2 = 2.5.
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

private:
    // One entry per repetition, in milliseconds; without repetitions there is a single one.
    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> medians_; // reported by the library with repetitions
};

// format must take one double and empty one string, because both go to printf as they are.
void printCell(double value, const char* format, const char* empty = "%10s") {
    if (value < 0)
        std::printf(empty, "-");
    else
        std::printf(format, value);
}

// A missing time is -1 and must not yield a believable quotient: two of them would divide to 1.
// Zero is turned away as well, which rules out a division by zero.
double ratio(double top, double bottom) {
    return top > 0 && bottom > 0 ? top / bottom : -1;
}

// Which side of the limit is good: speed-ups must reach it, times and cost ratios must stay within
// it. The limit itself counts as met both ways.
enum class Goal { AtLeast, AtMost };

// The check for a negative value has to come first, since -1 would otherwise meet an AtMost goal.
void printGoal(const std::string& text, double value, Goal goal, double limit) {
    if (value < 0) {
        std::printf("  %-74s not measured\n", text.c_str());
        return;
    }
    const bool met = goal == Goal::AtMost ? value <= limit : value >= limit;
    std::printf("  %-74s %9.2f  %s\n", text.c_str(), value, met ? "met" : "NOT MET");
}

void printSummary(const CollectingReporter& r, const Settings& settings) {
    // front() needs at least one thread count; takeSettings ends the program when the list is
    // empty.
    const std::string many = engineMethod(settings.threads.front());
    // With a single thread count the name falls back to "engine2". After --threads=8 no such case
    // exists and the column shows dashes; after --threads=2 both columns show the same case.
    const std::string two = engineMethod(settings.threads.size() > 1 ? settings.threads[1] : 2);
    std::printf("\nms per plot (median), 1920 x 1080, step 0.5, scale 1:1, pen 1; plain: the "
                "routine drawing step by step;\n%s / %s: the engine on %s and %s threads; "
                "naive: one QPainter line per step;\narith: the scalar points alone, vector: "
                "the former vector points alone, table: the engine's points alone, all on one "
                "core\n",
                many.c_str(), two.c_str(), many.c_str() + 6, two.c_str() + 6);
    std::printf("%-8s %-6s %-7s %10s %10s %9s %9s %8s %8s %10s %10s %9s %9s\n", "curve", "style",
                "colour", "steps", "plain", many.c_str(), two.c_str(), "x many", "x two", "naive",
                "arith", "vector", "table");
    for (const Curve& curve : curves) {
        for (const DrawStyle style : styles) {
            for (const ColourMode mode : modes) {
                for (const std::int64_t steps : stepCounts) {
                    const double plain =
                        r.milliseconds(plotName("plain", curve, style, mode, steps));
                    const double m = r.milliseconds(plotName(many, curve, style, mode, steps));
                    const double t = r.milliseconds(plotName(two, curve, style, mode, steps));
                    // Leaves out rows without a plot time, such as the billion steps under
                    // --without_1e9 or cases removed by a filter.
                    if (plain < 0 && m < 0 && t < 0)
                        continue;
                    // The yardsticks do not depend on style or colour, so they are shown once per
                    // curve and step count, in the row for lines in one colour.
                    const bool yardsticks =
                        style == DrawStyle::Lines && mode == ColourMode::OneColour;
                    std::printf("%-8s %-6s %-7s %10lld", curve.name, styleName(style),
                                modeName(mode), static_cast<long long>(steps));
                    printCell(plain, " %10.2f");
                    printCell(m, " %9.2f", " %9s");
                    printCell(t, " %9.2f", " %9s");
                    // How many times faster than the plain routine: 700 ms against 100 ms prints
                    // 7.0x. Without a plain time it is a dash.
                    printCell(ratio(plain, m), " %7.1fx", " %8s");
                    printCell(ratio(plain, t), " %7.1fx", " %8s");
                    printCell(yardsticks ? r.milliseconds(plainName("naive", curve, steps)) : -1,
                              " %10.1f");
                    printCell(yardsticks ? r.milliseconds(plainName("arith", curve, steps)) : -1,
                              " %10.2f");
                    printCell(yardsticks ? r.milliseconds(plainName("vector", curve, steps)) : -1,
                              " %9.2f", " %9s");
                    printCell(yardsticks ? r.milliseconds(plainName("table", curve, steps)) : -1,
                              " %9.2f", " %9s");
                    std::printf("\n");
                }
            }
        }
    }

    const auto plot = [&](const std::string& method, const Curve& curve, ColourMode mode,
                          std::int64_t steps) {
        return r.milliseconds(plotName(method, curve, DrawStyle::Lines, mode, steps));
    };
    // A reference into the array, not a copy: the engine1 goal below compares addresses to
    // recognise the default curve, so the loops over curves must go by reference too.
    const Curve& def = curves[0];
    std::printf("\nGoals (lines style)\n");
    for (const Curve& curve : curves) {
        for (const ColourMode mode : modes) {
            const std::string what = std::string(curve.name) + " curve, " + modeName(mode) +
                                     " colour, 1e7 steps: plain / ";
            printGoal(
                what + many + ", at least 6",
                ratio(plot("plain", curve, mode, 10'000'000), plot(many, curve, mode, 10'000'000)),
                Goal::AtLeast, 6);
            printGoal(
                what + two + ", at least 1.7",
                ratio(plot("plain", curve, mode, 10'000'000), plot(two, curve, mode, 10'000'000)),
                Goal::AtLeast, 1.7);
        }
    }
    printGoal("default curve, one colour, 1e7 steps: arith (one core) / " + two + ", at least 2",
              ratio(r.milliseconds(plainName("arith", def, 10'000'000)),
                    plot(two, def, ColourMode::OneColour, 10'000'000)),
              Goal::AtLeast, 2);
    printGoal("default curve, one colour, 1e9 steps: arith (one core) / " + two + ", at least 2",
              ratio(r.milliseconds(plainName("arith", def, billion)),
                    plot(two, def, ColourMode::OneColour, billion)),
              Goal::AtLeast, 2);
    for (const ColourMode mode : modes) {
        const std::string what = std::string("default curve, ") + modeName(mode) + " colour, ";
        printGoal(what + "1e5 steps, " + many + ": ms, under 3", plot(many, def, mode, 100'000),
                  Goal::AtMost, 3);
        // The time is turned from milliseconds into seconds. A case not measured becomes -0.001,
        // which is still negative and so still reads as "not measured".
        printGoal(what + "1e9 steps, " + two + ": s, under 20", plot(two, def, mode, billion) / 1e3,
                  Goal::AtMost, 20);
        printGoal(what + "1e9 steps, " + many + ": s, under 5",
                  plot(many, def, mode, billion) / 1e3, Goal::AtMost, 5);
    }
    for (const Curve& curve : curves) {
        const std::string what = std::string(curve.name) + " curve, 1e9 steps: ";
        printGoal(what + "vector / table arithmetic, at least 4",
                  ratio(r.milliseconds(plainName("vector", curve, billion)),
                        r.milliseconds(plainName("table", curve, billion))),
                  Goal::AtLeast, 4);
        for (const int threads : settings.threads) {
            if (threads != 1)
                continue;
            // Only the default curve has a real limit here. The long one gets 1e9, so that its
            // value is printed without in practice ever failing.
            printGoal(what + "engine1 / table arithmetic, one colour" +
                          (&curve == &def ? ", at most 3" : ", for orientation"),
                      ratio(plot("engine1", curve, ColourMode::OneColour, billion),
                            r.milliseconds(plainName("table", curve, billion))),
                      Goal::AtMost, &curve == &def ? 3 : 1e9);
        }
    }
    // Sets each difficult curve against the default curve at the same step count, which makes the
    // ratio of the times also the ratio per step.
    for (const std::int64_t steps : tableCurveSteps) {
        for (const StepCurve& c : tableCurves) {
            const Curve curve{c.name, c.a, c.b, c.c};
            char what[120];
            std::snprintf(what, sizeof what,
                          "%d,%d,%d step %g, %.0e steps: table / the default curve's, at most 2",
                          c.a, c.b, c.c, c.step, static_cast<double>(steps));
            printGoal(what,
                      ratio(r.milliseconds(plainName("table", curve, steps)),
                            r.milliseconds(plainName("table", def, steps))),
                      Goal::AtMost, 2);
        }
    }
    // No plot on the engine slower than the plain routine: the least of plain / engine over
    // every case measured.
    double least = -1;
    std::string leastCase;
    for (const std::int64_t steps : stepCounts) {
        for (const Curve& curve : curves) {
            for (const DrawStyle style : styles) {
                for (const ColourMode mode : modes) {
                    const double plain =
                        r.milliseconds(plotName("plain", curve, style, mode, steps));
                    for (const int threads : settings.threads) {
                        const std::string name =
                            plotName(engineMethod(threads), curve, style, mode, steps);
                        const double q = ratio(plain, r.milliseconds(name));
                        // A ratio of -1 means that one of the two times is missing, and it must
                        // not win as the smallest. A negative least means nothing has been found
                        // yet.
                        if (q > 0 && (least < 0 || q < least)) {
                            least = q;
                            leastCase = name;
                        }
                    }
                }
            }
        }
    }
    // Billion-step plots enter this only with --with_plain_1e9, as without a plain time they have
    // no ratio. If no pair was measured, least is still -1.
    printGoal("every engine case: plain / engine, at least 1 (least: " + leastCase + ")", least,
              Goal::AtLeast, 1);
    std::printf("  peak memory, 1e9 against 1e4 steps: see bench/peak_memory.sh\n");
}

// Takes this program's own options out of argv.
Settings takeSettings(int& argc, char** argv) {
    Settings settings;
    // argv[0] stays in place. Arguments that are not this program's own move down over those taken
    // out, so "prog --recording --benchmark_filter=x" leaves argc at 2.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strncmp(arg, "--threads=", 10) == 0) {
            // The list replaces the default counts, and a later --threads replaces an earlier one.
            settings.threads.clear();
            for (const char* p = arg + 10; *p != '\0';) {
                char* end = nullptr;
                const long n = std::strtol(p, &end, 10);
                // end == p means that no number was found. "8x" reads 8, moves on to "x" and stops
                // here with the message; "8," passes, because the text ends after the comma.
                if (end == p || n < 1 || n > 256) {
                    std::fprintf(stderr,
                                 "--threads takes whole numbers from 1 to 256, "
                                 "separated by commas: %s\n",
                                 arg);
                    std::exit(1);
                }
                settings.threads.push_back(static_cast<int>(n));
                p = *end == ',' ? end + 1 : end;
            }
            // Reached with an empty list for a bare "--threads=", where the loop above never
            // starts.
            if (settings.threads.empty()) {
                std::fprintf(stderr, "--threads needs at least one thread count\n");
                std::exit(1);
            }
        } else if (std::strcmp(arg, "--without_1e9") == 0) {
            settings.billionSteps = false;
        } else if (std::strcmp(arg, "--with_plain_1e9") == 0) {
            settings.plainBillion = true;
        } else if (std::strcmp(arg, "--recording") == 0) {
            settings.recording = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return settings;
}

} // namespace

int main(int argc, char** argv) {
    // Must come before Initialize and the check for unrecognized arguments, which would otherwise
    // end the program over options such as --recording.
    const Settings settings = takeSettings(argc, argv);
    recordPlots = settings.recording;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerAll(settings);
    CollectingReporter reporter;
    // The reporter serves as the display during the runs and is read afterwards, so it has to
    // outlive this call.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The goals are printed for the reader only; a goal that is not met leaves the exit code at 0.
    printSummary(reporter, settings);
    benchmark::Shutdown();
    return 0;
}
