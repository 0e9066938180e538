// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/Clock.h"
#include "curve/PlotRoutine.h"
#include "engine/ImageSurface.h"
#include "pictures/PictureWriter.h"
#include "renderer/CurveRender.h"
#include "renderer/OptionTable.h"
#include "renderer/RenderCommandLine.h"
#include "renderer/RenderOptions.h"
#include "support/FileNodes.h"
#include "support/GifReader.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <charconv>
#include <vector>

#include <sys/resource.h>

using namespace vyuneta;
using test::entries;

// The declarations let these types travel in a QVariant, as the test data columns and QFETCH
// require. They must stand outside the namespaces, because the macro specialises a Qt template.
Q_DECLARE_METATYPE(vyuneta::Colour)
Q_DECLARE_METATYPE(vyuneta::CurveSettings)
Q_DECLARE_METATYPE(vyuneta::Rolling)

namespace {

// Passes everything on to an image surface and keeps the point of every drawing call.
class RecordingSurface final : public DrawingSurface {
public:
    // Only a reference is kept, so the image surface must outlive the recorder.
    explicit RecordingSurface(ImageSurface& target) : target_(target) {}
    // Clearing is passed on without being recorded, and it does not empty the points either: the
    // list covers everything drawn since the recorder was made.
    void Cls() override { target_.Cls(); }
    void PSet(float x, float y, Colour colour) override {
        // The coordinates are kept as the floats that the plot passed, before the image surface
        // turns them into pixels. That is what makes an exact comparison with the printed points
        // possible.
        points.push_back({x, y});
        target_.PSet(x, y, colour);
    }
    void Line(float x, float y, Colour colour) override {
        points.push_back({x, y});
        target_.Line(x, y, colour);
    }
    void Circle(float x, float y, float radius, Colour colour) override {
        points.push_back({x, y});
        target_.Circle(x, y, radius, colour);
    }
    // The plot must see the real size, since it works out the centre from it. Any other answer
    // would shift every recorded point.
    float ScaleWidth() const override { return target_.ScaleWidth(); }
    float ScaleHeight() const override { return target_.ScaleHeight(); }

