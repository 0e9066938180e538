// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/Clock.h"
#include "curve/PlotRoutine.h"
#include "engine/ImageSurface.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <utility>

using namespace vyuneta;

namespace {

constexpr Colour red = Colour::fromRgb(255, 0, 0);
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The pixels that do not hold the background, in reading order.
QList<QPoint> paintedPixels(const QImage& image, QRgb background = ImageSurface::toQRgb(white)) {
    // A shape drawn in the background colour would not be found, so callers draw in another colour
    // or pass the background they have set.
    QList<QPoint> result;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                result.append(QPoint(x, y));
    return result;
}

// Sorts by row and then column, the order in which paintedPixels lists its result, so expected
// pixels can be written in drawing order. For example (5, 2) comes before (4, 3).
QList<QPoint> sortedPixels(QList<QPoint> pixels) {
    std::sort(pixels.begin(), pixels.end(),
              [](QPoint a, QPoint b) { return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x()); });
    return pixels;
}

// Both ends are included: row(3, 2, 7) gives six pixels. If fromX is greater than toX the list is
// empty.
QList<QPoint> row(int y, int fromX, int toX) {
    QList<QPoint> result;
    for (int x = fromX; x <= toX; ++x)
        result.append(QPoint(x, y));
    return result;
}

QList<QPoint> column(int x, int fromY, int toY) {
    QList<QPoint> result;
    for (int y = fromY; y <= toY; ++y)
        result.append(QPoint(x, y));
    return result;
}

// Distance from the centre of pixel (i, j) to the segment from (x0, y0) to (x1, y1).
double centreDistance(int i, int j, double x0, double y0, double x1, double y1) {
    const double px = i + 0.5, py = j + 0.5;
    const double ex = x1 - x0, ey = y1 - y0;
    const double length2 = ex * ex + ey * ey;
    // u is the place on the segment nearest to the pixel centre, 0 at the start and 1 at the end.
    // Clamping it makes the points at equal distance form round ends. A zero length would divide
    // by zero, so u is then 0 and the distance is to the one point.
    const double u =
        length2 > 0 ? std::clamp(((px - x0) * ex + (py - y0) * ey) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(px - (x0 + u * ex), py - (y0 + u * ey));
}

// Checks, for every pixel not on the boundary, that it is painted exactly when inside(distance)
// says so; the boundary is left out because either answer is right there.
void compareWithRegion(const QImage& image, const std::function<double(int, int)>& excess) {
    const QRgb background = ImageSurface::toQRgb(white);
    for (int j = 0; j < image.height(); ++j) {
        for (int i = 0; i < image.width(); ++i) {
            const double e = excess(i, j); // < 0 inside, > 0 outside
            // A centre exactly on the edge may come out slightly to either side through rounding,
            // so such pixels are not judged.
            if (std::fabs(e) < 1e-9)
                continue;
            const bool painted = image.pixel(i, j) != background;
            // QFAIL leaves only this helper, at the first wrong pixel. A caller with more checks
            // to make has to ask currentTestFailed() before it goes on.
            if (painted != (e < 0))
                QFAIL(qPrintable(QString("pixel (%1, %2) is %3 but lies %4 the shape")
                                     .arg(i)
                                     .arg(j)
                                     .arg(painted ? "painted" : "not painted")
                                     .arg(e < 0 ? "inside" : "outside")));
        }
    }
}

// Both end pixels set, every pixel reachable from every other through its 8 neighbours, and one
// pixel per column (or row) of the longer axis.
void checkThinSegment(const QImage& image, float x0, float y0, float x1, float y1) {
    // Both ends of the segment must lie inside the picture, and nothing else may be painted on it,
    // since every pixel off the background is taken as part of the segment.
    std::set<std::pair<int, int>> pixels;
    for (const QPoint p : paintedPixels(image))
        pixels.insert({p.x(), p.y()});
    // floor gives the pixel that holds a point: 10.9 lies in pixel 10 and 11.1 in pixel 11.
    const std::pair<int, int> start{int(std::floor(x0)), int(std::floor(y0))};
    const std::pair<int, int> end{int(std::floor(x1)), int(std::floor(y1))};
    QVERIFY2(pixels.count(start), "start pixel not set");
    QVERIFY2(pixels.count(end), "end pixel not set");
    // A connected path between the ends needs at least one pixel in each column (or row) of the
    // longer axis. Having exactly that many, together with the connection check below, leaves just
    // one in each. From (10, 10) to (11, 11) that is 1 + 1 = 2 pixels.
    const int expected =
        std::max(std::abs(end.first - start.first), std::abs(end.second - start.second)) + 1;
    QCOMPARE(int(pixels.size()), expected);
    std::set<std::pair<int, int>> reached{start};
    QList<std::pair<int, int>> open{start};
    // A flood fill from the start pixel. insert().second is true only the first time a pixel is
    // reached, so each is opened once and the loop ends. The centre step, dx = dy = 0, adds
    // nothing because that pixel is already in the set.
    while (!open.isEmpty()) {
        const auto [x, y] = open.takeLast();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (pixels.count({x + dx, y + dy}) && reached.insert({x + dx, y + dy}).second)
                    open.append({x + dx, y + dy});
    }
    // Only painted pixels enter reached, the start having been checked above, so equal sizes mean
    // that every painted pixel was reached.
    QVERIFY2(reached.size() == pixels.size(), "the segment is broken");
}

enum class Shape { Dot, Segment, Ring };

using Drawing = std::function<void(ImageSurface&)>;

} // namespace

