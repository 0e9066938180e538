// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/Clock.h"
#include "curve/PlotRoutine.h"
#include "engine/ImageSurface.h"
#include "engine/PlotRecording.h"
#include "engine/ThreadDistinctShapes.h"
#include "pictures/PaperLayout.h"
#include "pictures/PictureWriter.h"
#include "renderer/CurveRender.h"
#include "renderer/RenderCommandLine.h"
#include "renderer/RenderOptions.h"
#include "support/FakeClock.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <map>
#include <set>
#include <vector>

using namespace vyuneta;

Q_DECLARE_METATYPE(vyuneta::DrawStyle)
Q_DECLARE_METATYPE(vyuneta::ColourMode)
Q_DECLARE_METATYPE(vyuneta::Rolling)

namespace {

using Kind = VectorShape::Kind;

VectorShape pixelAt(float x, float y, Colour colour) {
    return {Kind::Pixel, x, y, x, y, 0, 1, colour};
}

// The shapes a walk hands on; none when the walk fails.
std::vector<VectorShape>
shapesOf(const std::function<bool(const VectorDrawing::ShapeSink&)>& walk) {
    std::vector<VectorShape> shapes;
    if (!walk([&shapes](const VectorShape& s) { shapes.push_back(s); }))
        return {};
    return shapes;
}

QString describe(const VectorShape& s) {
    return QStringLiteral("kind %1 (%2,%3)-(%4,%5) r %6 pen %7 colour %8")
        .arg(static_cast<int>(s.kind))
        .arg(s.x0)
        .arg(s.y0)
        .arg(s.x1)
        .arg(s.y1)
        .arg(s.radius)
        .arg(s.penWidth)
        .arg(s.colour.value, 6, 16, QLatin1Char('0'));
}

QStringList described(const std::vector<VectorShape>& shapes) {
    QStringList list;
    for (const VectorShape& s : shapes)
        list.append(describe(s));
    return list;
}

CurveSettings curve(DrawStyle style, ColourMode mode) {
    CurveSettings c;
    c.fixedRadius = 30;
    c.rollingRadius = 17;
    c.penDistance = 25;
    c.paramStep = QStringLiteral("0.37");
    c.stepCount = QStringLiteral("3000");
    c.circleRadius = QStringLiteral("6");
    c.drawStyle = style;
    c.variationMode = mode;
    c.colourBars = {3, 7, 11};
    c.curveColour = Colour::fromRgb(20, 40, 160);
    return c;
}

// The pixels of the picture whose colour is more than threshold away from the background in a
// channel.
std::vector<bool> drawnPixels(const QImage& image, QRgb background, int threshold) {
    std::vector<bool> drawn(static_cast<std::size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            drawn[static_cast<std::size_t>(y) * image.width() + x] =
                std::abs(qRed(p) - qRed(background)) > threshold ||
                std::abs(qGreen(p) - qGreen(background)) > threshold ||
                std::abs(qBlue(p) - qBlue(background)) > threshold;
        }
    return drawn;
}

// The first pixel drawn in a that has no pixel drawn in b within reach pixels, or none.
std::optional<QPoint> firstUnmatched(const std::vector<bool>& a, const std::vector<bool>& b,
                                     int width, int height, int reach = 1) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!a[static_cast<std::size_t>(y) * width + x])
                continue;
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy)
                for (int dx = -reach; dx <= reach && !near; ++dx) {
                    const int i = x + dx, j = y + dy;
                    near = i >= 0 && j >= 0 && i < width && j < height &&
                           b[static_cast<std::size_t>(j) * width + i];
                }
            if (!near)
                return QPoint(x, y);
        }
    return std::nullopt;
}

// The start and end points of the strokes of an SVG as this program writes it (M, L, the pixel
// squares' h and v, the circles' a), in file order.
struct FileStrokes {
    int strokes = 0;
    double travel = 0; // pen up, from the top left corner
};
FileStrokes svgStrokes(const QByteArray& svg) {
    FileStrokes result;
    static const QRegularExpression path(QStringLiteral(" d=\"([^\"]*)\""));
    static const QRegularExpression token(QStringLiteral("[MLhvaz]|-?[0-9.]+(?:e-?[0-9]+)?"));
    QPointF pen(0, 0);
    for (const QRegularExpressionMatch& d : path.globalMatch(QString::fromUtf8(svg))) {
        QStringList t;
        for (const QRegularExpressionMatch& m : token.globalMatch(d.captured(1)))
            t.append(m.captured(0));
        for (qsizetype i = 0; i < t.size();) {
            if (t[i] == u"M" || t[i] == u"L") {
                const QPointF at(t[i + 1].toDouble(), t[i + 2].toDouble());
                if (t[i] == u"M") {
                    ++result.strokes;
                    result.travel += std::hypot(at.x() - pen.x(), at.y() - pen.y());
                }
                pen = at;
                i += 3;
            } else {
                i += t[i] == u"a" ? 8 : t[i] == u"z" ? 1 : 2;
            }
        }
    }
    return result;
}