    std::vector<SurfacePoint> points;

private:
    ImageSurface& target_;
};

// Reads "x y" lines back, exactly.
std::vector<SurfacePoint> readPoints(const QByteArray& text) {
    std::vector<SurfacePoint> points;
    for (const QByteArray& line : text.split('\n')) {
        // Splitting text that ends in a line break leaves an empty last piece, which is not a
        // point.
        if (line.isEmpty())
            continue;
        const qsizetype blank = line.indexOf(' ');
        SurfacePoint p{};
        const char* begin = line.constData();
        // from_chars ignores the locale and gives the nearest float, so a number printed with
        // enough digits comes back as the same value, bit for bit.
        const auto x = std::from_chars(begin, begin + blank, p.x);
        const auto y = std::from_chars(begin + blank + 1, begin + line.size(), p.y);
        // One bad line empties the whole result, so the callers' checks of the number of points
        // fail instead of comparing part of a list. The last condition refuses anything left over
        // after the second number.
        if (x.ec != std::errc{} || y.ec != std::errc{} || y.ptr != begin + line.size())
            return {};
        points.push_back(p);
    }
    return points;
}

// Splits at blanks and drops empty pieces, so a trailing or doubled blank does no harm. An
// argument that itself contains a blank cannot be written this way and has to be appended to the
// list separately.
QStringList words(const char* text) {
    return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

// The tests work at three levels: parseRenderOptions alone, renderCurve in this process, and the
// finished program started through QProcess, where exit codes, messages and files count. The
// functions ending in _data supply the rows for the test of the same name.
class TestRender : public QObject {
    Q_OBJECT
private slots:
    // Options
    void badOptionsNameTheOption_data();
    void badOptionsNameTheOption();
    void everyWordOfferedIsTaken();
    void stepCountsAreTakenUpTo2To53_data();
    void stepCountsAreTakenUpTo2To53();
    void optionsReachTheControls();
    void plotterOptionsReachThePicture_data();
    void plotterOptionsReachThePicture();
    void defaultsAreTheWindowsInitialValues();
    void eachCurveOfASheetTakesItsOptionsAnew();

    // Rendering and printed points
    void sheetIsEachCurveLaidOverTheOnesBefore_data();
    void sheetIsEachCurveLaidOverTheOnesBefore();

    // Rendering and printed points
    void printedPointsAreWhatThePlotDraws_data();
    void printedPointsAreWhatThePlotDraws();

    // The program
    void programRejectsBadInputAndWritesNoFile();
    void programWritesTheCurveAtTheStartPoint();
    void programReportsAWriteFailure();
    void programWritesATransparentInterlacedGif();
    void programOnAFullDiskKeepsTheOldPicture_data();
    void programOnAFullDiskKeepsTheOldPicture();
    void programWritesToTheStandardOutput_data();
    void programWritesToTheStandardOutput();
    void programWritesIntoADeviceWithoutReplacingIt();
    void helpStatesTheLargestSize();
    void programShortOfMemoryEndsWithAMessage_data();
    void programShortOfMemoryEndsWithAMessage();
};

void TestRender::badOptionsNameTheOption_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("option");
    // Each row holds a command line and the option that the failure must name. Apart from the
    // fault under test the line should be acceptable, or another option could be blamed first.
    const auto row = [](const char* name, const char* arguments, const char* option) {
        QTest::newRow(name) << words(arguments) << QString::fromUtf8(option);
    };
    row("A below 1", "--radii 0,0,0 -o x.png", "--radii");
    row("B above 500", "--radii 1,501,0 -o x.png", "--radii");
    row("C negative", "--radii 1,0,-1 -o x.png", "--radii");
    row("radius not whole", "--radii 1.5,0,0 -o x.png", "--radii");
    row("two radii", "--radii 1,2 -o x.png", "--radii");
    row("step not a number", "--step abc -o x.png", "--step");
    row("step with trailing letters", "--step 0.5x -o x.png", "--step");
    // A single comma is read as a decimal point, as the commas in other tests show, but a second
    // one leaves no number.
    row("step with two decimal commas", "--step 1,5,3 -o x.png", "--step");
    // With both a comma and a point the comma could only be a thousands separator, and that
    // reading is refused.
    row("steps with a point after a comma", "--steps 1,000.5 -o x.png", "--steps");
    // The number is well formed but beyond the range of a double, so it would turn into infinity.
    row("step infinite", "--step 1e999 -o x.png", "--step");
    row("scale without colon", "--scale 3 -o x.png", "--scale");
    row("scale denominator not a number", "--scale 3:x -o x.png", "--scale");
    row("steps not a number", "--steps many -o x.png", "--steps");
    row("circle radius not a number", "--circle-radius r -o x.png", "--circle-radius");
    row("unknown style", "--style dots -o x.png", "--style");
    row("red bar 0", "--variations 0,50,100 -o x.png", "--variations");
    row("blue bar 101", "--variations 1,50,101 -o x.png", "--variations");
    row("pen 0", "--pen 0 -o x.png", "--pen");
    row("pen 10 after equals sign", "--pen=10 -o x.png", "--pen");
    row("colour of three digits", "--colour fff -o x.png", "--colour");
    row("background not hex", "--background gg0000 -o x.png", "--background");
    // The text is width x height, so this means 0 wide and 10 high and not a hexadecimal number.
    row("width 0", "--size 0x10 -o x.png", "--size");
    row("height above 16384", "--size 10x16385 -o x.png", "--size");
    row("size without x", "--size 640 -o x.png", "--size");
    row("unknown option", "--frobnicate -o x.png", "--frobnicate");
    // Here -o is the last word and has no value. --print-points is present so that the missing
    // value is the only fault.
    row("value missing at the end", "--print-points -o", "-o");
    row("value given to a flag", "--print-points=yes", "--print-points");
    row("stray argument", "picture.png", "picture.png");
    row("gif index 256", "--transparent --gif-transparent-index 256 -o x.gif",
        "--gif-transparent-index");
    row("gif index without a transparent background", "--gif-transparent-index 0 -o x.gif",
        "--gif-transparent-index");
    // The options are valid, but neither a file nor printed points are asked for. The failure
    // names -o, the option that would give the run a result.
    row("nothing to do", "--radii 5,5,5", "-o");
    row("no pens", "--pens 0 -o x.svg", "--pens");
    row("more pens than a plotter holds", "--pens 17 -o x.svg", "--pens");
    // Three pens are acceptable in themselves; what is refused is the combination with a bitmap,
    // which the extension of the output name decides.
    row("pens of a bitmap", "--pens 3 -o x.png", "--pens");
    row("paper of unknown name", "--paper A5 -o x.pdf", "--paper");
    row("paper of no width", "--paper 0x200mm -o x.pdf", "--paper");
    row("paper of a GIF", "--paper A4 -o x.gif", "--paper");
    row("paper of an animation", "--paper A4 --animate 3 -o x.gif", "--paper");
    row("margin without paper", "--margin 5 -o x.svg", "--margin");
    // The value begins with a dash, yet the failure must name --margin and not treat -1 as an
    // unknown option.
    row("negative margin", "--paper A4 --margin -1 -o x.svg", "--margin");
    // 50 mm on either side of a sheet 100 mm wide leaves a drawing width of 0.
    row("margins that fill the paper", "--paper 100x300mm --margin 50 -o x.svg", "--margin");
    row("fit without paper", "--fit canvas -o x.svg", "--fit");
    row("fit of an unknown kind", "--paper A4 --fit page -o x.svg", "--fit");
    row("orientation without paper", "--orientation portrait -o x.pdf", "--orientation");
    row("orientation of an unknown kind", "--paper A4 --orientation upright -o x.pdf",
        "--orientation");
    row("pen colours of a bitmap", "--pen-colours 000000 -o x.png", "--pen-colours");
    row("pen colour not hex", "--pen-colours 000000,zz0000 -o x.svg", "--pen-colours");
    row("pen colours and pens that disagree", "--pens 2 --pen-colours 000000 -o x.svg",
        "--pen-colours");
    // Seventeen entries: 1 to 9, a to f, then 10 and 11. That is the same number that --pens
    // refuses above.
    row("more pen colours than a plotter holds",
        "--pen-colours 1,2,3,4,5,6,7,8,9,a,b,c,d,e,f,10,11 -o x.svg", "--pen-colours");
    row("unknown format", "--format tiff -o x", "--format");
    row("the second curve's step not a number", "--radii 5,5,5 --then --step abc -o x.png",
        "--step");
    row("a picture's sheet after the first curve", "--radii 5,5,5 --then --from x.png -o x.png",
        "--from");
    // --animate 3 with a GIF is not the fault here; it is the second curve that an animation
    // cannot take, so --then is named.
    row("a sheet as an animation", "--radii 5,5,5 --then --animate 3 -o x.gif", "--then");
    row("a sheet as a gallery", "--then --gallery g", "--then");
}

void TestRender::badOptionsNameTheOption() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, option);
    const Outcome<RenderOptions> result = parseRenderOptions(arguments);
    QVERIFY(!result);
    // The subject is the bare option name, while the text is what the user reads. Both are
    // checked, so that the message cannot lose the name while the subject still has it.
    QCOMPARE(result.failure().subject, option);
    QVERIFY2(result.failure().text.contains(option), qPrintable(result.failure().text));
}

