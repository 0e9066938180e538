// SPDX-License-Identifier: GPL-3.0-or-later
// The window and the renderer side by side: a stored model and a saved PNG drawn by the
// renderer come out as the window's own picture.

#include "engine/ImageSurface.h"
#include "models/ModelFileFormat.h"
#include "support/Fakes.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "ui/ColourSwatch.h"
#include "ui/MainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vyuneta;
using test::contents;
using test::FakeClock;
using test::FakeDialogs;
using test::FakeFiles;
using test::FakePrinter;

namespace {

// Drives the real window through fake files and dialogs, then starts the renderer as a separate
// process in a temporary folder and compares pixels or whole files. Each test calls start() first,
// which fills the fake files and opens the window, then picks a model by its place in models(),
// changes settings and waits for the plot to end. Saves take their file names from a queue in the
// fake dialogs, filled before the click. The renderer learns what to draw from its arguments, from
// a real models file or from the settings carried in the saved PNG.
const QString dataFile = QStringLiteral("Vyunet.dat");

// The models the window and the renderer both read: one plain, one with hand-edited radii out
// of range and a step with a comma, which the lenient reading cuts at the comma.
QList<ModelRow> models() {
    // After the name come the three radii, the step, the two sides of the scale and the number of
    // steps: the second row is --radii 120,30,80 --step 0.31 --scale 3:2 --steps 700. Tests pick
    // rows by index and one spells that row out as options, so a change of order or value here
    // must be made there too.
    return {ModelRow{QStringLiteral("Простой"), "50", "50", "50", "0.5", "1", "1", "1000", "0.005"},
            ModelRow{QStringLiteral("Астра"), "120", "30", "80", "0.31", "3", "2", "700", ""},
            ModelRow{QStringLiteral("Правленая"), "900", "-4", "33.6", "1,5", "2", "3", "300", ""}};
}

// QImage counts pictures of different formats as unequal, so both sides of a comparison are
// brought to one format without alpha first.
QImage rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Qt Test runs the private slots, feeding each test the rows of the _data slot that bears its
// name. start(), pick() and render() are kept out of the slots so that they are not run as tests.
class TestWindowRender : public test::WindowTest {
    Q_OBJECT
private slots:
    void cleanup();

    void storedModelDrawsTheWindowsPicture_data();
    void storedModelDrawsTheWindowsPicture();
    void windowsPngRedrawsByteForByte_data();
    void windowsPngRedrawsByteForByte();
    void windowsPlotterPictureIsTheRenderers_data();
    void windowsPlotterPictureIsTheRenderers();
    void curvesDrawnOverEachOtherAreTheRenderersSheet();

private:
    void start();
    void pick(int index);
    // Runs the renderer in the folder; the exit status, with its error output on failure.
    static int render(const QStringList& arguments, const QString& folder);
};

// Qt Test calls this after every row. The window goes before the dialogs are replaced, and file
// names, colours or errors left over from one row cannot reach the next.
void TestWindowRender::cleanup() {
    window_.reset();
    dialogs_ = FakeDialogs{};
}

void TestWindowRender::start() {
    // The records must be in the fake files before the window opens, or it would find no models to
    // list.
    files_ = FakeFiles::holding(dataFile, *writeModelRecords(models()));
    fixture_.open();
    QVERIFY(test::showAndPlot(*window_));
}

void TestWindowRender::pick(int index) {
    QComboBox* list = window_->controls().Combo1;
    QVERIFY(test::plotsEnd(*window_, [list, index] {
        list->setCurrentIndex(index);
        // Setting the index from code does not emit activated, which Qt keeps for a user's choice,
        // so the signal is sent by hand. It also goes out when the index was already the current
        // one, as it can be for pick(0).
        emit list->activated(index);
    }));
}

int TestWindowRender::render(const QStringList& arguments, const QString& folder) {
    QProcess p;
    // Relative names in the arguments, such as model.png, land in this folder.
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(VYUNETA_RENDER), arguments);
    // False after a minute without an end, and also when the program could not be started. The -1
    // matches no expected status, and a process still running is killed as p is destroyed.
    if (!p.waitForFinished(60000))
        return -1;
    // The renderer ends with 2 for a refused command line and 1 for a failure while drawing or
    // writing; its own message then goes to the test log.
    if (p.exitCode() != 0)
        qWarning("vyuneta-render: %s", p.readAllStandardError().constData());
    return p.exitCode();
}

void TestWindowRender::storedModelDrawsTheWindowsPicture_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("points"); // the window draws points, the renderer is told after --model
    QTest::newRow("plain model") << 0 << false;
    QTest::newRow("model with a scale") << 1 << false;
    QTest::newRow("hand-edited model") << 2 << false;
    QTest::newRow("style set after the model") << 1 << true;
}

