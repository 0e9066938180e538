// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/Clock.h"
#include "curve/ColourVariation.h"
#include "curve/CurveGeometry.h"
#include "curve/PlotRoutine.h"
#include "engine/AvailableCores.h"
#include "engine/ImageSurface.h"
#include "engine/ParameterSum.h"
#include "engine/StepPoints.h"
#include "engine/StepPointsTable.h"
#include "support/FakeClock.h"

#include <QImage>
#include <QTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <sched.h>

using namespace vyuneta;
using test::FakeClock;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// How the engine is set up for one comparison.
struct EngineSetup {
    const char* name;
    int threads;
    bool vector;
};
// Eight threads share runs of varying colours out even on a machine with fewer cores; one and
// two draw short runs straight into the picture.
const EngineSetup setups[] = {{"all cores", 0, true},
                              {"eight threads", 8, true},
                              {"one thread", 1, true},
                              {"two threads", 2, true},
                              {"scalar arithmetic", 0, false}};

constexpr Colour background = Colour::fromRgb(10, 20, 30);

struct Picture {
    QImage image;
    std::int64_t steps = 0;
};

// The plot on a fresh surface; engine null: the plain routine, step by step.
Picture plot(const CurveSettings& controls, int penWidth, QSize size, const EngineSetup* engine,
             const Clock& clock = SteadyClock(), bool autoRedraw = true) {
    ImageSurface surface(size.width(), size.height());
    surface.setDrawWidth(penWidth);
    surface.setBackColor(background);
    surface.setAutoRedraw(autoRedraw);
    surface.setStepEngineEnabled(engine != nullptr);
    if (engine) {
        surface.setThreadCount(engine->threads);
        surface.setVectorArithmetic(engine->vector);
    }
    PlotRoutine routine(clock);
    routine.ris(controls, surface);
    return {surface.Image(), routine.stepsDrawn()};
}

// Where two pictures differ, for the failure message.
QString firstDifference(const QImage& a, const QImage& b) {
    int count = 0;
    QString first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (count++ == 0)
                    first = QString("(%1, %2): %3 instead of %4")
                                .arg(x)
                                .arg(y)
                                .arg(a.pixel(x, y), 8, 16)
                                .arg(b.pixel(x, y), 8, 16);
            }
    return QString("%1 pixels differ, first %2").arg(count).arg(first);
}

void comparePictures(const QImage& engine, const QImage& plain, const char* setup) {
    QVERIFY2(engine == plain, qPrintable(QString(setup) + ": " + firstDifference(engine, plain)));
}

CurveSettings curve(int a, int b, int c, const char* step, const char* n, const char* d,
                    const char* steps) {
    CurveSettings controls;
    controls.fixedRadius = a;
    controls.rollingRadius = b;
    controls.penDistance = c;
    controls.paramStep = step;
    controls.scaleNumerator = n;
    controls.scaleDenominator = d;
    controls.circleRadius = "6";
    controls.stepCount = steps;
    controls.curveColour = Colour::fromRgb(200, 30, 90);
    controls.colourBars = {1, 50, 100};
    return controls;
}

CurveSettings inside(CurveSettings controls) {
    controls.rolling = Rolling::Inside;
    return controls;
}

std::uint64_t bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

} // namespace

Q_DECLARE_METATYPE(vyuneta::CurveSettings)
Q_DECLARE_METATYPE(vyuneta::Rolling)

class TestPlotEngine : public QObject {
    Q_OBJECT
private slots:
    void engineDrawsThePlainRoutinesPixels_data();
    void engineDrawsThePlainRoutinesPixels();
    void timedPlotDrawsThePlainRoutinesPixels_data();
    void timedPlotDrawsThePlainRoutinesPixels();
    void timedPlotDrawsManyPassesBetweenClockChecks();
    void plotsInTurnOnOneSurfaceDrawThePlainRoutinesPixels();

    void advanceParameterMatchesRepeatedAddition_data();
    void advanceParameterMatchesRepeatedAddition();
    void vectorPointsEqualScalarPoints_data();
    void vectorPointsEqualScalarPoints();
    void vectorArithmeticAtRoundingBoundaries_data();
    void vectorArithmeticAtRoundingBoundaries();
    void tablePointsEqualPlainPoints_data();
    void tablePointsEqualPlainPoints();
    void tableWithoutItsBoundMissesFloors();
    void tableKeepsItsSpeedAtHugeAngles_data();
    void tableKeepsItsSpeedAtHugeAngles();
    void threadsFollowTheAffinityMask();
    void switchTurnsTheVectorCodeOff();

    void lastCounterValueStaysFinite_data();
    void lastCounterValueStaysFinite();
};

