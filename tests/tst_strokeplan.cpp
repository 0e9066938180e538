// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/CurveGeometry.h"
#include "pictures/PaperLayout.h"
#include "pictures/PenColours.h"
#include "pictures/StrokePlan.h"
#include "pictures/StrokeTrails.h"
#include "pictures/TravelOrder.h"
#include "pictures/VectorPaths.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

using namespace vyuneta;

namespace {

using Kind = VectorShape::Kind;
using Segments = std::vector<PlanSegment>;
using Edge = std::pair<std::pair<float, float>, std::pair<float, float>>;

// The pair comparison goes by x, then y, and puts the smaller point first, so a segment from 1,0
// to 0,0 and one from 0,0 to 1,0 give the same Edge. Zero and minus zero compare equal here too,
// so they count as one point in the sets built from these.
Edge undirected(PlanPoint a, PlanPoint b) {
    const std::pair pa{a.x, a.y}, pb{b.x, b.y};
    return pa < pb ? Edge{pa, pb} : Edge{pb, pa};
}

// The segments a set of strokes draws, each as often as it is drawn.
std::multiset<Edge> drawnSegments(const Trails& t) {
    // A multiset, not a set: a segment drawn twice must stay visible as two entries, or the tests
    // could not tell it from one drawn once.
    std::multiset<Edge> drawn;
    // A span of n points gives n - 1 segments. A stroke of one point gives none, so dots leave no
    // trace here and have to be checked by another means.
    for (const Trails::Span& s : t.strokes)
        for (std::uint32_t k = 1; k < s.count; ++k)
            drawn.insert(undirected(t.points[s.first + k - 1], t.points[s.first + k]));
    return drawn;
}

// "x,y x,y ..." as the points of one polyline, strokes apart by "|".
Segments polylines(const QString& text) {
    Segments segments;
    for (const QString& line : text.split(u'|')) {
        std::vector<PlanPoint> points;
        // SkipEmptyParts lets the text have spaces next to a "|". Each remaining piece must hold a
        // comma, since both halves are read without a check.
        for (const QString& p : line.split(u' ', Qt::SkipEmptyParts)) {
            const QStringList xy = p.split(u',');
            points.push_back({xy[0].toFloat(), xy[1].toFloat()});
        }
        // Neighbouring segments share a point: "0,0 1,0 2,1" becomes 0,0 to 1,0 and 1,0 to 2,1.
        // Nothing joins the last point before a "|" to the first one after it.
        for (std::size_t k = 1; k < points.size(); ++k)
            segments.push_back({points[k - 1], points[k]});
    }
    return segments;
}

// Makes each dot a stroke of its own. The span is written before its point is added, while the
// size of the point list is still the index that the point will get.
Trails singlePoints(const std::vector<PlanPoint>& points) {
    Trails t;
    for (const PlanPoint p : points) {
        t.strokes.push_back({static_cast<std::uint32_t>(t.points.size()), 1});
        t.points.push_back(p);
    }
    return t;
}

// A line of Kind::PixelLine, which CallLog writes as kind 1; Kind::Pixel is written as 0.
VectorShape line(float x0, float y0, float x1, float y1, Colour colour) {
    return {Kind::PixelLine, x0, y0, x1, y1, 0, 1, colour};
}

// A drawing of the shapes given, in that order.
class ShapeList final : public VectorDrawing {
public:
    explicit ShapeList(std::vector<VectorShape> shapes) : shapes_(std::move(shapes)) {}
    int width() const override { return 100; }
    int height() const override { return 100; }
    Colour background() const override { return white; }
    // Hands over the shapes in list order and never stops early. The tests of colour order and
    // last use rest on that order.
    bool forEachShape(const ShapeSink& sink) const override {
        for (const VectorShape& s : shapes_)
            sink(s);
        return true;
    }

private:
    std::vector<VectorShape> shapes_;
};

// What a format is told, as text.
class CallLog final : public PathFormat {
public:
    // The bound is passed in by the test, so that a drawing of a few shapes is enough to make the
    // walk split its paths.
    explicit CallLog(std::size_t maxCalls) : maxCalls_(maxCalls) {}
    void beginPen(int number, Colour c) override {
        // Padded with zeros to six hex digits, so that a colour whose top byte is zero still has a
        // fixed form to compare with.
        log_ << QStringLiteral("pen %1 %2").arg(number).arg(c.value, 6, 16, QLatin1Char('0'));
    }
    void endPen() override { log_ << QStringLiteral("/pen"); }
    void beginGroup(Kind kind, int width) override {
        log_ << QStringLiteral("group %1 %2").arg(int(kind)).arg(width);
    }
    void endGroup() override { log_ << QStringLiteral("/group"); }
    // The kind is left out of the log, as the group around the path has already named it.
    void beginPath(Kind, Colour c) override {
        log_ << QStringLiteral("path %1").arg(c.value, 6, 16, QLatin1Char('0'));
    }
    void endPath(Kind) override { log_ << QStringLiteral("/path"); }
    void moveTo(PlanPoint at) override { log_ << QStringLiteral("M%1,%2").arg(at.x).arg(at.y); }
    void lineTo(PlanPoint at) override { log_ << QStringLiteral("L%1,%2").arg(at.x).arg(at.y); }
    void pixel(PlanPoint at) override { log_ << QStringLiteral("P%1,%2").arg(at.x).arg(at.y); }
    void circle(PlanPoint at, float r) override {
        log_ << QStringLiteral("C%1,%2r%3").arg(at.x).arg(at.y).arg(r);
    }
    // The rows below count each move, line and pixel as one call against this bound; beginPath and
    // endPath are not counted.
    std::size_t maxCallsInPath() const override { return maxCalls_; }
    // Entries are joined by one space, and the expected strings are compared whole, so spacing and
    // order both matter in them.
    QString text() const { return log_.join(u' '); }

private:
    std::size_t maxCalls_;
    QStringList log_;
};

// The value of a Colour has red in its lowest byte: this red is logged as 0000dc and the blue
// below as dc0000, the reverse of the usual rrggbb.
const Colour red = Colour::fromRgb(220, 0, 0);
const Colour blue = Colour::fromRgb(0, 0, 220);

} // namespace

