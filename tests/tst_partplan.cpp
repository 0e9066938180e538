// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/PartPlan.h"
#include "engine/SegmentKey.h"
#include "engine/ShapeKeysAvx2.h"
#include "engine/StepPoints.h"

#include <QTest>

#include <cstdint>
#include <vector>

using namespace vyuneta;

// Checks how a drawing run is divided into work: which strategy and how many threads planPart
// picks, how its tasks cover the steps, and when steps are drawn in rows of matching curve phase.
// The tests fill a PartFacts, pass a callback that answers whether segments seldom repeat, and
// compare the returned plan. Phase plans are also walked task by task through phaseColumn. Curve
// period and speed, which the phase choice rests on, are checked by hand-worked numbers, and the
// AVX2 segment keys against the scalar rule.
Q_DECLARE_METATYPE(vyuneta::DrawStyle)
Q_DECLARE_METATYPE(vyuneta::PartStrategy)
Q_DECLARE_METATYPE(vyuneta::PartFacts)

class TestPartPlan : public QObject {
    Q_OBJECT
private slots:
    void strategyFollowsTheRun_data();
    void strategyFollowsTheRun();
    void repeatsAreSampledOnlyForShortRuns_data();
    void repeatsAreSampledOnlyForShortRuns();
    void tasksCoverThePartInWholeBlocks_data();
    void tasksCoverThePartInWholeBlocks();
    void phaseOrderWhereItPays_data();
    void phaseOrderWhereItPays();
    void phaseTasksCoverEveryStepOnce_data();
    void phaseTasksCoverEveryStepOnce();
    void curvePeriodAndSpeed_data();
    void curvePeriodAndSpeed();
    void vectorSegmentKeysEqualTheScalarRule();
};

namespace {

// One colour, one-pixel segments of the given curve on eight cores.
PartFacts curveFacts(int a, int b, int c, double step, qint64 count) {
    // The fields not set here keep their defaults, and the phase rows change them one at a time.
    PartFacts facts;
    facts.count = count;
    facts.availableCores = 8;
    facts.increment = step;
    facts.period = curvePeriod(a, b);
    facts.speed = curveSpeed(a, b, c, 1);
    return facts;
}

} // namespace

