// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer as a tool: stored models, the gallery, the animation, progress on a terminal and
// pictures that carry their settings, through the real program.

#include "curve/Clock.h"
#include "curve/PictureSettings.h"
#include "curve/PlotRoutine.h"
#include "models/ModelFileFormat.h"
#include "renderer/Animation.h"
#include "renderer/CurveRender.h"
#include "renderer/Gallery.h"
#include "renderer/HelpText.h"
#include "renderer/ManPage.h"
#include "renderer/MessageStyle.h"
#include "renderer/OptionTable.h"
#include "renderer/Progress.h"
#include "renderer/RenderCommandLine.h"
#include "renderer/RenderOptions.h"
#include "support/FakeClock.h"
#include "support/FileNodes.h"
#include "support/GifReader.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <vector>

#include <sched.h>

using namespace vyuneta;
using test::contents;
using test::entries;
using test::FakeClock;

namespace {

// The rows do double duty: they are written to the model file and are also the expected answer for
// listing and gallery tests, so their order matters. One name holds a slash, one is a Windows
// device name, and the last two differ in case only. The second row is also spelled out as options
// in optionsAfterTheModelOverrideIt: radii 120, 30 and 80, step 0.31, scale 3:2 and 700 steps. A
// changed row needs those expectations changed with it.
QList<ModelRow> models() {
    return {
        ModelRow{QStringLiteral("Простой"), "50", "50", "50", "0.5", "1", "1", "1000", "0.005"},
        ModelRow{QStringLiteral("Астра/вторая"), "120", "30", "80", "0.31", "3", "2", "700", ""},
        ModelRow{QStringLiteral("con"), "100", "7", "33", "0.31", "2", "3", "2000", ""},
        ModelRow{QStringLiteral("CON"), "60", "20", "10", "0.2", "1", "1", "400", "x"}};
}

// QVERIFY and QCOMPARE return from the function they stand in, so a failure here marks the test as
// failed while the caller carries on. The file is closed, and so flushed, when the function
// returns, which lets a child process read it straight afterwards.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// There is no quoting, so an argument with a blank inside, such as a two-word model name, has to
// be passed as a list. An empty text gives an empty list, which is how the "defaults" row runs the
// renderer without options of its own.
QStringList words(const QString& text) {
    return text.split(u' ', Qt::SkipEmptyParts);
}

// An exit code of -1 stands for a run that gave none: it crashed or did not finish in time. No
// test expects -1, so both cases fail on the exit code check.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The arguments reach the program directly, without a shell. The folder becomes its working
// directory, so that relative names such as x.png land there and a Vyunet.dat placed there is
// found without --models.
Run render(const QStringList& arguments, const QString& folder) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(VYUNETA_RENDER), arguments);
    Run run;
    // After two minutes the default Run goes back, and the QProcess destructor kills the child
    // that is still running.
    if (!p.waitForFinished(120000))
        return run;
    // After a crash exitCode() means nothing, so it must not be mistaken for a real exit code such
    // as 0 or 2.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

// The picture the renderer draws in-process for the options.
QImage picture(const QStringList& arguments) {
    // The output name only completes the command line for the parser; the picture is returned and
    // compared in memory.
    const Outcome<RenderOptions> parsed = parseRenderOptions(
        QStringList(arguments) << QStringLiteral("-o") << QStringLiteral("x.png"));
    // Unparsable options here are a mistake in the test itself, so the whole run is aborted
    // instead of failing one comparison.
    if (!parsed)
        qFatal("bad options: %s", qPrintable(parsed.failure().text));
    // QImage's comparison looks at the format as well as the pixels, so both sides of each
    // comparison are brought to RGB32. Any alpha is dropped on the way.
    return renderCurve(*parsed).convertToFormat(QImage::Format_RGB32);
}

// An animated GIF decoded with giflib, each frame laid over the ones before as the file says.
struct Animation {
    // Whole canvases, each as a viewer would show it at that moment, and not the bare patches
    // stored in the file.
    std::vector<QImage> frames;
    // The patch each frame really stores, which lets a test check that later frames hold less than
    // the full picture.
    std::vector<QRect> rects;
    // In hundredths of a second, the unit of the GIF format.
    std::vector<int> delays;
    bool loops = false;
};