// Lets a test column hold a Segments value and QFETCH read it back. The macro specialises a
// template of Qt's global namespace, so it stands outside the unnamed one.
Q_DECLARE_METATYPE(Segments)

class TestStrokePlan : public QObject {
    Q_OBJECT
private slots:
    // QTest calls the slot with the _data ending first and then runs its partner once for each
    // row. The two are matched by name, so they must be renamed together.
    void trailsDrawEverySegmentOnceInTheFewestStrokes_data();
    void trailsDrawEverySegmentOnceInTheFewestStrokes();
    void travelOrderKeepsEveryStrokeAndShortensTheWay_data();
    void travelOrderKeepsEveryStrokeAndShortensTheWay();
    void closedStrokeBeginsNearestThePen();
    void longStrokesAreOrderedInLittleTime();
    void pensStandForTheirColours_data();
    void pensStandForTheirColours();
    void exactPlanKeepsTheOrderOfColours();
    void pensComeInTheOrderOfTheirLastUse();
    void walkNestsPensGroupsAndPaths_data();
    void walkNestsPensGroupsAndPaths();
    void pathsEndBeforeTheFormatsBound_data();
    void pathsEndBeforeTheFormatsBound();
    void drawingIsFittedOnThePaper_data();
    void drawingIsFittedOnThePaper();
    void largePlotTravelBarelyBeatGreedy();
};

// The column names and types here must agree with the QFETCH lines of the test, which look them up
// by name at run time.
void TestStrokePlan::trailsDrawEverySegmentOnceInTheFewestStrokes_data() {
    QTest::addColumn<Segments>("segments");
    QTest::addColumn<int>("strokes");
    QTest::newRow("a path: one stroke") << polylines("0,0 1,0 2,1 3,1") << 1;
    QTest::newRow("a square: one closed stroke") << polylines("0,0 1,0 1,1 0,1 0,0") << 1;
    QTest::newRow("a path given backwards in pieces") << polylines("2,1 3,1|0,0 1,0|2,1 1,0") << 1;
    // The three outer points have degree 1 and the middle one degree 3. A stroke uses up at most
    // two odd points, as its ends, so four of them need two strokes.
    QTest::newRow("three spokes: four odd points, two strokes")
        << polylines("0,0 1,1|2,0 1,1|1,2 1,1") << 2;
    QTest::newRow("a figure of eight: one closed stroke")
        << polylines("0,0 1,1 2,0 3,1 2,2 1,1 0,2 0,0") << 1;
    // Each corner has two sides and a diagonal, degree 3, which makes four odd points. The
    // diagonals cross at 0.5,0.5, but that is no point of the input and joins nothing.
    QTest::newRow("a square with both diagonals: two strokes")
        << polylines("0,0 1,0 1,1 0,1 0,0 1,1|1,0 0,1") << 2;
    // The triangle has no odd points and still needs one stroke; the lone segment has two odd
    // points and also needs one. Strokes cannot be shared between separate parts.
    QTest::newRow("two parts apart, one closed: two strokes")
        << polylines("0,0 1,0 1,1 0,0|5,5 6,6") << 2;
    QTest::newRow("a segment drawn both ways is drawn once") << polylines("0,0 4,3 0,0") << 1;
    QTest::newRow("points equal to the bit only: minus zero is zero")
        << polylines("-0,0 1,0|1,0 0,0") << 1;
    QTest::newRow("no segments") << Segments{} << 0;
}