// The rows come in pairs or groups that differ in one fact where possible, so that a failing name
// points at the deciding fact.
void TestPartPlan::strategyFollowsTheRun_data() {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<bool>("variations");
    QTest::addColumn<DrawStyle>("style");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<bool>("shapeCache");
    QTest::addColumn<int>("cores");
    QTest::addColumn<bool>("seldom");
    QTest::addColumn<PartStrategy>("strategy");
    QTest::addColumn<int>("threads");
    QTest::addColumn<bool>("coloursWhenDrawn");

    const auto L = DrawStyle::Lines, P = DrawStyle::Points, C = DrawStyle::Circles;
    // The three lengths are 16777216, 8192 and 65536 steps, one for each side of the thresholds
    // and one between them.
    const qint64 longRun = qint64{1} << 24, shortRun = qint64{1} << 13, midRun = qint64{1} << 16;
    QTest::newRow("one colour, long run: shared on every core")
        << longRun << false << L << 1 << true << 8 << false << PartStrategy::Shared << 8 << false;
    QTest::newRow("one colour, short run: alone")
        << shortRun << false << L << 1 << true << 8 << true << PartStrategy::Alone << 1 << false;
    QTest::newRow("one colour, one core: alone")
        << longRun << false << L << 1 << true << 1 << false << PartStrategy::Alone << 1 << false;
    // At 65536 steps the answer about repeats decides on 4 cores: seldom repeating runs alone,
    // repeating runs shared. With 8 cores the run is shared although segments seldom repeat.
    QTest::newRow("one colour, mid run seldom repeating on few cores: alone")
        << midRun << false << L << 1 << true << 4 << true << PartStrategy::Alone << 1 << false;
    QTest::newRow("one colour, mid run repeating on few cores: shared")
        << midRun << false << L << 1 << true << 4 << false << PartStrategy::Shared << 4 << false;
    QTest::newRow("one colour, mid run seldom repeating on many cores: shared")
        << midRun << false << L << 1 << true << 8 << true << PartStrategy::Shared << 8 << false;
    QTest::newRow("colours, long run: numbered on every core, colours when drawn")
        << longRun << true << L << 1 << true << 8 << false << PartStrategy::Numbered << 8 << true;
    // Drawing the last step first lets a later colour win without being painted over, which pays
    // when places repeat. The next row has the same run with few repeats, and there the order
    // stays forward.
    QTest::newRow("colours, short repeating run: last first, colours when drawn")
        << shortRun << true << L << 1 << true << 8 << false << PartStrategy::LastFirst << 1 << true;
    QTest::newRow("colours, short run seldom repeating: in order, colours by block")
        << shortRun << true << L << 1 << true << 8 << true << PartStrategy::InOrder << 1 << false;
    QTest::newRow("colours, wide lines: colours by block")
        << longRun << true << L << 3 << true << 8 << false << PartStrategy::Numbered << 8 << false;
    QTest::newRow("colours, one-pixel dots: colours when drawn")
        << longRun << true << P << 1 << true << 8 << false << PartStrategy::Numbered << 8 << true;
    // Dots keep their colours for drawing time even without the shape cache, while lines without
    // it, further down, take them by block.
    QTest::newRow("colours, one-pixel dots without the shape cache: colours when drawn")
        << longRun << true << P << 1 << false << 8 << false << PartStrategy::Numbered << 8 << true;
    QTest::newRow("colours, short run of one-pixel dots seldom repeating: in order, by block")
        << shortRun << true << P << 1 << true << 8 << true << PartStrategy::InOrder << 1 << false;
    QTest::newRow("colours, wide dots: colours when drawn")
        << longRun << true << P << 4 << true << 8 << false << PartStrategy::Numbered << 8 << true;
    QTest::newRow("colours, circles: colours when drawn")
        << longRun << true << C << 1 << true << 8 << false << PartStrategy::Numbered << 8 << true;
    QTest::newRow("colours without the shape cache: colours by block")
        << longRun << true << L << 1 << false << 8 << false << PartStrategy::Numbered << 8 << false;
    // 1000 cores are offered and 2^32 steps would keep them busy, so the limit maxThreads is what
    // holds the number down.
    QTest::newRow("more cores than the limit: the limit")
        << (qint64{1} << 32) << false << L << 1 << true << 1000 << false << PartStrategy::Shared
        << maxThreads << false;
    // Six blocks are too little work to share: the run stays on one thread although 64 are asked
    // for.
    QTest::newRow("few steps for the cores: one thread per two blocks")
        << qint64{6 * blockSteps} << false << L << 1 << true << 0 << false << PartStrategy::Alone
        << 1 << false;
}

void TestPartPlan::strategyFollowsTheRun() {
    QFETCH(qint64, count);
    QFETCH(bool, variations);
    QFETCH(DrawStyle, style);
    QFETCH(int, penWidth);
    QFETCH(bool, shapeCache);
    QFETCH(int, cores);
    QFETCH(bool, seldom);
    QFETCH(PartStrategy, strategy);
    QFETCH(int, threads);
    QFETCH(bool, coloursWhenDrawn);
    PartFacts facts;
    facts.count = count;
    facts.variations = variations;
    facts.style = style;
    facts.penWidth = penWidth;
    facts.shapeCache = shapeCache;
    // A count of 0 cores in the table asks for a thread count instead.
    facts.threads = cores == 0 ? 64 : 0;
    // Set to 64 as well, so that the number of cores is not what keeps the asked-for threads from
    // being used.
    facts.availableCores = cores == 0 ? 64 : cores;
    // The callback gives a fixed answer in place of sampling real segments, so the plan depends on
    // the table alone.
    const PartPlan plan = planPart(facts, [seldom] { return seldom; });
    QCOMPARE(plan.strategy, strategy);
    QCOMPARE(plan.threads, threads);
    QCOMPARE(plan.coloursWhenDrawn, coloursWhenDrawn);
}