// The result is all or nothing: data that cannot be opened or read, or a single frame that cannot
// be laid over the others, gives an empty optional. The returned images are copies and outlive the
// giflib structure closed at the end.
std::optional<Animation> decodeAnimation(const QByteArray& bytes) {
    test::GifBytes source{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, test::GifBytes::read, &error);
    if (!gif)
        return std::nullopt;
    std::optional<Animation> result;
    if (DGifSlurp(gif) == GIF_OK) {
        Animation a;
        QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
        // Pixels that no frame has painted yet stay black, so a first frame that leaves gaps shows
        // up in the comparison with the expected picture.
        canvas.fill(0);
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& frame = gif->SavedImages[i];
            for (int e = 0; e < frame.ExtensionBlockCount; ++e) {
                const ExtensionBlock& block = frame.ExtensionBlocks[e];
                // Endless looping is an application block of 11 bytes followed by a block of 3,
                // whose last two bytes are the repeat count, low byte first; 0 means for ever. The
                // lengths are tested before the bytes are read, and the index e + 1 before the
                // next block is touched. A finite count leaves loops false.
                if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                    std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 &&
                    e + 1 < frame.ExtensionBlockCount &&
                    frame.ExtensionBlocks[e + 1].ByteCount == 3 &&
                    frame.ExtensionBlocks[e + 1].Bytes[1] == 0 &&
                    frame.ExtensionBlocks[e + 1].Bytes[2] == 0)
                    a.loops = true;
            }
            GraphicsControlBlock control{};
            // Zero is a real palette index, so the zeroed block alone would say that colour 0 is
            // transparent.
            control.TransparentColor = NO_TRANSPARENT_COLOR;
            DGifSavedExtensionToGCB(gif, i, &control);
            const GifImageDesc& d = frame.ImageDesc;
            // A frame's own palette takes precedence over the one shared by the file.
            const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
            // Laying frames over each other is only right if each is left in place afterwards. Any
            // other disposal mode, or a frame without a palette, ends the loop early; the frame
            // count then falls short and the result stays empty.
            if (!map || control.DisposalMode != DISPOSE_DO_NOT)
                break;
            for (int y = 0; y < d.Height; ++y)
                for (int x = 0; x < d.Width; ++x) {
                    const int index = frame.RasterBits[y * d.Width + x];
                    // A transparent pixel keeps what earlier frames left there; this is how a
                    // frame stores only what changed inside its rectangle.
                    if (index == control.TransparentColor)
                        continue;
                    const GifColorType c = map->Colors[index];
                    canvas.setPixel(d.Left + x, d.Top + y, qRgb(c.Red, c.Green, c.Blue));
                }
            // A snapshot is taken after each frame, while the canvas itself goes on to be painted
            // by the next one.
            a.frames.push_back(canvas.copy());
            a.rects.push_back(QRect(d.Left, d.Top, d.Width, d.Height));
            a.delays.push_back(control.DelayTime);
        }
        // This holds only if the loop above ran to its end, since every frame that was accepted
        // added exactly one image.
        if (a.frames.size() == static_cast<std::size_t>(gif->ImageCount))
            result = a;
    }
    DGifCloseFile(gif, &error);
    return result;
}

// The first processor this process may run on, so that a child pinned to it runs on one
// thread.
int firstProcessor() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Process 0 means the caller. The call can fail, for instance where the kernel's mask is wider
    // than cpu_set_t; the caller then gets -1 and skips its test.
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            return cpu;
    return -1;
}

} // namespace

// Qt runs the slots in the order they are declared, after initTestCase, and a slot with a _data
// partner once for each row. Many tests share dir_, so the files they leave there need names of
// their own: x.png, none.png and never.png must stay absent, because tests rely on that. A test
// that checks the whole content of a folder makes a temporary one for itself.
class TestRenderTools : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void badOptionsNameTheOption_data();
    void badOptionsNameTheOption();
    void listedNamesAreTheModelsInFileOrder_data();
    void listedNamesAreTheModelsInFileOrder();
    void modelFileIsOnlyRead_data();
    void modelFileIsOnlyRead();
    void pipeAsTheModelFileIsNotAwaited();
    void missingModelNamesTheKnownOnes();
    void optionsAfterTheModelOverrideIt();

    void galleryFileNamesAreSafeAndDistinct_data();
    void galleryFileNamesAreSafeAndDistinct();
    void galleryHoldsEveryModelAndAContactSheet();
    void galleryTakesOtherFormats();

    void animationFramesAreThePicturesAtTheirSteps_data();
    void animationFramesAreThePicturesAtTheirSteps();

    void progressLineShowsAfterASecondAndIsCleared();
    void progressAppearsOnlyOnATerminal();
    void messageStyle_data();
    void messageStyle();
    void dumbTerminalGotControlCodes_data();
    void dumbTerminalGotControlCodes();

    void fromRedrawsByteForByte_data();
    void fromRedrawsByteForByte();
    void fromWithLaterOptionsOverrides();
    void fromRejectsPicturesWithoutSettings();

    void manPageListsEveryOption();

private:
    // Lives as long as the test object and is deleted with everything in it at the end.
    QTemporaryDir dir_;
    QString modelsPath_;
};

// If a check in this slot itself fails, Qt runs none of the tests, so they may rely on the folder.
// The model file is named models.dat and not Vyunet.dat, the name the renderer looks for by
// itself, so tests that work in dir_ have to pass --models.
void TestRenderTools::initTestCase() {
    QVERIFY(dir_.isValid());
    modelsPath_ = dir_.filePath(QStringLiteral("models.dat"));
    writeFile(modelsPath_, *writeModelRecords(models()));
}