// These stand outside the unnamed namespace because the macro must be used at global scope, and
// before the first addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(Shape)
Q_DECLARE_METATYPE(Drawing)
Q_DECLARE_METATYPE(vyuneta::Colour)
Q_DECLARE_METATYPE(vyuneta::CurveSettings)

class TestImageSurface : public QObject {
    Q_OBJECT
private slots:
    // One-pixel segments
    void thinSegmentPixels_data();
    void thinSegmentPixels();
    void thinSegmentIsConnectedWithBothEnds_data();
    void thinSegmentIsConnectedWithBothEnds();
    void seededSegmentsAreConnectedWithBothEnds();
    void segmentLeavingThePictureDrawsItsInsidePart();
    void shapesOutsideOrNotFiniteDrawNothing_data();
    void shapesOutsideOrNotFiniteDrawNothing();

    // The pen width
    void widePenDrawsRoundEndedBand_data();
    void widePenDrawsRoundEndedBand();
    void dotOfPenWidth_data();
    void dotOfPenWidth();
    void circleOutline_data();
    void circleOutline();

    // The surface's state
    void clsFillsWithBackColor_data();
    void clsFillsWithBackColor();
    void penPositionFollowsPSetAndLine();

    // Skipping repeated shapes, and the picture handed out
    void shapeCacheNeverChangesThePicture_data();
    void shapeCacheNeverChangesThePicture();
    void shapeCacheNeverChangesAPlot_data();
    void shapeCacheNeverChangesAPlot();
    void copyOfImageKeepsItsPixels_data();
    void copyOfImageKeepsItsPixels();
};

void TestImageSurface::thinSegmentPixels_data() {
    QTest::addColumn<float>("x0");
    QTest::addColumn<float>("y0");
    QTest::addColumn<float>("x1");
    QTest::addColumn<float>("y1");
    QTest::addColumn<QList<QPoint>>("pixels");
    QTest::newRow("horizontal, left to right") << 2.0f << 3.0f << 7.0f << 3.0f << row(3, 2, 7);
    QTest::newRow("horizontal, right to left") << 7.0f << 3.0f << 2.0f << 3.0f << row(3, 2, 7);
    // 2.9 and 7.2 fall in columns 2 and 7, and 3.1 and 3.8 both in row 3, so the slight slope must
    // not show.
    QTest::newRow("horizontal, ends anywhere within their pixels")
        << 2.9f << 3.1f << 7.2f << 3.8f << row(3, 2, 7);
    QTest::newRow("vertical, downwards") << 4.0f << 1.0f << 4.0f << 6.0f << column(4, 1, 6);
    QTest::newRow("vertical, upwards on half pixels")
        << 4.5f << 6.5f << 4.5f << 1.5f << column(4, 1, 6);
    QTest::newRow("diagonal, down to the right")
        << 1.0f << 1.0f << 5.0f << 5.0f << QList<QPoint>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    QTest::newRow("diagonal, up to the right")
        << 1.0f << 6.0f << 5.0f << 2.0f << QList<QPoint>{{5, 2}, {4, 3}, {3, 4}, {2, 5}, {1, 6}};
    QTest::newRow("diagonal, up to the left")
        << 5.5f << 5.5f << 1.5f << 1.5f << QList<QPoint>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    // The row is x / 3 rounded to the nearest whole number: 1/3 gives 0, 2/3 and 4/3 give 1, 5/3
    // gives 2. Row 1 therefore gets three columns and the rows at the ends two each.
    QTest::newRow("shallow, one row for every three columns")
        << 0.0f << 0.0f << 6.0f << 2.0f
        << QList<QPoint>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}};
    QTest::newRow("zero length sets the one pixel")
        << 3.5f << 3.5f << 3.5f << 3.5f << QList<QPoint>{{3, 3}};
    // 15.99 and 11.99 still lie in column 15 and row 11, the last ones of the 16 x 12 picture.
    QTest::newRow("on the picture's last row and column")
        << 10.0f << 11.99f << 15.99f << 11.0f << row(11, 10, 15);
}