void TestPlotEngine::engineDrawsThePlainRoutinesPixels_data() {
    QTest::addColumn<CurveSettings>("controls");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<QSize>("size");
    struct Curve {
        const char* name;
        CurveSettings controls;
    };
    // Short segments repeated over and over; long ones leaving the surface; a mirroring
    // negative scale off the pixel grid with a negative step; a curve mostly outside.
    const Curve curves[] = {
        {"default curve", curve(50, 50, 50, "0.5", "1", "1", "30000")},
        {"long segments leaving the surface", curve(120, 37, 200, "0.5", "1", "1", "30000")},
        {"scale -3:2, step -0.37", curve(30, 7, 45, "-0.37", "-3", "2", "30000")},
        {"mostly outside, scale 5", curve(200, 50, 300, "0.5", "5", "1", "20000")},
        {"inside 96, 36, 30", inside(curve(96, 36, 30, "0.5", "1", "1", "30000"))},
        {"inside, B > A, scale 3:2, step -0.37",
         inside(curve(40, 130, 60, "-0.37", "3", "2", "20000"))}};
    const std::pair<DrawStyle, const char*> styles[] = {{DrawStyle::Lines, "lines"},
                                                        {DrawStyle::Points, "points"},
                                                        {DrawStyle::Circles, "circles"}};
    const std::pair<ColourMode, const char*> modes[] = {{ColourMode::OneColour, "one colour"},
                                                        {ColourMode::Variations, "variations"}};
    // An odd width puts the centre on a half pixel.
    const QSize size(301, 201);
    for (const Curve& c : curves)
        for (const auto& [style, styleName] : styles)
            for (const auto& [mode, modeName] : modes)
                for (const int pen : {1, 5}) {
                    CurveSettings controls = c.controls;
                    controls.drawStyle = style;
                    controls.variationMode = mode;
                    QTest::addRow("%s, %s, %s, pen %d", c.name, styleName, modeName, pen)
                        << controls << pen << size;
                }

    CurveSettings onePoint = curve(1, 0, 0, "0.5", "1", "1", "20000");
    onePoint.variationMode = ColourMode::Variations;
    QTest::newRow("one point drawn over and over, variations") << onePoint << 1 << size;
    QTest::newRow("zero step: every step at the start point")
        << curve(50, 50, 50, "0", "1", "1", "9000") << 1 << size;
    QTest::newRow("no steps") << curve(50, 50, 50, "0.5", "1", "1", "-1") << 1 << size;
    QTest::newRow("inside, B = A: every step at the point (C, 0)")
        << inside(curve(50, 50, 50, "0.5", "1", "1", "5000")) << 1 << size;
    QTest::newRow("one step") << curve(50, 50, 50, "0.5", "1", "1", "0") << 1 << size;
    QTest::newRow("steps not a multiple of the blocks")
        << curve(70, 20, 90, "0.3", "1", "1", "12345.7") << 1 << size;
    CurveSettings fast = curve(90, 13, 120, "2.9", "2", "3", "40000");
    fast.variationMode = ColourMode::Variations;
    QTest::newRow("large step, colours changing every step") << fast << 1 << size;
    // Long enough that two threads would share its pixels, seldom repeating a segment: drawn
    // in order on one thread.
    for (const auto& [mode, modeName] :
         {std::pair{ColourMode::OneColour, "one colour"}, {ColourMode::Variations, "variations"}}) {
        CurveSettings seldom = curve(120, 37, 200, "0.5", "1", "1", "99999");
        seldom.variationMode = mode;
        QTest::addRow("100000 steps seldom repeating a segment, %s", modeName)
            << seldom << 1 << QSize(640, 480);
    }
    // Angles past 2^45 within the first steps, where the plain formula's own roundings of the
    // angles are far larger than the table's first bound: the table's finer check decides.
    for (const auto& [style, styleName] :
         {std::pair{DrawStyle::Points, "points"}, {DrawStyle::Lines, "lines"}}) {
        CurveSettings huge = curve(50, 50, 50, "1e12", "1", "1", "30000");
        huge.drawStyle = style;
        QTest::addRow("step 1e12, huge angles at once, %s", styleName) << huge << 1 << size;
        CurveSettings turning = curve(7, 500, 3, "3e9", "1", "1", "30000");
        turning.drawStyle = style;
        turning.variationMode = ColourMode::Variations;
        QTest::addRow("7, 500, 3 step 3e9, variations, %s", styleName) << turning << 1 << size;
    }
    // One-pixel dots over many tasks of every thread, each thread's dots partly on pixels that
    // others set (or numbered) before.
    for (const auto& [mode, modeName] :
         {std::pair{ColourMode::OneColour, "one colour"}, {ColourMode::Variations, "variations"}}) {
        CurveSettings dots = curve(120, 37, 200, "0.5", "1", "1", "400000");
        dots.drawStyle = DrawStyle::Points;
        dots.variationMode = mode;
        QTest::addRow("400000 dots, %s", modeName) << dots << 1 << size;
    }
    // Long segments of a curve of large radii filling the picture many times over: most of them
    // cross tiles that every pixel of is set already, in both directions along both axes.
    for (const auto& [mode, modeName] :
         {std::pair{ColourMode::OneColour, "one colour"}, {ColourMode::Variations, "variations"}}) {
        CurveSettings large = curve(1, 500, 500, "0.5", "1", "4", "150000");
        large.variationMode = mode;
        QTest::addRow("long segments over settled tiles, %s", modeName) << large << 1 << size;
    }
    // Long enough for phase order: rows of steps nearly a whole number of periods apart, each
    // block's segments compared with the block's above; steps not exact in binary, whose
    // increment of t changes from one binade to the next, and a run cut into parts where t
    // reaches powers of two.
    QTest::newRow("phase order, step 0.3")
        << curve(50, 50, 50, "0.3", "1", "1", "400000") << 1 << size;
    QTest::newRow("phase order, 100, 30, 60 step 0.7")
        << curve(100, 30, 60, "0.7", "1", "1", "400000") << 1 << size;
    CurveSettings inside = curve(100, 30, 60, "0.7", "1", "1", "400000");
    inside.rolling = Rolling::Inside;
    QTest::newRow("phase order, inside curve 100, 30, 60 step 0.7") << inside << 1 << size;
    QTest::newRow("phase order over binades of t, step 0.7")
        << curve(50, 50, 50, "0.7", "1", "1", "5000000") << 1 << size;
    QTest::newRow("full-size surface")
        << curve(120, 37, 200, "0.5", "2", "1", "60000") << 1 << QSize(1920, 1080);
    QTest::newRow("empty surface")
        << curve(50, 50, 50, "0.5", "1", "1", "5000") << 1 << QSize(0, 0);
}