// The fewest strokes are, in each connected part, half its points of odd degree, or one.
void TestStrokePlan::trailsDrawEverySegmentOnceInTheFewestStrokes() {
    QFETCH(Segments, segments);
    QFETCH(int, strokes);
    const Trails t = joinTrails(segments);
    QCOMPARE(static_cast<int>(t.strokes.size()), strokes);
    // A set, so that a segment given twice, or once in each direction, is wanted once.
    std::set<Edge> wanted;
    for (const PlanSegment& s : segments)
        wanted.insert(undirected(s.from, s.to));
    const std::multiset<Edge> drawn = drawnSegments(t);
    // Both checks are needed. Drawing a, a, b where a, b is wanted passes the comparison of sets
    // and fails on size; drawing a, a passes on size and fails as a set.
    QCOMPARE(drawn.size(), wanted.size()); // each once
    QVERIFY(std::set<Edge>(drawn.begin(), drawn.end()) == wanted);
}

void TestStrokePlan::travelOrderKeepsEveryStrokeAndShortensTheWay_data() {
    QTest::addColumn<Segments>("segments");
    QTest::addColumn<double>("longest"); // travel allowed, in pixels
    // Ten strokes in a row along x, given from the far end inwards and the wrong way round.
    Segments row;
    // The first stroke given runs from 95,0 to 90,0 and the last from 5,0 to 0,0. In this order
    // the pen travels 95 to the first stroke and then nine gaps of 5, 140 in all.
    for (int k = 9; k >= 0; --k)
        row.push_back({{float(10 * k + 5), 0}, {float(10 * k), 0}});
    // Walked from 0,0 outwards, with each stroke turned round, only the nine gaps of 5 between the
    // strokes remain: 45.
    QTest::newRow("a row given far end first and turned: walked along") << row << 9 * 5.0;
    // Two columns of strokes, visited alternately by the given order: the nearest-first order
    // walks one column then the other.
    Segments columns;
    for (int k = 0; k < 8; ++k) {
        // Each stroke is 4 long and the next in its column begins 6 further on. The given order
        // crosses the 200 pixels between the columns fifteen times, about 3000 in all.
        columns.push_back({{0, float(10 * k)}, {0, float(10 * k + 4)}});
        columns.push_back({{200, float(10 * k)}, {200, float(10 * k + 4)}});
    }
    // Seven gaps of 6 in each column and one crossing, about 297. The crossing is allowed as the
    // diagonal from 0,74 to 200,0, so an order that starts the second column at its near end, a
    // crossing of 200, passes as well.
    QTest::newRow("two columns given alternately: one, then the other")
        << columns << 7 * 6.0 + std::hypot(200.0, 74.0) + 7 * 6.0;
}

void TestStrokePlan::travelOrderKeepsEveryStrokeAndShortensTheWay() {
    QFETCH(Segments, segments);
    QFETCH(double, longest);
    Trails given;
    // Builds the strokes directly instead of through joinTrails, so that the order and direction
    // of the row reach orderForTravel unchanged.
    for (const PlanSegment& s : segments) {
        given.strokes.push_back({static_cast<std::uint32_t>(given.points.size()), 2});
        given.points.push_back(s.from);
        given.points.push_back(s.to);
    }
    const OrderedStrokes ordered = orderForTravel(given, {0, 0});
    QCOMPARE(ordered.strokes.strokes.size(), given.strokes.size());
    QVERIFY(drawnSegments(ordered.strokes) == drawnSegments(given));
    // The source list says which given stroke each ordered one came from. Sorted, it must read 0,
    // 1, 2 and so on: none lost, none repeated.
    std::vector<std::uint32_t> sources = ordered.source;
    std::sort(sources.begin(), sources.end());
    for (std::uint32_t k = 0; k < sources.size(); ++k)
        QCOMPARE(sources[k], k);
    const double travel = travelLength(ordered.strokes, {0, 0});
    // The small allowance takes up rounding in the sum of distances. The next check is strict, so
    // a new row has to be given in an order that can be improved.
    QVERIFY2(travel <= longest + 1e-3, qPrintable(QString::number(travel)));
    QVERIFY(travel < travelLength(given, {0, 0}));
}