void TestImageSurface::thinSegmentPixels() {
    QFETCH(float, x0);
    QFETCH(float, y0);
    QFETCH(float, x1);
    QFETCH(float, y1);
    QFETCH(QList<QPoint>, pixels);
    ImageSurface surface(16, 12);
    // Line takes only an end point and starts from the pen position, so PSet has to come first to
    // place the start.
    surface.PSet(x0, y0, black);
    surface.Line(x1, y1, black);
    QCOMPARE(paintedPixels(surface.Image()), sortedPixels(pixels));
}

void TestImageSurface::thinSegmentIsConnectedWithBothEnds_data() {
    QTest::addColumn<float>("x0");
    QTest::addColumn<float>("y0");
    QTest::addColumn<float>("x1");
    QTest::addColumn<float>("y1");
    // The pixels run from (37, 159) to (34, 162), three steps on both axes, so four pixels are
    // expected although the exact segment is steeper than a diagonal.
    QTest::newRow("steep, short") << 37.25f << 159.1f << 34.34f << 162.49f;
    QTest::newRow("long, about 40 degrees") << 98.97f << 30.07f << 174.44f << 123.39f;
    // The end pixels are (73, 140) and (81, 148), eight steps apart on both axes. Nine connected
    // pixels can only be the exact diagonal, while the true slope is below 1.
    QTest::newRow("slope just under 1 between pixels on a diagonal")
        << 73.1151428f << 140.791168f << 81.9200745f << 148.108597f;
    // y travels almost twice as far as x, yet the end pixels are (0, 0) and (3, 3), which leaves
    // room for only four pixels.
    QTest::newRow("slope near 2 between pixels on a diagonal")
        << 0.999f << 0.0f << 3.001f << 3.999f;
    // The segment is only about 0.28 long, but its ends lie in different pixels, so two must be
    // set.
    QTest::newRow("one pixel apart, diagonally") << 10.9f << 10.9f << 11.1f << 11.1f;
}

void TestImageSurface::thinSegmentIsConnectedWithBothEnds() {
    QFETCH(float, x0);
    QFETCH(float, y0);
    QFETCH(float, x1);
    QFETCH(float, y1);
    // The pixels need not be the same in both directions, but each direction must meet the same
    // rules. The check treats both ends alike, so its arguments are not swapped.
    for (const bool reversed : {false, true}) {
        ImageSurface surface(200, 200);
        surface.PSet(reversed ? x1 : x0, reversed ? y1 : y0, black);
        surface.Line(reversed ? x0 : x1, reversed ? y0 : y1, black);
        checkThinSegment(surface.Image(), x0, y0, x1, y1);
        // A failed QVERIFY2 in checkThinSegment returns only from that helper, so the loop has to
        // be stopped here.
        if (QTest::currentTestFailed())
            return;
    }
}

void TestImageSurface::seededSegmentsAreConnectedWithBothEnds() {
    // The fixed seed gives the same segments on every run with the same standard library, so a
    // failure can be repeated. The distributions may give other numbers with another library.
    std::mt19937 random(20240611);
    // The upper limit stays below 64, so every point falls in a pixel from 0 to 63 and
    // checkThinSegment can ask for both ends.
    std::uniform_real_distribution<float> coordinate(0.0f, 63.99f);
    std::uniform_real_distribution<float> step(-5.0f, 5.0f);
    ImageSurface surface(64, 64);
    for (int k = 0; k < 3000; ++k) {
        const float x0 = coordinate(random), y0 = coordinate(random);
        // Half long segments, half short ones, where the end pixels' rounding matters most.
        float x1 = coordinate(random), y1 = coordinate(random);
        if (k % 2) {
            // A step can lead up to 5 pixels away and out of the picture, and the clamp brings the
            // end back inside. Without it the end pixel could not be set.
            x1 = std::clamp(x0 + step(random), 0.0f, 63.99f);
            y1 = std::clamp(y0 + step(random), 0.0f, 63.99f);
        }
        // One surface serves all 3000 segments. Without clearing it, the pixels of earlier
        // segments would be counted as part of this one.
        surface.Cls();
        surface.PSet(x0, y0, black);
        surface.Line(x1, y1, black);
        checkThinSegment(surface.Image(), x0, y0, x1, y1);
        if (QTest::currentTestFailed()) {
            // Nine significant digits are enough to give back a float exactly, so the printed
            // numbers describe the very segment that failed.
            qWarning("segment (%.9g, %.9g) to (%.9g, %.9g)", x0, y0, x1, y1);
            return;
        }
    }
}