// The fewest strokes that draw the drawing's segments, one per pair of points of odd degree in
// each connected part, at least one a part, plus one for each dot or circle; and the pen's way
// when each shape is drawn in the drawing's order, going on without a lift where one starts at
// the end of the one before.
struct DrawingStrokes {
    int fewest = 0;
    std::size_t segments = 0;
    double travelInOrder = 0;
};
DrawingStrokes strokesOf(const VectorDrawing& drawing) {
    std::map<std::pair<float, float>, std::pair<float, float>> parent;
    const std::function<std::pair<float, float>(std::pair<float, float>)> find =
        [&](std::pair<float, float> a) {
            auto it = parent.try_emplace(a, a).first;
            if (it->second == a)
                return a;
            return it->second = find(it->second);
        };
    std::map<std::pair<float, float>, int> degree;
    std::set<std::pair<std::pair<float, float>, std::pair<float, float>>> distinct;
    DrawingStrokes result;
    QPointF pen(0, 0);
    VectorShape last;
    bool first = true;
    drawing.forEachShape([&](const VectorShape& s) {
        const bool line = s.kind == Kind::PixelLine || s.kind == Kind::Segment;
        const QPointF start = s.kind == Kind::Disc || s.kind == Kind::Ring
                                  ? QPointF(s.x0 - s.radius, s.y0)
                                  : QPointF(s.x0, s.y0);
        const bool goesOn = !first && line && last.kind == s.kind && last.colour == s.colour &&
                            last.x1 == s.x0 && last.y1 == s.y0;
        if (!goesOn)
            result.travelInOrder += std::hypot(start.x() - pen.x(), start.y() - pen.y());
        pen = line ? QPointF(s.x1, s.y1) : start;
        last = s;
        first = false;
        if (!line) {
            ++result.fewest;
            return;
        }
        const std::pair a{s.x0, s.y0}, b{s.x1, s.y1};
        if (!distinct.insert(a < b ? std::pair{a, b} : std::pair{b, a}).second)
            return;
        ++degree[a];
        ++degree[b];
        parent[find(a)] = find(b);
    });
    result.segments = distinct.size();
    std::map<std::pair<float, float>, int> odd;
    for (const auto& [point, d] : degree)
        odd[find(point)] += d % 2;
    for (const auto& [part, count] : odd)
        result.fewest += std::max(1, count / 2);
    return result;
}

// The points a plotter's pen goes to in an HPGL file (PU and PD), in millimetres on the page.
std::vector<QPointF> hpglPoints(const QByteArray& hpgl) {
    std::vector<QPointF> points;
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    for (const QString& command : QString::fromLatin1(hpgl).split(u';')) {
        const QString c = command.trimmed();
        if (!c.startsWith(QStringLiteral("PU")) && !c.startsWith(QStringLiteral("PD")))
            continue;
        std::vector<double> v;
        for (const QRegularExpressionMatch& m : number.globalMatch(c.mid(2)))
            v.push_back(m.captured(0).toDouble() / 40);
        for (std::size_t k = 0; k + 1 < v.size(); k += 2)
            points.emplace_back(v[k], v[k + 1]);
    }
    return points;
}

// The drawing of a curve of the radii, at the steps, on a picture of the size.
std::unique_ptr<PlotRecording> drawingOf(const QList<int>& radii, const QString& steps, int width,
                                         int height, ColourMode mode, QImage& bitmap) {
    RenderOptions options;
    options.width = width;
    options.height = height;
    options.curve = curve(DrawStyle::Lines, mode);
    options.curve.fixedRadius = radii[0];
    options.curve.rollingRadius = radii[1];
    options.curve.penDistance = radii[2];
    options.curve.paramStep = QStringLiteral("0.5");
    options.curve.stepCount = steps;
    options.curve.curveColour = black;
    std::unique_ptr<PlotRecording> drawing;
    bitmap = renderCurve(options, {}, {}, &drawing);
    return drawing;
}

} // namespace

class TestVectorPicture : public QObject {
    Q_OBJECT
private slots:
    void distinctShapesKeepTheLastCopyOnTop_data();
    void distinctShapesKeepTheLastCopyOnTop();
    void recordOfTheEngineMatchesTheStepsOneByOne_data();
    void recordOfTheEngineMatchesTheStepsOneByOne();
    void recordCoversOnlyWhatFollowsTheLastClear();
    void vectorRenderingShowsTheBitmap_data();
    void vectorRenderingShowsTheBitmap();
    void repeatedCurveMakesASmallFile_data();
    void repeatedCurveMakesASmallFile();
    void plotterFileHasTheFewestStrokesAndLittleTravel_data();
    void plotterFileHasTheFewestStrokesAndLittleTravel();
    void pensAreLayersAndPaperIsInMillimetres();
    void plotterFileLeftTheSheet_data();
    void plotterFileLeftTheSheet();
    void penLayersHidInTheClipGroup();
    void sheetCurvesAreGroupsOfTheirOwn_data();
    void sheetCurvesAreGroupsOfTheirOwn();
    void palePensOnWhitePaper();
    void plotterReaderDrawsTheBitmapOfTheHpgl_data();
    void plotterReaderDrawsTheBitmapOfTheHpgl();
};

void TestVectorPicture::distinctShapesKeepTheLastCopyOnTop_data() {
    QTest::addColumn<QStringList>("drawn");    // shapes "a", "b", "c" with a colour digit
    QTest::addColumn<QStringList>("expected"); // the same, as written
    QTest::newRow("one colour: every shape once, by its last copy")
        << QStringList{"a0", "b0", "a0", "c0", "b0"} << QStringList{"a0", "c0", "b0"};
    QTest::newRow("drawn again in another colour: its last copy on top")
        << QStringList{"a1", "b2", "a3"} << QStringList{"b2", "a3"};
    QTest::newRow("drawn again in the same colour after another shape: still on top")
        << QStringList{"a1", "b2", "a1"} << QStringList{"b2", "a1"};
    QTest::newRow("nothing repeated: all in order")
        << QStringList{"c1", "a2", "b3"} << QStringList{"c1", "a2", "b3"};
    QTest::newRow("many repeats of two shapes")
        << QStringList{"a1", "b1", "a2", "b2", "a3", "b3", "a4"} << QStringList{"b3", "a4"};
}