// Each row gives a command line that must be refused and the option the message must begin with.
// Where two options clash, the row settles which of them is blamed: --gallery beside -o, but
// --print-points beside --animate.
void TestRenderTools::badOptionsNameTheOption_data() {
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("option");
    QTest::newRow("no frames") << "--animate 0 -o a.gif"
                               << "--animate";
    QTest::newRow("animation into a PNG") << "--animate 5 -o a.png"
                                          << "--animate";
    QTest::newRow("animation without a file") << "--animate 5 --print-points"
                                              << "--animate";
    QTest::newRow("transparent animation") << "--animate 5 --transparent -o a.gif"
                                           << "--animate";
    // GIF delays come in hundredths of a second, and the animation test shows 70 being stored as
    // 7. A value of 5 would not fill a single unit.
    QTest::newRow("frame delay too short") << "--animate 5 --frame-delay 5 -o a.gif"
                                           << "--frame-delay";
    QTest::newRow("points of an animation") << "--animate 5 --print-points -o a.gif"
                                            << "--print-points";
    QTest::newRow("unknown gallery format") << "--gallery g --gallery-format tiff"
                                            << "--gallery-format";
    QTest::newRow("gallery and one picture") << "--gallery g -o a.png"
                                             << "--gallery";
    QTest::newRow("list and a picture") << "--list-models -o a.png"
                                        << "--list-models";
    QTest::newRow("model from a missing file") << "--models none.dat --model a -o a.png"
                                               << "--model";
    QTest::newRow("picture that is not there") << "--from none.png -o a.png"
                                               << "--from";
    QTest::newRow("paper beyond HPGL's coordinates") << "--paper 1000000x1000000mm -o a.hpgl"
                                                     << "--paper";
}

// The folder starts empty and must still be empty afterwards, so the refusal has to come before
// any output file or gallery folder is made.
void TestRenderTools::badOptionsNameTheOption() {
    QFETCH(QString, arguments);
    QFETCH(QString, option);
    QTemporaryDir dir;
    const Run run = render(words(arguments), dir.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(QString::fromUtf8(run.err).startsWith(QStringLiteral("vyuneta-render: ") + option),
             run.err.constData());
    QCOMPARE(entries(dir.path()), QStringList{});
}

void TestRenderTools::listedNamesAreTheModelsInFileOrder_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("listed");
    QTest::newRow("UTF-8") << "C.UTF-8"
                           << QStringLiteral("Простой\nАстра/вторая\ncon\nCON\n").toUtf8();
    // A terminal of plain ASCII cannot show Cyrillic: question marks stand for the letters.
    QTest::newRow("ASCII") << "C" << QByteArray("???????\n?????") + "/??????\ncon\nCON\n";
}

void TestRenderTools::listedNamesAreTheModelsInFileOrder() {
    QFETCH(QString, locale);
    QFETCH(QByteArray, listed);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LANG and the other LC_ variables, so the result does not depend on the
    // locale the tests are run under.
    env.insert(QStringLiteral("LC_ALL"), locale);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VYUNETA_RENDER),
            {QStringLiteral("--models"), modelsPath_, QStringLiteral("--list-models")});
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardOutput(), listed);
}

// The pipe takes the name the renderer looks for by default. The renderer must notice what it is,
// say so and exit with 2, and must leave the pipe where it was instead of putting a regular file
// in its place.
void TestRenderTools::pipeAsTheModelFileIsNotAwaited() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Vyunet.dat"));
    QVERIFY(test::makeFifo(path));
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(VYUNETA_RENDER), {QStringLiteral("--list-models")});
    // Opening a pipe for reading waits for a writer that never comes.
    const bool ended = p.waitForFinished(10000);
    // The child is ended before the check below, which returns from the test on failure and would
    // otherwise leave a blocked process behind.
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    QVERIFY2(ended, "the renderer waited on the pipe");
    QCOMPARE(p.exitCode(), 2);
    const QString error = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(error.contains(QStringLiteral("канал")), qPrintable(error));
    QVERIFY(test::isFifo(path));
}

// The rows cover successes and failures alike, since the file must stay untouched in both.
void TestRenderTools::modelFileIsOnlyRead_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<int>("exitCode");
    const QByteArray good = *writeModelRecords(models());
    QTest::newRow("list") << good << "--list-models" << 0;
    QTest::newRow("model") << good << "--model con -o x.png" << 0;
    QTest::newRow("gallery") << good << "--gallery g" << 0;
    QTest::newRow("unknown model") << good << "--model nobody -o x.png" << 2;
    // Cutting 20 bytes damages the end of the file, and CON is the last model there, so the row
    // asks for the very record that was cut.
    QTest::newRow("file cut in a record")
        << good.left(good.size() - 20) << "--model CON -o x.png" << 2;
    // An empty file is a valid list of no models: nothing to list, but no error either.
    QTest::newRow("empty file") << QByteArray() << "--list-models" << 0;
}