void TestPlotEngine::engineDrawsThePlainRoutinesPixels() {
    QFETCH(CurveSettings, controls);
    QFETCH(int, penWidth);
    QFETCH(QSize, size);
    const Picture plain = plot(controls, penWidth, size, nullptr);
    for (const EngineSetup& setup : setups) {
        const Picture engine = plot(controls, penWidth, size, &setup);
        comparePictures(engine.image, plain.image, setup.name);
        QCOMPARE(engine.steps, plain.steps);
    }
}

void TestPlotEngine::timedPlotDrawsThePlainRoutinesPixels_data() {
    // A clock that moves on by half the engine's check interval or more at every reading keeps
    // it to one pass per reading, as the plain routine does.
    QTest::addColumn<CurveSettings>("controls");
    QTest::addColumn<double>("tick");
    CurveSettings lines = curve(120, 37, 200, "0.5", "1", "1", "abc");
    lines.timed = true;
    lines.timedSeconds = "0";
    QTest::newRow("lines, one colour") << lines << PlotRoutine::checkInterval;
    CurveSettings variations = lines;
    variations.variationMode = ColourMode::Variations;
    QTest::newRow("lines, variations") << variations << 0.75 * PlotRoutine::checkInterval;
    CurveSettings circles = variations;
    circles.drawStyle = DrawStyle::Circles;
    circles.timedSeconds = "1";
    QTest::newRow("circles, variations, until two seconds")
        << circles << 3 * PlotRoutine::checkInterval;
}

void TestPlotEngine::timedPlotDrawsThePlainRoutinesPixels() {
    QFETCH(CurveSettings, controls);
    QFETCH(double, tick);
    const QSize size(301, 201);
    const Picture plain = plot(controls, 1, size, nullptr, FakeClock(tick));
    QVERIFY(plain.steps > 20);
    for (const EngineSetup& setup : setups) {
        const Picture engine = plot(controls, 1, size, &setup, FakeClock(tick));
        QCOMPARE(engine.steps, plain.steps);
        comparePictures(engine.image, plain.image, setup.name);
    }
}

