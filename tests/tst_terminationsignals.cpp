// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/Clock.h"
#include "files/QtFileAccess.h"
#include "models/ModelFileFormat.h"
#include "models/ModelTable.h"
#include "platform/QtDialogs.h"
#include "platform/TerminationSignals.h"
#include "support/Fakes.h"
#include "support/FileNodes.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "ui/MainWindow.h"
#include "ui/ModelsAtExit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace vyuneta;
using test::contents;
using test::fixture;

// A forked copy of this test ends by exit() with the threads and caches of the whole test
// process; the leak checker of the sanitizer build would report them and turn the exit into an
// abort. It stays on for the test process itself.
namespace {
bool forkedChild = false;
}
extern "C" int __lsan_is_turned_off() {
    return forkedChild ? 1 : 0;
}

namespace {

// Sees whether a dialog was still open when the window got its close.
class CloseWatch final : public QObject {
public:
    bool closed = false;
    bool dialogOpenAtClose = false;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            closed = true;
            dialogOpenAtClose = QApplication::activeModalWidget() != nullptr;
        }
        return false;
    }
};

void signalRows() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

} // namespace

class TestTerminationSignals : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void signalClosesTheOpenDialogThenTheWindow_data();
    void signalClosesTheOpenDialogThenTheWindow();
    void signalEndsTheProgramWritingTheModels_data();
    void signalEndsTheProgramWritingTheModels();
    void signalEndsARunningPlotAndTheWindow_data();
    void signalEndsARunningPlotAndTheWindow();
    void signalDuringTheRetryBoxLeavesTheModelsInARescueFile();
    void signalDuringAWriteStuckInAPipeWritesTheModels();
    void lostDisplayDuringAStuckWriteWritesTheModels();
};

void TestTerminationSignals::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestTerminationSignals::signalClosesTheOpenDialogThenTheWindow_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("SIGTERM in the yes/no question") << SIGTERM << "question";
    QTest::newRow("SIGINT in the text prompt") << SIGINT << "prompt";
    QTest::newRow("SIGHUP in the retry question") << SIGHUP << "retry";
}

void TestTerminationSignals::signalClosesTheOpenDialogThenTheWindow() {
    QFETCH(int, signal);
    QFETCH(QString, dialog);
    test::FakeClock clock;
    test::FakeDialogs fakeDialogs;
    test::FakePrinter printer;
    test::FakeFiles files = test::FakeFiles::holding(QStringLiteral("Vyunet.dat"), {});
    TerminationSignals endSignals;
    MainWindow window(Services{fakeDialogs, clock, printer, files});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    fakeDialogs.texts.push_back(QStringLiteral("до сигнала"));
    window.controls().Command2->click();

    // The program's own dialogs, as the user would see them.
    QtDialogs dialogs(&window);
    CloseWatch watch;
    window.installEventFilter(&watch);
    QTimer::singleShot(0, this, [signal] { std::raise(signal); });
    QTimer::singleShot(5000, this, [] { // the test's own way out
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    bool answer = true;
    if (dialog == QLatin1String("question"))
        answer = dialogs.askYesNo(QStringLiteral("Удалить?"), QStringLiteral("Подтвердите"));
    else if (dialog == QLatin1String("retry"))
        answer = dialogs.askRetry(QStringLiteral("Ещё раз?"), QStringLiteral("Сохранение"));
    else
        answer = !dialogs.textPrompt(QStringLiteral("Имя"), QStringLiteral("Сохранение")).isNull();
    QVERIFY(!answer); // closed as cancelled
    QVERIFY(watch.closed);
    QVERIFY(!watch.dialogOpenAtClose);
    QVERIFY(!window.isVisible());
    QCOMPARE(files.files.value(QStringLiteral("Vyunet.dat")),
             QByteArray("\"\xe4\xee \xf1\xe8\xe3\xed\xe0\xeb\xe0\",\"1\",\"0\",\"0\",\"0.5\",\"1\","
                        "\"1\",\"200\",\"\"\r\n"));
}

void TestTerminationSignals::signalEndsTheProgramWritingTheModels_data() {
    signalRows();
}

void TestTerminationSignals::signalEndsTheProgramWritingTheModels() {
    QFETCH(int, signal);
    QTemporaryDir folder;
    const QString dataFile = folder.filePath(QStringLiteral("Vyunet.dat"));
    QProcess program;
    program.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VYUNETA_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    // The default file appears when the window loads the models, after the handlers are in
    // place. A run that changed nothing then leaves the file as it is on disk, here as an
    // editor changed it meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dataFile), 20000);
    QFile edited(dataFile);
    QVERIFY(edited.open(QIODevice::WriteOnly));
    edited.write(fixture("three-records.dat"));
    edited.close();
    ::kill(static_cast<pid_t>(program.processId()), signal);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QFile written(dataFile);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), fixture("three-records.dat"));
}

