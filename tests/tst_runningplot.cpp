// SPDX-License-Identifier: GPL-3.0-or-later
// The window while a plot runs: Escape stops it, a close request or a new size ends it and is
// carried out after it, the user's other input is ignored, and the title tells how far it is.

#include "curve/PlotRoutine.h"
#include "engine/ImageSurface.h"
#include "support/Fakes.h"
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

// Ends a plot that nothing else ends, through the stop flag of a termination signal, so that a
// plot deaf to the window fails its test instead of running for ever.
class Watchdog {
public:
    explicit Watchdog(MainWindow& window) : window_(window) {
        window_.setPlotStopFlag(&fired_);
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (!done_.wait_for(lock, std::chrono::seconds(3), [this] { return finished_; }))
                fired_.store(true);
        });
    }
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
        window_.setPlotStopFlag(nullptr);
    }
    bool fired() const { return fired_.load(); }

private:
    MainWindow& window_;
    std::atomic<bool> fired_{false};
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

void postKey(QWidget* target, Qt::Key key) {
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

void postClick(QWidget* target) {
    const QPointF centre = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(centre);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QCoreApplication::postEvent(
            target, new QMouseEvent(type, centre, global, Qt::LeftButton, buttons, Qt::NoModifier));
    }
}

int inkPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != qRgb(255, 255, 255);
    return count;
}

} // namespace

class TestRunningPlot : public QObject {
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
    void closeRequestEndsThePlotThenClosesWritingTheModels();
    void newSizeEndsThePlotAndRedrawsAtThatSize();
    void clicksDuringAPlotAreIgnoredNotKept();
    void vectorPictureOfALongPlotCanBeStopped_data();
    void vectorPictureOfALongPlotCanBeStopped();

private:
    void showWithLongPlot(const QString& steps);

    test::FakeClock clock_;
    test::FakeDialogs dialogs_;
    test::FakePrinter printer_;
    test::FakeFiles files_;
    std::unique_ptr<MainWindow> window_;
};

void TestRunningPlot::init() {
    dialogs_ = test::FakeDialogs{};
    files_ = test::FakeFiles::holding(QStringLiteral("Vyunet.dat"), {});
    window_ = std::make_unique<MainWindow>(Services{dialogs_, clock_, printer_, files_});
}

void TestRunningPlot::cleanup() {
    window_.reset();
}