void TestPlotEngine::timedPlotDrawsManyPassesBetweenClockChecks() {
    // While the clock hardly moves the engine draws ever more passes between its looks at it,
    // and fewer again once it moves on; the picture is that of the plain routine drawing as many
    // steps, and the progress is still shown.
    CurveSettings controls = curve(120, 37, 200, "0.5", "1", "1", "abc");
    controls.variationMode = ColourMode::Variations;
    controls.timed = true;
    controls.timedSeconds = "0";
    const QSize size(301, 201);
    ImageSurface surface(size.width(), size.height());
    surface.setBackColor(background);
    surface.setAutoRedraw(false);
    int shown = 0;
    surface.setProgressHandler([&shown] { ++shown; });
    // Hardly moving for its first readings, then quickly.
    FakeClock clock(1e-4);
    clock.changeTickAt(14, 0.05);
    PlotRoutine routine(clock);
    routine.ris(controls, surface);
    // At most about 40 readings in all, 2 steps a pass: many passes per reading.
    QVERIFY2(routine.stepsDrawn() > 2 * (1 << 13),
             qPrintable(QString::number(routine.stepsDrawn())));
    QVERIFY2(shown >= 15, qPrintable(QString::number(shown)));

    CurveSettings untimed = controls;
    untimed.timed = false;
    untimed.stepCount = QString::number(routine.stepsDrawn() - 1);
    const Picture plain = plot(untimed, 1, size, nullptr);
    QCOMPARE(plain.steps, routine.stepsDrawn());
    comparePictures(surface.Image(), plain.image, "timed engine");
}

void TestPlotEngine::plotsInTurnOnOneSurfaceDrawThePlainRoutinesPixels() {
    // The engine keeps its tables from plot to plot: one colour and varying colours in turn,
    // long segments and repeated ones, the inside curve of the same radii after the outside
    // one, must each draw what a fresh plain routine draws.
    struct Plot {
        CurveSettings controls;
        const char* name;
    };
    std::vector<Plot> plots;
    for (const ColourMode mode : {ColourMode::OneColour, ColourMode::Variations,
                                  ColourMode::OneColour, ColourMode::Variations}) {
        for (const bool longSegments : {true, false}) {
            CurveSettings c = longSegments ? curve(120, 37, 200, "0.5", "1", "1", "300000")
                                           : curve(50, 50, 50, "0.5", "1", "1", "300000");
            c.variationMode = mode;
            plots.push_back({c, longSegments ? "long segments" : "default curve"});
            if (longSegments)
                plots.push_back({inside(c), "long segments, inside"});
        }
    }
    const QSize size(301, 201);
    const EngineSetup& setup = setups[1];
    ImageSurface surface(size.width(), size.height());
    surface.setBackColor(background);
    surface.setThreadCount(setup.threads);
    const SteadyClock clock;
    PlotRoutine routine(clock);
    for (std::size_t i = 0; i < plots.size(); ++i) {
        routine.ris(plots[i].controls, surface);
        const Picture plain = plot(plots[i].controls, 1, size, nullptr);
        comparePictures(surface.Image(), plain.image,
                        qPrintable(QString("plot %1, %2").arg(i).arg(plots[i].name)));
    }
}

void TestPlotEngine::advanceParameterMatchesRepeatedAddition_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("count");
    QTest::newRow("0.5 from 0, exact") << 0.0 << 0.5 << 3000000;
    QTest::newRow("0.1 from 0, rounding at every addition") << 0.0 << 0.1 << 3000000;
    QTest::newRow("a third from 0") << 0.0 << 1.0 / 3 << 3000000;
    QTest::newRow("negative step") << 0.0 << -0.37 << 3000000;
    QTest::newRow("negative step from a positive t, through zero") << 1000.3 << -0.0371 << 100000;
    QTest::newRow("halves of the spacing: sums halfway, to even")
        << 1.0 << std::ldexp(3.0, -53) << 3000000;
    QTest::newRow("half of the spacing from an odd mantissa")
        << std::nextafter(1.0, 2.0) << std::ldexp(1.0, -53) << 1000;
    QTest::newRow("step below half the spacing: t stays") << 1e6 << 1e-12 << 1000000;
    QTest::newRow("tiny step through many binades") << 1e-300 << 1e-305 << 3000000;
    QTest::newRow("least subnormal step from 0") << 0.0 << std::ldexp(1.0, -1074) << 3000000;
    QTest::newRow("subnormal step from negative, through zero")
        << -std::ldexp(1.0, -1040) << std::ldexp(3.0, -1060) << 3000000;
    QTest::newRow("into the normal range from the subnormal")
        << std::ldexp(1.0, -1023) << std::ldexp(1.0, -1030) << 100000;
    QTest::newRow("step that overflows to infinity") << 1e308 << 1e307 << 100;
    QTest::newRow("infinite step") << 0.0 << inf << 10;
    QTest::newRow("from infinity, the other way: not a number") << inf << -inf << 10;
    QTest::newRow("large t, small step") << 5e8 << 0.5 << 3000000;
}