void TestTerminationSignals::signalEndsARunningPlotAndTheWindow_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("timed");
    QTest::newRow("SIGTERM in a 9e999-step plot") << SIGTERM << false;
    QTest::newRow("SIGHUP in a 9e999-step plot") << SIGHUP << false;
    QTest::newRow("SIGINT in a 999-second timed plot") << SIGINT << true;
    QTest::newRow("SIGTERM in a 999-second timed plot") << SIGTERM << true;
}

// A signal during a plot ends the plot and the window, writing the models.
void TestTerminationSignals::signalEndsARunningPlotAndTheWindow() {
    QFETCH(int, signal);
    QFETCH(bool, timed);
    SteadyClock clock;
    test::FakeDialogs dialogs;
    test::FakePrinter printer;
    const QString dataFile = QStringLiteral("Vyunet.dat");
    test::FakeFiles files = test::FakeFiles::holding(dataFile, fixture("three-records.dat"));
    TerminationSignals endSignals;
    MainWindow window(Services{dialogs, clock, printer, files});
    QVERIFY(test::showAndPlot(window));
    // A model saved, then the file taken away: the close must write it again.
    dialogs.texts.push_back(QStringLiteral("новая"));
    window.controls().Command2->click();
    files.files.remove(dataFile);
    if (timed) {
        window.controls().Text2->setText(QStringLiteral("999"));
        window.controls().Check1->setChecked(true);
    } else {
        window.controls().Text8->setText(QStringLiteral("9e999"));
    }
    QSignalSpy plots(&window, &MainWindow::plotted);
    window.controls().Command4->click(); // returns at once, the plot running
    // Running long enough to show its progress.
    QTRY_VERIFY(window.windowTitle() != QStringLiteral("Вьюнета"));
    QCOMPARE(plots.count(), 0);
    ::kill(::getpid(), signal);
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 1000);
    QCOMPARE(plots.count(), 1);
    QCOMPARE(window.modelTable().modelCount(), 4);
    QCOMPARE(files.files.value(dataFile), *writeModelRecords(window.modelTable().models()));
}

// The text prompt answered from a script, the retry box the program's own, as the user sees it.
class RealRetryBox final : public Dialogs {
public:
    explicit RealRetryBox(QWidget* parent) : real_(parent) {}
    test::FakeDialogs scripted;

    std::optional<Colour> chooseColour(Colour current) override {
        return scripted.chooseColour(current);
    }
    QString textPrompt(const QString& prompt, const QString& title) override {
        return scripted.textPrompt(prompt, title);
    }
    bool askYesNo(const QString& message, const QString& title) override {
        return scripted.askYesNo(message, title);
    }
    bool askYesNoDefaultNo(const QString& message, const QString& title) override {
        return scripted.askYesNoDefaultNo(message, title);
    }
    SaveChoice chooseSaveFile(const SaveChooserSettings& settings) override {
        return scripted.chooseSaveFile(settings);
    }
    void showError(const QString& message, const QString& title) override {
        scripted.showError(message, title);
    }
    bool askRetry(const QString& message, const QString& title) override {
        ++retryBoxes;
        return real_.askRetry(message, title);
    }
    int retryBoxes = 0;

private:
    QtDialogs real_;
};