// The words that --help's table gives completion are values the options take.
void TestRender::everyWordOfferedIsTaken() {
    int offered = 0;
    for (const OptionHelp& option : renderOptionTable()) {
        // The names are listed as one string separated by commas with the long form last, so "-x,
        // --example" would yield --example.
        const QString name = option.names.split(QStringLiteral(", ")).last();
        for (const QString& word : option.choices) {
            QStringList arguments{name, word, QStringLiteral("-o"), QStringLiteral("x.svg")};
            // These two are refused without paper, as the rows for bad options show, so a valid
            // word would fail for a reason of its own.
            if (name == u"--fit" || name == u"--orientation")
                arguments << QStringLiteral("--paper") << QStringLiteral("A4");
            // The format of a gallery goes with --gallery instead of an output file, so the whole
            // list is replaced, -o included.
            if (name == u"--gallery-format")
                arguments = {QStringLiteral("--gallery"), QStringLiteral("g"), name, word};
            const Outcome<RenderOptions> result = parseRenderOptions(arguments);
            QVERIFY2(result, qPrintable(arguments.join(u' ') + QStringLiteral(": ") +
                                        (result ? QString() : result.failure().text)));
            ++offered;
        }
    }
    // Without this the test would pass on a table that offers no words at all, as the loops would
    // then check nothing.
    QVERIFY(offered > 20);
}

void TestRender::stepCountsAreTakenUpTo2To53_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a thousand million, as the benchmarks draw") << "1000000000" << true;
    QTest::newRow("a million million, as the window takes 1e12") << "1e12" << true;
    // Up to 2^53 a double holds every whole number exactly. This is the largest count taken.
    QTest::newRow("2^53") << "9007199254740992" << true;
    QTest::newRow("past 2^53") << "1e16" << false;
    // Above 2^53 doubles are two apart, so this number becomes 9007199254740992 when converted.
    // Comparing the double with the limit would let it through; the digits of the text have to be
    // taken into account.
    QTest::newRow("one past 2^53, which a double reads as 2^53") << "9007199254740993" << false;
    // The same number with blanks between its groups and an empty fraction, so rewriting it must
    // not bypass the limit. The row after it shows that the comma alone is no reason for refusal.
    QTest::newRow("one past 2^53 with blanks and a decimal comma")
        << "9 007 199 254 740 993,0" << false;
    QTest::newRow("2^53 with a decimal comma") << "9007199254740992,0" << true;
    QTest::newRow("1e300") << "1e300" << false;
}

void TestRender::stepCountsAreTakenUpTo2To53() {
    QFETCH(QString, steps);
    QFETCH(bool, taken);
    const Outcome<RenderOptions> result = parseRenderOptions(
        {QStringLiteral("--steps"), steps, QStringLiteral("-o"), QStringLiteral("x.png")});
    QCOMPARE(bool(result), taken);
    // Only a refused count has a failure to look at.
    if (!taken)
        QCOMPARE(result.failure().subject, QStringLiteral("--steps"));
}

void TestRender::plotterOptionsReachThePicture_data() {
    QTest::addColumn<QString>("arguments");
    // The format travels as an int, which a data column takes without declaring another metatype.
    QTest::addColumn<int>("format"); // PictureFormat
    QTest::addColumn<int>("pens");
    QTest::addColumn<double>("paperWidth"); // mm; 0: no paper
    QTest::addColumn<double>("margin");
    QTest::addColumn<QString>("layout"); // fit, orientation and pen colours
    const QString plain = QStringLiteral("drawing auto");
    // Without paper the margin still has its default of 10 mm.
    QTest::newRow("none: as drawn")
        << "-o p.svg" << int(PictureFormat::Svg) << 0 << 0.0 << 10.0 << plain;
    QTest::newRow("pens and A3 with the default margin")
        << "--pens 4 --paper A3 -o p.pdf" << int(PictureFormat::Pdf) << 4 << 297.0 << 10.0 << plain;
    QTest::newRow("a size of its own and a margin, .plt")
        << "--paper 400x300mm --margin 15 -o p.plt" << int(PictureFormat::Hpgl) << 0 << 400.0
        << 15.0 << plain;
    // The name "p" has no extension to tell the format by, so --format decides. Letter paper is
    // 8.5 inches wide, and 8.5 * 25.4 = 215.9 mm.
    QTest::newRow("hpgl named by --format")
        << "--format hpgl --pens 1 --paper letter -o p" << int(PictureFormat::Hpgl) << 1 << 215.9
        << 10.0 << plain;
    // Both were refused: they read their numbers without the decimal comma.
    QTest::newRow("margin 5,5: the comma was refused")
        << "--paper A4 --margin 5,5 -o p.svg" << int(PictureFormat::Svg) << 0 << 210.0 << 5.5
        << plain;
    QTest::newRow("paper 210,5x297mm: the comma was refused")
        << "--paper 210,5x297mm -o p.pdf" << int(PictureFormat::Pdf) << 0 << 210.5 << 10.0 << plain;
    // One colour is written with a hash sign and the other in capitals. Both are expected in the
    // same plain form, since the test writes them out again from their parsed values.
    QTest::newRow("the canvas fitted, lying as landscape, the pens given by colour")
        << "--paper A4 --fit canvas --orientation landscape --pen-colours #ff0000,0000FF -o p.svg"
        << int(PictureFormat::Svg) << 0 << 210.0 << 10.0 << "canvas landscape ff0000 0000ff";
    QTest::newRow("as many pens as colours given")
        << "--pens 1 --pen-colours 102030 --paper A4 --orientation portrait -o p.plt"
        << int(PictureFormat::Hpgl) << 1 << 210.0 << 10.0 << "drawing portrait 102030";
}

