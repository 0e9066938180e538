// SPDX-License-Identifier: GPL-3.0-or-later
// What a resize, a close, a termination signal, a lost display, a new plot and a save do while
// the window is idle, plots, saves a picture or closes.

#include "ui/WindowState.h"

#include <QTest>

using namespace vyuneta;

Q_DECLARE_METATYPE(WindowState::Activity)
Q_DECLARE_METATYPE(WindowState::Request)
Q_DECLARE_METATYPE(WindowState::Answer)

namespace {

using Activity = WindowState::Activity;
using Request = WindowState::Request;
using Answer = WindowState::Answer;

// The answers, built from the names of what they do.
struct Does {
    Answer a;
    Does& endPlot() { return a.endPlot = true, *this; }
    Does& stopSave() { return a.stopSave = true, *this; }
    Does& layout() { return a.layout = true, *this; }
    Does& redraw() { return a.redraw = true, *this; }
    Does& redrawAfterSave() { return a.redrawAfterSave = true, *this; }
    Does& save() { return a.save = true, *this; }
    Does& writeModelsAndClose() { return a.writeModels = a.close = true, *this; }
    operator Answer() const { return a; }
};

const char* nameOf(const Answer& a) {
    static QByteArray text;
    text = QByteArray(a.endPlot ? "endPlot " : "") + (a.stopSave ? "stopSave " : "") +
           (a.layout ? "layout " : "") + (a.redraw ? "redraw " : "") +
           (a.redrawAfterSave ? "redrawAfterSave " : "") + (a.save ? "save " : "") +
           (a.writeModels ? "writeModels " : "") + (a.close ? "close" : "");
    return text.isEmpty() ? "nothing" : text.constData();
}

} // namespace

class TestWindowState : public QObject {
    Q_OBJECT
private slots:
    void answer_data();
    void answer();
    void closingStaysClosing();
};

void TestWindowState::answer_data() {
    QTest::addColumn<Activity>("activity");
    QTest::addColumn<Request>("request");
    QTest::addColumn<Answer>("expected");
    const Answer closes = Does().writeModelsAndClose();
    const Answer plotCloses = Does().endPlot().writeModelsAndClose();
    const Answer saveCloses = Does().stopSave().writeModelsAndClose();

    QTest::newRow("idle: a resize lays out and redraws")
        << Activity::Idle << Request::Resize << Answer(Does().layout().redraw());
    QTest::newRow("idle: a close writes the models") << Activity::Idle << Request::Close << closes;
    QTest::newRow("idle: a signal closes")
        << Activity::Idle << Request::TerminationSignal << closes;
    QTest::newRow("idle: a lost display writes the models")
        << Activity::Idle << Request::DisplayLost << closes;
    QTest::newRow("idle: a new plot draws")
        << Activity::Idle << Request::NewPlot << Answer(Does().redraw());
    QTest::newRow("idle: a save saves") << Activity::Idle << Request::Save << Answer(Does().save());

    QTest::newRow("plotting: a resize ends the plot and redraws at the new size")
        << Activity::Plotting << Request::Resize << Answer(Does().endPlot().layout().redraw());
    // Was put off until the plot had ended, which the plot learnt only at its next pause.
    QTest::newRow("plotting: close during a plot ends it and writes the models")
        << Activity::Plotting << Request::Close << plotCloses;
    QTest::newRow("plotting: a signal ends the plot and closes")
        << Activity::Plotting << Request::TerminationSignal << plotCloses;
    QTest::newRow("plotting: a lost display ends the plot and writes the models")
        << Activity::Plotting << Request::DisplayLost << plotCloses;
    QTest::newRow("plotting: a new plot ends the running one first")
        << Activity::Plotting << Request::NewPlot << Answer(Does().endPlot().redraw());
    QTest::newRow("plotting: a save takes the picture as the plot ends")
        << Activity::Plotting << Request::Save << Answer(Does().endPlot().save());

    // The redraw cleared the record of the plots that the saving thread read.
    QTest::newRow("saving: resize during a save lays out and redraws after it")
        << Activity::Saving << Request::Resize << Answer(Does().layout().redrawAfterSave());
    // The close only looked at the plot: the window went while its save still read it.
    QTest::newRow("saving: close during a save stops it and writes the models")
        << Activity::Saving << Request::Close << saveCloses;
    // The write held the window, whose models were never written.
    QTest::newRow("saving: signal during a stuck write stops the save and writes the models")
        << Activity::Saving << Request::TerminationSignal << saveCloses;
    QTest::newRow("saving: a lost display stops the save and writes the models")
        << Activity::Saving << Request::DisplayLost << saveCloses;
    QTest::newRow("saving: a new plot waits for the save")
        << Activity::Saving << Request::NewPlot << Answer(Does().redrawAfterSave());
    QTest::newRow("saving: a second save is not started")
        << Activity::Saving << Request::Save << Answer{};

    for (const Request request : {Request::Resize, Request::Close, Request::TerminationSignal,
                                  Request::DisplayLost, Request::NewPlot, Request::Save}) {
        QTest::addRow("closing: request %d does nothing", static_cast<int>(request))
            << Activity::Closing << request << Answer{};
    }
}

void TestWindowState::answer() {
    QFETCH(Activity, activity);
    QFETCH(Request, request);
    QFETCH(Answer, expected);
    const Answer got = WindowState::answer(activity, request);
    if (!(got == expected)) {
        const QByteArray message = QByteArray("got ") + nameOf(got);
        QFAIL(QByteArray(message + ", expected " + nameOf(expected)).constData());
    }
}

// Once it has closed, nothing moves the window out of Closing: a reaction that resumes after its
// dialog was closed by the signal starts no plot.
void TestWindowState::closingStaysClosing() {
    WindowState state;
    state.set(Activity::Plotting);
    QVERIFY(state.take(Request::Close).writeModels);
    QCOMPARE(state.activity(), Activity::Closing);
    QVERIFY(!state.take(Request::NewPlot).redraw);
    QVERIFY(!state.take(Request::Close).writeModels);
    QCOMPARE(state.activity(), Activity::Closing);
}

QTEST_MAIN(TestWindowState)
#include "tst_windowstate.moc"