// Gathered in one table, or in two that take turns and are merged (as the threads do).
void TestVectorPicture::distinctShapesKeepTheLastCopyOnTop() {
    QFETCH(QStringList, drawn);
    QFETCH(QStringList, expected);
    const auto shape = [](const QString& code) {
        return pixelAt(static_cast<float>(code[0].unicode() - 'a'), 7,
                       Colour{static_cast<std::uint32_t>(code[1].digitValue())});
    };
    std::vector<VectorShape> wanted;
    for (const QString& code : expected)
        wanted.push_back(shape(code));
    const auto written = [](const ThreadDistinctShapes& shapes) {
        std::vector<VectorShape> out;
        shapes.forEachInOrder([&out](const VectorShape& s) { out.push_back(s); });
        return out;
    };
    ThreadDistinctShapes one, even, odd;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const auto order = static_cast<std::uint64_t>(i);
        one.add(shape(drawn[i]), order);
        (i % 2 == 0 ? even : odd).add(shape(drawn[i]), order);
    }
    QCOMPARE(described(written(one)), described(wanted));
    odd.merge(even);
    QCOMPARE(described(written(odd)), described(wanted));
}

void TestVectorPicture::recordOfTheEngineMatchesTheStepsOneByOne_data() {
    QTest::addColumn<DrawStyle>("style");
    QTest::addColumn<ColourMode>("mode");
    QTest::addColumn<int>("pen");
    QTest::addColumn<bool>("timed");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<Rolling>("rolling");
    QTest::newRow("lines") << DrawStyle::Lines << ColourMode::OneColour << 1 << false << "3000"
                           << Rolling::Outside;
    QTest::newRow("lines, varying colours, pen 3")
        << DrawStyle::Lines << ColourMode::Variations << 3 << false << "3000" << Rolling::Outside;
    QTest::newRow("points, varying colours")
        << DrawStyle::Points << ColourMode::Variations << 1 << false << "3000" << Rolling::Outside;
    QTest::newRow("circles, pen 2")
        << DrawStyle::Circles << ColourMode::OneColour << 2 << false << "3000" << Rolling::Outside;
    QTest::newRow("timed lines, varying colours: many runs")
        << DrawStyle::Lines << ColourMode::Variations << 1 << true << "3000" << Rolling::Outside;
    // Drawn one by one, the calls beyond a block go to a temporary file and are read back; the
    // engine's run is made again in pieces.
    QTest::newRow("lines, varying colours, more calls than a block holds")
        << DrawStyle::Lines << ColourMode::Variations << 1 << false << "150000" << Rolling::Outside;
    // Long enough that the runs are made again in phase order, each column from its last row
    // up, a segment repeating the one a row below left out.
    QTest::newRow("lines in phase order")
        << DrawStyle::Lines << ColourMode::OneColour << 1 << false << "200000" << Rolling::Outside;
    QTest::newRow("lines in phase order, varying colours, pen 2")
        << DrawStyle::Lines << ColourMode::Variations << 2 << false << "200000" << Rolling::Outside;
    // The inside curve, through the same ways of making the shapes again.
    QTest::newRow("inside: lines in phase order")
        << DrawStyle::Lines << ColourMode::OneColour << 1 << false << "200000" << Rolling::Inside;
    QTest::newRow("inside: points, varying colours")
        << DrawStyle::Points << ColourMode::Variations << 1 << false << "3000" << Rolling::Inside;
    QTest::newRow("inside: timed lines")
        << DrawStyle::Lines << ColourMode::OneColour << 1 << true << "3000" << Rolling::Inside;
}

// The engine draws runs of steps on many threads; the record replays them with the plot's own
// arithmetic, which must give the shapes of drawing the steps one by one.
void TestVectorPicture::recordOfTheEngineMatchesTheStepsOneByOne() {
    QFETCH(DrawStyle, style);
    QFETCH(ColourMode, mode);
    QFETCH(int, pen);
    QFETCH(bool, timed);
    QFETCH(QString, steps);
    QFETCH(Rolling, rolling);
    CurveSettings controls = curve(style, mode);
    controls.stepCount = steps;
    controls.rolling = rolling;
    controls.timed = timed;
    controls.timedSeconds = QStringLiteral("3");
    std::vector<std::vector<VectorShape>> drawn, written;
    for (const bool engine : {true, false}) {
        ImageSurface surface;
        surface.setRecording(true);
        surface.setStepEngineEnabled(engine);
        surface.setDrawWidth(pen);
        surface.resize(240, 160);
        // A quarter second at every look, so that a timed plot draws a few passes.
        test::FakeClock clock(0.25, 0.25);
        PlotRoutine(clock).ris(controls, surface);
        QVERIFY(surface.recording());
        drawn.push_back(shapesOf([&](const VectorDrawing::ShapeSink& s) {
            return surface.recording()->forEachDrawnShape(s);
        }));
        // The runs' shapes are made again in pieces on several threads, the calls in one go.
        written.push_back(shapesOf([&](const VectorDrawing::ShapeSink& s) {
            return surface.recording()->forEachShape(s);
        }));
    }
    QVERIFY(drawn[0].size() > 20);
    QCOMPARE(described(drawn[0]), described(drawn[1]));
    QVERIFY(!written[0].empty());
    QCOMPARE(described(written[0]), described(written[1]));
}