// A curve with many pixels, A = B = C = 50, the steps not yet drawn.
void TestRunningPlot::showWithLongPlot(const QString& steps) {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    const Form1Controls& c = window_->controls();
    for (QScrollBar* bar : {c.Slider1, c.Slider2, c.Slider3})
        bar->setValue(50);
    c.Text8->setText(steps);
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
        << counted << 42LL << 100LL << 0.0 << QStringLiteral("Вьюнета — 42 %");
    QTest::newRow("counted, 999 of 1000 steps is not yet 100")
        << counted << 999LL << 1000LL << 0.0 << QStringLiteral("Вьюнета — 99 %");
    QTest::newRow("counted, beyond 2^31 steps")
        << counted << (1LL << 40) << (1LL << 41) << 0.0 << QStringLiteral("Вьюнета — 50 %");
    QTest::newRow("timed, part of a second rounds up")
        << timed << 0LL << 0LL << 4.2 << QStringLiteral("Вьюнета — осталось 5 с");
    QTest::newRow("timed, at its end")
        << timed << 0LL << 0LL << 0.0 << QStringLiteral("Вьюнета — осталось 0 с");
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
    postKey(c.Command4, Qt::Key_Escape);
    {
        Watchdog watchdog(*window_);
        c.Command4->click();
        QVERIFY2(!watchdog.fired(), "Escape did not stop the plot");
    }
    QCOMPARE(plots.count(), 1);
    QVERIFY(!window_->plotRunning());
    QVERIFY(inkPixels(window_->surface().Image()) > 100);
    // The picture is that of the steps drawn, and the controls keep what was typed.
    const qint64 drawn = window_->drawnWith().curve.stepCount.toLongLong();
    QVERIFY2(drawn > 0 && drawn < 100'000'000, qPrintable(window_->drawnWith().curve.stepCount));
    QCOMPARE(c.Text8->text(), QStringLiteral("9e999"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Вьюнета"));
}

void TestRunningPlot::titleShowsProgressAndReturnsAtTheEnd() {
    showWithLongPlot(QStringLiteral("50000000"));
    QStringList titles;
    connect(window_.get(), &QWidget::windowTitleChanged, this,
            [&titles](const QString& title) { titles.append(title); });
    window_->controls().Command4->click();
    QVERIFY2(titles.size() >= 3, qPrintable(titles.join(u'|')));
    QCOMPARE(titles.last(), QStringLiteral("Вьюнета"));
    titles.removeLast();
    // Every look at the fake clock takes a quarter of a second: the title shows progress from
    // the first pause after one second, rising.
    int last = -1;
    for (const QString& title : titles) {
        QVERIFY2(title.startsWith(QStringLiteral("Вьюнета — ")) && title.endsWith(u'%'),
                 qPrintable(title));
        const int percent = title.section(u' ', 2, 2).toInt();
        QVERIFY2(percent >= last && percent <= 100, qPrintable(titles.join(u'|')));
        last = percent;
    }
}

void TestRunningPlot::closeRequestEndsThePlotThenClosesWritingTheModels() {
    showWithLongPlot(QStringLiteral("9e999"));
    const Form1Controls& c = window_->controls();
    dialogs_.texts.push_back(QStringLiteral("Plot"));
    c.Command2->click(); // a model saved in this run
    MainWindow* window = window_.get();
    QMetaObject::invokeMethod(
        window, [window] { window->close(); }, Qt::QueuedConnection);
    {
        Watchdog watchdog(*window_);
        c.Command4->click();
        QVERIFY2(!watchdog.fired(), "the close request did not end the plot");
    }
    // The close comes after the reaction that started the plot has ended.
    QVERIFY(window_->isVisible());
    QTRY_VERIFY(!window_->isVisible());
    QVERIFY(files_.files.value(QStringLiteral("Vyunet.dat")).contains("\"Plot\""));
}

void TestRunningPlot::newSizeEndsThePlotAndRedrawsAtThatSize() {
    showWithLongPlot(QStringLiteral("2000000"));
    QStringList stepsOfPlots;
    connect(window_.get(), &MainWindow::plotted, this,
            [this, &stepsOfPlots] { stepsOfPlots.append(window_->drawnWith().curve.stepCount); });
    MainWindow* window = window_.get();
    const QSize bigger = window_->size() + QSize(64, 48);
    QMetaObject::invokeMethod(
        window, [window, bigger] { window->resize(bigger); }, Qt::QueuedConnection);
    {
        Watchdog watchdog(*window_);
        window_->controls().Command4->click();
        QVERIFY(!watchdog.fired());
    }
    // The first plot stopped at the new size; the second drew it whole at that size.
    QCOMPARE(stepsOfPlots.size(), 2);
    QVERIFY2(stepsOfPlots[0] != QStringLiteral("2000000"), qPrintable(stepsOfPlots.join(u'|')));
    QCOMPARE(stepsOfPlots[1], QStringLiteral("2000000"));
    QCOMPARE(window_->surface().Image().size(), bigger);
}

void TestRunningPlot::clicksDuringAPlotAreIgnoredNotKept() {
    showWithLongPlot(QStringLiteral("9e999"));
    const Form1Controls& c = window_->controls();
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    postClick(c.Command2); // save a model: would ask for its name
    postClick(c.Command4); // a second plot
    postKey(c.Command4, Qt::Key_Return);
    postKey(c.Command4, Qt::Key_Escape);
    {
        Watchdog watchdog(*window_);
        c.Command4->click();
        QVERIFY(!watchdog.fired());
    }
    QCoreApplication::processEvents();
    QCOMPARE(plots.count(), 1);
    QVERIFY(dialogs_.prompts.empty());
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
    showWithLongPlot(QStringLiteral("9e999"));
    const Form1Controls& c = window_->controls();
    {
        // The plot runs until stopped, as a user would let it.
        std::atomic<bool> stopPlot{false};
        window_->setPlotStopFlag(&stopPlot);
        std::jthread stopper([&stopPlot] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            stopPlot = true;
        });
        c.Command4->click();
        window_->setPlotStopFlag(nullptr);
    }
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
    escape.stop();
    QCOMPARE(boxes, 1);
    QVERIFY(dialogs_.errors.empty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
    QCOMPARE(window_->surface().Image(), picture);
    QVERIFY(window_->findChild<QProgressDialog*>() == nullptr);
}

QTEST_MAIN(TestRunningPlot)
#include "tst_runningplot.moc"