void TestWindowRender::storedModelDrawsTheWindowsPicture() {
    QFETCH(int, model);
    QFETCH(bool, points);
    start();
    // The style is clicked before the model is picked, so that the plot awaited in pick() is
    // already drawn in points.
    if (points)
        window_->controls().Option2->click();
    pick(model);
    const QImage picture = rgb(window_->surface().Image());

    QTemporaryDir dir;
    // The window read its models from the fake files, which another process cannot see, so the
    // same records are written to disk. No path to them is passed: the renderer is started in
    // their folder.
    QFile file(dir.filePath(dataFile));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(*writeModelRecords(models()));
    // Closing flushes the buffered records before the renderer reads them.
    file.close();
    // The size is taken from the window's picture, since pictures of different sizes never compare
    // equal.
    QStringList arguments{QStringLiteral("--model"), models()[model].modelName,
                          QStringLiteral("--size"),
                          QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height())};
    if (points)
        arguments << QStringLiteral("--style") << QStringLiteral("points");
    arguments << QStringLiteral("-o") << QStringLiteral("model.png");
    QCOMPARE(render(arguments, dir.path()), 0);
    QCOMPARE(rgb(QImage(dir.filePath(QStringLiteral("model.png")))), picture);
}

void TestWindowRender::windowsPngRedrawsByteForByte_data() {
    QTest::addColumn<bool>("variations");
    QTest::addColumn<bool>("timed");
    QTest::newRow("one colour") << false << false;
    QTest::newRow("variations, circles, pen and background") << true << false;
    QTest::newRow("timed plot") << false << true;
}

// The renderer gets no setting on its command line: all it knows comes from the saved PNG. Equal
// bytes therefore need the settings written back into the new file to match, as well as the
// pixels.
void TestWindowRender::windowsPngRedrawsByteForByte() {
    QFETCH(bool, variations);
    QFETCH(bool, timed);
    start();
    const Form1Controls& c = window_->controls();
    pick(1);
    if (variations) {
        c.Option3->click();
        c.Text7->setText(QStringLiteral("4"));
        c.Option5->click();
        c.HScroll1[0]->setValue(17);
        c.HScroll1[2]->setValue(60);
        c.Text1->setText(QStringLiteral("3"));
        // The answer to the colour dialog must be queued before the click that opens it.
        dialogs_.colours.push_back(Colour::fromRgb(10, 40, 90));
        // Redraws on the new background.
        QVERIFY(test::plotsEnd(*window_, [&c] { QTest::mouseClick(c.Picture2, Qt::LeftButton); }));
    }
    if (timed) {
        c.Text2->setText(QStringLiteral("0"));
        c.Check1->setChecked(true);
        // The save below must find a finished picture, so the end of the timed plot is awaited
        // here.
        QVERIFY(test::plotsEnd(*window_, [&c] { c.Command4->click(); }));
    }
    // Typed but not drawn: the file describes the picture, not the boxes.
    c.Text4->setText(QStringLiteral("7"));

    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("window.png"));
    dialogs_.saveFiles.push_back(saved);
    QVERIFY(test::exportEnds(*window_, [&c] { c.Command5->click(); }));
    QVERIFY(dialogs_.errors.empty());
    const QByteArray bytes = contents(saved);
    // Without this check, two empty results would pass as equal files.
    QVERIFY(!bytes.isEmpty());
    QCOMPARE(
        render({QStringLiteral("--from"), saved, QStringLiteral("-o"), QStringLiteral("again.png")},
               dir.path()),
        0);
    const QString again = dir.filePath(QStringLiteral("again.png"));
    // Pixels are compared before bytes, so a failure shows whether the drawing differs or only the
    // way it was stored.
    QCOMPARE(rgb(QImage(again)), rgb(QImage(saved)));
    QCOMPARE(contents(again), bytes);
}

void TestWindowRender::windowsPlotterPictureIsTheRenderers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("variations");
    // The wait before the renderer starts. Any wait of 1000 ms or more moves the clock to another
    // whole second, so with 1100 a time taken from the clock would differ between the two files.
    QTest::addColumn<int>("renderedLaterMs");
    QTest::newRow("svg") << "curve.svg" << false << 0;
    QTest::newRow("svg, varying colours") << "curve.svg" << true << 0;
    QTest::newRow("pdf") << "curve.pdf" << false << 0;
    // The PDF states when it was drawn: both programs take that time from SOURCE_DATE_EPOCH.
    QTest::newRow("pdf drawn again a second later") << "curve.pdf" << false << 1100;
    QTest::newRow("hpgl") << "curve.plt" << false << 0;
}