void TestPlotEngine::advanceParameterMatchesRepeatedAddition() {
    QFETCH(double, start);
    QFETCH(double, step);
    QFETCH(int, count);
    double t = start;
    for (int k = 1; k <= count; ++k) {
        t += step;
        // Every count near the start, then a spread of them.
        if (k <= 64 || k % 9973 == 0 || k == count) {
            const double jumped = advanceParameter(start, step, static_cast<std::uint64_t>(k));
            if (std::isnan(t)) {
                QVERIFY(std::isnan(jumped));
                continue;
            }
            QVERIFY2(bits(jumped) == bits(t),
                     qPrintable(QString("after %1 additions: %2 instead of %3")
                                    .arg(k)
                                    .arg(jumped, 0, 'g', 17)
                                    .arg(t, 0, 'g', 17)));
        }
    }
    QCOMPARE(advanceParameter(start, step, 0), start);
}

void TestPlotEngine::vectorPointsEqualScalarPoints_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("scale");
    QTest::addColumn<Rolling>("rolling");
    struct Curve {
        const char* name;
        int a, b, c;
        double step, scale;
        Rolling rolling = Rolling::Outside;
    };
    const Curve curves[] = {
        {"default curve", 50, 50, 50, 0.5, 1},
        {"long segments", 120, 37, 200, 0.5, 1},
        {"fastest turn, A = 1, B = 500", 1, 500, 500, 0.5, 3},
        {"slow turn, B = 1", 500, 1, 250, 0.1, -1.5},
        {"B = 0, negative step", 300, 0, 400, -0.37, 0.75},
        {"large step", 77, 41, 333, 2.9, 1},
        {"inside 96, 36, 30", 96, 36, 30, 0.5, 1, Rolling::Inside},
        {"inside, B > A", 1, 500, 500, 0.5, 3, Rolling::Inside},
        {"inside, B = 0, negative step", 300, 0, 400, -0.37, 0.75, Rolling::Inside}};
    for (const Curve& c : curves)
        QTest::newRow(c.name) << c.a << c.b << c.c << c.step << c.scale << c.rolling;
}

void TestPlotEngine::vectorPointsEqualScalarPoints() {
    if (!vectorArithmeticSupported())
        QSKIP("the processor has no AVX2 with FMA");
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(double, step);
    QFETCH(double, scale);
    QFETCH(Rolling, rolling);
    const StepPoints scalar(a, b, c, scale, 1920, 1080, Arithmetic::Scalar, rolling);
    const StepPoints vector(a, b, c, scale, 1920, 1080, Arithmetic::Vector, rolling);
    const StepColours scalarColours({1, 50, 100}, Arithmetic::Scalar);
    const StepColours vectorColours({1, 50, 100}, Arithmetic::Vector);
    constexpr std::size_t window = 20000;
    std::vector<double> t(window);
    std::vector<float> sx(window), sy(window), vx(window), vy(window);
    std::vector<std::uint32_t> sc(window), vc(window);
    for (const double k : {0.0, 1e3, 1e6, 1e7, 1e8, 5e8, 1e9 - double(window)}) {
        double tk = advanceParameter(0, step, static_cast<std::uint64_t>(k));
        for (std::size_t i = 0; i < window; ++i)
            t[i] = tk += step;
        scalar.compute(t.data(), window, sx.data(), sy.data());
        vector.compute(t.data(), window, vx.data(), vy.data());
        scalarColours.compute(t.data(), window, sc.data());
        vectorColours.compute(t.data(), window, vc.data());
        for (std::size_t i = 0; i < window; ++i) {
            const QString where = QString("step %1").arg(k + double(i) + 1, 0, 'f', 0);
            QVERIFY2(std::bit_cast<std::uint32_t>(vx[i]) == std::bit_cast<std::uint32_t>(sx[i]) &&
                         std::bit_cast<std::uint32_t>(vy[i]) == std::bit_cast<std::uint32_t>(sy[i]),
                     qPrintable(where));
            QVERIFY2(vc[i] == sc[i], qPrintable(where + " colour"));
        }
    }
}

void TestPlotEngine::vectorArithmeticAtRoundingBoundaries_data() {
    // Values of t a few units in the last place either side of where a coordinate crosses a
    // whole number or a colour level crosses a half: there only the exact rule can decide.
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<double>("from");
    QTest::addColumn<Rolling>("rolling");
    QTest::newRow("default curve near t = 0") << 50 << 50 << 50 << 0.001 << Rolling::Outside;
    QTest::newRow("long segments") << 120 << 37 << 200 << 1000.0 << Rolling::Outside;
    QTest::newRow("fastest turn, far along") << 1 << 500 << 500 << 4e8 << Rolling::Outside;
    QTest::newRow("inside 96, 36, 30") << 96 << 36 << 30 << 0.001 << Rolling::Inside;
    QTest::newRow("inside, B > A, far along") << 1 << 500 << 500 << 4e8 << Rolling::Inside;
}