void TestPartPlan::repeatsAreSampledOnlyForShortRuns_data() {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<bool>("variations");
    QTest::addColumn<int>("cores");
    QTest::addColumn<bool>("asked");
    // The sample costs time, so it may be taken just where its answer can change the plan. A long
    // run is planned the same way whatever it says.
    QTest::newRow("long run in colours") << (qint64{1} << 24) << true << 8 << false;
    QTest::newRow("long run in one colour") << (qint64{1} << 24) << false << 2 << false;
    QTest::newRow("short run in colours") << (qint64{1} << 15) << true << 8 << true;
    // 8192 steps in one colour run alone with or without repeats, so there is nothing to ask.
    QTest::newRow("short run in one colour, alone anyway")
        << (qint64{1} << 13) << false << 8 << false;
    // 65536 steps on 4 cores is the case where the answer decides between alone and shared. On 16
    // cores the run is shared anyway.
    QTest::newRow("mid run in one colour on few cores") << (qint64{1} << 16) << false << 4 << true;
    QTest::newRow("mid run in one colour on many cores")
        << (qint64{1} << 16) << false << 16 << false;
}

void TestPartPlan::repeatsAreSampledOnlyForShortRuns() {
    QFETCH(qint64, count);
    QFETCH(bool, variations);
    QFETCH(int, cores);
    QFETCH(bool, asked);
    PartFacts facts;
    facts.count = count;
    facts.variations = variations;
    facts.availableCores = cores;
    // Set by the callback itself, so the test sees whether planPart called it. The plan returned
    // is not looked at.
    bool wasAsked = false;
    planPart(facts, [&] {
        wasAsked = true;
        return false;
    });
    QCOMPARE(wasAsked, asked);
}

void TestPartPlan::tasksCoverThePartInWholeBlocks_data() {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<int>("cores");
    QTest::newRow("one step") << qint64{1} << 8;
    // These two rows stand on either side of a block boundary, where a wrong rounding would lose
    // the last step or add an empty task.
    QTest::newRow("one step short of a block") << qint64{blockSteps - 1} << 8;
    QTest::newRow("a block and one step") << qint64{blockSteps + 1} << 3;
    QTest::newRow("a million steps on seven cores") << qint64{1000003} << 7;
    // 2^39 steps do not fit in 32 bits, so a product cut to int would fail here.
    QTest::newRow("far more steps than the largest tasks") << (qint64{1} << 39) << 256;
}

void TestPartPlan::tasksCoverThePartInWholeBlocks() {
    QFETCH(qint64, count);
    QFETCH(int, cores);
    PartFacts facts;
    facts.count = count;
    facts.availableCores = cores;
    const PartPlan plan = planPart(facts, [] { return false; });
    // Checked first because the next line divides by it.
    QVERIFY(plan.taskSteps > 0);
    QCOMPARE(plan.taskSteps % blockSteps, 0);
    // Together with the next line this makes taskCount the count divided by taskSteps, rounded up.
    // For 10 steps in tasks of 4 that is 3: 12 covers 10, while 2 tasks would cover just 8. The
    // last task may thus be short but never empty.
    QVERIFY(plan.taskCount * plan.taskSteps >= count);
    QVERIFY((plan.taskCount - 1) * plan.taskSteps < count);
}

