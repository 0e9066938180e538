// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/Clock.h"
#include "curve/ColourVariation.h"
#include "curve/CurveGeometry.h"
#include "curve/DrawingSurface.h"
#include "curve/PlotRoutine.h"
#include "support/FakeClock.h"

#include <QTest>

#include <atomic>

#include <cmath>
#include <vector>

using namespace vyuneta;
using test::FakeClock;

namespace {

enum class Kind { Cls, PSet, Line, Circle };

// One recorded call. The radius stays 0 except for circles, and a Cls entry holds zeros and a
// default colour, which is why the loops over calls that compare points or colours start at index
// 1.
struct Drawn {
    Kind kind = Kind::Cls;
    float x = 0;
    float y = 0;
    float radius = 0;
    Colour colour;
};

// Records every call. Drawing can be made to take clock time, so that how long a timed plot
// runs depends on what it draws, not on how often it looks at the clock.
class RecordingSurface final : public DrawingSurface {
public:
    // Cls goes straight into the list instead of through draw(), so clearing takes no clock time.
    // timedPlotShowsProgress relies on this when it works out the end time from calls.size() - 1.
    void Cls() override { calls.push_back({Kind::Cls, 0, 0, 0, {}}); }
    void PSet(float x, float y, Colour colour) override { draw({Kind::PSet, x, y, 0, colour}); }
    void Line(float x, float y, Colour colour) override { draw({Kind::Line, x, y, 0, colour}); }
    void Circle(float x, float y, float radius, Colour colour) override {
        draw({Kind::Circle, x, y, radius, colour});
    }
    float ScaleWidth() const override { return width; }
    float ScaleHeight() const override { return height; }
    // Stores when the call came, not what was drawn by then. With no clock set it still adds an
    // entry, so an empty list means no call was made.
    void showProgress() override { progressTimes.push_back(clock ? clock->now() : 0.0); }

    // What the plot drew after Cls and the start point.
    std::vector<Drawn> steps() const {
        // The guard matters because begin() + 2 on a shorter list would step past its end. Returns
        // a copy, so keep it in a variable when its iterators or references are needed for longer.
        return calls.size() < 2 ? std::vector<Drawn>{}
                                : std::vector<Drawn>(calls.begin() + 2, calls.end());
    }

    // The expectedPoint() calls in the tests pass 800 and 600 as literals, so a change of these
    // defaults has to be made there too.
    float width = 800;
    float height = 600;
    std::vector<Drawn> calls;
    std::vector<double> progressTimes;
    // Not owned. It must outlive each plot that draws on this surface; null means that drawing
    // takes no time.
    FakeClock* clock = nullptr;
    double secondsPerDrawing = 0;

private:
    // Records first and then moves the clock, so with a clock that starts at 0 and moves by
    // drawing alone, n drawings end at n * secondsPerDrawing.
    void draw(const Drawn& d) {
        calls.push_back(d);
        if (clock)
            clock->advance(secondsPerDrawing);
    }
};

// The step and the step count stay text, as they would be typed, so that the plot's own reading of
// blanks, exponents and words is tested as well.
CurveSettings curve(int a, int b, int c, const QString& step, const QString& steps) {
    CurveSettings controls;
    controls.fixedRadius = a;
    controls.rollingRadius = b;
    controls.penDistance = c;
    controls.paramStep = step;
    controls.stepCount = steps;
    return controls;
}

// Calls the same curveOffset() and surfacePoint() that the curve code provides, so a test built on
// it checks which t, scale and size a point belongs to rather than the formula itself. The
// cardioid test measures the shape independently.
SurfacePoint expectedPoint(const CurveSettings& c, double t, double scale, float w, float h) {
    return surfacePoint(curveOffset(c.fixedRadius, c.rollingRadius, c.penDistance, t), scale, w, h);
}

// The default clock is a temporary that lives until the end of the full expression with the call,
// so the reference held during ris() stays valid. The surface has no clock of its own here.
RecordingSurface plot(const CurveSettings& controls, const Clock& clock = SteadyClock()) {
    RecordingSurface surface;
    PlotRoutine(clock).ris(controls, surface);
    return surface;
}

// Runs a timed plot in which every drawing takes the given clock time.
RecordingSurface timedPlot(CurveSettings controls, const QString& seconds, double perDrawing) {
    // The settings came in by value, so switching them to a timed plot leaves the caller's copy as
    // it was.
    controls.timed = true;
    controls.timedSeconds = seconds;
    // With 0 the clock does not move when it is read. Time passes through RecordingSurface::draw()
    // alone, which makes the length of the plot exactly predictable.
    FakeClock clock(0);
    RecordingSurface surface;
    surface.clock = &clock;
    surface.secondsPerDrawing = perDrawing;
    PlotRoutine(clock).ris(controls, surface);
    // The clock is a local of this function, so the pointer must be cleared before the surface is
    // handed out, or it would dangle.
    surface.clock = nullptr;
    return surface;
}

// Sets the stop flag once it has drawn so many shapes, as a signal would in the middle of a
// plot.
class StoppingSurface final : public DrawingSurface {
public:
    // The number counts the start point too, since that PSet also goes through count().
    explicit StoppingSurface(std::int64_t after) : after_(after) {}
    void Cls() override {}
    void PSet(float, float, Colour) override { count(); }
    void Line(float, float, Colour) override { count(); }
    void Circle(float, float, float, Colour) override { count(); }
    float ScaleWidth() const override { return 800; }
    float ScaleHeight() const override { return 600; }