void TestImageSurface::segmentLeavingThePictureDrawsItsInsidePart() {
    ImageSurface surface(16, 12);
    surface.PSet(5.0f, 5.0f, black);
    surface.Line(1e9f, 5.0f, black);
    QCOMPARE(paintedPixels(surface.Image()), row(5, 5, 15));

    surface.Cls();
    // The ends are each valid floats, but their difference, 6e38, is above the largest float. The
    // whole of row 7 must still be painted, from column 0 to column 15.
    surface.PSet(-3e38f, 7.5f, black);
    surface.Line(3e38f, 7.5f, black);
    QCOMPARE(paintedPixels(surface.Image()), row(7, 0, 15));
}

void TestImageSurface::shapesOutsideOrNotFiniteDrawNothing_data() {
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("x1"); // end of a segment, or the radius in x1 of a ring
    QTest::addColumn<double>("y1");
    QTest::addColumn<int>("penWidth");
    // Every case runs with a pen of one pixel and a wide one, and the width goes into the row name
    // to keep the names distinct.
    for (const int pen : {1, 5}) {
        const auto name = [pen](const char* what) {
            return QString("%1, pen %2").arg(what).arg(pen).toUtf8();
        };
        QTest::newRow(name("segment far to the right").constData())
            << Shape::Segment << 1e6 << 5.0 << 2e6 << 6.0 << pen;
        // The segment spans every column of the picture, so its x range alone does not show that
        // it misses. Only its y does.
        QTest::newRow(name("segment far above, across the whole width").constData())
            << Shape::Segment << -1e30 << -1e6 << 1e30 << -1e6 << pen;
        // The y value puts the segment far below the picture, and its length in x, 6.8e38, is more
        // than a float can hold.
        QTest::newRow(name("segment between the largest floats").constData())
            << Shape::Segment << -3.4e38 << 3.4e38 << 3.4e38 << 3.4e38 << pen;
        QTest::newRow(name("segment to NaN").constData())
            << Shape::Segment << 5.0 << 5.0 << notANumber << 5.0 << pen;
        // Here the bad value reaches Line through the pen position that PSet left, while Line's
        // own arguments are finite.
        QTest::newRow(name("segment from NaN").constData())
            << Shape::Segment << 5.0 << notANumber << 6.0 << 5.0 << pen;
        QTest::newRow(name("segment to infinity").constData())
            << Shape::Segment << 5.0 << 5.0 << inf << 5.0 << pen;
        QTest::newRow(name("segment from minus infinity").constData())
            << Shape::Segment << -inf << -inf << 5.0 << 5.0 << pen;
        QTest::newRow(name("dot far below").constData())
            << Shape::Dot << 5.0 << 1e7 << 0.0 << 0.0 << pen;
        QTest::newRow(name("dot at NaN").constData())
            << Shape::Dot << notANumber << 5.0 << 0.0 << 0.0 << pen;
        QTest::newRow(name("dot at infinity").constData())
            << Shape::Dot << 5.0 << inf << 0.0 << 0.0 << pen;
        QTest::newRow(name("ring far to the left").constData())
            << Shape::Ring << -1e6 << 5.0 << 3.0 << 0.0 << pen;
        // The centre is inside the picture, but the circle line passes about a million pixels
        // away. Only the outline is drawn, so the picture stays empty.
        QTest::newRow(name("ring round the picture, far outside it").constData())
            << Shape::Ring << 8.0 << 6.0 << 1e6 << 0.0 << pen;
        QTest::newRow(name("ring of NaN radius").constData())
            << Shape::Ring << 8.0 << 6.0 << notANumber << 0.0 << pen;
        QTest::newRow(name("ring of infinite radius").constData())
            << Shape::Ring << 8.0 << 6.0 << inf << 0.0 << pen;
        QTest::newRow(name("ring at infinity").constData())
            << Shape::Ring << inf << 6.0 << 2.0 << 0.0 << pen;
    }
}

void TestImageSurface::shapesOutsideOrNotFiniteDrawNothing() {
    QFETCH(Shape, shape);
    // The numbers are narrowed to float at the drawing calls. The finite ones in the table all
    // fit, 3.4e38 being just below the largest float, so infinity reaches the surface only in the
    // rows that name it.
    QFETCH(double, x0);
    QFETCH(double, y0);
    QFETCH(double, x1);
    QFETCH(double, y1);
    QFETCH(int, penWidth);
    ImageSurface surface(16, 12);
    surface.setDrawWidth(penWidth);
    switch (shape) {
    case Shape::Dot:
        surface.PSet(float(x0), float(y0), black);
        break;
    case Shape::Segment: {
        // The dot that sets the pen position may lie inside: only the segment is looked at.
        surface.PSet(float(x0), float(y0), black);
        // In the row "segment to NaN" the dot at (5, 5) is inside the picture, so an empty picture
        // would be the wrong thing to compare with. The deep copy holds the state after the dot
        // and cannot change with the surface.
        const QImage before = surface.Image().copy();
        surface.Line(float(x1), float(y1), black);
        QCOMPARE(surface.Image(), before);
        return;
    }
    case Shape::Ring:
        surface.Circle(float(x0), float(y0), float(x1), black);
        break;
    }
    QCOMPARE(paintedPixels(surface.Image()), QList<QPoint>{});
}

