// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Fakes.h"
#include "support/TestFiles.h"
#include "ui/ColourSwatch.h"
#include "ui/EditHistory.h"
#include "ui/Form1Controls.h"
#include "ui/ModelCommands.h"
#include "ui/Twips.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>

using namespace vyuneta;

namespace {

// Checks the undo history without the main window, on real controls and model commands with fake
// dialogs and files. A test changes a control or a model through Fixture, which reports plots,
// drags, plain changes and model changes to EditHistory; undo and redo come back through the hooks
// to restore controls, draw again, or insert and remove a model. The tests then compare the
// captured controls, the number of plots and the contents of the model file. A change that draws
// nothing is recorded only after events have been processed, hence settle().
const QString modelFile = QStringLiteral("Vyunet.dat");

QStringList entriesOf(const QComboBox* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->itemText(i);
    return names;
}

// The controls of the window on a plain widget, with the model commands and the history wired
// as the window wires them: every plot notes itself first, every model change is recorded.
struct Fixture {
    // Parent of the controls, so it has to be declared before them.
    QWidget window;
    Form1Controls c = buildForm1Controls(&window, Twips{});
    test::FakeDialogs dialogs;
    test::FakeFiles files = test::FakeFiles::holding(modelFile, test::fixture("three-records.dat"));
    std::unique_ptr<ModelCommands> models;
    std::unique_ptr<EditHistory> history;
    int plots = 0;

    Fixture() {
        // Reads the controls each time it is called, so a saved model gets the values of that
        // moment. The text boxes are passed on as typed, without being turned into numbers.
        const auto settings = [this] {
            CurveSettings s;
            s.fixedRadius = c.Slider1->value();
            s.rollingRadius = c.Slider2->value();
            s.penDistance = c.Slider3->value();
            s.paramStep = c.Text4->text();
            s.scaleNumerator = c.Text5->text();
            s.scaleDenominator = c.Text6->text();
            s.stepCount = c.Text8->text();
            return s;
        };
        models = std::make_unique<ModelCommands>(c, dialogs, files, settings, [this] { ris(); });
        // The hooks in order: read the controls, write them back, draw, insert a model, remove a
        // model. The last two act on the model table directly, so undoing a delete or a save asks
        // the user nothing.
        history = std::make_unique<EditHistory>(
            EditHooks{[this] { return captureControls(c); },
                      [this](const ControlState& s) { restoreControls(s, c); }, [this] { ris(); },
                      [this](int i, const ModelRow& m) { models->insertModel(i, m); },
                      [this](int i) { models->removeModel(i); }});
        // Set only after both objects exist, since it passes the changes of one to the other. A
        // delete also reports which entry was picked before, so that undo can pick it again.
        models->setChangeListener([this](const ModelCommands::Change& change) {
            if (change.saved)
                history->modelSaved(change.index, change.model);
            else
                history->modelDeleted(change.index, change.model, change.pickedBefore);
        });
        // Loaded before the history starts, so the opening list of models is the starting state
        // and not a step to undo.
        models->loadModelFile();
        history->start();
    }
    void ris() {
        // Noted before it is counted, and also for plots that undo and redo ask for, so the
        // history itself has to tell those apart from the user's changes.
        history->notePlot();
        ++plots;
    }
    // Draws at each position, as a moving thumb does; beginDrag() and endDrag() make one step of
    // these plots.
    void drag(QScrollBar* bar, std::initializer_list<int> positions) {
        history->beginDrag();
        for (int value : positions) {
            bar->setValue(value);
            ris();
        }
        history->endDrag();
    }
    // A change that draws nothing is recorded once its reaction has ended.
    void settle() { QCoreApplication::processEvents(); }
};

using Change = std::function<void(Fixture&)>;

} // namespace

// Lets Qt Test keep a function in a data column and hand it back through QFETCH.
Q_DECLARE_METATYPE(Change)

