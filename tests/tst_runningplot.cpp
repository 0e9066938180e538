// SPDX-License-Identifier: GPL-3.0-or-later
// The window while a plot runs beside it: the canvas shows the plot so far, the title how far it
// is; Escape stops it; a redraw, a new size or a close ends it at once and is carried out as
// after its end; typing is kept for the next plot. Pictures are saved beside the window too.

#include "curve/PlotRoutine.h"
#include "engine/ImageSurface.h"
#include "support/Fakes.h"
#include "support/FileNodes.h"
#include "support/WindowFixture.h"
#include "ui/ColourSwatch.h"
#include "ui/MainWindow.h"
#include "ui/PlotActivity.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace vyuneta;

namespace {

int inkPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != qRgb(255, 255, 255);
    return count;
}

} // namespace

class TestRunningPlot : public test::WindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void progressTitle_data();
    void progressTitle();
    void batchesBetweenPausesDrawTheSamePicture_data();
    void batchesBetweenPausesDrawTheSamePicture();

    void escapeStopsAnEndlessPlotAndKeepsItsPicture();
    void titleShowsProgressAndReturnsAtTheEnd();
    void switchTickedDuringAPlotShowsInTheTitleAtOnce_data();
    void switchTickedDuringAPlotShowsInTheTitleAtOnce();
    void closeDuringAPlotEndsItAndWritesTheModels();
    void newSizeEndsThePlotAndRedrawsAtThatSize();
    void redrawDuringAPlotEndsItAndDrawsAnew_data();
    void redrawDuringAPlotEndsItAndDrawsAnew();
    void typingDuringAPlotIsKeptForTheNextPlot();
    void canvasGrowsDuringAPlot();
    void vectorPictureOfALongPlotCanBeStopped_data();
    void vectorPictureOfALongPlotCanBeStopped();
    void newSizeWhileAPictureIsSavedWaitsForTheSave();
    void closeDuringAWriteStuckInAPipeWritesTheModels();

private:
    void showWithLongPlot(const QString& steps);
    void stopEndlessPlotAfterAWhile();
    void escape();
};

// The sanitizer build draws about ten times slower: the plots that must reach a size run longer.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool slowBuild = true;
#else
constexpr bool slowBuild = false;
#endif

void TestRunningPlot::init() {
    dialogs_ = test::FakeDialogs{};
    files_ = test::FakeFiles::holding(QStringLiteral("Vyunet.dat"), {});
    fixture_.open();
}

void TestRunningPlot::cleanup() {
    window_.reset();
}

// A curve with many pixels, A = B = C = 50, the steps not yet drawn.
void TestRunningPlot::showWithLongPlot(const QString& steps) {
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTRY_VERIFY(plots.count() >= 1);
    const Form1Controls& c = window_->controls();
    for (QScrollBar* bar : {c.Slider1, c.Slider2, c.Slider3})
        bar->setValue(50);
    c.Text8->setText(steps);
}

// Escape as the user presses it, into the control that has the focus.
void TestRunningPlot::escape() {
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : window_.get(), Qt::Key_Escape);
}

void TestRunningPlot::progressTitle_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("drawn");
    QTest::addColumn<qint64>("all");
    QTest::addColumn<double>("secondsLeft");
    QTest::addColumn<QString>("title");
    const int counted = static_cast<int>(PlotProgress::Kind::Counted);
    const int timed = static_cast<int>(PlotProgress::Kind::Timed);
    const int endless = static_cast<int>(PlotProgress::Kind::Endless);
    QTest::newRow("counted, 42 of 100 steps")
        << counted << 42LL << 100LL << 0.0 << QStringLiteral("Вьюнета — 42 % (Esc — стоп)");
    QTest::newRow("counted, 999 of 1000 steps is not yet 100")
        << counted << 999LL << 1000LL << 0.0 << QStringLiteral("Вьюнета — 99 % (Esc — стоп)");
    QTest::newRow("counted, beyond 2^31 steps") << counted << (1LL << 40) << (1LL << 41) << 0.0
                                                << QStringLiteral("Вьюнета — 50 % (Esc — стоп)");
    QTest::newRow("timed, part of a second rounds up")
        << timed << 0LL << 0LL << 4.2 << QStringLiteral("Вьюнета — осталось 5 с (Esc — стоп)");
    QTest::newRow("timed, at its end")
        << timed << 0LL << 0LL << 0.0 << QStringLiteral("Вьюнета — осталось 0 с (Esc — стоп)");
    QTest::newRow("endless") << endless << 5LL << 0LL << 0.0
                             << QStringLiteral("Вьюнета — рисует… (Esc — стоп)");
}