void TestImageSurface::widePenDrawsRoundEndedBand_data() {
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<float>("x0");
    QTest::addColumn<float>("y0");
    QTest::addColumn<float>("x1");
    QTest::addColumn<float>("y1");
    // Half the width is 2.5. The centres of rows 8 to 12 lie at most 2 away from y = 10.5 and are
    // painted, while rows 7 and 13 are 3 away.
    QTest::newRow("pen 5, horizontal on pixel centres") << 5 << 10.5f << 10.5f << 20.5f << 10.5f;
    // The centres of columns 9 and 14 are exactly 2.5 away from x = 12, so beside the segment only
    // columns 10 to 13 are required to be painted.
    QTest::newRow("pen 5, vertical") << 5 << 12.0f << 4.0f << 12.0f << 18.0f;
    QTest::newRow("pen 5, diagonal") << 5 << 6.0f << 5.0f << 22.0f << 17.0f;
    // Rows 9 and 10 have their centres 0.5 from the line, within the half width of 1. Rows 8 and
    // 11 are 1.5 away and stay clear.
    QTest::newRow("pen 2, horizontal between pixels") << 2 << 10.0f << 10.0f << 20.0f << 10.0f;
    QTest::newRow("pen 3, steep, fractional ends") << 3 << 14.3f << 2.7f << 17.9f << 20.2f;
    // The centres next to pixel (12, 12) are 1 away, or 1.41 diagonally, both within 1.5, so the
    // disc is a block of 3 x 3 pixels.
    QTest::newRow("pen 3, zero length is a disc") << 3 << 12.5f << 12.5f << 12.5f << 12.5f;
    QTest::newRow("pen 7, crossing the picture's edge") << 7 << -4.0f << 3.0f << 9.0f << -2.0f;
}

void TestImageSurface::widePenDrawsRoundEndedBand() {
    QFETCH(int, penWidth);
    QFETCH(float, x0);
    QFETCH(float, y0);
    QFETCH(float, x1);
    QFETCH(float, y1);
    ImageSurface surface(32, 24);
    surface.setDrawWidth(penWidth);
    // The dot that places the pen is a disc of the same width round the start, so it lies wholly
    // within the band's rounded end and adds no pixel outside the expected region.
    surface.PSet(x0, y0, black);
    surface.Line(x1, y1, black);
    // Every pixel whose centre lies within half the pen width of the segment, and no other.
    compareWithRegion(surface.Image(), [&](int i, int j) {
        return centreDistance(i, j, x0, y0, x1, y1) - penWidth / 2.0;
    });
}

void TestImageSurface::dotOfPenWidth_data() {
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<QList<QPoint>>("pixels");
    QTest::newRow("pen 1 sets the pixel that holds the point")
        << 1 << 3.7f << 4.2f << QList<QPoint>{{3, 4}};
    QTest::newRow("pen 1 at the top left corner") << 1 << 0.0f << 0.0f << QList<QPoint>{{0, 0}};
    QTest::newRow("pen 1 just inside the bottom right corner")
        << 1 << 15.99f << 11.99f << QList<QPoint>{{15, 11}};
    // -0.01 belongs to column -1. Cutting off the fraction instead of rounding down would give
    // column 0 and paint a pixel.
    QTest::newRow("pen 1 just left of the picture") << 1 << -0.01f << 5.0f << QList<QPoint>{};
    QList<QPoint> discOnCentre; // 5 x 5 without its corners
    // The sum of the two offsets reaches 4 only at the four corners, which lie 2.83 from the
    // centre, beyond 2.5. The offset (2, 1) is 2.24 away and stays, so 25 - 4 = 21 pixels remain.
    for (int y = 3; y <= 7; ++y)
        for (int x = 6; x <= 10; ++x)
            if (std::abs(x - 8) + std::abs(y - 5) < 4)
                discOnCentre.append(QPoint(x, y));
    QTest::newRow("pen 5 on a pixel centre is a disc of 21 pixels")
        << 5 << 8.5f << 5.5f << discOnCentre;
    // The farthest of these centres is 1.5 off on both axes, 2.12 away and so within 2.5. The next
    // ones out, 2.5 by 0.5, are 2.55 away.
    QList<QPoint> discOnCorner; // the 4 x 4 pixels round the corner
    for (int y = 3; y <= 6; ++y)
        for (int x = 6; x <= 9; ++x)
            discOnCorner.append(QPoint(x, y));
    QTest::newRow("pen 5 on a pixel corner covers 4 x 4 pixels")
        << 5 << 8.0f << 5.0f << discOnCorner;
    // The same disc moved 8 columns left, from centre 8.5 to 0.5. Columns 6 and 7 would fall
    // outside the picture and are dropped, leaving 13 pixels.
    QList<QPoint> discAtEdge;
    for (const QPoint p : discOnCentre)
        if (p.x() >= 8)
            discAtEdge.append(p - QPoint(8, 0));
    QTest::newRow("pen 5 cut by the left edge") << 5 << 0.5f << 5.5f << discAtEdge;
}