class TestEditHistory : public QObject {
    Q_OBJECT
private slots:
    void undoAndRedoRedrawAsTheChangeDid_data();
    void undoAndRedoRedrawAsTheChangeDid();
    void oneDragOfAThumbIsOneStep();
    void textsTypedSinceTheLastPlotAreUndoneFirst();
    void undoneDeleteBringsTheModelBackToItsPlace_data();
    void undoneDeleteBringsTheModelBackToItsPlace();
    void undoneSaveTakesTheModelAway();
};

// In the rows marked true the change itself leads to a plot; the others only call noteChange().
// Undo and redo must follow suit and draw only where the change did.
void TestEditHistory::undoAndRedoRedrawAsTheChangeDid_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("redraws");
    QTest::newRow("radius bar dragged") << Change([](Fixture& f) {
        f.drag(f.c.Slider2, {1, 2, 3});
    }) << true;
    // The arrow moves the value without a beginDrag(), so this step rests on noteChange() alone.
    QTest::newRow("radius bar's arrow clicked") << Change([](Fixture& f) {
        f.c.Slider1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        f.history->noteChange();
    }) << false;
    QTest::newRow("colour bar dragged") << Change([](Fixture& f) {
        f.drag(f.c.HScroll1[1], {40, 41});
    }) << true;
    QTest::newRow("curve colour picked") << Change([](Fixture& f) {
        f.c.Picture1->setColour(Colour::fromRgb(200, 10, 10));
        f.ris();
    }) << true;
    QTest::newRow("drawing style chosen") << Change([](Fixture& f) {
        f.c.Option3->setChecked(true);
        f.history->noteChange();
    }) << false;
    QTest::newRow("colour variations chosen") << Change([](Fixture& f) {
        f.c.Option5->setChecked(true);
        f.history->noteChange();
    }) << false;
    QTest::newRow("timed drawing ticked") << Change([](Fixture& f) {
        f.c.Check1->setChecked(true);
        f.history->noteChange();
    }) << false;
    QTest::newRow("circle rolling inside, then drawn") << Change([](Fixture& f) {
        f.c.insideAction->setChecked(true);
        f.ris();
    }) << true;
    QTest::newRow("drawing over switched on") << Change([](Fixture& f) {
        f.c.overAction->setChecked(true);
        f.history->noteChange();
    }) << false;
    QTest::newRow("step typed, then drawn") << Change([](Fixture& f) {
        f.c.Text4->setText(QStringLiteral("0.3"));
        f.ris();
    }) << true;
    // The plot of this row comes from the model command itself, through the drawing callback given
    // to it in the fixture.
    QTest::newRow("model applied") << Change([](Fixture& f) { f.models->combo1Click(1); }) << true;
}

void TestEditHistory::undoAndRedoRedrawAsTheChangeDid() {
    QFETCH(Change, change);
    QFETCH(bool, redraws);
    Fixture f;
    const ControlState before = captureControls(f.c);
    change(f);
    // Lets a change without a plot be recorded; before this the history may not hold its step yet.
    f.settle();
    const ControlState after = captureControls(f.c);
    // Guards the row itself: a change that altered nothing would make the comparisons after undo
    // and redo meaningless.
    QVERIFY(after != before);
    QCOMPARE(f.history->steps(), 1);
    const int plots = f.plots;
    f.history->undo();
    QCOMPARE(captureControls(f.c), before);
    QCOMPARE(f.plots, plots + (redraws ? 1 : 0));
    f.history->redo();
    QCOMPARE(captureControls(f.c), after);
    // Counted from before the undo: one plot for the undo and one for the redo, or none at all.
    QCOMPARE(f.plots, plots + (redraws ? 2 : 0));
    // Undo and redo are no changes of their own.
    f.settle();
    QCOMPARE(f.history->steps(), 1);
    // The history is back where the change left it, with one step to undo and nothing to redo.
    QVERIFY(f.history->canUndo() && !f.history->canRedo());
}