// A closed stroke can be begun anywhere along it: at the point nearest the pen.
void TestStrokePlan::closedStrokeBeginsNearestThePen() {
    // The loop is given from 50,50, the corner farthest from the pen at 100,100, so the order has
    // to move its beginning to 60,60.
    const Trails loop = joinTrails(polylines("50,50 60,50 60,60 50,60 50,50"));
    QCOMPARE(loop.strokes.size(), std::size_t{1});
    const OrderedStrokes ordered = orderForTravel(loop, {100, 100});
    const Trails& t = ordered.strokes;
    QCOMPARE(t.points[0], (PlanPoint{60, 60}));
    // A loop that begins elsewhere must also end there: the five points repeat the new first
    // corner, not the old one. With one stroke in the list, its points are taken to begin at index
    // 0.
    QCOMPARE(t.points[t.strokes[0].count - 1], (PlanPoint{60, 60}));
    QVERIFY(drawnSegments(t) == drawnSegments(loop));
}

// Scattered dots, many of them: the nearest-first search and the bounded improvement keep every
// dot and stay well under the drawing order's way (the test's own time limit catches a search
// that grows with the square of the dots).
void TestStrokePlan::longStrokesAreOrderedInLittleTime() {
    std::vector<PlanPoint> dots;
    // A fixed seed, so that each run orders the same dots and a failure can be repeated.
    std::uint32_t state = 12345;
    const auto next = [&state] {
        // The product is meant to wrap at 32 bits. The upper 24 bits are then divided by 2^24,
        // which gives a value from 0 up to but not including 1, and a float holds 24 bits exactly.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / float(1 << 24);
    };
    // Whole coordinates from 0 to 999. Two dots may fall on the same pixel and both must be kept,
    // which is why the check below goes by source number and not by position.
    for (int k = 0; k < 200000; ++k)
        dots.push_back({std::floor(next() * 1000), std::floor(next() * 1000)});
    const Trails given = singlePoints(dots);
    const OrderedStrokes ordered = orderForTravel(given, {0, 0});
    QCOMPARE(ordered.strokes.strokes.size(), dots.size());
    std::vector<std::uint32_t> sources = ordered.source;
    std::sort(sources.begin(), sources.end());
    // Dots have no segments to compare, so the sources stand in for them: after sorting, equal
    // neighbours would mean that a dot was taken twice.
    QVERIFY(std::adjacent_find(sources.begin(), sources.end()) == sources.end());
    // Random dots in a square of side 1000 lie about 520 apart on average, so a twentieth allows
    // about 26 pixels for each dot.
    QVERIFY(travelLength(ordered.strokes, {0, 0}) * 20 < travelLength(given, {0, 0}));
}

void TestStrokePlan::pensStandForTheirColours_data() {
    QTest::addColumn<QList<uint>>("colours"); // 0xrrggbb
    QTest::addColumn<int>("pens");
    QTest::addColumn<QList<uint>>("given"); // the pens, where given
    QTest::addColumn<uint>("background");
    QTest::addColumn<QList<uint>>("expected"); // the pen of each colour
    const QList<uint> none;
    QTest::newRow("fewer colours than pens: each its own")
        << QList<uint>{0xff0000, 0x0000ff} << 4 << none << 0xffffffu
        << QList<uint>{0xff0000, 0x0000ff};
    // Halfway between 0xf0 and 0xfa is 0xf5, five steps from both. The row expects 0xf00000, the
    // one listed first, and likewise for blue.
    QTest::newRow("two groups of near colours: the colour of each nearest its middle")
        << QList<uint>{0xf00000, 0xfa0000, 0x0000f0, 0x0000fa} << 2 << none << 0xffffffu
        << QList<uint>{0xf00000, 0xf00000, 0x0000f0, 0x0000f0};
    QTest::newRow("one pen for all: a colour of the drawing, not their mean")
        << QList<uint>{0x000000, 0x646464} << 1 << none << 0xffffffu
        << QList<uint>{0x000000, 0x000000};
    // The near-white gets no pen of its own. In plain RGB, red is nearer to it than black is: the
    // squared distances are 98996 and 145661.
    QTest::newRow("a near-white pen on white paper: drawn with the nearest pen that shows")
        << QList<uint>{0xdbe0da, 0x000000, 0xff0000} << 3 << none << 0xffffffu
        << QList<uint>{0xff0000, 0x000000, 0xff0000};
    QTest::newRow("dark colours on black paper: no pens")
        << QList<uint>{0x000010, 0xffffff, 0x00ff00} << 2 << none << 0x000000u
        << QList<uint>{0x00ff00, 0xffffff, 0x00ff00};
    QTest::newRow("nothing shows: the colour of the most contrast")
        << QList<uint>{0xffff00, 0xeeeeee} << 2 << none << 0xffffffu
        << QList<uint>{0xeeeeee, 0xeeeeee};
    // In plain RGB, 0xfefefe is as far from the red pen as from the blue one, and farther from
    // black; the row expects red, the first given. The background plays no part, as givenPens is
    // not told it.
    QTest::newRow("given pens: each colour to the nearest, even one that does not show")
        << QList<uint>{0xf00000, 0x0000f0, 0x101010, 0xfefefe} << 3
        << QList<uint>{0xff0000, 0x0000ff, 0x000000} << 0xffffffu
        << QList<uint>{0xff0000, 0x0000ff, 0x000000, 0xff0000};
}