void TestPartPlan::phaseOrderWhereItPays_data() {
    QTest::addColumn<PartFacts>("facts");
    // phaseSteps is the length of a row, and 0 means that the steps are drawn in their plain
    // order.
    QTest::addColumn<qint64>("phaseSteps");
    const qint64 e9 = 1000000000, e8 = 100000000, e6 = 1000000;
    // Rows of m steps, m * 0.5 about a whole number of the period 754 (2 pi 120): 1146053
    // steps turn the curve by 760 periods less 1.5e-5.
    QTest::newRow("long curve, 1e9 steps") << curveFacts(120, 37, 200, 0.5, e9) << qint64{1146053};
    QTest::newRow("long curve, 1e8 steps") << curveFacts(120, 37, 200, 0.5, e8) << qint64{1146053};
    // This curve closes after one turn: 312689 * 0.5 is very nearly 24883 turns of 2 pi, and 1e8
    // steps give about 320 such rows.
    QTest::newRow("default curve, 1e8 steps") << curveFacts(50, 50, 50, 0.5, e8) << qint64{312689};
    // Also one turn a period, but with a speed of 500 * 501 + 500 * 501 = 501000 against 200 for
    // the default curve. The same miss in phase moves the pen much further, and the expected row
    // is longer: 4272943 * 0.5 is nearly 340030 turns, more closely than before.
    QTest::newRow("large radii 1, 500, 500") << curveFacts(1, 500, 500, 0.5, e8) << qint64{4272943};
    // A million steps would not fill even one row of 1146053.
    QTest::newRow("short plot: too few rows") << curveFacts(120, 37, 200, 0.5, e6) << qint64{0};
    // From here on the facts are those of the long curve at 1e8 steps, which gets rows above. One
    // fact is changed per case and put back before the next, so a 0 has a single cause.
    PartFacts facts = curveFacts(120, 37, 200, 0.5, e8);
    facts.variations = true;
    QTest::newRow("varying colours: the order shows") << facts << qint64{0};
    facts = curveFacts(120, 37, 200, 0.5, e8);
    facts.stoppable = true;
    QTest::newRow("a run that may stop part-way") << facts << qint64{0};
    facts.stoppable = false;
    facts.penWidth = 3;
    QTest::newRow("wide pen: no keys") << facts << qint64{0};
    facts.penWidth = 1;
    facts.style = DrawStyle::Points;
    QTest::newRow("points") << facts << qint64{0};
    // Starts afresh, which also puts the draw style back to its default after the row for points.
    facts = curveFacts(120, 37, 200, 0.5, e8);
    facts.shapeCache = false;
    QTest::newRow("without the shape cache") << facts << qint64{0};
    // The period is 0 here, so there is nothing to line the rows up with.
    QTest::newRow("no period: a = 0") << curveFacts(0, 37, 200, 0.5, e8) << qint64{0};
    // Every convergent leaves either most segments moving between rows or too few rows.
    QTest::newRow("fast curve, step far from any convergent")
        << curveFacts(1, 500, 500, 2.1, qint64{1} << 24) << qint64{0};
}

void TestPartPlan::phaseOrderWhereItPays() {
    QFETCH(PartFacts, facts);
    QFETCH(qint64, phaseSteps);
    const PartPlan plan = planPart(facts, [] { return false; });
    QCOMPARE(plan.phaseSteps, phaseSteps);
    // phaseOrder must agree with phaseSteps, so callers may test either.
    QCOMPARE(plan.phaseOrder(), phaseSteps > 0);
}

void TestPartPlan::phaseTasksCoverEveryStepOnce_data() {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("phaseSteps");
    QTest::addColumn<int>("cores");
    // 40 full rows with no remainder, the plain case.
    QTest::newRow("many columns, rows of whole blocks") << qint64{40 * 8192} << qint64{8192} << 2;
    // Nine full rows of 5000 and a tenth of 777 steps, which the columns further right do not
    // reach.
    QTest::newRow("a narrow last column, a short last row")
        << qint64{9 * 5000 + 777} << qint64{5000} << 8;
    // 300 full rows and one more step, so the last row holds a single step. With 64 threads the
    // tasks also have to split the rows, and no piece may be dropped or taken twice.
    QTest::newRow("few columns for many threads: rows in pieces")
        << qint64{300 * 4100 + 1} << qint64{4100} << 64;
}