void TestRender::plotterOptionsReachThePicture() {
    QFETCH(QString, arguments);
    QFETCH(int, format);
    QFETCH(int, pens);
    QFETCH(double, paperWidth);
    QFETCH(double, margin);
    const Outcome<RenderOptions> result =
        parseRenderOptions(arguments.split(u' ', Qt::SkipEmptyParts));
    QVERIFY2(result, qPrintable(result.failure().text));
    const RenderOptions& o = *result;
    QCOMPARE(int(outputFormat(o)), format);
    QCOMPARE(o.vector.pens, pens);
    // No paper is an empty optional and is mapped to the 0.0 used in the column. The width is that
    // of the named sheet even when the orientation is landscape: A4 stays 210.
    QCOMPARE(o.vector.paper ? o.vector.paper->widthMm : 0.0, paperWidth);
    QCOMPARE(o.vector.marginMm, margin);
    QFETCH(QString, layout);
    // Fit, orientation and pen colours are written out as words in the order of the layout column,
    // so that one comparison covers all three.
    QStringList got{o.vector.fit == PaperFit::Drawing ? QStringLiteral("drawing")
                                                      : QStringLiteral("canvas")};
    got.append(o.vector.orientation == PaperOrientation::Auto        ? QStringLiteral("auto")
               : o.vector.orientation == PaperOrientation::Landscape ? QStringLiteral("landscape")
                                                                     : QStringLiteral("portrait"));
    // The channels are packed into one number and printed as six hexadecimal digits with leading
    // zeros. Blue alone is 255, which would read "ff" without the padding and must read "0000ff".
    for (const Colour c : o.vector.penColours)
        got.append(QStringLiteral("%1").arg(c.red() << 16 | c.green() << 8 | c.blue(), 6, 16,
                                            QLatin1Char('0')));
    QCOMPARE(got.join(u' '), layout);
}

void TestRender::optionsReachTheControls() {
    // Several values sit on a limit or look odd on purpose: radii of 500, 0 and 500 are taken
    // where 501 is refused, a scale denominator of 0 and 10.5 steps are passed on to the plot, and
    // the extension is in capitals.
    const Outcome<RenderOptions> result = parseRenderOptions(words(
        "--size 801x300 --radii 500,0,500 --step -2.5e-1 --scale 3:0 --steps 10.5 --style circles "
        "--circle-radius 4 --pen 9 --colour #FF8001 --background 102030 --variations 1,50,100 "
        "--print-points --transparent --gif-transparent-index 7 --gif-interlace -o out.JPG"));
    QVERIFY2(result, qPrintable(result.failure().text));
    const RenderOptions& o = *result;
    QCOMPARE(o.width, 801);
    QCOMPARE(o.height, 300);
    QCOMPARE(o.curve.fixedRadius, 500);
    QCOMPARE(o.curve.rollingRadius, 0);
    QCOMPARE(o.curve.penDistance, 500);
    // Texts reach the boxes as typed; the plot reads them itself.
    QCOMPARE(o.curve.paramStep, QStringLiteral("-2.5e-1"));
    QCOMPARE(o.curve.scaleNumerator, QStringLiteral("3"));
    QCOMPARE(o.curve.scaleDenominator, QStringLiteral("0"));
    QCOMPARE(o.curve.stepCount, QStringLiteral("10.5"));
    QCOMPARE(o.curve.circleRadius, QStringLiteral("4"));
    QCOMPARE(o.curve.drawStyle, DrawStyle::Circles);
    QCOMPARE(o.penWidth, 9);
    QCOMPARE(o.curve.curveColour, Colour::fromRgb(0xff, 0x80, 0x01));
    QCOMPARE(o.background, Colour::fromRgb(0x10, 0x20, 0x30));
    // Giving the three bars is enough to switch the curve from one colour to variations; no other
    // option in the line asks for it.
    QCOMPARE(o.curve.variationMode, ColourMode::Variations);
    QCOMPARE(o.curve.colourBars, (std::array<int, 3>{1, 50, 100}));
    QVERIFY(o.printPoints);
    QCOMPARE(o.outputPath, QStringLiteral("out.JPG"));
    // A curve parsed from the command line must not be a timed one.
    QVERIFY(!o.curve.timed);
    QVERIFY(o.transparentBackground);
    QCOMPARE(o.gif.transparentIndex, std::optional<int>(7));
    QVERIFY(o.gif.interlaced);
}

void TestRender::eachCurveOfASheetTakesItsOptionsAnew() {
    // Everything before --then belongs to the first curve, along with --size. --background comes
    // after it and must still hold for the whole sheet.
    const Outcome<RenderOptions> result = parseRenderOptions(words(
        "--size 300x200 --radii 96,36,30 --colour c00000 --pen 3 --style points --then --inside "
        "--radii 96,52,40 --background 102030 -o sheet.svg"));
    QVERIFY2(result, qPrintable(result ? QString() : result.failure().text));
    const RenderOptions& o = *result;
    // Only the curves before the last --then are stored here. The last one stays in o.curve and
    // o.penWidth, just as a single curve does.
    QCOMPARE(o.earlierCurves.size(), std::size_t{1});
    const SheetCurve& first = o.earlierCurves.front();
    QCOMPARE(first.curve.rollingRadius, 36);
    QCOMPARE(first.curve.rolling, Rolling::Outside);
    QCOMPARE(first.curve.curveColour, Colour::fromRgb(0xc0, 0, 0));
    QCOMPARE(first.curve.drawStyle, DrawStyle::Points);
    QCOMPARE(first.penWidth, 3);
    // The second starts from the defaults; the sheet's size, background and file are shared.
    CurveSettings second;
    second.fixedRadius = 96;
    second.rollingRadius = 52;
    second.penDistance = 40;
    second.rolling = Rolling::Inside;
    // Comparing whole settings catches any value carried over from the first curve, such as its
    // colour or its points style, and not only the fields set here.
    QVERIFY(o.curve == second);
    QCOMPARE(o.penWidth, 1);
    QCOMPARE(o.width, 300);
    QCOMPARE(o.background, Colour::fromRgb(0x10, 0x20, 0x30));
    QCOMPARE(o.outputPath, QStringLiteral("sheet.svg"));
}