void TestRunningPlot::progressTitle() {
    QFETCH(int, kind);
    QFETCH(qint64, drawn);
    QFETCH(qint64, all);
    QFETCH(double, secondsLeft);
    QFETCH(QString, title);
    PlotProgress p;
    p.kind = static_cast<PlotProgress::Kind>(kind);
    p.elapsed = 2;
    p.stepsDrawn = drawn;
    p.stepsInPlot = all;
    p.secondsLeft = secondsLeft;
    QCOMPARE(PlotActivity::progressTitle(QStringLiteral("Вьюнета"), p), title);
}

void TestRunningPlot::batchesBetweenPausesDrawTheSamePicture_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("variations");
    QTest::newRow("lines, one colour") << static_cast<int>(DrawStyle::Lines) << false;
    QTest::newRow("lines, varying colours") << static_cast<int>(DrawStyle::Lines) << true;
    QTest::newRow("circles, varying colours") << static_cast<int>(DrawStyle::Circles) << true;
    QTest::newRow("points, one colour") << static_cast<int>(DrawStyle::Points) << false;
}

// Drawn in batches with the window answering in between, a plot has the pixels and the end of
// the plot drawn in one go.
void TestRunningPlot::batchesBetweenPausesDrawTheSamePicture() {
    QFETCH(int, style);
    QFETCH(bool, variations);
    CurveSettings controls;
    controls.fixedRadius = 83;
    controls.rollingRadius = 31;
    controls.penDistance = 67;
    controls.paramStep = QStringLiteral("0.37");
    controls.circleRadius = QStringLiteral("3");
    controls.stepCount = QStringLiteral("1000000");
    controls.drawStyle = static_cast<DrawStyle>(style);
    controls.variationMode = variations ? ColourMode::Variations : ColourMode::OneColour;
    controls.colourBars = {17, 45, 88};

    int pauses = 0;
    const auto draw = [&](bool paused) {
        ImageSurface surface(400, 300);
        test::FakeClock clock; // every look at it takes a quarter of a second: small batches
        PlotRoutine routine(clock);
        if (paused)
            routine.setPauseHandler([&pauses](const PlotProgress&) { ++pauses; });
        routine.ris(controls, surface);
        return std::pair(surface.Image(), routine.stepsDrawn());
    };
    const auto [whole, wholeSteps] = draw(false);
    const auto [batched, batchedSteps] = draw(true);
    QCOMPARE(wholeSteps, 1000001);
    QCOMPARE(batchedSteps, 1000001);
    QVERIFY2(pauses >= 2, qPrintable(QString::number(pauses)));
    QVERIFY(whole == batched);
}