    // The routine gets a pointer to this flag through setStopFlag(), so the surface has to outlive
    // the plot.
    std::atomic<bool> stop{false};
    std::int64_t drawn = 0;

private:
    void count() {
        // Equality sets the flag at one exact count, while drawn goes on counting afterwards. The
        // test uses that surplus to see how soon the plot reacted.
        if (++drawn == after_)
            stop = true;
    }
    std::int64_t after_;
};

// Exact float comparison is meant here: a tolerance would hide a point that is off by a small
// fraction, and the expected values come from the same arithmetic.
bool isAt(const Drawn& d, SurfacePoint p) {
    return d.x == p.x && d.y == p.y;
}

} // namespace

namespace vyuneta {
// QCOMPARE finds this overload through the namespace of its argument, so it must stay in vyuneta
// to have colours printed when a comparison fails. The returned string is allocated by
// QTest::toString and released by the test framework.
char* toString(Colour c) {
    return QTest::toString(QString("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue()));
}
} // namespace vyuneta

// Qt Test runs each private slot as a test, and a slot whose name ends in _data runs first to
// supply the rows for its namesake. The class has no fields, so tests share nothing and can run
// alone or in any order.
class TestPlotRoutine : public QObject {
    Q_OBJECT
private slots:
    void initialValuesDrawOnePointRightOfTheCentre();
    void stepsFollowTInOrder();
    void tIsARunningSumOfTheStep();
    void stepCount_data();
    void stepCount();
    void pointsStyleWithZeroSteps();
    void circlesStyle_data();
    void circlesStyle();
    void circleRadiusIsReadInTheCirclesStyleOnly_data();
    void circleRadiusIsReadInTheCirclesStyleOnly();
    void variationsColourEveryStepButTheStart();
    void oneColourModeIgnoresTheBars();

    void timedPlotLength_data();
    void timedPlotLength();
    void timedPlotKeepsFollowingTheCurve();
    void timedPlotShowsProgress();
    void untimedPlotNeverShowsProgress();
    void stopFlagEndsAPlotThatWouldNotEnd_data();
    void stopFlagEndsAPlotThatWouldNotEnd();

    void centreFollowsSurfaceSize_data();
    void centreFollowsSurfaceSize();
    void scaleBoxes_data();
    void scaleBoxes();
    void scaleThreeToTwoPutsPointsOnAGridOfOneAndAHalf();
    void equalRadiiDrawACardioidWithItsCuspAtTheStart();
};

void TestPlotRoutine::initialValuesDrawOnePointRightOfTheCentre() {
    const RecordingSurface s = plot(CurveSettings{});
    // Two calls come before the steps, Cls and the start point. A box of 200 gives 201 steps
    // because both 0 and 200 are counted.
    QCOMPARE(s.calls.size(), std::size_t(2 + 201));
    QVERIFY(s.calls[0].kind == Kind::Cls);
    QVERIFY(s.calls[1].kind == Kind::PSet);
    // The middle of 800 is 400, and the initial curve has a constant offset of (1, 0), so start
    // and steps all fall on 401, 300.
    QCOMPARE(s.calls[1].x, 401.0f);
    QCOMPARE(s.calls[1].y, 300.0f);
    QCOMPARE(s.calls[1].colour, black);
    for (const Drawn& d : s.steps()) {
        QVERIFY(d.kind == Kind::Line);
        QCOMPARE(d.x, 401.0f);
        QCOMPARE(d.y, 300.0f);
        QCOMPARE(d.colour, black);
    }
}

void TestPlotRoutine::stepsFollowTInOrder() {
    // A circle of radius 100 through the centre, moving some 25 pixels a step, so every step's
    // t shows in its point. The step is exact in binary, so step k has t = k * 0.25 exactly.
    const CurveSettings c = curve(100, 0, 100, "0.25", "200");
    const RecordingSurface s = plot(c);
    const std::vector<Drawn> steps = s.steps();
    QCOMPARE(steps.size(), std::size_t(201));
    QVERIFY(isAt(s.calls[1], expectedPoint(c, 0.0, 1, 800, 600)));
    // steps[0] belongs to t = 0.25, not 0: t has already grown by one step when the first line is
    // drawn, and t = 0 is taken by the start point.
    for (std::size_t k = 0; k < steps.size(); ++k)
        QVERIFY2(isAt(steps[k], expectedPoint(c, double(k + 1) * 0.25, 1, 800, 600)),
                 qPrintable(QString("step %1").arg(k + 1)));
    // The last step is the 201st, at t = 50.25. The next check rules out t = 50, where a plot that
    // stopped one short or drew before adding would end.
    QVERIFY(isAt(steps.back(), expectedPoint(c, 201 * 0.25, 1, 800, 600)));
    QVERIFY(!isAt(steps.back(), expectedPoint(c, 200 * 0.25, 1, 800, 600)));
}

void TestPlotRoutine::tIsARunningSumOfTheStep() {
    // t grows by adding the step, so its rounding errors pile up: after 106123 steps of 0.1 it
    // is about 2e-8 above 106123 * 0.1, enough to move that step's point by a pixel.
    const CurveSettings c = curve(50, 50, 50, "0.1", "106122");
    // One more than the number in the steps box, as the count runs from 0 up to and including it.
    const int count = 106123;
    // This has to remain a loop of additions. A single multiplication would give the other value,
    // the one the test must tell apart.
    double t = 0;
    for (int k = 0; k < count; ++k)
        t += 0.1;
    const SurfacePoint summed = expectedPoint(c, t, 1, 800, 600);
    const SurfacePoint multiplied = expectedPoint(c, count * 0.1, 1, 800, 600);
    // Guards the test itself: if both ways of computing t gave the same point, the final check
    // would prove nothing.
    QVERIFY(summed != multiplied);
    const std::vector<Drawn> steps = plot(c).steps();
    QCOMPARE(steps.size(), std::size_t(count));
    QVERIFY(isAt(steps.back(), summed));
}

void TestPlotRoutine::stepCount_data() {
    QTest::addColumn<QString>("text8");
    QTest::addColumn<int>("steps");
    QTest::newRow("initial 200 gives 201 steps") << "200" << 201;
    QTest::newRow("0 gives one step") << "0" << 1;
    QTest::newRow("fraction is cut down") << "10.5" << 11;
    QTest::newRow("negative gives no step") << "-1" << 0;
    QTest::newRow("small negative fraction gives no step") << "-0.5" << 0;
    QTest::newRow("no number reads as 0, one step") << "abc" << 1;
    QTest::newRow("blanks and exponent") << " 1 e2" << 101;
}

void TestPlotRoutine::stepCount() {
    QFETCH(QString, text8);
    QFETCH(int, steps);
    const RecordingSurface s = plot(curve(50, 30, 20, "0.5", text8));
    // For the negative rows this comes to 2: the surface is still cleared and the start point
    // still drawn, though no step follows.
    QCOMPARE(s.calls.size(), std::size_t(2 + steps));
    QVERIFY(s.calls[1].kind == Kind::PSet);
    for (const Drawn& d : s.steps())
        QVERIFY(d.kind == Kind::Line);
}

void TestPlotRoutine::pointsStyleWithZeroSteps() {
    CurveSettings c = curve(50, 50, 50, "0.5", "0");
    c.drawStyle = DrawStyle::Points;
    const RecordingSurface s = plot(c);
    // Cls, the start point at t = 0 and one step at t = 0.5. Both points are PSet calls in this
    // style, so their positions are what tells them apart.
    QCOMPARE(s.calls.size(), std::size_t(3));
    QVERIFY(s.calls[1].kind == Kind::PSet);
    QVERIFY(isAt(s.calls[1], expectedPoint(c, 0.0, 1, 800, 600)));
    QVERIFY(s.calls[2].kind == Kind::PSet);
    QVERIFY(isAt(s.calls[2], expectedPoint(c, 0.5, 1, 800, 600)));
}

// The second row has a blank inside the number, so it shows that blanks are dropped throughout and
// not just trimmed at the ends: \" 1 0\" is 10, not 1.
void TestPlotRoutine::circlesStyle_data() {
    QTest::addColumn<QString>("text7");
    QTest::addColumn<float>("radius");
    QTest::newRow("fractional radius") << "2.5" << 2.5f;
    QTest::newRow("blanks ignored") << " 1 0" << 10.0f;
    QTest::newRow("no number gives radius 0") << "abc" << 0.0f;
}

void TestPlotRoutine::circlesStyle() {
    QFETCH(QString, text7);
    QFETCH(float, radius);
    CurveSettings c = curve(50, 50, 50, "0.5", "3");
    c.drawStyle = DrawStyle::Circles;
    c.circleRadius = text7;
    const RecordingSurface s = plot(c);
    // The start point is a dot, not a circle.
    QVERIFY(s.calls[1].kind == Kind::PSet);
    QVERIFY(isAt(s.calls[1], expectedPoint(c, 0.0, 1, 800, 600)));
    const std::vector<Drawn> steps = s.steps();
    // A box of 3 gives four circles, at t = 0.5, 1, 1.5 and 2.
    QCOMPARE(steps.size(), std::size_t(4));
    for (std::size_t k = 0; k < steps.size(); ++k) {
        QVERIFY(steps[k].kind == Kind::Circle);
        QCOMPARE(steps[k].radius, radius);
        QVERIFY(isAt(steps[k], expectedPoint(c, double(k + 1) * 0.5, 1, 800, 600)));
    }
}

void TestPlotRoutine::circleRadiusIsReadInTheCirclesStyleOnly_data() {
    // The style travels as an int and is cast back to DrawStyle in the test.
    QTest::addColumn<int>("style"); // DrawStyle
    QTest::addColumn<double>("radius");
    QTest::newRow("lines keep the last plot's radius") << int(DrawStyle::Lines) << 7.0;
    QTest::newRow("points keep the last plot's radius") << int(DrawStyle::Points) << 7.0;
    QTest::newRow("circles read the box") << int(DrawStyle::Circles) << 3.0;
}

void TestPlotRoutine::circleRadiusIsReadInTheCirclesStyleOnly() {
    QFETCH(int, style);
    QFETCH(double, radius);
    CurveSettings c = curve(50, 50, 50, "0.5", "3");
    c.drawStyle = static_cast<DrawStyle>(style);
    c.circleRadius = QStringLiteral("3");
    PlotSettings read;
    // Stands for the radius left by an earlier plot. It differs from the 3 in the box, so the
    // result shows whether the box was read or the old value kept.
    read.circleRadius = 7;
    // readPlotSettings() needs somewhere to put the seconds; this test does not look at them.
    double seconds = 0;
    readPlotSettings(c, read, seconds);
    QCOMPARE(read.circleRadius, radius);
}

void TestPlotRoutine::variationsColourEveryStepButTheStart() {
    // A step of 20 keeps t a whole number, from 20 to 620, so the running sum equals the product
    // used below without rounding.
    CurveSettings c = curve(120, 37, 80, "20", "30");
    c.variationMode = ColourMode::Variations;
    c.colourBars = {1, 50, 100};
    c.curveColour = Colour::fromRgb(10, 200, 30);
    const RecordingSurface s = plot(c);
    // The start point keeps the chosen curve colour even though the variation mode is on.
    QCOMPARE(s.calls[1].colour, c.curveColour);
    const std::vector<Drawn> steps = s.steps();
    QCOMPARE(steps.size(), std::size_t(31));
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const double t = double(k + 1) * 20;
        const Colour expected =
            variationColour(channelLevel(t, 1), channelLevel(t, 50), channelLevel(t, 100));
        QCOMPARE(steps[k].colour.value, expected.value);
    }
    // The steps do vary, and the first is the colour of t = step.
    QVERIFY(steps[0].colour != steps[1].colour);
    // Repeats the first step with t written out as 20, so a mistake in the loop's own formula for
    // t cannot go unnoticed.
    QCOMPARE(
        steps[0].colour.value,
        variationColour(channelLevel(20, 1), channelLevel(20, 50), channelLevel(20, 100)).value);
}

void TestPlotRoutine::oneColourModeIgnoresTheBars() {
    CurveSettings c = curve(120, 37, 80, "20", "30");
    c.variationMode = ColourMode::OneColour;
    // The bars are set to values above zero on purpose, so that a plot which used them would be
    // likely to show other colours.
    c.colourBars = {37, 80, 100};
    c.curveColour = Colour::fromRgb(200, 10, 10);
    const RecordingSurface s = plot(c);
    QCOMPARE(s.calls.size(), std::size_t(2 + 31));
    for (std::size_t k = 1; k < s.calls.size(); ++k)
        QCOMPARE(s.calls[k].colour, c.curveColour);
}

void TestPlotRoutine::timedPlotLength_data() {
    // Every drawing takes 1/8 s, so pass n (two steps each) begins (n - 1) / 4 s after the start.
    QTest::addColumn<QString>("text2");
    // Worked through for \"5\": passes that begin at 0, 0.25 and so on up to 5.75 s make 24, and
    // the one that begins at 6 s is still drawn in full, giving 25 passes or 50 steps. With -1 the
    // limit is already passed at 0 s, yet the first pass is drawn.
    QTest::addColumn<int>("steps");
    QTest::newRow("5 runs until six whole seconds, then one more pass") << "5" << 24 * 2 + 2;
    QTest::newRow("0 runs until one whole second") << "0" << 4 * 2 + 2;
    QTest::newRow("no number reads as 0") << "abc" << 4 * 2 + 2;
    QTest::newRow("2.5 runs until three whole seconds") << "2.5" << 12 * 2 + 2;
    QTest::newRow("negative ends after the first pass") << "-1" << 2;
    QTest::newRow("small negative fraction ends after the first pass") << "-0.5" << 2;
}

void TestPlotRoutine::timedPlotLength() {
    QFETCH(QString, text2);
    // 0.125 is exact in binary, so the clock reaches whole seconds without rounding error. With a
    // value such as 0.1 the expected counts could be off by a pass.
    QFETCH(int, steps);
    // The steps box plays no part in a timed plot: its text would give one step otherwise.
    const RecordingSurface s = timedPlot(curve(50, 30, 20, "0.5", "abc"), text2, 0.125);
    QVERIFY(s.calls[0].kind == Kind::Cls);
    QVERIFY(s.calls[1].kind == Kind::PSet);
    QCOMPARE(int(s.steps().size()), steps);
}

void TestPlotRoutine::timedPlotKeepsFollowingTheCurve() {
    // t grows on across the passes instead of starting again at each.
    const CurveSettings c = curve(100, 0, 100, "0.25", "200");
    const RecordingSurface s = timedPlot(c, "1", 0.125);
    const std::vector<Drawn> steps = s.steps();
    // With a limit of 1 the plot runs until two whole seconds: 8 passes of 0.25 s, then one more,
    // 18 steps in all. The 200 in the steps box has no effect.
    QCOMPARE(steps.size(), std::size_t(8 * 2 + 2));
    for (std::size_t k = 0; k < steps.size(); ++k) {
        QVERIFY(steps[k].kind == Kind::Line);
        QVERIFY2(isAt(steps[k], expectedPoint(c, double(k + 1) * 0.25, 1, 800, 600)),
                 qPrintable(QString("step %1").arg(k + 1)));
    }
}

void TestPlotRoutine::timedPlotShowsProgress() {
    // A pass takes 2/256 s; what is drawn must be shown at least every progressInterval,
    // give or take the pass under way.
    const double perDrawing = 1.0 / 256;
    const RecordingSurface s = timedPlot(CurveSettings{}, "1", perDrawing);
    // With an empty list the loop below would check nothing.
    QVERIFY(!s.progressTimes.empty());
    // One progress interval, plus the two drawings of a pass that may be under way when it runs
    // out, plus a little for rounding.
    const double bound = PlotRoutine::progressInterval + 2 * perDrawing + 1e-12;
    const double end = double(s.calls.size() - 1) * perDrawing; // every call but Cls took time
    double previous = perDrawing; // the start point is drawn before the clock is first read
    for (const double time : s.progressTimes) {
        QVERIFY2(time - previous <= bound, qPrintable(QString("gap before %1 s").arg(time)));
        previous = time;
    }
    // The stretch after the last showProgress() needs its own check, since the loop measures only
    // the gaps that end in such a call.
    QVERIFY2(end - previous <= bound, qPrintable(QString("last shown at %1 s").arg(previous)));
}

void TestPlotRoutine::untimedPlotNeverShowsProgress() {
    // Whole seconds pass at every clock reading and every drawing; still nothing is shown
    // before the plot returns.
    FakeClock clock(1.0);
    RecordingSurface surface;
    // Gives the drawings their half second each. The 2002 of them take over 1000 s, far more than
    // enough for a timed plot to report progress.
    surface.clock = &clock;
    surface.secondsPerDrawing = 0.5;
    PlotRoutine(clock).ris(curve(50, 30, 20, "0.5", "2000"), surface);
    QCOMPARE(surface.calls.size(), std::size_t(2 + 2001));
    QVERIFY(surface.progressTimes.empty());
}

void TestPlotRoutine::stopFlagEndsAPlotThatWouldNotEnd_data() {
    QTest::addColumn<bool>("timed");
    QTest::newRow("9e999 steps") << false;
    QTest::newRow("999 seconds on a clock that stands still") << true;
}

void TestPlotRoutine::stopFlagEndsAPlotThatWouldNotEnd() {
    QFETCH(bool, timed);
    // 9e999 is beyond the range of a double, so no count of steps could reach it. In the timed row
    // the steps box is ignored and the still clock keeps the 999 seconds from running out.
    CurveSettings controls = curve(100, 37, 60, "0.1", "9e999");
    controls.timed = timed;
    controls.timedSeconds = QStringLiteral("999");
    const FakeClock clock(0); // stands still
    constexpr std::int64_t after = 100000;
    StoppingSurface surface(after);
    PlotRoutine routine(clock);
    // Must come before ris(). The surface is declared ahead of the routine and so is destroyed
    // after it, which keeps the flag's address valid.
    routine.setStopFlag(&surface.stop);
    routine.ris(controls, surface); // returns only once stopped
    // The lower bound shows that the plot did not end by itself before the flag was set. The upper
    // one leaves room for a routine that looks at the flag once in a while and not after each
    // shape.
    QVERIFY2(surface.drawn >= after && surface.drawn <= after + 4096,
             qPrintable(QString::number(surface.drawn)));
}

void TestPlotRoutine::centreFollowsSurfaceSize_data() {
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    // x is half the width plus the initial curve's offset of 1, here 400.5 + 1, and y is half the
    // height. The half is kept, not rounded to a whole pixel.
    QTest::newRow("odd width puts the centre on a half pixel")
        << 801.0f << 600.0f << 401.5f << 300.0f;
    QTest::newRow("odd height") << 632.0f << 429.0f << 317.0f << 214.5f;
    QTest::newRow("one pixel") << 1.0f << 1.0f << 1.5f << 0.5f;
}

void TestPlotRoutine::centreFollowsSurfaceSize() {
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(float, x);
    QFETCH(float, y);
    // The same routine plots first on another size: nothing of that plot carries over.
    const SteadyClock clock;
    // One routine for both plots is the point of this test; a new one for each could not show
    // anything carried over.
    PlotRoutine routine(clock);
    RecordingSurface first;
    routine.ris(CurveSettings{}, first);
    RecordingSurface s;
    s.width = width;
    s.height = height;
    routine.ris(CurveSettings{}, s);
    // Still 203 calls, so the second plot begins with its own Cls and start point and counts its
    // steps afresh.
    QCOMPARE(s.calls.size(), std::size_t(2 + 201));
    QVERIFY(s.calls[0].kind == Kind::Cls);
    for (std::size_t k = 1; k < s.calls.size(); ++k) {
        QCOMPARE(s.calls[k].x, x);
        QCOMPARE(s.calls[k].y, y);
    }
}

void TestPlotRoutine::scaleBoxes_data() {
    // A = 10, B = C = 0 puts every point at offset (10, 0); the scale shows in its x.
    QTest::addColumn<QString>("text5");
    QTest::addColumn<QString>("text6");
    QTest::addColumn<float>("x");
    // The offset of 10 is multiplied by 3 / 2, and 400 + 15 is 415.
    QTest::newRow("3:2 scales by 1.5") << "3"
                                       << "2" << 415.0f;
    QTest::newRow("1:4 scales by a quarter") << "1"
                                             << "4" << 402.5f;
    // A scale of 0 would put the whole curve on the centre at 400. The expected 410 is the
    // unscaled offset.
    QTest::newRow("zero numerator gives 1") << "0"
                                            << "5" << 410.0f;
    // Letters read as 0, which cannot be divided by, so the scale falls back to 1 here too.
    QTest::newRow("letters in the denominator give 1") << "5"
                                                       << "abc" << 410.0f;
    QTest::newRow("negative mirrors through the centre") << "-1"
                                                         << "1" << 390.0f;
    QTest::newRow("blanks in the numerator ignored") << " 2 "
                                                     << "1" << 420.0f;
}

void TestPlotRoutine::scaleBoxes() {
    QFETCH(QString, text5);
    QFETCH(QString, text6);
    QFETCH(float, x);
    CurveSettings c = curve(10, 0, 0, "0.5", "5");
    c.scaleNumerator = text5;
    c.scaleDenominator = text6;
    const RecordingSurface s = plot(c);
    // A box of 5 gives six steps. Each has the same place as the start point, because this curve
    // does not move with t.
    QCOMPARE(s.calls.size(), std::size_t(2 + 6));
    for (std::size_t k = 1; k < s.calls.size(); ++k) {
        QCOMPARE(s.calls[k].x, x);
        QCOMPARE(s.calls[k].y, 300.0f);
    }
}

void TestPlotRoutine::scaleThreeToTwoPutsPointsOnAGridOfOneAndAHalf() {
    CurveSettings c = curve(50, 50, 50, "0.5", "100");
    c.scaleNumerator = "3";
    c.scaleDenominator = "2";
    const RecordingSurface s = plot(c);
    QCOMPARE(s.calls[1].x, 400.0f + 1.5f * 50);
    bool offGridStep = false; // a grid of 1.5 has points that are not whole pixels
    for (std::size_t k = 1; k < s.calls.size(); ++k) {
        // Undoes centre and scale. A whole result means the offset was floored before it was
        // scaled: an offset of 7 lands on 410.5, and (410.5 - 400) / 1.5 is 7 again.
        const double gx = (s.calls[k].x - 400.0) / 1.5;
        const double gy = (s.calls[k].y - 300.0) / 1.5;
        QCOMPARE(gx, std::floor(gx));
        QCOMPARE(gy, std::floor(gy));
        offGridStep = offGridStep || s.calls[k].x != std::floor(s.calls[k].x);
    }
    // Had the flooring come after the scaling, all x would be whole pixels and this would stay
    // false.
    QVERIFY(offGridStep);
}

void TestPlotRoutine::equalRadiiDrawACardioidWithItsCuspAtTheStart() {
    // For A = B = C = a the pen lies 2a(1 - cos t) from the cusp (a, 0), in the direction t
    // measured with the surface's y downwards. The flooring moves each corner by less than a
    // pixel each way.
    const RecordingSurface s = plot(curve(50, 50, 50, "0.5", "1000"));
    QCOMPARE(s.calls.size(), std::size_t(2 + 1001));
    const float cuspX = s.calls[1].x;
    const float cuspY = s.calls[1].y;
    // The cusp offset (50, 0) is whole, so flooring leaves it alone and the distances below are
    // measured from an exact point.
    QCOMPARE(cuspX, 450.0f);
    QCOMPARE(cuspY, 300.0f);
    const std::vector<Drawn> steps = s.steps();
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const double t = double(k + 1) * 0.5;
        const double distance = std::hypot(steps[k].x - cuspX, steps[k].y - cuspY);
        // 100 is 2a for a = 50. Flooring shifts a point by less than a pixel on each axis, so by
        // less than 1.42 in a straight line, which stays under 1.5.
        QVERIFY2(std::fabs(distance - 100 * (1 - std::cos(t))) < 1.5,
                 qPrintable(QString("step %1 at distance %2").arg(k + 1).arg(distance)));
        // Close to the cusp a shift of one pixel can turn the direction by a large angle. Beyond
        // 30 pixels the shift of up to 1.42 turns it by less than 0.048 rad, within the 0.06
        // allowed.
        if (distance > 30) {
            const double angle = std::atan2(steps[k].y - cuspY, steps[k].x - cuspX);
            // t climbs to 500.5 while atan2 stays between -pi and pi, so whole turns have to be
            // taken out. remainder() gives the nearest difference, from -pi to pi.
            const double off = std::remainder(angle - t, 2 * M_PI);
            QVERIFY2(std::fabs(off) < 0.06,
                     qPrintable(QString("step %1 off by %2 rad").arg(k + 1).arg(off)));
        }
    }
}

// Creates a main() without an application object, as no test here needs an event loop. The moc
// include has to follow because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_APPLESS_MAIN(TestPlotRoutine)
#include "tst_plotroutine.moc"