void TestRender::sheetIsEachCurveLaidOverTheOnesBefore_data() {
    QTest::addColumn<QStringList>("curves"); // the options of each curve
    // Each string holds one curve's options without the sheet's, because the test uses it twice:
    // joined by --then, and alone.
    QTest::newRow("outside, then inside")
        << QStringList{"--radii 96,36,30 --colour c00000 --steps 3000",
                       "--inside --radii 96,52,40 --colour 0000c0 --steps 3000"};
    QTest::newRow("three curves, pens, styles and varying colours") << QStringList{
        "--radii 70,20,45 --pen 4 --colour 00a000 --steps 800",
        "--inside --radii 90,30,60 --style circles --circle-radius 5 --pen 2 --steps 500 "
        "--variations 7,30,99",
        "--inside --radii 80,0,50 --style points --colour ff00ff --steps 2000"};
    // Both curves go through the same pixels, so the second must hide the first completely.
    // Drawing them in the wrong order would leave red on the sheet.
    QTest::newRow("the same curve again in another colour covers it")
        << QStringList{"--radii 50,50,50 --steps 1000 --colour ff0000",
                       "--radii 50,50,50 --steps 1000 --colour 0000ff"};
}

// Each curve's pixels over the sheet as it stood: the renderer's sheet equals the pictures of its
// curves drawn alone, laid one over the other on the same background.
void TestRender::sheetIsEachCurveLaidOverTheOnesBefore() {
    QFETCH(QStringList, curves);
    // Put before the first curve in the joined line and before each curve drawn alone, so that all
    // the pictures agree in size and background.
    const QString sheet = QStringLiteral("--size 301x201 --background 102030 ");
    const Outcome<RenderOptions> all =
        parseRenderOptions(words(qPrintable(sheet + curves.join(" --then ") + " -o x.bmp")));
    QVERIFY2(all, qPrintable(all ? QString() : all.failure().text));
    const QImage drawn = renderCurve(*all);
    QImage expected;
    for (const QString& curve : curves) {
        const Outcome<RenderOptions> one =
            parseRenderOptions(words(qPrintable(sheet + curve + " -o x.bmp")));
        QVERIFY2(one, qPrintable(one ? QString() : one.failure().text));
        const QImage alone = renderCurve(*one);
        // The first picture is the base and brings the background with it. Later ones add only the
        // pixels that differ from the background.
        if (expected.isNull()) {
            expected = alone;
            continue;
        }
        // The corner serves as a sample of the background, which requires that no curve reaches
        // it. At the default scale the farthest goes 96 + 36 + 30 = 162 pixels from the centre,
        // and the corner is about 181 away. New rows must keep to this.
        const QRgb background = alone.pixel(0, 0);
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x)
                if (alone.pixel(x, y) != background)
                    expected.setPixel(x, y, alone.pixel(x, y));
    }
    // Compares the whole images, so a single wrong pixel fails the test.
    QVERIFY(drawn == expected);
}

void TestRender::defaultsAreTheWindowsInitialValues() {
    // The shortest line that parses: with neither printed points nor an output file it would be
    // refused as having nothing to do.
    const Outcome<RenderOptions> result = parseRenderOptions({QStringLiteral("--print-points")});
    QVERIFY(result);
    const RenderOptions& o = *result;
    QCOMPARE(o.width, 632);
    QCOMPARE(o.height, 429);
    QCOMPARE(o.penWidth, 1);
    QCOMPARE(o.background, white);
    QCOMPARE(o.curve.curveColour, black);
    QCOMPARE(o.curve.variationMode, ColourMode::OneColour);
    QVERIFY(o.outputPath.isEmpty());
    QVERIFY(!o.transparentBackground);
    QVERIFY(!o.gif.transparentIndex);
    QVERIFY(!o.gif.interlaced);
    // Default-built settings stand for the window's controls as they are at the start, so the two
    // sets of defaults cannot drift apart unnoticed in the fields compared here.
    const CurveSettings window;
    QCOMPARE(o.curve.fixedRadius, window.fixedRadius);
    QCOMPARE(o.curve.paramStep, window.paramStep);
    QCOMPARE(o.curve.stepCount, window.stepCount);
    QCOMPARE(o.curve.drawStyle, window.drawStyle);
}