void TestRunningPlot::escapeStopsAnEndlessPlotAndKeepsItsPicture() {
    showWithLongPlot(QStringLiteral("9e999"));
    const Form1Controls& c = window_->controls();
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    c.Command4->click();
    QCOMPARE(plots.count(), 0); // the plot runs beside the window
    // Shown in the title once it has run for a while (every look at the fake clock takes a
    // quarter of a second).
    QTRY_VERIFY(window_->windowTitle() != QStringLiteral("Вьюнета"));
    c.Text8->setFocus();
    escape();
    QVERIFY2(plots.wait(3000), "Escape did not stop the plot");
    QVERIFY(inkPixels(window_->surface().Image()) > 100);
    // The picture is that of the steps drawn, and the controls keep what was typed.
    const qint64 drawn = window_->drawnWith().curve.stepCount.toLongLong();
    QVERIFY2(drawn > 0 && drawn < 100'000'000'000,
             qPrintable(window_->drawnWith().curve.stepCount));
    QCOMPARE(c.Text8->text(), QStringLiteral("9e999"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Вьюнета"));
}

void TestRunningPlot::titleShowsProgressAndReturnsAtTheEnd() {
    showWithLongPlot(QStringLiteral("50000000"));
    QStringList titles;
    connect(window_.get(), &QWidget::windowTitleChanged, this,
            [&titles](const QString& title) { titles.append(title); });
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    window_->controls().Command4->click();
    QVERIFY(plots.wait(10000));
    QVERIFY2(titles.size() >= 2, qPrintable(titles.join(u'|')));
    QCOMPARE(titles.last(), QStringLiteral("Вьюнета"));
    titles.removeLast();
    // Every look at the fake clock takes a quarter of a second: the title shows progress from
    // the first pause after half a second, rising.
    int last = -1;
    for (const QString& title : titles) {
        QVERIFY2(title.startsWith(QStringLiteral("Вьюнета — ")) &&
                     title.endsWith(QStringLiteral("% (Esc — стоп)")),
                 qPrintable(title));
        const int percent = title.section(u' ', 2, 2).toInt();
        QVERIFY2(percent >= last && percent <= 100, qPrintable(titles.join(u'|')));
        last = percent;
    }
}

void TestRunningPlot::switchTickedDuringAPlotShowsInTheTitleAtOnce_data() {
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QString>("title");
    QTest::newRow("drawing over, the plot going on")
        << false << QStringLiteral("Вьюнета — рисовать поверх");
    QTest::newRow("rolling inside, the plot drawn anew")
        << true << QStringLiteral("Вьюнета — круг катится внутри");
}

// A canvas menu switch ticked while a plot runs used to reach the title only when the plot
// ended: the plot's progress hid it.
void TestRunningPlot::switchTickedDuringAPlotShowsInTheTitleAtOnce() {
    QFETCH(bool, inside);
    QFETCH(QString, title);
    showWithLongPlot(QStringLiteral("9e999"));
    const Form1Controls& c = window_->controls();
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    c.Command4->click();
    const auto showsProgress = [this] {
        return window_->windowTitle().endsWith(QStringLiteral("(Esc — стоп)"));
    };
    QTRY_VERIFY_WITH_TIMEOUT(showsProgress(), 20000);
    (inside ? c.insideAction : c.overAction)->trigger();
    const QString shown = window_->windowTitle();
    QVERIFY2(shown == title || shown.startsWith(title + QStringLiteral(" — ")), qPrintable(shown));
    // The progress goes on showing with the switch, and the title keeps it after the end.
    QTRY_VERIFY_WITH_TIMEOUT(showsProgress(), 20000);
    QVERIFY2(window_->windowTitle().startsWith(title + QStringLiteral(" — ")),
             qPrintable(window_->windowTitle()));
    escape();
    QTRY_VERIFY_WITH_TIMEOUT(plots.count() == (inside ? 2 : 1), 20000);
    QCOMPARE(window_->windowTitle(), title);
}

// A close request used to be put off until the plot had ended, and the plot to end on it.
void TestRunningPlot::closeDuringAPlotEndsItAndWritesTheModels() {
    showWithLongPlot(QStringLiteral("9e999"));
    const Form1Controls& c = window_->controls();
    dialogs_.texts.push_back(QStringLiteral("Plot"));
    c.Command2->click(); // a model saved in this run
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    c.Command4->click();
    QVERIFY(window_->close());
    QCOMPARE(plots.count(), 1);
    QVERIFY(!window_->isVisible());
    QVERIFY(files_.files.value(QStringLiteral("Vyunet.dat")).contains("\"Plot\""));
}

void TestRunningPlot::newSizeEndsThePlotAndRedrawsAtThatSize() {
    showWithLongPlot(QStringLiteral("9e999"));
    QStringList stepsOfPlots;
    connect(window_.get(), &MainWindow::plotted, this,
            [this, &stepsOfPlots] { stepsOfPlots.append(window_->drawnWith().curve.stepCount); });
    const QSize bigger = window_->size() + QSize(64, 48);
    window_->controls().Command4->click();
    window_->resize(bigger);
    QTRY_COMPARE(window_->surface().Image().size(), bigger);
    // The first plot stopped at the new size; the second draws at that size until stopped.
    QCOMPARE(stepsOfPlots.size(), 1);
    QVERIFY2(stepsOfPlots[0] != QStringLiteral("9e999"), qPrintable(stepsOfPlots.join(u'|')));
    escape();
    QTRY_COMPARE(stepsOfPlots.size(), 2);
    QCOMPARE(window_->surface().Image().size(), bigger);
}

void TestRunningPlot::redrawDuringAPlotEndsItAndDrawsAnew_data() {
    QTest::addColumn<QString>("reaction");
    QTest::newRow("draw button") << QStringLiteral("Command4");
    QTest::newRow("radius bar drag, timed drawing unticked") << QStringLiteral("Slider2");
    QTest::newRow("colour bar drag") << QStringLiteral("HScroll1");
    QTest::newRow("curve colour swatch") << QStringLiteral("Picture1");
    QTest::newRow("background swatch") << QStringLiteral("Picture2");
}

// Every reaction that redraws ends the running plot at once and runs as after its end: the new
// plot starts from t = 0 with the settings of that moment.
void TestRunningPlot::redrawDuringAPlotEndsItAndDrawsAnew() {
    QFETCH(QString, reaction);
    showWithLongPlot(QStringLiteral("9e999"));
    const Form1Controls& c = window_->controls();
    c.Check1->setChecked(true);
    c.Text2->setText(QStringLiteral("999"));
    clock_ = test::FakeClock(0.01); // 999 seconds last a while
    QList<CurveSettings> ended;
    connect(window_.get(), &MainWindow::plotted, this,
            [this, &ended] { ended.append(window_->drawnWith().curve); });
    c.Command4->click();
    QTRY_VERIFY(window_->windowTitle() != QStringLiteral("Вьюнета"));
    const auto drag = [](QScrollBar* bar, int value) {
        bar->setSliderDown(true);
        bar->setSliderPosition(value);
        bar->setSliderDown(false);
    };
    if (reaction == QStringLiteral("Command4"))
        c.Command4->click();
    else if (reaction == QStringLiteral("Slider2"))
        drag(c.Slider2, 60);
    else if (reaction == QStringLiteral("HScroll1"))
        drag(c.HScroll1[1], 30);
    else if (reaction == QStringLiteral("Picture1"))
        emit c.Picture1->clicked();
    else
        emit c.Picture2->clicked();
    // The timed plot ended with the steps it drew.
    QCOMPARE(ended.size(), 1);
    QVERIFY2(ended[0].stepCount.toLongLong() > 0, qPrintable(ended[0].stepCount));
    // A scroll unticks timed drawing first; the new plot runs until stopped.
    const bool scrolled = reaction.startsWith(u'S') || reaction.startsWith(u'H');
    QCOMPARE(c.Check1->isChecked(), !scrolled);
    escape();
    QTRY_COMPARE(ended.size(), 2);
    if (reaction == QStringLiteral("Slider2"))
        QCOMPARE(ended[1].rollingRadius, 60);
}

// Typing only changes the text, which the next plot reads.
void TestRunningPlot::typingDuringAPlotIsKeptForTheNextPlot() {
    showWithLongPlot(QStringLiteral("9e999"));
    const Form1Controls& c = window_->controls();
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    c.Command4->click();
    c.Text8->setFocus();
    c.Text8->selectAll();
    QTest::keyClicks(c.Text8, QStringLiteral("3000"));
    QCOMPARE(plots.count(), 0);
    QCOMPARE(c.Text8->text(), QStringLiteral("3000"));
    escape();
    QVERIFY(plots.wait(3000));
    c.Command4->click();
    QVERIFY(plots.wait(3000));
    QCOMPARE(window_->drawnWith().curve.stepCount, QStringLiteral("3000"));
}

// The canvas shows the plot so far while the plot draws on: whole batches, never a blank.
void TestRunningPlot::canvasGrowsDuringAPlot() {
    showWithLongPlot(QStringLiteral("9e999"));
    const Form1Controls& c = window_->controls();
    c.Text4->setText(QStringLiteral("1e-6")); // a batch draws a little more of the curve
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    c.Command4->click();
    auto* canvas = window_->findChild<QWidget*>(QStringLiteral("DrawingSurface"));
    QVERIFY(canvas);
    // Pictures of different amounts of ink, none of them blank.
    QSet<int> seen;
    bool blank = false;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const int ink = inkPixels(canvas->grab().toImage());
            blank = blank || ink == 0;
            seen.insert(ink);
            return seen.size() >= 3;
        }(),
        20000);
    QVERIFY2(!blank, "a blank canvas during the plot");
    escape();
    QTRY_VERIFY_WITH_TIMEOUT(plots.count() >= 1, 20000);
}