void TestStrokePlan::pensStandForTheirColours() {
    QFETCH(QList<uint>, colours);
    QFETCH(int, pens);
    QFETCH(QList<uint>, given);
    QFETCH(uint, background);
    QFETCH(QList<uint>, expected);
    // Splits 0xrrggbb into its parts for fromRgb. The number cannot be used as a Colour's value
    // directly, since that has red in the low byte.
    const auto colourOf = [](uint rgb) {
        return Colour::fromRgb(int(rgb >> 16), int((rgb >> 8) & 0xff), int(rgb & 0xff));
    };
    // Every entry gets the same 10, so that the colours of a row differ in nothing but their
    // colour.
    std::vector<UsedColour> used;
    for (const uint c : colours)
        used.push_back({colourOf(c), 10});
    std::vector<Colour> givenPensList;
    for (const uint c : given)
        givenPensList.push_back(colourOf(c));
    // An empty list of given pens means that the planner's own choice is tested; otherwise the
    // row's pens are used as they are.
    const PenChoice choice = given.isEmpty() ? choosePens(used, pens, colourOf(background))
                                             : givenPens(used, givenPensList);
    // An upper bound only: colours that share a pen or do not show on the paper can leave fewer
    // pens than were allowed.
    QVERIFY(static_cast<int>(choice.pens.size()) <= pens);
    QCOMPARE(choice.penOf.size(), used.size());
    // Compares the colour each pen number leads to, not the number itself, so the order of the
    // pens in the list stays free.
    for (qsizetype i = 0; i < colours.size(); ++i)
        QCOMPARE(choice.pens[choice.penOf[static_cast<std::size_t>(i)]].value,
                 colourOf(expected[i]).value);
}

// Without pens a stretch of one colour is joined and reordered, but never past a shape of
// another colour: a later colour still lies over an earlier one.
void TestStrokePlan::exactPlanKeepsTheOrderOfColours() {
    std::vector<StrokeBatch> batches;
    StrokePlanner planner({}, {0, 0}, [&](const StrokeBatch& b) { batches.push_back(b); });
    // Three red lines, a blue one, then a red one. The last red touches the first stretch at 9,9,
    // yet must not join it, because the blue lies between them.
    for (const VectorShape& s :
         {line(0, 0, 9, 0, red), line(50, 50, 51, 50, red), line(9, 0, 9, 9, red),
          line(0, 0, 9, 9, blue), line(9, 9, 0, 9, red)})
        planner.add(s);
    // No shape of another colour follows the last red line to end its stretch, so the batches are
    // counted only after finish().
    planner.finish();
    QCOMPARE(batches.size(), std::size_t{3});
    QCOMPARE(batches[0].colour, red);
    QCOMPARE(batches[1].colour, blue);
    QCOMPARE(batches[2].colour, red);
    // The first stretch: the two joined segments as one stroke, the far one apart.
    QCOMPARE(batches[0].strokes.size(), std::size_t{2});
    // Three points for the joined stroke and two for the far one. The sum is checked because the
    // two may come in either order.
    QCOMPARE(batches[0].strokes[0].count + batches[0].strokes[1].count, 5u);
    for (const StrokeBatch& b : batches)
        QCOMPARE(b.pen, 0);
}

void TestStrokePlan::pensComeInTheOrderOfTheirLastUse() {
    std::vector<StrokeBatch> batches;
    StrokePlanner planner({2, {}, white}, {0, 0},
                          [&](const StrokeBatch& b) { batches.push_back(b); });
    // Blue is last used by the third line and red by the fourth, so blue is pen 1 and red, drawn
    // after it, pen 2. Pens count from 1; pen 0 in the plan above means that there are none.
    for (const VectorShape& s : {line(0, 0, 9, 0, blue), line(0, 0, 0, 9, red),
                                 line(9, 0, 9, 9, blue), line(0, 9, 9, 9, red)})
        planner.add(s);
    planner.finish();
    QCOMPARE(batches.size(), std::size_t{2});
    QCOMPARE(batches[0].colour, blue);
    QCOMPARE(batches[0].pen, 1);
    QCOMPARE(batches[1].colour, red);
    QCOMPARE(batches[1].pen, 2);
    // All of a pen's segments in one stroke each here: they touch.
    QCOMPARE(batches[0].strokes.size(), std::size_t{1});
    QCOMPARE(batches[1].strokes.size(), std::size_t{1});
}