void TestVectorPicture::recordCoversOnlyWhatFollowsTheLastClear() {
    ImageSurface surface;
    QVERIFY(!surface.recording()); // off by default
    surface.resize(50, 40);
    surface.setRecording(true);
    // Switched on over a picture it has not seen: no record until the next clear.
    QVERIFY(!surface.recording());
    surface.PSet(10, 10, black);
    QVERIFY(!surface.recording());
    surface.setBackColor(Colour::fromRgb(1, 2, 3));
    surface.Cls();
    surface.PSet(20.5f, 30.25f, white);
    const PlotRecording* record = surface.recording();
    QVERIFY(record);
    QCOMPARE(record->width(), 50);
    QCOMPARE(record->height(), 40);
    QCOMPARE(record->background(), Colour::fromRgb(1, 2, 3));
    const std::vector<VectorShape> shapes =
        shapesOf([&](const VectorDrawing::ShapeSink& s) { return record->forEachShape(s); });
    QCOMPARE(described(shapes), described({pixelAt(20, 30, white)}));
}

void TestVectorPicture::vectorRenderingShowsTheBitmap_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<DrawStyle>("style");
    QTest::addColumn<ColourMode>("mode");
    QTest::addColumn<int>("pen");
    QTest::addColumn<bool>("sheet"); // an inside curve drawn first, under the curve
    for (const char* format : {"svg", "pdf"}) {
        const auto row = [format](const char* name) -> QTestData& {
            return QTest::addRow("%s: %s", format, name) << QString::fromLatin1(format);
        };
        row("lines") << DrawStyle::Lines << ColourMode::OneColour << 1 << false;
        row("lines, varying colours") << DrawStyle::Lines << ColourMode::Variations << 1 << false;
        row("lines, pen 4") << DrawStyle::Lines << ColourMode::OneColour << 4 << false;
        row("points") << DrawStyle::Points << ColourMode::OneColour << 1 << false;
        row("points, varying colours, pen 3")
            << DrawStyle::Points << ColourMode::Variations << 3 << false;
        row("circles") << DrawStyle::Circles << ColourMode::OneColour << 1 << false;
        row("circles, varying colours, pen 2")
            << DrawStyle::Circles << ColourMode::Variations << 2 << false;
        row("a sheet: lines over an inside curve")
            << DrawStyle::Lines << ColourMode::OneColour << 1 << true;
        row("a sheet: varying circles, pen 2, over an inside curve")
            << DrawStyle::Circles << ColourMode::Variations << 2 << true;
    }
}

// Every pixel of the curve in the bitmap lies within one pixel of a pixel that a real renderer
// draws of the vector file, and the other way round.
void TestVectorPicture::vectorRenderingShowsTheBitmap() {
    QFETCH(QString, format);
    QFETCH(DrawStyle, style);
    QFETCH(ColourMode, mode);
    QFETCH(int, pen);
    QFETCH(bool, sheet);
    const QString converter = QStandardPaths::findExecutable(
        format == u"svg" ? QStringLiteral("rsvg-convert") : QStringLiteral("pdftoppm"));
    if (converter.isEmpty())
        QSKIP(format == u"svg" ? "rsvg-convert is not installed (Debian package librsvg2-bin)"
                               : "pdftoppm is not installed (Debian package poppler-utils)");

    RenderOptions options;
    options.width = 240;
    options.height = 160;
    options.penWidth = pen;
    options.background = Colour::fromRgb(255, 250, 235);
    options.curve = curve(style, mode);
    if (sheet) {
        CurveSettings under = curve(DrawStyle::Lines, ColourMode::OneColour);
        under.rolling = Rolling::Inside;
        under.curveColour = Colour::fromRgb(200, 20, 20);
        options.earlierCurves.push_back({under, 3});
    }
    std::unique_ptr<PlotRecording> drawing;
    const QImage bitmap = renderCurve(options, {}, {}, &drawing);
    QVERIFY(drawing);
    QCOMPARE(drawing->curveCount(), sheet ? 2 : 1);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("curve.") + format.toUpper());
    const Outcome<> written = writePicture(bitmap, path, {}, drawing.get());
    QVERIFY2(written, qPrintable(written.failure().text));
    const QString png = dir.filePath(QStringLiteral("rendered.png"));
    QProcess p;
    if (format == u"svg")
        p.start(converter,
                {QStringLiteral("-w"), QString::number(options.width), QStringLiteral("-h"),
                 QString::number(options.height), QStringLiteral("-o"), png, path});
    else
        p.start(converter,
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                 QStringLiteral("-singlefile"), path, dir.filePath(QStringLiteral("rendered"))});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    const QImage vector = QImage(png).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(vector.size(), bitmap.size());

    const QRgb background = ImageSurface::toQRgb(options.background);
    // A renderer blends the edges: any pixel it touched counts. The bitmap's pixels of colours
    // barely apart from the background may blend away and are left out.
    const std::vector<bool> inBitmap = drawnPixels(bitmap, background, 12);
    const std::vector<bool> inVector = drawnPixels(vector, background, 0);
    QVERIFY(std::count(inBitmap.begin(), inBitmap.end(), true) > 200);
    const auto fail = [](const char* what, QPoint at) {
        return QStringLiteral("%1 at %2,%3").arg(QLatin1String(what)).arg(at.x()).arg(at.y());
    };
    const std::vector<bool> allInBitmap = drawnPixels(bitmap, background, 0);
    if (const auto at = firstUnmatched(inBitmap, inVector, bitmap.width(), bitmap.height()))
        QFAIL(qPrintable(fail("a curve pixel of the bitmap missing from the vector picture", *at)));
    if (const auto at = firstUnmatched(inVector, allInBitmap, bitmap.width(), bitmap.height()))
        QFAIL(qPrintable(fail("a pixel of the vector picture off the bitmap's curve", *at)));
}

void TestVectorPicture::repeatedCurveMakesASmallFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<ColourMode>("mode");
    QTest::newRow("svg") << "default.svg" << ColourMode::OneColour;
    QTest::newRow("pdf") << "default.pdf" << ColourMode::OneColour;
    QTest::newRow("svg, varying colours") << "default.svg" << ColourMode::Variations;
    QTest::newRow("pdf, varying colours") << "default.pdf" << ColourMode::Variations;
}