void TestRunningPlot::vectorPictureOfALongPlotCanBeStopped_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("svg") << QStringLiteral("picture.svg");
    QTest::newRow("pdf") << QStringLiteral("picture.pdf");
    QTest::newRow("hpgl for a plotter") << QStringLiteral("picture.plt");
}

// A vector picture makes every step of the plots in the picture again: after an endless plot
// stopped by the user, thousands of millions of them, minutes during which the window was frozen
// and could not be stopped.
void TestRunningPlot::vectorPictureOfALongPlotCanBeStopped() {
    QFETCH(QString, name);
    stopEndlessPlotAfterAWhile();
    const Form1Controls& c = window_->controls();
    const qint64 drawn = window_->drawnWith().curve.stepCount.toLongLong();
    QVERIFY2(drawn > 10'000'000, qPrintable(window_->drawnWith().curve.stepCount));
    const QImage picture = window_->surface().Image();

    QTemporaryDir dir;
    dialogs_.saveFiles.push_back(dir.filePath(name));
    // The box that tells the picture is being saved takes Escape as the user's stop.
    QTimer escape;
    int boxes = 0;
    connect(&escape, &QTimer::timeout, this, [this, &boxes] {
        if (auto* box = window_->findChild<QProgressDialog*>(); box && box->isVisible()) {
            ++boxes;
            QTest::keyClick(box, Qt::Key_Escape);
        }
    });
    escape.start(50);
    c.Command5->click();
    QTRY_COMPARE(boxes, 1);
    QTRY_VERIFY(window_->findChild<QProgressDialog*>() == nullptr);
    escape.stop();
    QVERIFY(dialogs_.errors.empty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
    QCOMPARE(window_->surface().Image(), picture);
}

// The resize reaction clears the surface and its record, which the picture being saved reads on
// another thread: the new size gets its picture once the save has ended.
void TestRunningPlot::newSizeWhileAPictureIsSavedWaitsForTheSave() {
    stopEndlessPlotAfterAWhile();
    const QSize before = window_->surface().Image().size();
    const QSize bigger = window_->size() + QSize(64, 48);
    QTemporaryDir dir;
    dialogs_.saveFiles.push_back(dir.filePath(QStringLiteral("picture.svg")));
    QSize duringSave;
    QTimer resize;
    connect(&resize, &QTimer::timeout, this, [&] {
        auto* box = window_->findChild<QProgressDialog*>();
        if (!box || !box->isVisible() || duringSave.isValid())
            return;
        window_->resize(bigger);
        QCoreApplication::processEvents();
        duringSave = window_->surface().Image().size();
        window_->controls().Text8->setText(QStringLiteral("1000")); // the redraw then ends
        QTest::keyClick(box, Qt::Key_Escape);
    });
    resize.start(50);
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    window_->controls().Command5->click();
    QTRY_COMPARE(plots.count(), 1);
    resize.stop();
    QCOMPARE(duringSave, before);
    QCOMPARE(window_->surface().Image().size(), bigger);
}

// A picture written into a pipe whose reader does not read used to hold the window in the
// write: no repaint, no close, and the session's models never written.
void TestRunningPlot::closeDuringAWriteStuckInAPipeWritesTheModels() {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.bmp"));
    QVERIFY(test::makeFifo(pipe));
    test::SleepingFifoReader reader(pipe);
    QVERIFY(reader.open());
    showWithLongPlot(QStringLiteral("1000"));
    dialogs_.texts.push_back(QStringLiteral("Plot"));
    window_->controls().Command2->click(); // a model saved in this run
    dialogs_.saveFiles.push_back(pipe);
    dialogs_.yesNo.push_back(true); // the pipe is there: replace it
    window_->controls().Command5->click();
    // Far more than a pipe holds: the write is stuck until the reader reads.
    QTRY_VERIFY(window_->findChild<QProgressDialog*>() != nullptr);
    QVERIFY(!reader.woken());
    QVERIFY(window_->close());
    QVERIFY(!reader.woken());
    QVERIFY(files_.files.value(QStringLiteral("Vyunet.dat")).contains("\"Plot\""));
    QVERIFY(dialogs_.errors.empty());
}

// An endless plot that runs until stopped, as a user would let it: it draws many millions of
// steps.
void TestRunningPlot::stopEndlessPlotAfterAWhile() {
    showWithLongPlot(QStringLiteral("9e999"));
    // Long segments that come back only after many steps: the default curve's repeat at once,
    // and its steps are made again for a vector picture before the saving box would show.
    const Form1Controls& c = window_->controls();
    c.Slider1->setValue(120);
    c.Slider2->setValue(37);
    c.Slider3->setValue(200);
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    window_->controls().Command4->click();
    QTimer::singleShot(slowBuild ? 5000 : 500, this, [this] { escape(); });
    QVERIFY(plots.wait(slowBuild ? 20000 : 5000));
}

QTEST_MAIN(TestRunningPlot)
#include "tst_runningplot.moc"