// In the log M is a move, L a line and P a pixel. A group gives the kind and the width, a path its
// colour, and a pen its number and colour.
void TestStrokePlan::walkNestsPensGroupsAndPaths_data() {
    QTest::addColumn<int>("pens");
    QTest::addColumn<int>("maxCalls");
    QTest::addColumn<QString>("expected");
    // A red line of three segments, a blue pixel, a red line again apart from the first.
    QTest::newRow("as drawn: a group and a path for each change")
        << 0 << 100
        << "group 1 1 path 0000dc M0,0 L1,0 L2,0 L3,0 /path /group group 0 1 path dc0000 P5,5 "
           "/path /group group 1 1 path 0000dc M8,8 L9,9 /path /group";
    // With two calls in a path, a move and one line fill it. The next path has to repeat the point
    // reached, M1,0 after L1,0, as it does not carry on from the position of the one before.
    QTest::newRow("a long stroke goes on in the next path from where it stopped")
        << 0 << 2
        << "group 1 1 path 0000dc M0,0 L1,0 /path path 0000dc M1,0 L2,0 /path path 0000dc M2,0 "
           "L3,0 /path /group group 0 1 path dc0000 P5,5 /path /group group 1 1 path 0000dc "
           "M8,8 L9,9 /path /group";
    // From the pixel, the nearer red stroke first, then the other from its nearer end.
    QTest::newRow("two pens: each a layer, the red in one path, in the order of last use")
        << 2 << 100
        << "pen 1 dc0000 group 0 1 path dc0000 P5,5 /path /group /pen pen 2 0000dc group 1 1 "
           "path 0000dc M8,8 L9,9 M3,0 L2,0 L1,0 L0,0 /path /group /pen";
}

// The one walk that the SVG, PDF and HPGL writers share.
void TestStrokePlan::walkNestsPensGroupsAndPaths() {
    QFETCH(int, pens);
    QFETCH(int, maxCalls);
    QFETCH(QString, expected);
    // The first three lines touch and become one stroke of four points; the last line stands
    // apart.
    const ShapeList drawing({line(0, 0, 1, 0, red),
                             line(1, 0, 2, 0, red),
                             line(2, 0, 3, 0, red),
                             {Kind::Pixel, 5, 5, 5, 5, 0, 1, blue},
                             line(8, 8, 9, 9, red)});
    CallLog log(static_cast<std::size_t>(maxCalls));
    // With two pens, blue was last used before red and goes first. From its pixel at 5,5 the end
    // 8,8 is 4.2 away and 3,0 is 5.4, so the short stroke comes first. From 9,9 the end 3,0 is
    // nearer than 0,0, and the long stroke is drawn backwards.
    QVERIFY(drawStrokes(drawing, {pens, {}, white}, {0, 0}, log));
    QCOMPARE(log.text(), expected);
}

void TestStrokePlan::pathsEndBeforeTheFormatsBound_data() {
    QTest::addColumn<bool>("pixels"); // three pixels; else two red strokes apart
    QTest::addColumn<int>("maxCalls");
    QTest::addColumn<QString>("expected");
    // The first stroke takes three of the four calls: the second, of two, opens the next path
    // rather than being cut after its move.
    QTest::newRow("a stroke that the path cannot take whole opens the next path")
        << false << 4
        << "group 1 1 path 0000dc M0,0 L1,0 L2,0 /path path 0000dc M8,8 L9,9 /path /group";
    // A pixel costs a single call, so two fill the path and the third begins another inside the
    // same group.
    QTest::newRow("a pixel past the path's calls opens the next path")
        << true << 2 << "group 0 1 path dc0000 P1,1 P2,2 /path path dc0000 P3,3 /path /group";
}

void TestStrokePlan::pathsEndBeforeTheFormatsBound() {
    QFETCH(bool, pixels);
    QFETCH(int, maxCalls);
    QFETCH(QString, expected);
    // The first two lines join into a stroke of three calls, and the last takes two: five, one
    // more than the bound of four. A stroke is cut only when it is longer than a whole path, as in
    // the walk with a bound of two.
    const ShapeList strokes({line(0, 0, 1, 0, red), line(1, 0, 2, 0, red), line(8, 8, 9, 9, red)});
    const ShapeList dots({{Kind::Pixel, 1, 1, 1, 1, 0, 1, blue},
                          {Kind::Pixel, 2, 2, 2, 2, 0, 1, blue},
                          {Kind::Pixel, 3, 3, 3, 3, 0, 1, blue}});
    CallLog log(static_cast<std::size_t>(maxCalls));
    QVERIFY(drawStrokes(pixels ? dots : strokes, {0, {}, white}, {0, 0}, log));
    QCOMPARE(log.text(), expected);
}