void TestPlotEngine::vectorArithmeticAtRoundingBoundaries() {
    if (!vectorArithmeticSupported())
        QSKIP("the processor has no AVX2 with FMA");
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(double, from);
    QFETCH(Rolling, rolling);
    const std::array<int, 3> bars{1, 50, 100};
    const auto point = [&](double t) {
        return surfacePoint(curveOffset(a, b, c, t, rolling), 1, 800, 600);
    };
    const auto colour = [&](double t) {
        return variationColour(channelLevel(t, bars[0]), channelLevel(t, bars[1]),
                               channelLevel(t, bars[2]));
    };
    // The doubles around each change, found by halving the interval down to neighbours.
    std::vector<double> near;
    const auto addBoundaries = [&](auto value) {
        for (int i = 0; i < 400; ++i) {
            double lo = from + i * 0.05, hi = lo + 0.05;
            if (value(lo) == value(hi))
                continue;
            while (std::nextafter(lo, hi) < hi) {
                const double mid = lo + (hi - lo) / 2;
                if (mid <= lo || mid >= hi)
                    break;
                (value(mid) == value(lo) ? lo : hi) = mid;
            }
            double v = lo;
            for (int u = 0; u < 8; ++u)
                v = std::nextafter(v, -inf);
            for (int u = 0; u < 17; ++u, v = std::nextafter(v, inf))
                near.push_back(v);
        }
    };
    addBoundaries(point);
    addBoundaries(colour);
    QVERIFY(near.size() > 17 * 20);
    while (near.size() % 4 != 0)
        near.push_back(from);

    const StepPoints scalar(a, b, c, 1, 800, 600, Arithmetic::Scalar, rolling);
    const StepPoints vector(a, b, c, 1, 800, 600, Arithmetic::Vector, rolling);
    const StepColours scalarColours(bars, Arithmetic::Scalar);
    const StepColours vectorColours(bars, Arithmetic::Vector);
    const std::size_t n = near.size();
    std::vector<float> sx(n), sy(n), vx(n), vy(n);
    std::vector<std::uint32_t> sc(n), vc(n);
    scalar.compute(near.data(), n, sx.data(), sy.data());
    vector.compute(near.data(), n, vx.data(), vy.data());
    scalarColours.compute(near.data(), n, sc.data());
    vectorColours.compute(near.data(), n, vc.data());
    for (std::size_t i = 0; i < n; ++i) {
        const QString where = QString("t = %1").arg(near[i], 0, 'g', 17);
        QVERIFY2(vx[i] == sx[i] && vy[i] == sy[i], qPrintable(where));
        QVERIFY2(vc[i] == sc[i], qPrintable(where + " colour"));
    }
}

namespace {

// Points of the steps from t0 on with the table, in blocks of varying length, each block alike
// by the plain formula after repeated additions: the steps where they differ, as text.
QString tableAgainstPlain(StepPointsTable& table, const StepPoints& plain, double t0, double step,
                          std::int64_t steps) {
    constexpr std::size_t room = StepPointsTable::maxSteps + 1 + StepPointsTable::padding;
    std::vector<double> t(room), plainT(room);
    std::vector<float> x(room), y(room), px(room), py(room);
    std::vector<std::int32_t> ix(room), iy(room), pix(room), piy(room);
    const std::size_t lengths[] = {StepPointsTable::maxSteps, 1000, 3, 7, 513, 2, 1};
    QString differences;
    int blocks = 0;
    for (std::int64_t done = 0; done < steps; ++blocks) {
        const std::size_t n = std::min<std::size_t>(lengths[blocks % std::size(lengths)],
                                                    static_cast<std::size_t>(steps - done));
        // Every other block with the point of t0 itself, as the engine's segments need it.
        const std::size_t from = blocks % 2;
        table.compute(t0, step, n, from, t.data(), x.data(), y.data(), ix.data(), iy.data());
        plainT[0] = t0;
        for (std::size_t i = 1; i <= n; ++i)
            plainT[i] = plainT[i - 1] + step;
        plain.compute(plainT.data() + from, n + 1 - from, px.data() + from, py.data() + from,
                      pix.data() + from, piy.data() + from);
        for (std::size_t i = 0; i <= n; ++i) {
            const bool sameT = bits(t[i]) == bits(plainT[i]);
            const bool samePoint =
                i < from ||
                (std::bit_cast<std::uint32_t>(x[i]) == std::bit_cast<std::uint32_t>(px[i]) &&
                 std::bit_cast<std::uint32_t>(y[i]) == std::bit_cast<std::uint32_t>(py[i]) &&
                 ix[i] == pix[i] && iy[i] == piy[i]);
            if ((!sameT || !samePoint) && differences.size() < 400)
                differences += QString("t = %1: (%2, %3) instead of (%4, %5); ")
                                   .arg(plainT[i], 0, 'g', 17)
                                   .arg(x[i])
                                   .arg(y[i])
                                   .arg(px[i])
                                   .arg(py[i]);
        }
        t0 = plainT[n];
        done += static_cast<std::int64_t>(n);
    }
    return differences;
}

} // namespace