void TestRender::printedPointsAreWhatThePlotDraws_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QSize>("size");
    // The arguments and these settings describe the same curve twice, once as text for the parser
    // and once as fields set by hand. A change to one needs the same change to the other.
    QTest::addColumn<CurveSettings>("controls");
    QTest::addColumn<int>("pen");
    QTest::addColumn<Colour>("background");

    QTest::newRow("window's initial values")
        << words("--print-points") << QSize(632, 429) << CurveSettings{} << 1 << white;

    CurveSettings cardioid;
    cardioid.fixedRadius = cardioid.rollingRadius = cardioid.penDistance = 50;
    cardioid.stepCount = QStringLiteral("1000");
    QTest::newRow("cardioid, 1000 steps") << words("--print-points --radii 50,50,50 --steps 1000")
                                          << QSize(632, 429) << cardioid << 1 << white;

    CurveSettings points;
    points.fixedRadius = 120;
    points.rollingRadius = 37;
    points.penDistance = 200;
    points.paramStep = QStringLiteral("0.3");
    points.scaleNumerator = QStringLiteral("3");
    points.scaleDenominator = QStringLiteral("2");
    points.stepCount = QStringLiteral("300");
    points.drawStyle = DrawStyle::Points;
    points.curveColour = Colour::fromRgb(0, 0x80, 0xff);
    // A picture of 801x601 has its centre at (400.5, 300.5), so the printed points must keep
    // fractions and not just pixel numbers.
    QTest::newRow("points, scale 3:2, odd width puts the centre on a half pixel")
        << words("--print-points --size 801x601 --radii 120,37,200 --step 0.3 --scale 3:2 "
                 "--steps 300 --style points --colour 0080ff --pen 3 --background 101010")
        << QSize(801, 601) << points << 3 << Colour::fromRgb(0x10, 0x10, 0x10);

    CurveSettings circles;
    circles.fixedRadius = 77;
    circles.rollingRadius = 11;
    circles.penDistance = 90;
    circles.paramStep = QStringLiteral("-1.7");
    circles.scaleNumerator = QStringLiteral("-1");
    circles.scaleDenominator = QStringLiteral("3");
    circles.circleRadius = QStringLiteral("2.5");
    circles.stepCount = QStringLiteral("150");
    circles.drawStyle = DrawStyle::Circles;
    circles.variationMode = ColourMode::Variations;
    circles.colourBars = {100, 7, 55};
    // A negative step runs the curve backwards and a negative scale mirrors it through the centre.
    // Both signs have to survive the parser, which must not take "-1.7" or "-1:3" for an option.
    QTest::newRow("circles, negative step and scale, variations")
        << words("--print-points --size 300x200 --radii 77,11,90 --step -1.7 --scale -1:3 "
                 "--steps 150 --style circles --circle-radius 2.5 --variations 100,7,55 "
                 "--background 000000 --pen 2")
        << QSize(300, 200) << circles << 2 << black;

    // The texts with commas are kept as typed; they must draw what the points draw.
    CurveSettings commas;
    // The settings below use points where the arguments use commas. If a comma ended the number,
    // 3,5 would be read as 3 and the points would differ.
    commas.fixedRadius = 60;
    commas.rollingRadius = 20;
    commas.penDistance = 40;
    commas.paramStep = QStringLiteral("0.7");
    commas.scaleNumerator = QStringLiteral("3.5");
    commas.scaleDenominator = QStringLiteral("2");
    commas.circleRadius = QStringLiteral("2.5");
    commas.stepCount = QStringLiteral("120");
    commas.drawStyle = DrawStyle::Circles;
    QTest::newRow("decimal commas read as points")
        << words("--print-points --size 300x200 --radii 60,20,40 --step 0,7 --scale 3,5:2 "
                 "--steps 120 --style circles --circle-radius 2,5")
        << QSize(300, 200) << commas << 1 << white;
}

void TestRender::printedPointsAreWhatThePlotDraws() {
    QFETCH(QStringList, arguments);
    QFETCH(QSize, size);
    QFETCH(CurveSettings, controls);
    QFETCH(int, pen);
    QFETCH(Colour, background);

    const Outcome<RenderOptions> parsed = parseRenderOptions(arguments);
    QVERIFY2(parsed, qPrintable(parsed.failure().text));
    QByteArray printed;
    // The first of two independent ways to the same curve: the renderer works from the parsed
    // arguments and hands over each point, which is written as text with pointLine.
    const QImage picture =
        renderCurve(*parsed, [&printed](SurfacePoint p) { printed += pointLine(p); });

    // The second way: PlotRoutine draws the hand-written settings on a surface with the same
    // background, pen and size, and the recorder notes every point. No parser and no text are
    // involved.
    ImageSurface surface;
    surface.setBackColor(background);
    surface.setDrawWidth(pen);
    surface.resize(size.width(), size.height());
    RecordingSurface recorder(surface);
    const SteadyClock clock;
    PlotRoutine(clock).ris(controls, recorder);

    const std::vector<SurfacePoint> readBack = readPoints(printed);
    QCOMPARE(readBack.size(), recorder.points.size());
    // A plot makes two more drawing calls than it has steps, so 1000 steps give 1002 points.
    // toInt() gives 0 for a text that is not a whole number, so the rows here need whole step
    // counts.
    QCOMPARE(readBack.size(), static_cast<std::size_t>(controls.stepCount.toInt() + 2));
    for (std::size_t i = 0; i < readBack.size(); ++i) {
        // Exact: the printed form must read back as the very floats that were drawn.
        if (readBack[i].x != recorder.points[i].x || readBack[i].y != recorder.points[i].y)
            QFAIL(qPrintable(QStringLiteral("point %1 reads back as %2 %3, drawn at %4 %5")
                                 .arg(i)
                                 .arg(double(readBack[i].x), 0, 'g', 9)
                                 .arg(double(readBack[i].y), 0, 'g', 9)
                                 .arg(double(recorder.points[i].x), 0, 'g', 9)
                                 .arg(double(recorder.points[i].y), 0, 'g', 9)));
    }
    // Equal points do not prove equal colours, pens or styles; the images do. This also shows that
    // handing out the points does not change the picture.
    QCOMPARE(picture, surface.Image());
}

void TestRender::programRejectsBadInputAndWritesNoFile() {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("x.png"));
    QProcess p;
    // VYUNETA_RENDER is a macro from the build that holds the path of the program, so the tests
    // run the one just built.
    p.start(QStringLiteral(VYUNETA_RENDER),
            {QStringLiteral("--pen"), QStringLiteral("12"), QStringLiteral("-o"), out});
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // Bad input ends with 2, while failures on writing or for lack of memory end with 1 in the
    // tests below. Scripts can tell the two apart.
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("--pen")));
    // The message belongs on the error output only, since the standard output may be carrying
    // points or a picture.
    QVERIFY(p.readAllStandardOutput().isEmpty());
    QVERIFY(entries(dir.path()).isEmpty());
}