void TestRenderTools::modelFileIsOnlyRead() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, arguments);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Vyunet.dat"));
    writeFile(path, contents);
    // An old time, so that a rewrite within the same second would still show.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
    {
        // The inner block closes the file before the renderer starts. ReadWrite keeps the content,
        // where WriteOnly alone would truncate it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const Run run = render(words(arguments), dir.path());
    QVERIFY2(run.exitCode == exitCode, run.err.constData());
    // The qualified name is needed here because the fetched column called contents hides the
    // function.
    QCOMPARE(test::contents(path), contents);
    QCOMPARE(QFileInfo(path).lastModified().toUTC(), old);
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".bak")));
}

void TestRenderTools::missingModelNamesTheKnownOnes() {
    const Run run =
        render({QStringLiteral("--models"), modelsPath_, QStringLiteral("--model"),
                QStringLiteral("Нет такой"), QStringLiteral("-o"), QStringLiteral("x.png")},
               dir_.path());
    QCOMPARE(run.exitCode, 2);
    const QString err = QString::fromUtf8(run.err);
    // Each known name must start a line of its own, indented by two blanks, so a name mentioned
    // elsewhere in the message does not count.
    for (const ModelRow& model : models())
        QVERIFY2(err.contains(u'\n' + QStringLiteral("  ") + model.modelName), qPrintable(err));
    QVERIFY(err.contains(QStringLiteral("«Нет такой»")));
    QVERIFY(!QFileInfo::exists(dir_.filePath(QStringLiteral("x.png"))));

    // Without a data file nothing is created, unlike the window's first start.
    QTemporaryDir empty;
    QCOMPARE(render(words("--model Простой -o x.png"), empty.path()).exitCode, 2);
    QCOMPARE(entries(empty.path()), QStringList{});
}

// Options take effect from left to right, and --model acts as if its settings stood in its place.
// The steps go from 5 to the model's 700, the step from the model's 0.31 to 0.7, while the radii
// and the scale come from the model alone.
void TestRenderTools::optionsAfterTheModelOverrideIt() {
    const QString out = dir_.filePath(QStringLiteral("override.png"));
    const Run run =
        render({QStringLiteral("--steps"), QStringLiteral("5"), QStringLiteral("--models"),
                modelsPath_, QStringLiteral("--model"), QStringLiteral("Астра/вторая"),
                QStringLiteral("--step"), QStringLiteral("0.7"), QStringLiteral("-o"), out},
               dir_.path());
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // The model's steps win over the earlier --steps, the later --step over the model's.
    QCOMPARE(QImage(out).convertToFormat(QImage::Format_RGB32),
             picture(words("--radii 120,30,80 --step 0.7 --scale 3:2 --steps 700")));
}

void TestRenderTools::galleryFileNamesAreSafeAndDistinct_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("plain Cyrillic") << QStringList{"Простой"} << QStringList{"Простой.png"};
    QTest::newRow("separators and reserved characters")
        << QStringList{"a/b\\c:d*e?f\"g<h>i|j"} << QStringList{"a_b_c_d_e_f_g_h_i_j.png"};
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
    // and the letter c is one.
    QTest::newRow("control characters") << QStringList{QStringLiteral("a\tb\x01"
                                                                      "c\x7f")}
                                        << QStringList{"a_b_c_.png"};
    // Windows reserves these names in any case and also with an extension, hence _aux.txt. Its
    // numbered ports have a single digit, so com10 is an ordinary name.
    QTest::newRow("Windows device names")
        << QStringList{"con", "LPT1", "aux.txt", "com10"}
        << QStringList{"_con.png", "_LPT1.png", "_aux.txt.png", "com10.png"};
    // Dots and blanks are stripped from both ends. The first and last names have nothing left and
    // fall back to "model", and the second of those gets a number like any other duplicate.
    QTest::newRow("dots and blanks") << QStringList{"..", " .скрытый. ", ""}
                                     << QStringList{"model.png", "скрытый.png", "model-2.png"};
    QTest::newRow("same name twice")
        << QStringList{"Роза", "Роза"} << QStringList{"Роза.png", "Роза-2.png"};
    // Names are compared without regard to case, since some file systems would let one file
    // overwrite the other. Each name keeps its own spelling, and the numbers run on through the
    // group: none, 2, 3.
    QTest::newRow("names that differ in case only")
        << QStringList{"Роза", "РОЗА", "роза"}
        << QStringList{"Роза.png", "РОЗА-2.png", "роза-3.png"};
    // The same letter can be one code point or a base letter with a mark. Both come out in the
    // composed form, so they count as duplicates.
    QTest::newRow("composed and decomposed Ё")
        << QStringList{QStringLiteral("\u0401лка"), QStringLiteral("\u0415\u0308лка")}
        << QStringList{QStringLiteral("\u0401лка.png"), QStringLiteral("\u0401лка-2.png")};
    // index.png belongs to the contact sheet and counts as taken from the start, so even the first
    // "index" gets a number.
    QTest::newRow("the contact sheet's name")
        << QStringList{"index", "Index"} << QStringList{"index-2.png", "Index-3.png"};
    // The second "a" would become a-2, but a model of that name already has it, so the search goes
    // on to a-3.
    QTest::newRow("a clash made by the suffix")
        << QStringList{"a", "a-2", "a"} << QStringList{"a.png", "a-2.png", "a-3.png"};
}