// The default curve closes after about a thousand steps: a million steps draw the same few
// thousand segments again and again, which the file holds once each.
void TestVectorPicture::repeatedCurveMakesASmallFile() {
    QFETCH(QString, name);
    QFETCH(ColourMode, mode);
    RenderOptions options;
    options.curve.fixedRadius = 50;
    options.curve.rollingRadius = 50;
    options.curve.penDistance = 50;
    options.curve.stepCount = QStringLiteral("1000000");
    options.curve.variationMode = mode;
    options.curve.colourBars = {10, 20, 30};
    std::unique_ptr<PlotRecording> drawing;
    const QImage bitmap = renderCurve(options, {}, {}, &drawing);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const Outcome<> written = writePicture(bitmap, path, {}, drawing.get());
    QVERIFY2(written, qPrintable(written.failure().text));
    const qint64 size = QFileInfo(path).size();
    QVERIFY2(size > 1000 && size < 100 * 1024, qPrintable(QString::number(size)));
}

void TestVectorPicture::plotterFileHasTheFewestStrokesAndLittleTravel_data() {
    QTest::addColumn<QList<int>>("radii");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<DrawStyle>("style");
    QTest::newRow("the default curve at a million steps, closed and drawn over and over")
        << QList<int>{50, 50, 50} << "1000000" << DrawStyle::Lines;
    QTest::newRow("a long curve that crosses itself everywhere")
        << QList<int>{120, 37, 200} << "100000" << DrawStyle::Lines;
    QTest::newRow("points") << QList<int>{120, 37, 200} << "20000" << DrawStyle::Points;
}

// In one colour nothing changes with the order of the shapes: the segments are drawn as the
// fewest strokes that cover each once (more only where a very long stroke goes on in a further
// path), and the pen travels far less than in the drawing's order.
void TestVectorPicture::plotterFileHasTheFewestStrokesAndLittleTravel() {
    QFETCH(QList<int>, radii);
    QFETCH(QString, steps);
    QFETCH(DrawStyle, style);
    RenderOptions options;
    // Wholly on the picture: nothing is cut at its edges.
    options.width = 800;
    options.height = 800;
    options.curve.fixedRadius = radii[0];
    options.curve.rollingRadius = radii[1];
    options.curve.penDistance = radii[2];
    options.curve.stepCount = steps;
    options.curve.drawStyle = style;
    std::unique_ptr<PlotRecording> drawing;
    const QImage bitmap = renderCurve(options, {}, {}, &drawing);
    QVERIFY(drawing);
    const DrawingStrokes expected = strokesOf(*drawing);
    const Outcome<QByteArray> svg = encodePicture(bitmap, PictureFormat::Svg, {}, drawing.get());
    QVERIFY(svg);
    const FileStrokes written = svgStrokes(*svg);
    const int continued = static_cast<int>(expected.segments / 65536);
    QVERIFY2(
        written.strokes >= expected.fewest && written.strokes <= expected.fewest + continued,
        qPrintable(
            QStringLiteral("%1 strokes, the fewest %2").arg(written.strokes).arg(expected.fewest)));
    QVERIFY2(written.travel * 4 < expected.travelInOrder,
             qPrintable(QStringLiteral("travel %1 against %2 in the drawing's order")
                            .arg(written.travel)
                            .arg(expected.travelInOrder)));
}

// With pens, each pen is a layer of its own that a drawing editor shows by its number and
// colour, in the order of the pens' last use; on paper, the SVG is in millimetres, the PDF the
// paper's size and the HPGL within the page.
void TestVectorPicture::pensAreLayersAndPaperIsInMillimetres() {
    RenderOptions options;
    options.curve = curve(DrawStyle::Lines, ColourMode::Variations);
    std::unique_ptr<PlotRecording> drawing;
    const QImage bitmap = renderCurve(options, {}, {}, &drawing);
    QVERIFY(drawing);
    VectorOptions vector;
    vector.pens = 3;
    vector.paper = paperNamed(QStringLiteral("A4"));
    vector.fit = PaperFit::Canvas;
    const auto encoded = [&](PictureFormat format) {
        const Outcome<QByteArray> e = encodePicture(bitmap, format, {}, drawing.get(), {}, vector);
        return e ? *e : QByteArray();
    };

    const QString svg = QString::fromUtf8(encoded(PictureFormat::Svg));
    QVERIFY(svg.contains(
        QStringLiteral("xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\"")));
    QVERIFY(svg.contains(QStringLiteral("width=\"297mm\" height=\"210mm\"")));
    static const QRegularExpression layer(
        QStringLiteral("<g inkscape:groupmode=\"layer\" id=\"pen(\\d+)\" inkscape:label=\"(\\d+) – "
                       "#([0-9a-f]{6})\">"));
    QStringList labels;
    QStringList colours;
    for (const QRegularExpressionMatch& m : layer.globalMatch(svg)) {
        QCOMPARE(m.captured(1), m.captured(2));
        labels.append(m.captured(2));
        colours.append(m.captured(3));
    }
    QCOMPARE(labels, (QStringList{"1", "2", "3"}));
    // Every path of a layer is in its pen's colour.
    const QStringList parts = svg.split(QStringLiteral("inkscape:groupmode"));
    for (qsizetype k = 1; k < parts.size(); ++k) {
        static const QRegularExpression stroke(QStringLiteral("stroke=\"#([0-9a-f]{6})\""));
        for (const QRegularExpressionMatch& m : stroke.globalMatch(parts[k]))
            QCOMPARE(m.captured(1), colours[k - 1]);
    }

    QVERIFY(encoded(PictureFormat::Pdf).contains("/MediaBox [0 0 841.89 595.28]"));

    const QByteArray hpgl = encoded(PictureFormat::Hpgl);
    QVERIFY(hpgl.startsWith("IN;\nCO\"paper=297x210mm orientation=landscape fit=canvas scale="));
    // The plotter's window is the drawing: the paper within its margins across, centred down.
    static const QRegularExpression window(QStringLiteral("IW(\\d+),(\\d+),(\\d+),(\\d+);"));
    const QRegularExpressionMatch iw = window.match(QString::fromLatin1(hpgl));
    QVERIFY(iw.hasMatch());
    QCOMPARE(iw.captured(1).toInt(), 10 * 40);
    QCOMPARE(iw.captured(3).toInt(), 287 * 40);
    QVERIFY(std::abs(iw.captured(2).toInt() + iw.captured(4).toInt() - 210 * 40) <= 1);
    QVERIFY(hpgl.contains("SP1;"));
    QVERIFY(hpgl.contains("SP2;") && hpgl.contains("SP3;") && !hpgl.contains("SP4;"));
    QVERIFY(hpgl.endsWith("PU;SP0;\n"));
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    int count = 0;
    for (const QString& command : QString::fromLatin1(hpgl).split(u';')) {
        if (!command.startsWith(QStringLiteral("PU")) && !command.startsWith(QStringLiteral("PD")))
            continue;
        int k = 0;
        for (const QRegularExpressionMatch& m : number.globalMatch(command.mid(2))) {
            const int v = m.captured(0).toInt();
            QVERIFY2(v >= 10 * 40 && v <= (k % 2 == 0 ? 287 : 200) * 40, qPrintable(command));
            ++k;
            ++count;
        }
    }
    QVERIFY(count > 100);
}