// The save button writes the strokes in the same plan, joined and ordered, as the renderer.
void TestWindowRender::windowsPlotterPictureIsTheRenderers() {
    QFETCH(QString, name);
    QFETCH(bool, variations);
    QFETCH(int, renderedLaterMs);
    // Set in this process before anything is saved; the renderer inherits the environment when it
    // is started.
    qputenv("SOURCE_DATE_EPOCH", "1766534400");
    start();
    const Form1Controls& c = window_->controls();
    pick(0);
    if (variations) {
        c.Option5->click();
        c.HScroll1[1]->setValue(30);
    }
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("window.png"));
    const QString vector = dir.filePath(name);
    // Two names for the two saves below. The PNG carries the settings to the renderer, and the
    // vector file is what its output is compared with.
    dialogs_.saveFiles.push_back(png);
    dialogs_.saveFiles.push_back(vector);
    QVERIFY(test::exportEnds(*window_, [&c] { c.Command5->click(); }));
    QVERIFY(test::exportEnds(*window_, [&c] { c.Command5->click(); }));
    QVERIFY(dialogs_.errors.empty());
    QTest::qWait(renderedLaterMs);
    // The output takes the suffix of the window's file, which decides its format: curve.plt gives
    // again.plt.
    QCOMPARE(render({QStringLiteral("--from"), png, QStringLiteral("-o"),
                     QStringLiteral("again.") + QFileInfo(name).suffix()},
                    dir.path()),
             0);
    const QByteArray written = contents(vector);
    // Keeps two empty or nearly empty files from passing as a match.
    QVERIFY(written.size() > 100);
    QCOMPARE(contents(dir.filePath(QStringLiteral("again.") + QFileInfo(name).suffix())), written);
}

// A model, then the same radii inside over it in another colour and pen, the window resized
// meanwhile: its PNG has the pixels of the renderer's sheet of the two curves, and --from of it
// gives its bytes again; its SVG is the renderer's too.
void TestWindowRender::curvesDrawnOverEachOtherAreTheRenderersSheet() {
    qputenv("SOURCE_DATE_EPOCH", "1766534400");
    start();
    const Form1Controls& c = window_->controls();
    pick(1);
    // Switched on before the next plots, so that they are added over the first curve instead of
    // replacing it.
    c.overAction->trigger();
    c.Text1->setText(QStringLiteral("2"));
    dialogs_.colours.push_back(Colour::fromRgb(0, 0, 0xc0));
    QVERIFY(test::plotsEnd(*window_, [&c] { QTest::mouseClick(c.Picture1, Qt::LeftButton); }));
    QVERIFY(test::plotsEnd(*window_, [&c] { c.insideAction->trigger(); }));
    QVERIFY(test::plotsEnd(
        *window_, [this] { window_->resize(window_->width() - 30, window_->height() + 20); }));
    // Three curves are on the picture: the plain model and the recoloured one count as earlier,
    // and the inside one is the latest. The resize redraws them without adding a fourth.
    QCOMPARE(window_->drawnWith().earlierCurves.size(), std::size_t{2});

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("window.png"));
    const QString svg = dir.filePath(QStringLiteral("window.svg"));
    dialogs_.saveFiles.push_back(png);
    dialogs_.saveFiles.push_back(svg);
    QVERIFY(test::exportEnds(*window_, [&c] { c.Command5->click(); }));
    QVERIFY(test::exportEnds(*window_, [&c] { c.Command5->click(); }));
    QVERIFY(dialogs_.errors.empty());
    // The second row of models() as options. The circle radius is not part of a model, so it is
    // read from the window. No value may contain a space, because the string is split at spaces.
    const QString model =
        QStringLiteral("--radii 120,30,80 --step 0.31 --scale 3:2 --steps 700 --circle-radius ") +
        c.Text7->text();
    // Read after the resize, as the saved picture has the new size.
    const QString size = QStringLiteral("%1x%2")
                             .arg(window_->surface().Image().width())
                             .arg(window_->surface().Image().height());
    // Each --then begins the next curve, in the order the window drew them: the plain model, the
    // same in colour 0000c0 with pen 2, then the inside curve in that colour and pen.
    QCOMPARE(render(QStringList{QStringLiteral("--size"), size} + model.split(u' ') +
                        QStringList{QStringLiteral("--then")} + model.split(u' ') +
                        QStringList{QStringLiteral("--colour"), QStringLiteral("0000c0"),
                                    QStringLiteral("--pen"), QStringLiteral("2"),
                                    QStringLiteral("--then")} +
                        model.split(u' ') +
                        QStringList{QStringLiteral("--inside"), QStringLiteral("--colour"),
                                    QStringLiteral("0000c0"), QStringLiteral("--pen"),
                                    QStringLiteral("2"), QStringLiteral("-o"),
                                    QStringLiteral("sheet.png")},
                    dir.path()),
             0);
    QCOMPARE(rgb(QImage(dir.filePath(QStringLiteral("sheet.png")))), rgb(QImage(png)));
    // Both pictures are redrawn from the one saved PNG, which has to carry all three curves for
    // the SVG to match too.
    for (const char* again : {"again.png", "again.svg"})
        QCOMPARE(render({QStringLiteral("--from"), png, QStringLiteral("-o"),
                         QString::fromLatin1(again)},
                        dir.path()),
                 0);
    QCOMPARE(contents(dir.filePath(QStringLiteral("again.png"))), contents(png));
    QCOMPARE(contents(dir.filePath(QStringLiteral("again.svg"))), contents(svg));
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestWindowRender)
#include "tst_windowrender.moc"