void TestRenderTools::galleryFileNamesAreSafeAndDistinct() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, files);
    QCOMPARE(galleryFileNames(names, QStringLiteral("png")), files);
}

void TestRenderTools::galleryHoldsEveryModelAndAContactSheet() {
    const QString gallery = dir_.filePath(QStringLiteral("gallery"));
    const Run run = render({QStringLiteral("--models"), modelsPath_, QStringLiteral("--size"),
                            QStringLiteral("300x200"), QStringLiteral("--gallery"), gallery,
                            QStringLiteral("--pen"), QStringLiteral("2")},
                           dir_.path());
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // In the order of models(), because the loop below pairs files[i] with models()[i]. The last
    // name gets its number because _CON and _con differ in case only.
    const QStringList files{"Простой.png", "Астра_вторая.png", "_con.png", "_CON-2.png"};
    QStringList expectedFiles = files;
    expectedFiles << QStringLiteral("index.png");
    expectedFiles.sort();
    QStringList written = entries(gallery);
    written.sort();
    QCOMPARE(written, expectedFiles);
    QList<QImage> thumbnails;
    QStringList names;
    for (int i = 0; i < models().size(); ++i) {
        const QImage expected =
            picture({QStringLiteral("--models"), modelsPath_, QStringLiteral("--size"),
                     QStringLiteral("300x200"), QStringLiteral("--model"), models()[i].modelName,
                     QStringLiteral("--pen"), QStringLiteral("2")});
        QCOMPARE(QImage(QDir(gallery).filePath(files[i])).convertToFormat(QImage::Format_RGB32),
                 expected);
        // The expected sheet is built with the renderer's own functions, so the comparison checks
        // which pictures and names the program puts on it and in what order, not the layout
        // itself.
        thumbnails.append(galleryThumbnail(expected, qRgb(255, 255, 255)));
        names.append(models()[i].modelName);
    }
    const QImage sheet(QDir(gallery).filePath(QStringLiteral("index.png")));
    QCOMPARE(sheet.convertToFormat(QImage::Format_RGB32),
             contactSheet(thumbnails, names, galleryFont()));
    // The names are drawn: without them the sheet is another picture.
    QVERIFY(sheet.convertToFormat(QImage::Format_RGB32) !=
            contactSheet(thumbnails, QStringList(names.size(), QString()), galleryFont()));
    // And every thumbnail shows its curve, not the background alone.
    for (const QImage& thumb : thumbnails) {
        QImage blank(thumb.size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(thumb != blank);
    }
}

void TestRenderTools::galleryTakesOtherFormats() {
    const QString gallery = dir_.filePath(QStringLiteral("gifs"));
    const Run run = render({QStringLiteral("--models"), modelsPath_, QStringLiteral("--gallery"),
                            gallery, QStringLiteral("--gallery-format"), QStringLiteral("gif")},
                           dir_.path());
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QImageReader reader(QDir(gallery).filePath(QStringLiteral("Простой.gif")));
    QCOMPARE(reader.format(), QByteArray("gif"));
    // The comparison is exact, so the picture's colours have to fit the 256 entries of a GIF
    // palette without loss.
    QCOMPARE(reader.read().convertToFormat(QImage::Format_RGB32),
             picture({QStringLiteral("--models"), modelsPath_, QStringLiteral("--model"),
                      QStringLiteral("Простой")}));
    // The format chosen applies to the models' pictures; the contact sheet remains a PNG.
    QVERIFY(QFileInfo::exists(QDir(gallery).filePath(QStringLiteral("index.png"))));
}

void TestRenderTools::animationFramesAreThePicturesAtTheirSteps_data() {
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("frames");
    QTest::newRow("lines") << "--size 200x150 --radii 50,50,50 --steps 1000" << 5;
    // 600 steps do not divide evenly by 7 frames, so the frames cannot all advance by the same
    // number of steps.
    QTest::newRow("points in variations, odd split")
        << "--size 160x120 --radii 40,13,30 --style points --steps 600 --variations 5,9,13" << 7;
    QTest::newRow("circles with a thick pen")
        << "--size 120x100 --radii 30,10,20 --style circles --circle-radius 5 --pen 3 --steps 90"
        << 4;
    // With so few steps several frames have to show the same picture, and the file must still hold
    // all ten.
    QTest::newRow("more frames than steps") << "--size 80x60 --radii 20,5,10 --steps 3" << 10;
    QTest::newRow("a single frame") << "--size 80x60 --radii 20,5,10 --steps 50" << 1;
}

void TestRenderTools::animationFramesAreThePicturesAtTheirSteps() {
    QFETCH(QString, options);
    QFETCH(int, frames);
    const QString out = dir_.filePath(QStringLiteral("drawing.gif"));
    const Run run =
        render(words(options) << "--animate" << QString::number(frames) << "--frame-delay"
                              << "70"
                              << "-o" << out,
               dir_.path());
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const std::optional<Animation> animation = decodeAnimation(contents(out));
    QVERIFY(animation);
    QCOMPARE(animation->frames.size(), std::size_t(frames));
    QVERIFY(animation->loops);
    // Parsed without --animate, only to learn the picture's size and how many steps the finished
    // curve has.
    const RenderOptions parsed = *parseRenderOptions(words(options) << "-o"
                                                                    << "x.png");
    const std::int64_t steps = untimedStepCount(parsed.curve);
    for (int k = 1; k <= frames; ++k) {
        // Frames are counted from 1 here and stored from 0. The --steps added below overrides the
        // one already in the row's options, because it comes later.
        const std::int64_t m = frameStep(k, frames, steps);
        // The plot of m - 1 more steps than the start point's draws m steps.
        const QImage expected = picture(words(options) << "--steps" << QString::number(m - 1));
        if (animation->frames[k - 1] != expected)
            QFAIL(qPrintable(
                QStringLiteral("frame %1 is not the picture after %2 steps").arg(k).arg(m)));
        // The 70 given on the command line, in hundredths of a second.
        QCOMPARE(animation->delays[k - 1], 7);
    }
    // The last frame must reach the last step, so the animation ends on the finished picture.
    QCOMPARE(frameStep(frames, frames, steps), steps);
    // After the first, a frame holds only what changed.
    for (std::size_t k = 1; k < animation->rects.size(); ++k)
        QVERIFY(animation->rects[k].width() * animation->rects[k].height() <
                parsed.width * parsed.height);
}

void TestRenderTools::progressLineShowsAfterASecondAndIsCleared() {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("progress.txt")));
    std::FILE* stream = std::fopen(path.constData(), "w");
    QVERIFY(stream);
    FakeClock clock(0, 0);
    {
        // The inner block matters: the last carriage return and erase are written when the object
        // is destroyed, and the stream must still be open then.
        Progress progress(stream, clock);
        clock.set(0.5);
        progress.update(0.2); // too early: nothing
        clock.set(2);
        progress.update(0.25); // 2 s for a quarter: 6 s left
        clock.set(2.1);
        progress.update(0.3); // too soon after the last
        // Two seconds after the last line, so it is shown again: 4 s for half the work leave 4 s.
        clock.set(4);
        progress.update(0.5);
    }
    std::fclose(stream);
    // Two of the four updates leave no trace. Each line starts with a carriage return and ends
    // with the code that erases the rest of the line, so a shorter text leaves nothing of a longer
    // one behind.
    QCOMPARE(QString::fromLocal8Bit(contents(dir.filePath(QStringLiteral("progress.txt")))),
             QStringLiteral("\rvyuneta-render:  25%, осталось 6 с\033[K"
                            "\rvyuneta-render:  50%, осталось 4 с\033[K"
                            "\r\033[K"));
}