void TestVectorPicture::plotterFileLeftTheSheet_data() {
    QTest::addColumn<QList<int>>("radii");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<bool>("fills"); // the drawing reaches the margins across or down
    QTest::newRow("the canvas, not the drawing, was fitted within the margins")
        << QList<int>{50, 50, 50} << "A4" << true;
    QTest::newRow("strokes ran off the picture, left to the reader's clipping")
        << QList<int>{120, 37, 200} << QString() << false;
    QTest::newRow("strokes ran off the sheet, left to the plotter's window")
        << QList<int>{120, 37, 200} << "A4" << true;
}

// Every point the pen goes to lies within the sheet's margins (without paper, the picture), and
// on paper the drawing is as large as they allow, centred: a plotter that ignores clipping
// stays on the paper.
void TestVectorPicture::plotterFileLeftTheSheet() {
    QFETCH(QList<int>, radii);
    QFETCH(QString, paper);
    QFETCH(bool, fills);
    QImage bitmap;
    const auto drawing =
        drawingOf(radii, QStringLiteral("10000"), 632, 429, ColourMode::OneColour, bitmap);
    QVERIFY(drawing);
    VectorOptions vector;
    if (!paper.isEmpty())
        vector.paper = paperNamed(paper);
    const Outcome<QByteArray> hpgl =
        encodePicture(bitmap, PictureFormat::Hpgl, {}, drawing.get(), {}, vector);
    QVERIFY(hpgl);
    const double margin = paper.isEmpty() ? 0 : vector.marginMm;
    double pageW = paper.isEmpty() ? 632 * 25.4 / 96 : 297;
    double pageH = paper.isEmpty() ? 429 * 25.4 / 96 : 210;
    // The page as the file says it, which way it lies.
    static const QRegularExpression page(QStringLiteral("CO\"paper=([0-9.]+)x([0-9.]+)mm"));
    if (const QRegularExpressionMatch m = page.match(QString::fromLatin1(*hpgl)); m.hasMatch()) {
        pageW = m.captured(1).toDouble();
        pageH = m.captured(2).toDouble();
    }
    const std::vector<QPointF> points = hpglPoints(*hpgl);
    QVERIFY(points.size() > 100);
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
    for (const QPointF& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        bottom = std::min(bottom, p.y());
        top = std::max(top, p.y());
    }
    const QString box =
        QStringLiteral("x %1…%2, y %3…%4 mm").arg(left).arg(right).arg(bottom).arg(top);
    constexpr double unit = 1 / 40.0;
    QVERIFY2(left >= margin - unit && right <= pageW - margin + unit && bottom >= margin - unit &&
                 top <= pageH - margin + unit,
             qPrintable(box));
    if (fills) {
        const bool across =
            std::abs(left - margin) < 0.5 && std::abs(right - (pageW - margin)) < 0.5;
        const bool down = std::abs(bottom - margin) < 0.5 && std::abs(top - (pageH - margin)) < 0.5;
        QVERIFY2(across || down, qPrintable(box));
        QVERIFY2(std::abs(left + right - pageW) < 0.5 && std::abs(bottom + top - pageH) < 0.5,
                 qPrintable(box));
    }
    // The SVG's coordinates stay within the picture too (a one-pixel line's are half a pixel
    // before its pixels' centres).
    const Outcome<QByteArray> svg =
        encodePicture(bitmap, PictureFormat::Svg, {}, drawing.get(), {}, vector);
    QVERIFY(svg);
    static const QRegularExpression path(QStringLiteral(" d=\"([^\"]*)\""));
    static const QRegularExpression point(QStringLiteral("[ML](-?[0-9.]+) (-?[0-9.]+)"));
    int count = 0;
    for (const QRegularExpressionMatch& d : path.globalMatch(QString::fromUtf8(*svg)))
        for (const QRegularExpressionMatch& m : point.globalMatch(d.captured(1))) {
            const double x = m.captured(1).toDouble(), y = m.captured(2).toDouble();
            QVERIFY2(x >= -0.5 && x <= 632 && y >= -0.5 && y <= 429, qPrintable(m.captured(0)));
            ++count;
        }
    QVERIFY(count > 100);
}