void TestEditHistory::oneDragOfAThumbIsOneStep() {
    Fixture f;
    f.drag(f.c.Slider1, {10, 20, 30});
    f.drag(f.c.Slider1, {40, 50});
    // Five positions and five plots, but two steps: the first undo goes back to 30, where the
    // first drag ended, and the second to the starting value 1.
    QCOMPARE(f.history->steps(), 2);
    f.history->undo();
    QCOMPARE(f.c.Slider1->value(), 30);
    f.history->undo();
    QCOMPARE(f.c.Slider1->value(), 1);
    QVERIFY(!f.history->canUndo());
}

void TestEditHistory::textsTypedSinceTheLastPlotAreUndoneFirst() {
    Fixture f;
    f.drag(f.c.Slider3, {7});
    f.c.Text8->setText(QStringLiteral("999"));
    QCOMPARE(f.history->steps(), 1); // typing alone is no step yet
    const int plots = f.plots;
    f.history->undo();
    // The undo takes back the unplotted text and leaves the drag alone; the drag goes only with
    // the next undo.
    QCOMPARE(f.c.Text8->text(), QStringLiteral("200"));
    QCOMPARE(f.c.Slider3->value(), 7);
    QCOMPARE(f.plots, plots); // drawn with neither text
    f.history->undo();
    QCOMPARE(f.c.Slider3->value(), 0);
}

// Both ends of the list and its middle, as putting a model back at the first or last place is
// where an index can go wrong.
void TestEditHistory::undoneDeleteBringsTheModelBackToItsPlace_data() {
    QTest::addColumn<int>("picked");
    QTest::newRow("first") << 0;
    QTest::newRow("middle") << 1;
    QTest::newRow("last") << 2;
}

void TestEditHistory::undoneDeleteBringsTheModelBackToItsPlace() {
    QFETCH(int, picked);
    Fixture f;
    const QByteArray file = f.files.files.value(modelFile);
    const QList<ModelRow> models = f.models->table().models();
    const QStringList names = entriesOf(f.c.Combo1);
    // The delete command works on the picked entry, and this index is also what the undo must pick
    // again.
    f.c.Combo1->setCurrentIndex(picked);
    f.dialogs.yesNo.push_back(true);
    f.models->command3Click();
    QCOMPARE(f.models->table().modelCount(), 2);
    f.history->undo();
    // The table and the list are compared separately: the one holds the models, the other shows
    // their names, and both have to get the model back at the same place.
    QCOMPARE(f.models->table().models(), models);
    QCOMPARE(entriesOf(f.c.Combo1), names);
    QCOMPARE(f.c.Combo1->currentIndex(), picked);
    f.history->redo();
    QCOMPARE(f.models->table().modelCount(), 2);
    // After the redone delete no entry is picked, as the one that was picked is gone.
    QCOMPARE(f.c.Combo1->currentIndex(), -1);
    f.history->undo();
    // The table is the file's again: the close leaves the file as it was.
    f.models->writeModelFile();
    QCOMPARE(f.files.files.value(modelFile), file);
}

void TestEditHistory::undoneSaveTakesTheModelAway() {
    Fixture f;
    const QByteArray file = f.files.files.value(modelFile);
    // Picked so that the undo has a selection to restore: saving adds a fourth entry, and taking
    // it away must lead back to index 1.
    f.c.Combo1->setCurrentIndex(1);
    f.dialogs.texts.push_back(QStringLiteral("Новая"));
    f.models->command2Click();
    QCOMPARE(entriesOf(f.c.Combo1).size(), 4);
    f.history->undo();
    QCOMPARE(entriesOf(f.c.Combo1).size(), 3);
    QCOMPARE(f.c.Combo1->currentIndex(), 1);
    f.history->redo();
    QCOMPARE(entriesOf(f.c.Combo1).last(), QStringLiteral("Новая"));
    // Rows count from 0, so row 3 is the fourth model, saved behind the three of the fixture.
    QCOMPARE(f.models->table().row(3).modelName, QStringLiteral("Новая"));
    f.history->undo();
    // Written after the last undo, so the bytes show that the saved model left nothing behind in
    // the table.
    f.models->writeModelFile();
    QCOMPARE(f.files.files.value(modelFile), file);
}

QTEST_MAIN(TestEditHistory)
#include "tst_edithistory.moc"