void TestRenderTools::messageStyle_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // The capital at the start becomes small and the full stop at the end goes, while the stops
    // and names inside the sentence stay.
    QTest::newRow("a sentence of the window") << "Не удалось записать файл «x.png»: нет папки «a»."
                                              << "не удалось записать файл «x.png»: нет папки «a»";
    QTest::newRow("English sentence") << "Could not write x."
                                      << "could not write x";
    QTest::newRow("already in style") << "--size: нужно значение ШxВ"
                                      << "--size: нужно значение ШxВ";
    // A capital followed by another capital belongs to an abbreviation and is kept.
    QTest::newRow("a word in capitals") << "PNG: не удалось"
                                        << "PNG: не удалось";
    QTest::newRow("an ellipsis stays") << "сохранение..."
                                       << "сохранение...";
    QTest::newRow("one letter") << "A"
                                << "A";
    QTest::newRow("empty") << ""
                           << "";
}

void TestRenderTools::messageStyle() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(inMessageStyle(message), shown);
}

void TestRenderTools::dumbTerminalGotControlCodes_data() {
    QTest::addColumn<QByteArray>("term");
    QTest::addColumn<QByteArray>("noColour");
    QTest::addColumn<bool>("plain");
    // An empty value stands for a variable that is not set. NO_COLOR leads to plain lines even on
    // a terminal that could do more.
    QTest::newRow("TERM=dumb") << QByteArray("dumb") << QByteArray() << true;
    QTest::newRow("no TERM") << QByteArray() << QByteArray() << true;
    QTest::newRow("NO_COLOR=1") << QByteArray("xterm-256color") << QByteArray("1") << true;
    QTest::newRow("xterm") << QByteArray("xterm-256color") << QByteArray() << false;
    QTest::newRow("linux console") << QByteArray("linux") << QByteArray() << false;
}