void TestRender::programWritesTheCurveAtTheStartPoint() {
    QTemporaryDir dir;
    // The extension is in capitals to show that the format is chosen regardless of case.
    const QString out = dir.filePath(QStringLiteral("curve.PNG"));
    QProcess p;
    p.start(QStringLiteral(VYUNETA_RENDER),
            words("--size 100x80 --radii 30,10,5 --style points --steps 0 --colour ff0000 "
                  "--background 0000ff --print-points -o")
                << out);
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitCode(), 0);
    const std::vector<SurfacePoint> points = readPoints(p.readAllStandardOutput());
    // Even with 0 steps a plot makes two drawing calls, in keeping with the rule of steps plus
    // two.
    QCOMPARE(points.size(), std::size_t{2});
    // t = 0: the offset (A + B - C, 0) from the centre (50, 40).
    QCOMPARE(points[0].x, 85.0f);
    QCOMPARE(points[0].y, 40.0f);

    QImageReader reader(out);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    QCOMPARE(image.size(), QSize(100, 80));
    // The printed point and the pixel in the file must agree: the one red dot is at (85, 40).
    QCOMPARE(image.pixel(85, 40), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 255));
}

void TestRender::programReportsAWriteFailure() {
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("somefile")));
    // Opening for writing creates the file. A plain file in the place of a folder makes the output
    // path impossible for any user, whereas taking away write permission would not stop root.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QProcess p;
    p.start(QStringLiteral(VYUNETA_RENDER),
            {QStringLiteral("-o"), dir.filePath(QStringLiteral("somefile/x.png"))});
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(QString::fromUtf8(p.readAllStandardError())
                .contains(QStringLiteral("vyuneta-render: не удалось записать файл")));
    // Only the blocking file may remain: the failed write must leave no temporary file behind.
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("somefile")});
}

void TestRender::programWritesATransparentInterlacedGif() {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("about.gif"));
    QProcess p;
    p.start(QStringLiteral(VYUNETA_RENDER),
            words("--size 60x50 --radii 20,5,10 --steps 400 --variations 30,60,90 --background "
                  "102030 --transparent --gif-interlace -o")
                << out);
    QVERIFY(p.waitForFinished());
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::optional<test::GifFacts> gif = test::readGif(file.readAll());
    QVERIFY(gif);
    QVERIFY(gif->interlaced);
    QCOMPARE(gif->paletteSize, 256);
    // No index was given, so the last entry of the palette of 256 is used.
    QCOMPARE(gif->transparentIndex, std::optional<int>(255)); // --transparent's own index
    // The background is see-through, the curve is not.
    QCOMPARE(gif->pixels.pixel(0, 0), QRgb(0));
    // The centre is (30, 25) and the offset 20 + 5 - 10 = 15, so the curve starts at pixel (45,
    // 25). It must be opaque even though its colour varies along the curve.
    const QRgb start = gif->pixels.pixel(30 + 20 + 5 - 10, 25); // t = 0, offset (A + B - C, 0)
    QCOMPARE(qAlpha(start), 255);
}

void TestRender::programOnAFullDiskKeepsTheOldPicture_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extra");
    QTest::newRow("PNG") << "curve.png"
                         << "";
    QTest::newRow("JPEG") << "curve.jpg"
                          << "";
    QTest::newRow("GIF") << "curve.gif"
                         << "";
    QTest::newRow("BMP") << "curve.bmp"
                         << "";
    QTest::newRow("WMF") << "curve.wmf"
                         << "";
    QTest::newRow("SVG") << "curve.svg"
                         << "";
    QTest::newRow("PDF") << "curve.pdf"
                         << "";
    // The same file name as the still GIF; the extra option makes it an animation, which is put to
    // the same test on the full disk.
    QTest::newRow("animated GIF") << "curve.gif"
                                  << "--animate 20";
}

void TestRender::programOnAFullDiskKeepsTheOldPicture() {
    QFETCH(QString, name);
    QFETCH(QString, extra);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("disk")));
    const QString diskFolder = dir.filePath(QStringLiteral("disk"));
    test::TinyDisk disk(diskFolder, 32);
    if (!disk.mounted())
        QSKIP("mounting a tiny tmpfs of the test's own needs root");
    const QString out = QDir(diskFolder).filePath(name);
    const QByteArray old(20000, 'o'); // leaves 12 KB of the disk free
    {
        QFile file(out);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }
    QProcess p;
    // The picture is large and in varying colours so that it compresses badly. It has to exceed
    // the 12 KB still free in every format, or the program would succeed and the test would fail.
    p.start(QStringLiteral(VYUNETA_RENDER),
            words("--size 600x600 --radii 200,37,150 --steps 5000 --variations 10,37,71 -o")
                << out << extra.split(u' ', Qt::SkipEmptyParts));
    QVERIFY(p.waitForFinished(60000));
    const QString error = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(error.contains(QStringLiteral("не хватает места на диске")), qPrintable(error));
    QFile kept(out);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The old picture must be intact byte for byte, and the next check allows no second file
    // beside it, such as an unfinished new one.
    QCOMPARE(kept.readAll(), old);
    QCOMPARE(entries(diskFolder), QStringList{name});
}