// The model file cannot be written at close (it is a link into a folder that is gone): the
// models of the run go to a rescue file before the box that offers to try again opens, and a
// signal that closes the box ends the run as unsaved, the models in that file.
void TestTerminationSignals::signalDuringTheRetryBoxLeavesTheModelsInARescueFile() {
    QTemporaryDir folder;
    QVERIFY(QFile::link(QStringLiteral("gone/Vyunet.dat"), folder.filePath("Vyunet.dat")));
    const QString rescueFolder = folder.filePath(QStringLiteral("data/vyuneta"));
    const QByteArray previousData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.filePath(QStringLiteral("data"))));
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(folder.path());
    SteadyClock clock;
    test::FakePrinter printer;
    QtFileAccess files;
    TerminationSignals endSignals;
    RealRetryBox dialogs(nullptr);
    MainWindow window(Services{dialogs, clock, printer, files});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    dialogs.scripted.texts.push_back(QStringLiteral("до сигнала"));
    window.controls().Command2->click();
    const auto rescued = [&] {
        return QDir(rescueFolder).entryList({QStringLiteral("Vyunet-unsaved-*.dat")});
    };
    // Sent once the box is open: the rescue file is there by then.
    QStringList keptWhileAsked;
    QTimer::singleShot(200, this, [&] {
        keptWhileAsked = rescued();
        std::raise(SIGTERM);
    });
    QTimer::singleShot(10000, this, [] { // the test's own way out
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    window.close();
    QDir::setCurrent(previousFolder);
    if (previousData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", previousData);
    QCOMPARE(dialogs.retryBoxes, 1);
    QCOMPARE(keptWhileAsked.size(), 1);
    QCOMPARE(rescued(), keptWhileAsked);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.exitStatus(), 1);
    QCOMPARE(contents(rescueFolder + u'/' + keptWhileAsked.value(0)),
             *writeModelRecords(window.modelTable().models()));
}

// The picture goes into a pipe whose reader does not read: the write is stuck, and a signal
// still ends the run with the session's model in the file.
void TestTerminationSignals::signalDuringAWriteStuckInAPipeWritesTheModels() {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.bmp"));
    QVERIFY(test::makeFifo(pipe));
    test::SleepingFifoReader reader(pipe);
    QVERIFY(reader.open());
    test::WindowFixture fixture;
    TerminationSignals endSignals;
    MainWindow& window = fixture.open();
    QVERIFY(test::showAndPlot(window));
    fixture.dialogs.texts.push_back(QStringLiteral("до сигнала"));
    window.controls().Command2->click();
    fixture.dialogs.saveFiles.push_back(pipe);
    fixture.dialogs.yesNo.push_back(true); // the pipe is there: write into it
    window.controls().Command5->click();   // a bitmap far larger than a pipe holds
    QTRY_VERIFY(window.findChild<QProgressDialog*>() != nullptr);
    std::raise(SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 5000);
    QVERIFY(!reader.woken());
    QVERIFY(fixture.files.files.value(QStringLiteral("Vyunet.dat"))
                .contains(*writeModelRecords({window.modelTable().row(0)})));
    QCOMPARE(window.exitStatus(), 0);
}

// Qt ends the program with exit(1) when the display goes; a thread of the process may then be
// stuck in a write. The task that writes the models runs all the same.
void TestTerminationSignals::lostDisplayDuringAStuckWriteWritesTheModels() {
    QTemporaryDir dir;
    const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
    const QByteArray written = QFile::encodeName(dir.filePath(QStringLiteral("models")));
    QVERIFY(test::makeFifo(QFile::decodeName(pipe)));
    test::SleepingFifoReader reader(QFile::decodeName(pipe));
    QVERIFY(reader.open());
    const pid_t child = ::fork();
    if (child == 0) {
        forkedChild = true;
        const ModelsAtExit atExit([&written] {
            const int fd = ::open(written.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            (void)!::write(fd, "models", 6);
            ::close(fd);
        });
        int opened[2];
        if (::pipe(opened) != 0)
            ::_exit(3);
        std::thread([&pipe, &opened] {
            const int fd = ::open(pipe.constData(), O_WRONLY | O_CLOEXEC);
            (void)!::write(opened[1], "o", 1);
            const QByteArray picture(1 << 20, 'x');
            (void)!::write(fd, picture.constData(), picture.size()); // stuck: no one reads
        }).detach();
        char byte = 0;
        (void)!::read(opened[0], &byte, 1);
        std::exit(1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 1);
    QCOMPARE(contents(QFile::decodeName(written)), QByteArray("models"));
    QVERIFY(!reader.woken());
}

QTEST_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