void TestPartPlan::phaseTasksCoverEveryStepOnce() {
    QFETCH(qint64, count);
    QFETCH(qint64, phaseSteps);
    QFETCH(int, cores);
    // The plan's rows for these steps, whatever the curve: its period made m * step one period.
    PartFacts facts;
    facts.count = count;
    facts.availableCores = cores;
    // A step of 1 and a period of phaseSteps make a row last exactly one period, so the curve does
    // not drift between rows and planPart has to choose this very length.
    facts.increment = 1;
    facts.period = static_cast<double>(phaseSteps);
    facts.speed = 1;
    const PartPlan plan = planPart(facts, [] { return false; });
    // The coverage below would say little if the plan had fallen back to another row length or to
    // plain order.
    QCOMPARE(plan.phaseSteps, phaseSteps);
    // One counter per step, all starting at 0.
    std::vector<int> drawn(static_cast<std::size_t>(count));
    for (qint64 task = 0; task < plan.taskCount; ++task) {
        // A task is a rectangle: some neighbouring columns over a range of rows, endRow not
        // included.
        const PhaseColumn c = phaseColumn(plan, count, task);
        for (qint64 row = c.firstRow; row < c.endRow; ++row)
            for (qint64 i = 0; i < c.width; ++i) {
                // Rows lie one after another in the run. With rows of 5000, row 9 and column 777
                // give 45777, which equals the count in the second case and so is already past the
                // end.
                const qint64 step = row * plan.phaseSteps + c.offset + i;
                // Columns have the same width in the short last row, so whoever draws a task has
                // to leave out the steps past the count, as done here.
                if (step < count)
                    ++drawn[static_cast<std::size_t>(step)];
            }
    }
    // A 0 would be a gap in the curve and a 2 a step drawn by two tasks. The message names the
    // step.
    for (qint64 step = 0; step < count; ++step)
        QVERIFY2(drawn[static_cast<std::size_t>(step)] == 1, qPrintable(QString::number(step)));
}

void TestPartPlan::curvePeriodAndSpeed_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<double>("period");
    QTest::addColumn<double>("speed");
    // One turn. The period is 2 pi times A divided by the greatest common divisor of A and B.
    const double pi2 = 2 * 3.14159265358979323846;
    QTest::newRow("default curve") << 50 << 50 << 50 << 3.0 << false << pi2 << 200.0;
    // 120 and 37 share no factor, so the curve closes after 120 turns. The speed adds the two
    // arms, B * (A + B) / A and C * (A + B) / A, with A + B = 157.
    QTest::newRow("long curve: 120 turns of 2 pi")
        << 120 << 37 << 200 << 1.0 << false << 120 * pi2 << (37 * 157 + 200 * 157) / 120.0;
    // 120 and 30 share 30, not just 10, so 120 / 30 = 4 turns. With C = 0 one arm is left: 30 *
    // 150 / 120 = 37.5.
    QTest::newRow("common factor 10") << 120 << 30 << 0 << 1.0 << false << 4 * pi2 << 37.5;
    // The common divisor of 7 and 0 is 7, hence one turn, and the pen's arm alone gives 3 * 7 / 7
    // = 3.
    QTest::newRow("b = 0: a circle") << 7 << 0 << 3 << 1.0 << false << pi2 << 3.0;
    // Signs must not reach the results: 6 / 2 = 3 turns, and the arms have |A + B| = 2, so (8 + 4)
    // / 6 = 2, halved by the scale to 1.
    QTest::newRow("negative radii")
        << -6 << 4 << -2 << -0.5 << false << 3 * pi2 << (4 * 2 + 2 * 2) / 12.0;
    // Rolling inside replaces 157 by 120 - 37 = 83 in the speed and leaves the period alone.
    QTest::newRow("inside: arms of a - b")
        << 120 << 37 << 200 << 1.0 << true << 120 * pi2 << (37 * 83 + 200 * 83) / 120.0;
    // A is the divisor in both formulas, so 0 has to be caught and answered with 0 for both.
    QTest::newRow("a = 0: no period") << 0 << 5 << 5 << 1.0 << false << 0.0 << 0.0;
}