void TestStrokePlan::drawingIsFittedOnThePaper_data() {
    QTest::addColumn<QString>("paper");
    QTest::addColumn<double>("margin");
    QTest::addColumn<QList<double>>("ink"); // left, top, right, bottom; none: no ink
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QList<double>>("expected"); // page w, h, mm per pixel, left, top
    const QList<double> none;
    // The orientation travels through the table as an int and is cast back in the test.
    const int any = int(PaperOrientation::Auto);
    // The page is the canvas itself, 200 by 100 pixels at 25.4 / 96 mm each. The margin of 10 does
    // not enter into it.
    QTest::newRow("no paper: 96 dpi")
        << QString() << 10.0 << none << any
        << QList<double>{200 * 25.4 / 96, 100 * 25.4 / 96, 25.4 / 96, 0, 0};
    // A4 on its side leaves 277 by 190 mm within the margins. The scale is the smaller of 277 /
    // 200 and 190 / 100, so 1.385; the drawing is then 138.5 mm high and begins 35.75 mm from the
    // top.
    QTest::newRow("A4 turned to lie as the drawing, within the margins, centred")
        << "A4" << 10.0 << none << any
        << QList<double>{297, 210, 277.0 / 200, 10, (210 - 138.5) / 2};
    QTest::newRow("Letter in any case, no margin")
        << "letter" << 0.0 << none << any
        << QList<double>{279.4, 215.9, 1.397, 0, (215.9 - 139.7) / 2};
    QTest::newRow("a size of its own, never turned by itself")
        << "100x300mm" << 5.0 << none << any << QList<double>{100, 300, 0.45, 5, (300 - 45) / 2.0};
    // The margins leave 480 by 80 mm: 80 / 100 is smaller than 480 / 200, so the scale is 0.8 and
    // the 160 mm of width are centred.
    QTest::newRow("a wide size: the height bounds the drawing")
        << "500x100mm" << 10.0 << none << any
        << QList<double>{500, 100, 0.8, (500 - 160) / 2.0, 10};
    // The ink 50..90 across, 10..90 down: twice as tall as wide, so A4 stands.
    QTest::newRow("the ink scaled up to the margins, centred, the paper turned for it")
        << "A4" << 10.0 << QList<double>{50, 10, 90, 90} << any
        << QList<double>{210, 297, 277.0 / 80, (210 - 40 * 277.0 / 80) / 2 - 50 * 277.0 / 80,
                         10 - 10 * 277.0 / 80};
    // The ink is 40 by 80 pixels, so 190 / 80 bounds it and not 277 / 40. Left and top place the
    // canvas, not the ink: they are the ink's position less its offset in the canvas, and may be
    // negative.
    QTest::newRow("landscape asked for: the ink's height bounds it")
        << "A4" << 10.0 << QList<double>{50, 10, 90, 90} << int(PaperOrientation::Landscape)
        << QList<double>{297, 210, 190.0 / 80, (297 - 40 * 190.0 / 80) / 2 - 50 * 190.0 / 80,
                         10 - 10 * 190.0 / 80};
    QTest::newRow("a size of its own turned when asked")
        << "100x300mm" << 0.0 << none << int(PaperOrientation::Landscape)
        << QList<double>{300, 100, 1.0, 50, 0};
    // The ink is 100 pixels long and has no height, so the scale is 277 / 100 and a zero height
    // must not be divided by. The line lies on the middle of the page, at 105 mm.
    QTest::newRow("a line across: its length alone bounds it")
        << "A4" << 10.0 << QList<double>{20, 50, 120, 50} << any
        << QList<double>{297, 210, 2.77, 10 - 20 * 2.77, 105 - 50 * 2.77};
    // A point has no extent in either direction to scale by, so the result is that of the A4 row
    // without ink.
    QTest::newRow("ink of one point: the canvas is fitted")
        << "A4" << 10.0 << QList<double>{20, 50, 20, 50} << any
        << QList<double>{297, 210, 277.0 / 200, 10, (210 - 138.5) / 2};
}