// A plain terminal shows escape sequences as they are; there the progress is whole lines.
void TestRenderTools::dumbTerminalGotControlCodes() {
    QFETCH(QByteArray, term);
    QFETCH(QByteArray, noColour);
    QFETCH(bool, plain);
    // The two values are passed in as arguments, so the rows need no change to the environment of
    // the test process.
    const Progress::Style style = Progress::styleFor(term, noColour);
    QCOMPARE(style == Progress::Style::Lines, plain);
    if (!plain)
        return;
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("progress.txt")));
    std::FILE* stream = std::fopen(path.constData(), "w");
    QVERIFY(stream);
    FakeClock clock(0, 0);
    {
        // In this style the destructor adds nothing: the expected text ends with the last line,
        // without an erase code.
        Progress progress(stream, clock, style);
        clock.set(2);
        progress.update(0.25);
        // Only two seconds have passed since the line before, which is enough for the rewritten
        // line but not here. At 7 s, five seconds after it, the next line appears.
        clock.set(4);
        progress.update(0.5); // a line stays: not every few tenths of a second
        clock.set(7);
        progress.update(0.7);
    }
    std::fclose(stream);
    QCOMPARE(QString::fromLocal8Bit(contents(dir.filePath(QStringLiteral("progress.txt")))),
             QStringLiteral("vyuneta-render:  25%, осталось 6 с\n"
                            "vyuneta-render:  70%, осталось 4 с\n"));
}

void TestRenderTools::progressAppearsOnlyOnATerminal() {
    const QString script = QStringLiteral("/usr/bin/script");
    if (!QFileInfo(script).isExecutable() ||
        !QFileInfo(QStringLiteral("/usr/bin/taskset")).isExecutable())
        QSKIP("needs script (bsdutils) and taskset (util-linux) to run the renderer on a terminal");
    const int cpu = firstProcessor();
    if (cpu < 0)
        QSKIP("cannot tell which processor this test runs on");
    // Pinned to one processor, this render takes a few seconds: the long curve's segments seldom
    // repeat, so its drawing, not its arithmetic, sets the pace.
    const QString command =
        QStringLiteral("taskset -c %1 %2 --radii 120,37,200 --steps 200000000 -o p.png")
            .arg(cpu)
            .arg(QStringLiteral(VYUNETA_RENDER));
    QTemporaryDir dir;
    // A terminal that rewrites lines, whatever the one this test runs under (CI's is dumb).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These two variables decide the progress style, as the rows for styleFor show, so both are
    // fixed here to get the rewritten line.
    environment.insert(QStringLiteral("TERM"), QStringLiteral("xterm"));
    environment.remove(QStringLiteral("NO_COLOR"));
    // script runs the command on a pseudo-terminal and passes on what appears there. Standard
    // output and standard error therefore arrive mixed on its standard output, which is why only
    // that is read.
    const auto onTerminal = [&](const QString& extra) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.setProcessEnvironment(environment);
        p.start(script, {QStringLiteral("-qec"), command + extra,
                         dir.filePath(QStringLiteral("typescript"))});
        p.waitForFinished(120000);
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    };
    const QString shown = onTerminal({});
    QVERIFY2(shown.contains(QStringLiteral("%, осталось")), qPrintable(shown));
    // The erase code comes last, so no stale percentage is left on the terminal.
    QVERIFY(shown.endsWith(QStringLiteral("\r\033[K")));
    QVERIFY(!onTerminal(QStringLiteral(" --quiet")).contains(u'%'));

    // Into a pipe, nothing at all.
    QProcess p;
    // The same command again, but with QProcess's pipe as its standard error. The render is long
    // enough to show progress on a terminal, so an empty stream means that the pipe was
    // recognised.
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardError(), QByteArray());
}

// Each row uses settings that must survive the trip through the PNG's text chunk, from none at all
// to a sheet of several curves joined with --then.
void TestRenderTools::fromRedrawsByteForByte_data() {
    QTest::addColumn<QString>("options");
    QTest::newRow("defaults") << "";
    QTest::newRow("model settings") << "--radii 120,30,80 --step 0.31 --scale 3:2 --steps 700";
    QTest::newRow("circles, variations, pen, colours")
        << "--size 300x220 --radii 70,20,45 --style circles --circle-radius 3 --pen 2 --colour "
           "ff8000 --background 102030 --variations 7,30,99 --steps 500";
    QTest::newRow("points with a transparent background")
        << "--size 200x200 --radii 50,10,30 --style points --background 00ff00 --transparent";
    QTest::newRow("a sheet of three curves, two inside")
        << "--size 300x220 --radii 96,36,30 --colour c00000 --pen 2 --steps 900 --then --inside "
           "--radii 96,52,40 --colour 0000c0 --style points --then --inside --radii 60,0,25 "
           "--background fffff0";
}