// Tools that read a drawing's layers look only at the top level of the SVG: each pen's group
// is there, after the background, not inside another group.
void TestVectorPicture::penLayersHidInTheClipGroup() {
    QImage bitmap;
    const auto drawing =
        drawingOf({120, 37, 200}, QStringLiteral("3000"), 632, 429, ColourMode::Variations, bitmap);
    QVERIFY(drawing);
    VectorOptions vector;
    vector.pens = 3;
    vector.paper = paperNamed(QStringLiteral("A4"));
    const Outcome<QByteArray> svg =
        encodePicture(bitmap, PictureFormat::Svg, {}, drawing.get(), {}, vector);
    QVERIFY(svg);
    const QString text = QString::fromUtf8(*svg);
    static const QRegularExpression tag(QStringLiteral("<(/?)(g|svg)\\b([^>]*?)(/?)>"));
    int depth = 0, layers = 0;
    for (const QRegularExpressionMatch& m : tag.globalMatch(text)) {
        if (!m.captured(4).isEmpty())
            continue;
        if (!m.captured(1).isEmpty()) {
            --depth;
            continue;
        }
        if (m.captured(3).contains(QStringLiteral("inkscape:groupmode=\"layer\""))) {
            QCOMPARE(depth, 1);
            ++layers;
        }
        ++depth;
    }
    QCOMPARE(layers, 3);
    QVERIFY(text.indexOf(QStringLiteral("<rect")) < text.indexOf(QStringLiteral("<g")));
}

void TestVectorPicture::sheetCurvesAreGroupsOfTheirOwn_data() {
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("pens");
    QTest::addColumn<QStringList>("groups"); // the top level's groups, in order, with their own
    const QString two = QStringLiteral("--radii 96,36,30 --colour c00000 --steps 2000 --then "
                                       "--inside --radii 96,52,40 --colour 0000c0 --steps 2000");
    QTest::newRow("two curves") << two << 0 << QStringList{"curve1 #c00000", "curve2 #0000c0"};
    QTest::newRow("two curves, a pen each")
        << two << 2 << QStringList{"pen1 pen1-curve1 #c00000", "pen2 pen2-curve2 #0000c0"};
    QTest::newRow("two curves of one colour share its pen")
        << QStringLiteral("--radii 96,36,30 --steps 2000 --then --inside --radii 96,52,40 "
                          "--steps 2000")
        << 2 << QStringList{"pen1 pen1-curve1 pen1-curve2 #000000"};
    QTest::newRow("a curve drawn again over itself is the later curve's")
        << QStringLiteral("--radii 50,50,50 --steps 1000 --colour ff0000 --then --radii 50,50,50 "
                          "--steps 1000 --colour 0000ff")
        << 0 << QStringList{"curve2 #0000ff"};
}

// Each curve of a sheet is a group of its own: at the top level, or inside its pen's layer,
// which stays at the top level; every path of a curve's group is in that curve's colour.
void TestVectorPicture::sheetCurvesAreGroupsOfTheirOwn() {
    QFETCH(QString, options);
    QFETCH(int, pens);
    QFETCH(QStringList, groups);
    const Outcome<RenderOptions> parsed = parseRenderOptions(
        options.split(u' ') << QStringLiteral("-o") << QStringLiteral("sheet.svg"));
    QVERIFY2(parsed, qPrintable(parsed ? QString() : parsed.failure().text));
    std::unique_ptr<PlotRecording> drawing;
    const QImage bitmap = renderCurve(*parsed, {}, {}, &drawing);
    QVERIFY(drawing);
    VectorOptions vector;
    vector.pens = pens;
    const Outcome<QByteArray> svg =
        encodePicture(bitmap, PictureFormat::Svg, {}, drawing.get(), {}, vector);
    QVERIFY(svg);
    const QString text = QString::fromUtf8(*svg);
    // Each top-level group as its id, the ids of the groups with one inside it, and its colours.
    static const QRegularExpression tag(QStringLiteral("<(/?)(g|svg|path)\\b([^>]*?)(/?)>"));
    static const QRegularExpression id(QStringLiteral(" id=\"([^\"]+)\""));
    static const QRegularExpression colour(QStringLiteral("(?:stroke|fill)=\"(#[0-9a-f]{6})\""));
    QStringList found;
    QStringList ids;
    std::set<QString> colours;
    int depth = 0;
    for (const QRegularExpressionMatch& m : tag.globalMatch(text)) {
        if (m.captured(2) == u"path") {
            colours.insert(colour.match(m.captured(3)).captured(1));
            continue;
        }
        if (!m.captured(4).isEmpty())
            continue;
        if (!m.captured(1).isEmpty()) {
            if (--depth == 1) {
                for (const QString& c : colours)
                    ids.append(c);
                found.append(ids.join(u' '));
                ids.clear();
                colours.clear();
            }
            continue;
        }
        const QString name = id.match(m.captured(3)).captured(1);
        if (!name.isEmpty())
            ids.append(name);
        ++depth;
    }
    QCOMPARE(found, groups);
}