void TestImageSurface::dotOfPenWidth() {
    QFETCH(int, penWidth);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(QList<QPoint>, pixels);
    ImageSurface surface(16, 12);
    surface.setDrawWidth(penWidth);
    surface.PSet(x, y, black);
    QCOMPARE(paintedPixels(surface.Image()), sortedPixels(pixels));
}

void TestImageSurface::circleOutline_data() {
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<float>("radius");
    QTest::addColumn<int>("pixelCount"); // -1: not checked
    QTest::newRow("radius 0, pen 1: the one pixel") << 1 << 0.0f << 1;
    // With radius 0 the distance to the circle line is the distance to the centre, so half a pen
    // of 3 takes in the neighbours at 1 and 1.41 and gives nine pixels.
    QTest::newRow("radius 0, pen 3: a 3 x 3 dot") << 3 << 0.0f << 9;
    QTest::newRow("radius 3, pen 1: a ring") << 1 << 3.0f << -1;
    QTest::newRow("radius 3, pen 3: a thicker ring") << 3 << 3.0f << -1;
    QTest::newRow("radius 7.5, pen 1, cut by the picture's edges") << 1 << 7.5f << -1;
}

void TestImageSurface::circleOutline() {
    QFETCH(int, penWidth);
    QFETCH(float, radius);
    QFETCH(int, pixelCount);
    ImageSurface surface(16, 12);
    surface.setDrawWidth(penWidth);
    // The centre of the circle is the centre of pixel (8, 5), the one looked at in the last check.
    const float cx = 8.5f, cy = 5.5f;
    surface.Circle(cx, cy, radius, black);
    // The pixels whose centres lie within half the pen width of the circle line.
    compareWithRegion(surface.Image(), [&](int i, int j) {
        const double d = std::hypot(i + 0.5 - cx, j + 0.5 - cy);
        // The distance to the line counts on both sides of it, so the inside of the ring is
        // background too. With radius 3 and pen 3, the painted centres lie between 1.5 and 4.5
        // from the middle.
        return std::fabs(d - radius) - penWidth / 2.0;
    });
    if (QTest::currentTestFailed())
        return;
    if (pixelCount >= 0)
        QCOMPARE(paintedPixels(surface.Image()).size(), pixelCount);
    // When the radius is no more than half the pen width, as in the rows of radius 0, the pen
    // covers the centre itself and this does not apply.
    if (radius > penWidth / 2.0) // an outline, not a disc: the centre keeps the background
        QCOMPARE(surface.Image().pixel(8, 5), ImageSurface::toQRgb(white));
}

void TestImageSurface::clsFillsWithBackColor_data() {
    QTest::addColumn<Colour>("back");
    QTest::addColumn<QRgb>("pixel");
    QTest::newRow("white") << white << qRgb(255, 255, 255);
    QTest::newRow("black") << black << qRgb(0, 0, 0);
    // In Colour red is the lowest byte, here 0x56, while QRgb keeps blue there. Three different
    // bytes make any swap of channels visible.
    QTest::newRow("red + 256 green + 65536 blue lands in the right channels")
        << Colour{0x123456} << qRgb(0x56, 0x34, 0x12);
}

void TestImageSurface::clsFillsWithBackColor() {
    QFETCH(Colour, back);
    QFETCH(QRgb, pixel);
    ImageSurface surface(9, 7);
    surface.setDrawWidth(3);
    surface.Circle(4, 3, 2, red);
    surface.PSet(1, 1, red);
    // The colour is changed after drawing, so Cls has to replace both the red shapes and the
    // background that was there before.
    surface.setBackColor(back);
    surface.Cls();
    QCOMPARE(paintedPixels(surface.Image(), pixel), QList<QPoint>{});
}