// The second picture is drawn from nothing but the first one. Equal bytes demand more than equal
// pixels: the text chunk must match too, and nothing that changes from run to run may go into the
// file.
void TestRenderTools::fromRedrawsByteForByte() {
    QFETCH(QString, options);
    const QString first = dir_.filePath(QStringLiteral("first.png"));
    const QString second = dir_.filePath(QStringLiteral("second.png"));
    QCOMPARE(render(words(options) << "-o" << first, dir_.path()).exitCode, 0);
    const Run run =
        render({QStringLiteral("--from"), first, QStringLiteral("-o"), second}, dir_.path());
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(contents(second), contents(first));
    // The chunk is the settings' own text.
    QCOMPARE(
        QImageReader(first).text(QString::fromLatin1(pictureSettingsKey)),
        pictureSettingsText(pictureSettingsOf(*parseRenderOptions(words(options) << "-o"
                                                                                 << "x.png"))));
}

// The first picture is drawn without --pen, yet its width must replace the earlier 5. The stored
// settings therefore have to set the pen width even where it was left at its default.
void TestRenderTools::fromWithLaterOptionsOverrides() {
    const QString first = dir_.filePath(QStringLiteral("base.png"));
    const QString second = dir_.filePath(QStringLiteral("thick.png"));
    const QString options = QStringLiteral("--size 240x180 --radii 60,20,40 --steps 300");
    QCOMPARE(render(words(options) << "-o" << first, dir_.path()).exitCode, 0);
    QCOMPARE(
        render({QStringLiteral("--pen"), QStringLiteral("5"), QStringLiteral("--from"), first,
                QStringLiteral("--colour"), QStringLiteral("0000ff"), QStringLiteral("-o"), second},
               dir_.path())
            .exitCode,
        0);
    // The picture's pen width wins over the earlier --pen, the later colour over the picture's.
    QCOMPARE(QImage(second).convertToFormat(QImage::Format_RGB32),
             picture(words(options + QStringLiteral(" --colour 0000ff"))));
}

// Three ways of having no settings to read: a PNG saved by Qt without them, a BMP drawn by the
// renderer itself, and a file that does not exist. Each must be refused by naming --from, with no
// output written.
void TestRenderTools::fromRejectsPicturesWithoutSettings() {
    const QString plain = dir_.filePath(QStringLiteral("plain.png"));
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QVERIFY(image.save(plain));
    const QString bitmap = dir_.filePath(QStringLiteral("curve.bmp"));
    QCOMPARE(render({QStringLiteral("-o"), bitmap}, dir_.path()).exitCode, 0);
    for (const QString& path : {plain, bitmap, dir_.filePath(QStringLiteral("none.png"))}) {
        const Run run = render({QStringLiteral("--from"), path, QStringLiteral("-o"),
                                dir_.filePath(QStringLiteral("never.png"))},
                               dir_.path());
        QCOMPARE(run.exitCode, 2);
        QVERIFY(QString::fromUtf8(run.err).contains(QStringLiteral("--from")));
        QVERIFY(!QFileInfo::exists(dir_.filePath(QStringLiteral("never.png"))));
    }
}

void TestRenderTools::manPageListsEveryOption() {
    // In roff source a literal hyphen is written with a backslash before it. Undoing that lets the
    // option names be searched for as they are typed.
    const QString page = renderManPage(QStringLiteral("1.0"), QStringLiteral("2026-12-24"))
                             .replace(QStringLiteral("\\-"), QStringLiteral("-"));
    const QString help = renderUsage();
    for (const OptionHelp& option : renderOptionTable()) {
        // One entry can hold several spellings separated by a comma and a blank, and each must be
        // found on its own.
        for (const QString& name : option.names.split(QStringLiteral(", "))) {
            QVERIFY2(page.contains(QStringLiteral("\\fB%1\\fR").arg(name)), qPrintable(name));
            // The name must stand in an option line of the help, two blanks from the edge, either
            // first or after a comma. The blank or comma required behind it keeps --steps from
            // passing for --step.
            QVERIFY2(
                help.contains(QRegularExpression(
                    QStringLiteral("\\n  (|.*, )%1[ ,]").arg(QRegularExpression::escape(name)))),
                qPrintable(name));
        }
    }
}

// The macro supplies main() with the application object, which must exist before the tests draw
// text. The class is declared in a source file, so the generated moc code has to be included after
// it.
QTEST_MAIN(TestRenderTools)
#include "tst_rendertools.moc"