// The pens chosen for a varying drawing are colours of the drawing that show on the paper: none
// of them near the paper's white.
void TestVectorPicture::palePensOnWhitePaper() {
    QImage bitmap;
    const auto drawing =
        drawingOf({50, 50, 50}, QStringLiteral("100000"), 632, 429, ColourMode::Variations, bitmap);
    QVERIFY(drawing);
    std::set<uint> drawn;
    drawing->forEachShape([&drawn](const VectorShape& s) { drawn.insert(s.colour.value); });
    VectorOptions vector;
    vector.pens = 3;
    const Outcome<QByteArray> svg =
        encodePicture(bitmap, PictureFormat::Svg, {}, drawing.get(), {}, vector);
    QVERIFY(svg);
    static const QRegularExpression label(
        QStringLiteral("inkscape:label=\"[^\"]*#([0-9a-f]{6})\""));
    const auto luminance = [](uint rgb) {
        double sum = 0;
        for (const auto& [shift, weight] : {std::pair{16, 0.2126}, {8, 0.7152}, {0, 0.0722}}) {
            const double v = ((rgb >> shift) & 0xff) / 255.0;
            sum += weight * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    int pens = 0;
    for (const QRegularExpressionMatch& m : label.globalMatch(QString::fromUtf8(*svg))) {
        const uint rgb = m.captured(1).toUInt(nullptr, 16);
        QVERIFY2(1.05 / (luminance(rgb) + 0.05) >= 3, qPrintable(m.captured(1)));
        const Colour c = Colour::fromRgb(int(rgb >> 16), int((rgb >> 8) & 0xff), int(rgb & 0xff));
        QVERIFY2(drawn.count(c.value), qPrintable(m.captured(1)));
        ++pens;
    }
    QVERIFY(pens >= 2);
}

void TestVectorPicture::plotterReaderDrawsTheBitmapOfTheHpgl_data() {
    QTest::addColumn<DrawStyle>("style");
    QTest::addColumn<ColourMode>("mode");
    QTest::addColumn<int>("pens");
    QTest::newRow("lines") << DrawStyle::Lines << ColourMode::OneColour << 0;
    QTest::newRow("lines, varying colours, three pens")
        << DrawStyle::Lines << ColourMode::Variations << 3;
    QTest::newRow("points") << DrawStyle::Points << ColourMode::OneColour << 0;
    QTest::newRow("circles, varying colours, two pens")
        << DrawStyle::Circles << ColourMode::Variations << 2;
}

// A plotter's picture has no colours but its pens' and no pen widths of its own: what a real
// HPGL reader draws of it lies within a few pixels of the bitmap's curve, both ways, when read
// at 96 dpi over the page.
void TestVectorPicture::plotterReaderDrawsTheBitmapOfTheHpgl() {
    QFETCH(DrawStyle, style);
    QFETCH(ColourMode, mode);
    QFETCH(int, pens);
    const QString reader = QStandardPaths::findExecutable(QStringLiteral("hp2xx"));
    if (reader.isEmpty())
        QSKIP("hp2xx is not installed (Debian package hp2xx)");
    RenderOptions options;
    options.width = 240;
    options.height = 160;
    options.curve = curve(style, mode);
    std::unique_ptr<PlotRecording> drawing;
    const QImage bitmap = renderCurve(options, {}, {}, &drawing);
    QVERIFY(drawing);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("curve.plt"));
    VectorOptions vector;
    vector.pens = pens;
    const Outcome<> written =
        writePicture(bitmap, path, {}, drawing.get(), std::nullopt, {}, vector);
    QVERIFY2(written, qPrintable(written.failure().text));
    const QString png = dir.filePath(QStringLiteral("read.png"));
    const double mmPerPixel = 25.4 / 96;
    const auto number = [](double v) { return QString::number(v, 'f', 4); };
    QProcess p;
    // The reader's range is the whole page, not the drawing's bounding box.
    p.start(reader, {QStringLiteral("-q"),
                     QStringLiteral("-m"),
                     QStringLiteral("png"),
                     QStringLiteral("-d"),
                     QStringLiteral("96"),
                     QStringLiteral("-x"),
                     QStringLiteral("0"),
                     QStringLiteral("-X"),
                     number(options.width * mmPerPixel * 40),
                     QStringLiteral("-y"),
                     QStringLiteral("0"),
                     QStringLiteral("-Y"),
                     number(options.height * mmPerPixel * 40),
                     QStringLiteral("-w"),
                     number(options.width * mmPerPixel),
                     QStringLiteral("-h"),
                     number(options.height * mmPerPixel),
                     QStringLiteral("-f"),
                     png,
                     path});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    const QImage read = QImage(png).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(std::abs(read.width() - bitmap.width()) <= 4 &&
                 std::abs(read.height() - bitmap.height()) <= 4,
             qPrintable(QStringLiteral("%1x%2").arg(read.width()).arg(read.height())));
    const QImage same = read.copy(0, 0, bitmap.width(), bitmap.height());

    constexpr int reach = 3;
    const QRgb background = ImageSurface::toQRgb(white);
    const std::vector<bool> inBitmap = drawnPixels(bitmap, background, 0);
    const std::vector<bool> inRead = drawnPixels(same, qRgb(255, 255, 255), 0);
    QVERIFY(std::count(inBitmap.begin(), inBitmap.end(), true) > 200);
    const auto fail = [](const char* what, QPoint at) {
        return QStringLiteral("%1 at %2,%3").arg(QLatin1String(what)).arg(at.x()).arg(at.y());
    };
    if (const auto at = firstUnmatched(inBitmap, inRead, bitmap.width(), bitmap.height(), reach))
        QFAIL(qPrintable(
            fail("a curve pixel of the bitmap missing from the plotter's picture", *at)));
    if (const auto at = firstUnmatched(inRead, inBitmap, bitmap.width(), bitmap.height(), reach))
        QFAIL(qPrintable(fail("a pixel of the plotter's picture off the bitmap's curve", *at)));
}

QTEST_GUILESS_MAIN(TestVectorPicture)
#include "tst_vectorpicture.moc"