void TestImageSurface::penPositionFollowsPSetAndLine() {
    ImageSurface surface(16, 12);
    surface.PSet(2, 2, black);
    surface.Line(6, 2, black); // from the dot
    surface.Line(6, 5, black); // from where the last segment ended
    surface.PSet(10, 9, black);
    surface.Line(12, 9, black); // from the last dot, not from the last segment's end
    // The column starts at row 3 because (6, 2) already belongs to the first row, and a pixel
    // listed twice would never match. Nothing is expected between (6, 5) and (10, 9), since PSet
    // moves the pen without drawing a line.
    QList<QPoint> expected = row(2, 2, 6) + column(6, 3, 5) + row(9, 10, 12);
    QCOMPARE(paintedPixels(surface.Image()), sortedPixels(expected));
}

void TestImageSurface::shapeCacheNeverChangesThePicture_data() {
    QTest::addColumn<Drawing>("drawing");
    // The red segment turns pixel (7, 5) red. The second black segment has the same ends as the
    // first but must still be drawn, or that pixel would stay red.
    QTest::newRow("segment again after another colour crossed it") << Drawing([](ImageSurface& s) {
        s.PSet(1, 5, black);
        s.Line(14, 5, black);
        s.PSet(7, 0, red);
        s.Line(7, 11, red);
        s.PSet(1, 5, black);
        s.Line(14, 5, black);
    });
    // The coordinates are the same, but the wider pen covers more rows, so the segment may not be
    // skipped as a repeat.
    QTest::newRow("segment again after the pen widened") << Drawing([](ImageSurface& s) {
        s.PSet(2, 5, black);
        s.Line(12, 5, black);
        s.setDrawWidth(5);
        s.PSet(2, 5, black);
        s.Line(12, 5, black);
    });
    // Each Line starts where the last one ended, so the segment is drawn forwards, backwards and
    // forwards again. Skipping a repeat must not alter the picture if the two directions choose
    // different pixels.
    QTest::newRow("the same segment both ways") << Drawing([](ImageSurface& s) {
        s.PSet(1, 1, black);
        s.Line(14, 6, black);
        s.Line(1, 1, black);
        s.Line(14, 6, black);
    });
    // Cls wipes the shapes, so whatever was remembered as already drawn no longer holds and both
    // must be painted again.
    QTest::newRow("dot and circle again after Cls") << Drawing([](ImageSurface& s) {
        s.setDrawWidth(3);
        s.PSet(4, 4, black);
        s.Circle(9, 6, 3, black);
        s.Cls();
        s.PSet(4, 4, black);
        s.Circle(9, 6, 3, black);
    });
    QTest::newRow("dot, circle and segment at the same numbers") << Drawing([](ImageSurface& s) {
        s.setDrawWidth(3);
        s.PSet(6, 6, black);
        s.Circle(6, 6, 0, black);
        s.PSet(6, 6, black);
        s.Line(0, 0, black);
    });
    QTest::newRow("circle again after a dot of another colour on it")
        << Drawing([](ImageSurface& s) {
               s.Circle(8, 6, 4, black);
               s.PSet(12, 6, red);
               s.Circle(8, 6, 4, black);
           });
    QTest::newRow("segment again after the cache was turned off and on")
        << Drawing([](ImageSurface& s) {
               // The drawing runs on both surfaces, so it puts back the state it found. Turning
               // the cache on outright would also turn it on for the surface that serves as the
               // uncached reference.
               const bool on = s.shapeCacheEnabled();
               s.PSet(1, 3, black);
               s.Line(14, 3, black);
               s.setShapeCacheEnabled(false);
               // Drawn while the cache is off, this turns pixel (5, 3) red. The black segment
               // repeated after the cache is back must paint over it.
               s.PSet(5, 0, red);
               s.Line(5, 11, red);
               s.setShapeCacheEnabled(on);
               s.PSet(1, 3, black);
               s.Line(14, 3, black);
           });
}

void TestImageSurface::shapeCacheNeverChangesThePicture() {
    QFETCH(Drawing, drawing);
    // Both surfaces get the same calls and differ only in the cache setting, so the uncached one
    // shows what the picture has to be.
    ImageSurface cached(16, 12), uncached(16, 12);
    uncached.setShapeCacheEnabled(false);
    drawing(cached);
    drawing(uncached);
    QCOMPARE(cached.Image(), uncached.Image());
}