void TestPlotEngine::tablePointsEqualPlainPoints_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("start"); // t before the first step of the first window
    QTest::addColumn<Rolling>("rolling");
    struct Curve {
        const char* name;
        int a, b, c;
        double step, scale, start;
        Rolling rolling = Rolling::Outside;
    };
    // The five curves the table was measured on; then a mirroring scale off the pixel grid, a
    // still rolling circle with a negative step, a step of one and a half spacings of t (each
    // sum halfway between two doubles, the first rounding possibly unlike the rest), steps too
    // small to move t, and no step at all.
    const Curve curves[] = {
        {"default curve", 50, 50, 50, 0.5, 1, 0},
        {"long segments", 120, 37, 200, 0.5, 1, 0},
        {"100, 30, 60, step 0.7", 100, 30, 60, 0.7, 1, 0},
        {"slow turn, 500, 1, 500, step 0.013", 500, 1, 500, 0.013, 1, 0},
        {"fastest turn, 7, 500, 3, step 2.1", 7, 500, 3, 2.1, 1, 0},
        {"scale -1/3", 70, 20, 90, 0.3, -1.0 / 3, 0},
        {"B = 0, negative step", 300, 0, 400, -0.37, 0.75, 0},
        {"step of one and a half spacings", 50, 50, 50, 0x1.8p-41, 1, 3000 + 0x1p-41},
        {"steps too small to move t", 120, 37, 200, 1e-20, 1, 1.5},
        {"no step", 50, 50, 50, 0, 2, 7.25},
        // The inside curve, its second term turning the other way: A > B, B > A (a negative
        // difference), B = 0 with a negative step, and B = A, every point on whole numbers.
        {"inside 96, 36, 30", 96, 36, 30, 0.5, 1, 0, Rolling::Inside},
        {"inside 96, 52, 40, scale -1/3", 96, 52, 40, 0.3, -1.0 / 3, 0, Rolling::Inside},
        {"inside, B > A, 7, 500, 3, step 2.1", 7, 500, 3, 2.1, 1, 0, Rolling::Inside},
        {"inside, B = 0, negative step", 300, 0, 400, -0.37, 0.75, 0, Rolling::Inside},
        {"inside, B = A", 50, 50, 50, 0.5, 1, 0, Rolling::Inside}};
    for (const Curve& c : curves)
        QTest::newRow(c.name) << c.a << c.b << c.c << c.step << c.scale << c.start << c.rolling;
}

void TestPlotEngine::tablePointsEqualPlainPoints() {
    if (!vectorArithmeticSupported())
        QSKIP("the processor has no AVX2 with FMA");
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(double, step);
    QFETCH(double, scale);
    QFETCH(double, start);
    QFETCH(Rolling, rolling);
    const StepPoints plain(a, b, c, scale, 1920, 1080, Arithmetic::Scalar, rolling);
    const StepPoints vector(a, b, c, scale, 1920, 1080, Arithmetic::Vector, rolling);
    StepPointsTable table(vector);
    // Windows from the start of a plot to a billion steps on, where the angles are large.
    for (const double k : {0.0, 1e3, 1e6, 1e8, 5e8, 1e9}) {
        const double t0 = advanceParameter(start, step, static_cast<std::uint64_t>(k));
        const QString differences = tableAgainstPlain(table, plain, t0, step, 20000);
        QVERIFY2(differences.isEmpty(),
                 qPrintable(QString("from step %1: %2").arg(k, 0, 'f', 0).arg(differences)));
    }
    // The table, not only the fallback, computed them: at least two windows' worth (where the
    // angles grow huge the bound leaves more floors open than the table saves).
    QVERIFY(table.tabled() > 40000);
}

void TestPlotEngine::tableWithoutItsBoundMissesFloors() {
    // The bound is what makes the table exact: without it, a curve with large angles loses
    // floors within a million steps, and with it none.
    if (!vectorArithmeticSupported())
        QSKIP("the processor has no AVX2 with FMA");
    const StepPoints plain(7, 500, 3, 1, 1920, 1080, Arithmetic::Scalar, Rolling::Outside);
    const StepPoints vector(7, 500, 3, 1, 1920, 1080, Arithmetic::Vector, Rolling::Outside);
    StepPointsTable unguarded(vector, StepPointsTable::Guard::Off);
    QVERIFY(!tableAgainstPlain(unguarded, plain, 0, 2.1, 1'000'000).isEmpty());
    StepPointsTable guarded(vector);
    const QString differences = tableAgainstPlain(guarded, plain, 0, 2.1, 1'000'000);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    QVERIFY(guarded.refined() + guarded.recomputed() > 0);
}