void TestPartPlan::curvePeriodAndSpeed() {
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(double, scale);
    QFETCH(bool, inside);
    QFETCH(double, period);
    QFETCH(double, speed);
    // The period takes no direction, because A and B alone decide when the curve closes.
    QCOMPARE(curvePeriod(a, b), period);
    QCOMPARE(curveSpeed(a, b, c, scale, inside ? Rolling::Inside : Rolling::Outside), speed);
}

void TestPartPlan::vectorSegmentKeysEqualTheScalarRule() {
    // Comes before the vector call, since running AVX2 instructions on a processor without them
    // ends the program.
    if (!vectorArithmeticSupported())
        QSKIP("the processor has no AVX2 with FMA");
    // Pixel numbers around the edges of the 16-bit fields, and ordinary ones.
    const std::vector<std::int32_t> values = {
        0,      1,     -1,    640,       -640,      32767, -32767, 32768, -32768, 65535,
        -65536, 12345, -9876, INT32_MIN, INT32_MAX, 7,     1079,   1919,  -32766, 32766};
    // 20 values give 400 pairs, so n is 400.
    const std::size_t n = values.size() * values.size();
    // Segment i joins points i - 1 and i, so n segments need the n + 1 points 0 to n. The entries
    // after those stay 0.
    std::vector<std::int32_t> ix(n + 9), iy(n + 9);
    // x runs through the values fastest and y moves on after 20 points, so point 23 is (640, 1).
    // Together the points take in every pair of values, and point 400 wraps round to (0, 0).
    for (std::size_t k = 0; k <= n; ++k) {
        ix[k] = values[k % values.size()];
        iy[k] = values[(k / values.size()) % values.size()];
    }
    constexpr int bits = 14;
    // The record has one slot per number of 14 bits, 16384 in all, so its size must follow bits.
    std::vector<std::uint64_t> record(std::size_t{1} << bits), keys(n + 9);
    std::vector<std::uint32_t> slotNumbers(n + 9);
    std::vector<std::uint16_t> unseen(n + 9);
    avx2::segmentKeys(ix.data(), iy.data(), n, {record.data(), bits}, keys.data(),
                      slotNumbers.data(), unseen.data());
    // The range is symmetric: -32768 would fit a signed 16-bit field but is refused like 32768.
    const auto inRange = [](std::int32_t v) { return v >= -32767 && v <= 32767; };
    // Results start at index 1, because a segment takes its number from its end point. Index 0 has
    // no point before it.
    for (std::size_t i = 1; i <= n; ++i) {
        // One coordinate out of range is enough to spoil the segment. Its key is then 0 as a
        // whole, not just in the half concerned.
        const bool fits =
            inRange(ix[i - 1]) && inRange(iy[i - 1]) && inRange(ix[i]) && inRange(iy[i]);
        // The start point makes the upper half of the key and the end point the lower, so a
        // segment and its reverse get different keys unless both ends are equal.
        const std::uint32_t high =
            fits ? segmentKeyHalf(std::uint32_t(ix[i - 1]), std::uint32_t(iy[i - 1])) : 0;
        const std::uint32_t low =
            fits ? segmentKeyHalf(std::uint32_t(ix[i]), std::uint32_t(iy[i])) : 0;
        // Kept in a variable because both checks use it as their failure message.
        const QByteArray where = QByteArray::number(qulonglong(i));
        QVERIFY2(keys[i] == (std::uint64_t{high} << 32 | low), where);
        // The slot is compared for segments out of range as well: theirs has to be the slot of the
        // halves 0 and 0.
        QVERIFY2(slotNumbers[i] == seenSlotOf(high, low, bits), where);
    }
}

// Planning and keys are plain arithmetic, so the tests run without an application object.
QTEST_APPLESS_MAIN(TestPartPlan)
#include "tst_partplan.moc"