void TestStrokePlan::drawingIsFittedOnThePaper() {
    QFETCH(QString, paper);
    QFETCH(double, margin);
    QFETCH(QList<double>, ink);
    QFETCH(int, orientation);
    QFETCH(QList<double>, expected);
    VectorOptions options;
    options.marginMm = margin;
    options.orientation = static_cast<PaperOrientation>(orientation);
    // An empty name leaves the paper unset, which is the case of the first row.
    if (!paper.isEmpty()) {
        options.paper = paperNamed(paper);
        QVERIFY(options.paper);
    }
    std::optional<PixelBox> box;
    if (!ink.isEmpty())
        box = PixelBox{ink[0], ink[1], ink[2], ink[3]};
    // The canvas is 200 by 100 in each row; the expected numbers are worked out from that size.
    const PageFit fit = fitOnPage(200, 100, options, box);
    const QList<double> got{fit.widthMm, fit.heightMm, fit.mmPerPixel, fit.leftMm, fit.topMm};
    // The expected values are computed by other steps than the code's, so the last bits may
    // differ. The index in the message follows the order of the list above.
    for (qsizetype i = 0; i < got.size(); ++i)
        QVERIFY2(std::abs(got[i] - expected[i]) < 1e-9,
                 qPrintable(QStringLiteral("%1: %2, not %3").arg(i).arg(got[i]).arg(expected[i])));
    // These do not depend on the row: a name that is not known and a size with a zero side are
    // both refused.
    QVERIFY(!paperNamed(QStringLiteral("A5")));
    QVERIFY(!paperNamed(QStringLiteral("0x10mm")));
}

// The way from the home through a long curve's many strokes: the improvement after the
// nearest-first order once stopped after a few hundred reversals, a small share of the way
// saved; now it saves more than a seventh of the nearest-first way.
void TestStrokePlan::largePlotTravelBarelyBeatGreedy() {
    std::vector<PlanSegment> segments;
    // Holds directed steps, so a segment walked back the other way is still added; joinTrails
    // draws the two as one.
    std::set<std::pair<std::pair<float, float>, std::pair<float, float>>> seen;
    PlanPoint pen{};
    for (int k = 0; k <= 100000; ++k) {
        const SurfacePoint s = surfacePoint(curveOffset(120, 37, 200, 0.5 * k), 1.0, 1920, 1080);
        const PlanPoint p{std::floor(s.x), std::floor(s.y)};
        // Skips the first point, which has nothing before it, then steps that stay in one pixel,
        // then repeats. The insertion comes last, so that skipped steps are not recorded.
        if (k > 0 && !(p == pen) && seen.insert({{pen.x, pen.y}, {p.x, p.y}}).second)
            segments.push_back({pen, p});
        // The pen moves on even when the step was a repeat; otherwise the next segment would begin
        // at an old point and draw a line that is not in the curve.
        pen = p;
    }
    const Trails trails = joinTrails(segments);
    // Makes sure that the curve gives enough strokes for the comparison of the two ways to mean
    // something.
    QVERIFY(trails.strokes.size() > 2000);
    // The nearest-first order, the plain way.
    const std::size_t n = trails.strokes.size();
    std::vector<bool> taken(n, false);
    PlanPoint at{0, 0};
    double greedy = 0;
    // Tries both ends of each stroke not yet taken, so the work grows with the square of the
    // strokes, which a few thousand can bear. A closed stroke is entered only at its stored first
    // point here, while orderForTravel may begin it elsewhere.
    for (std::size_t step = 0; step < n; ++step) {
        double best = std::numeric_limits<double>::max();
        std::size_t which = 0;
        bool fromEnd = false;
        for (std::size_t s = 0; s < n; ++s) {
            if (taken[s])
                continue;
            const Trails::Span& span = trails.strokes[s];
            const PlanPoint a = trails.points[span.first],
                            b = trails.points[span.first + span.count - 1];
            const double da = std::hypot(double{a.x} - at.x, double{a.y} - at.y);
            const double db = std::hypot(double{b.x} - at.x, double{b.y} - at.y);
            if (std::min(da, db) < best) {
                best = std::min(da, db);
                which = s;
                // At equal distances the stroke is entered at its first point.
                fromEnd = db < da;
            }
        }
        taken[which] = true;
        greedy += best;
        const Trails::Span& span = trails.strokes[which];
        // The pen leaves at the end opposite to the one it entered by.
        at = trails.points[fromEnd ? span.first : span.first + span.count - 1];
    }
    const double travel = travelLength(orderForTravel(trails, {0, 0}).strokes, {0, 0});
    QVERIFY2(travel <= 0.85 * greedy,
             qPrintable(QStringLiteral("%1 against %2 nearest first").arg(travel).arg(greedy)));
}

// Starts a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestStrokePlan)
#include "tst_strokeplan.moc"