void TestRender::programWritesToTheStandardOutput_data() {
    QTest::addColumn<QString>("format"); // the --format option, if any
    QTest::addColumn<QByteArray>("start");
    // With "-" for a name there is no extension to go by, so PNG is expected unless --format says
    // otherwise.
    QTest::newRow("-o - alone: PNG") << "" << QByteArray("\x89PNG\r\n\x1a\n");
    QTest::newRow("--format gif") << "gif" << QByteArray("GIF89a");
    QTest::newRow("--format jpeg") << "jpeg" << QByteArray("\xff\xd8\xff");
    QTest::newRow("--format bmp") << "bmp" << QByteArray("BM");
    QTest::newRow("--format wmf") << "wmf" << QByteArray("\xd7\xcd\xc6\x9a");
}

void TestRender::programWritesToTheStandardOutput() {
    QFETCH(QString, format);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    QStringList arguments = words("--radii 100,30,60 --steps 300 -o -");
    if (!format.isEmpty())
        arguments << QStringLiteral("--format") << format;
    QProcess p;
    // A program that took "-" for a file name would create it in its working directory, so that is
    // the temporary folder inspected below.
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(VYUNETA_RENDER), arguments);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QByteArray written = p.readAllStandardOutput();
    // Nothing may precede the picture on the standard output, so its first bytes must be the
    // format's signature. On failure the message shows the first 16 bytes in hexadecimal.
    QVERIFY2(written.startsWith(start), written.left(16).toHex().constData());
    QVERIFY(entries(dir.path()).isEmpty()); // no file named "-"
    if (format.isEmpty()) {
        QImage read;
        QVERIFY(read.loadFromData(written, "PNG"));
        // The same curve parsed again with a file name, which only has to satisfy the parser, as
        // renderCurve returns an image and writes nothing.
        const RenderOptions options =
            *parseRenderOptions(words("--radii 100,30,60 --steps 300 -o x.png"));
        // The decoder may choose another pixel format, so the picture read back is converted
        // before it is compared. Only the PNG row gets this full check.
        QCOMPARE(read.convertToFormat(QImage::Format_RGB32), renderCurve(options, {}));
    }
}

void TestRender::programWritesIntoADeviceWithoutReplacingIt() {
    QTemporaryDir dir;
    const QString null = dir.filePath(QStringLiteral("null"));
    // On Linux the character device 1, 3 is the null device. The node is made in the temporary
    // folder so that the system's own /dev/null is not at risk.
    if (!test::makeCharDevice(null, 1, 3))
        QSKIP("making a device node of the test's own needs root");
    QProcess p;
    p.start(QStringLiteral(VYUNETA_RENDER), QStringList{QStringLiteral("-o"), null});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    // A program that writes a temporary file and renames it over the target would leave an
    // ordinary file here, and still exit with 0.
    QVERIFY(test::isCharDevice(null));
}

void TestRender::helpStatesTheLargestSize() {
    QProcess p;
    p.start(QStringLiteral(VYUNETA_RENDER), {QStringLiteral("--help")});
    QVERIFY(p.waitForFinished());
    // The same limit that the option test checks by refusing a height of 16385; a change to it has
    // to reach the help text as well.
    QVERIFY(QString::fromUtf8(p.readAllStandardOutput())
                .contains(QStringLiteral("Наибольшая картинка — 16384x16384 точек")));
}

void TestRender::programShortOfMemoryEndsWithAMessage_data() {
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<int>("megabytes"); // of address space
    // 16384 * 16384 pixels at four bytes each take 1024 MB, so the picture itself may fit into the
    // limit, but there is no room for a second copy of it.
    QTest::newRow("the largest metafile in 1.5 GB") << "--size 16384x16384 -o big.wmf" << 1500;
    // Room for the picture but not for the threads of a conversion, which Qt then waited for.
    QTest::newRow("the largest metafile in 2.5 GB") << "--size 16384x16384 -o big.wmf" << 2500;
    QTest::newRow("the largest GIF in varying colours in 1.5 GB")
        << "--size 16384x16384 --variations 20,40,60 --steps 20000 -o big.gif" << 1500;
    QTest::newRow("the largest bitmap in 1.5 GB") << "--size 16384x16384 -o big.bmp" << 1500;
}

// Under a limit of address space less than these pictures need.
void TestRender::programShortOfMemoryEndsWithAMessage() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer needs more address space than the limit leaves");
#endif
    QFETCH(QString, arguments);
    QFETCH(int, megabytes);
    QTemporaryDir dir;
    QProcess p;
    // The arguments name their output without a folder, so the file would land here, where the
    // last check looks for it.
    p.setWorkingDirectory(dir.path());
    // The modifier runs in the child between fork and exec. The limit therefore binds the renderer
    // alone, and the test process keeps its own address space.
    p.setChildProcessModifier([megabytes] {
        // Shifting by 20 turns megabytes into bytes: 1500 becomes 1572864000. The soft and the
        // hard limit are the same, so an ordinary process cannot raise it again.
        const rlimit limit{rlim_t(megabytes) << 20, rlim_t(megabytes) << 20};
        ::setrlimit(RLIMIT_AS, &limit);
    });
    p.start(QStringLiteral(VYUNETA_RENDER), words(arguments.toUtf8().constData()));
    const bool ended = p.waitForFinished(60000);
    // A renderer that hangs is killed before the check below fails and leaves the function.
    if (!ended)
        p.kill();
    QVERIFY2(ended, "the renderer did not end within a minute");
    // A crash or an abort from an uncaught exception would not count as a normal exit. Running out
    // of memory has to be caught and reported with code 1.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    const QString error = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(error.contains(QStringLiteral("не хватает памяти")), qPrintable(error));
    QVERIFY(entries(dir.path()).isEmpty());
}

// Only a core application is created, so these tests run without a display.
QTEST_GUILESS_MAIN(TestRender)
#include "tst_render.moc"