void TestImageSurface::shapeCacheNeverChangesAPlot_data() {
    QTest::addColumn<CurveSettings>("controls");
    QTest::addColumn<int>("penWidth");
    struct Curve {
        const char* name;
        int a, b, c;
        const char* scaleN;
        const char* scaleD;
    };
    // Short segments repeated over and over, long ones that seldom repeat (the cache then
    // rests and tries again), points off the pixel grid, and one point drawn again and again.
    const Curve curves[] = {{"default curve", 50, 50, 50, "1", "1"},
                            {"long segments", 120, 37, 200, "1", "1"},
                            {"scale 3:2", 30, 7, 45, "3", "2"},
                            {"a single point", 1, 0, 0, "1", "1"}};
    const std::pair<DrawStyle, const char*> styles[] = {{DrawStyle::Lines, "lines"},
                                                        {DrawStyle::Points, "points"},
                                                        {DrawStyle::Circles, "circles"}};
    const std::pair<ColourMode, const char*> modes[] = {{ColourMode::OneColour, "one colour"},
                                                        {ColourMode::Variations, "variations"}};
    // 4 curves, 3 styles, 2 colour modes and 2 pens make 48 rows, and each row is plotted twice by
    // the test.
    for (const Curve& curve : curves)
        for (const auto& [style, styleName] : styles)
            for (const auto& [mode, modeName] : modes)
                for (const int pen : {1, 5}) {
                    // A new object for each row: settings not assigned below keep their defaults,
                    // and nothing carries over from the row before.
                    CurveSettings controls;
                    controls.fixedRadius = curve.a;
                    controls.rollingRadius = curve.b;
                    controls.penDistance = curve.c;
                    controls.scaleNumerator = curve.scaleN;
                    controls.scaleDenominator = curve.scaleD;
                    controls.circleRadius = "4";
                    controls.stepCount = "20000";
                    controls.drawStyle = style;
                    controls.curveColour = Colour::fromRgb(200, 30, 90);
                    controls.variationMode = mode;
                    controls.colourBars = {1, 50, 100};
                    QTest::addRow("%s, %s, %s, pen %d", curve.name, styleName, modeName, pen)
                        << controls << pen;
                }
}

void TestImageSurface::shapeCacheNeverChangesAPlot() {
    QFETCH(CurveSettings, controls);
    QFETCH(int, penWidth);
    const SteadyClock clock;
    PlotRoutine routine(clock);
    // An odd width puts the centre on a half pixel.
    ImageSurface cached(301, 201), uncached(301, 201);
    uncached.setShapeCacheEnabled(false);
    // One routine plots to both surfaces in turn, so the comparison also needs its second run to
    // draw the same as its first.
    for (ImageSurface* surface : {&cached, &uncached}) {
        surface->setDrawWidth(penWidth);
        surface->setBackColor(Colour::fromRgb(10, 20, 30));
        routine.ris(controls, *surface);
    }
    // Two pictures holding nothing but the background would compare equal, so this makes sure
    // first that something was plotted.
    QVERIFY(
        paintedPixels(cached.Image(), ImageSurface::toQRgb(Colour::fromRgb(10, 20, 30))).size() >
        0);
    QCOMPARE(cached.Image(), uncached.Image());
}

void TestImageSurface::copyOfImageKeepsItsPixels_data() {
    QTest::addColumn<Drawing>("drawing");
    // There is no PSet here: the segment starts at (14, 10), where the test's own black segment
    // ended.
    QTest::newRow("segment") << Drawing([](ImageSurface& s) { s.Line(12, 9, red); });
    QTest::newRow("dot of pen 1") << Drawing([](ImageSurface& s) { s.PSet(5, 6, red); });
    QTest::newRow("dot of pen 5") << Drawing([](ImageSurface& s) {
        s.setDrawWidth(5);
        s.PSet(5, 6, red);
    });
    QTest::newRow("circle") << Drawing([](ImageSurface& s) { s.Circle(8, 6, 3, red); });
    QTest::newRow("Cls in another colour") << Drawing([](ImageSurface& s) {
        s.setBackColor(red);
        s.Cls();
    });
    // The black segment repeats the one already on the surface and need not change a pixel. The
    // red one at the end makes sure the surface differs from the copy, as the test's last check
    // demands.
    QTest::newRow("the segment drawn just before the copy, in its colour")
        << Drawing([](ImageSurface& s) {
               s.PSet(1, 1, black);
               s.Line(14, 10, black);
               s.Line(1, 10, red);
           });
}

void TestImageSurface::copyOfImageKeepsItsPixels() {
    QFETCH(Drawing, drawing);
    ImageSurface surface(16, 12);
    surface.PSet(1, 1, black);
    surface.Line(14, 10, black);
    // QImage shares its pixels between copies until one of them is written through QImage. A
    // surface that painted straight into shared pixels would change this copy as well.
    const QImage copy = surface.Image();
    const QImage expected = copy.copy(); // a deep copy, shared with nothing
    drawing(surface);
    // Compared with the deep copy, because a second shared image could change along with this one
    // and hide the difference.
    QCOMPARE(copy, expected);
    QVERIFY(surface.Image() != expected); // the drawing itself went into the surface
}

// No application object is created. The include below is needed because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_APPLESS_MAIN(TestImageSurface)
#include "tst_imagesurface.moc"