void TestPlotEngine::tableKeepsItsSpeedAtHugeAngles_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("steps"); // before the window
    // Where the plain formula's roundings of the angles grew past what the table's bound took:
    // beyond angles of 2^45, beyond the step counts where the bound used to outgrow its limit,
    // and so far along that the roundings reach whole radians.
    QTest::newRow("step 1e6 beyond angles of 2^45") << 50 << 50 << 50 << 1e6 << 1e8;
    QTest::newRow("step 1e6 at 1e9 steps") << 50 << 50 << 50 << 1e6 << 1e9;
    QTest::newRow("7, 500, 3 step 2.1 beyond 147,581,952 steps") << 7 << 500 << 3 << 2.1 << 2e8;
    QTest::newRow("7, 500, 3 step 2.1 at 1e9 steps") << 7 << 500 << 3 << 2.1 << 1e9;
    QTest::newRow("1, 500, 500 step 0.5 beyond 59,909,120 steps") << 1 << 500 << 500 << 0.5 << 7e7;
    QTest::newRow("1, 500, 500 step 0.5 at 2^50 steps")
        << 1 << 500 << 500 << 0.5 << std::ldexp(1.0, 50);
    QTest::newRow("default curve at 2^51 steps") << 50 << 50 << 50 << 0.5 << std::ldexp(1.0, 51);
}

void TestPlotEngine::tableKeepsItsSpeedAtHugeAngles() {
    if (!vectorArithmeticSupported())
        QSKIP("the processor has no AVX2 with FMA");
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(double, step);
    QFETCH(double, steps);
    const StepPoints plain(a, b, c, 1, 1920, 1080, Arithmetic::Scalar, Rolling::Outside);
    const StepPoints vector(a, b, c, 1, 1920, 1080, Arithmetic::Vector, Rolling::Outside);
    StepPointsTable table(vector);
    const double t0 = advanceParameter(0, step, static_cast<std::uint64_t>(steps));
    constexpr std::int64_t window = 50000;
    const QString differences = tableAgainstPlain(table, plain, t0, step, window);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    // The table computed nearly all of them (blocks of one or two steps go the plain way), and
    // the plain formula had to decide hardly any.
    QVERIFY2(table.tabled() > window * 9 / 10, qPrintable(QString::number(table.tabled())));
    QVERIFY2(table.recomputed() < window / 100, qPrintable(QString::number(table.recomputed())));
}

void TestPlotEngine::threadsFollowTheAffinityMask() {
    cpu_set_t before;
    QCOMPARE(sched_getaffinity(0, sizeof(before), &before), 0);
    QCOMPARE(availableCores(), CPU_COUNT(&before));
    // One processor of the mask, then the mask as it was.
    int first = 0;
    while (!CPU_ISSET(first, &before))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    QCOMPARE(sched_setaffinity(0, sizeof(one), &one), 0);
    const int cores = availableCores();
    QCOMPARE(sched_setaffinity(0, sizeof(before), &before), 0);
    QCOMPARE(cores, 1);
}

void TestPlotEngine::switchTurnsTheVectorCodeOff() {
    // The engine's and the pictures' tests run a second time with the switch: they must then
    // take the scalar paths, whatever the processor.
    if (qgetenv("VYUNETA_SIMD") != "off")
        QSKIP("run without VYUNETA_SIMD=off");
    QVERIFY(!vectorArithmeticSupported());
    const StepPoints points(50, 50, 50, 1, 640, 480, Arithmetic::Vector, Rolling::Outside);
    QVERIFY(!points.vectorized());
}

void TestPlotEngine::lastCounterValueStaysFinite_data() {
    QTest::addColumn<double>("stepCount");
    QTest::addColumn<qint64>("last");
    const qint64 limit = qint64{1} << 53;
    QTest::newRow("200") << 200.0 << qint64{200};
    QTest::newRow("fraction cut down") << 10.5 << qint64{10};
    QTest::newRow("zero") << 0.0 << qint64{0};
    QTest::newRow("negative fraction: no step") << -0.5 << qint64{-1};
    QTest::newRow("not a number: no step") << std::nan("") << qint64{-1};
    QTest::newRow("just below 2^53") << 9007199254740990.0 << qint64{9007199254740990};
    QTest::newRow("beyond 2^53 stops there") << 1e300 << limit;
    QTest::newRow("infinity (9e999) stops at 2^53") << inf << limit;
}

void TestPlotEngine::lastCounterValueStaysFinite() {
    QFETCH(double, stepCount);
    QFETCH(qint64, last);
    QCOMPARE(lastCounterValue(stepCount), last);
}

QTEST_APPLESS_MAIN(TestPlotEngine)
#include "tst_plotengine.moc"
