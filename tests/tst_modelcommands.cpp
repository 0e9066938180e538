// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/PlotSettings.h"
#include "engine/ImageSurface.h"
#include "files/QtFileAccess.h"
#include "models/ModelFileFormat.h"
#include "models/ModelTable.h"
#include "support/Fakes.h"
#include "support/FileNodes.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>

using namespace vyuneta;
using test::FakeClock;
using test::FakeDialogs;
using test::FakeFiles;
using test::FakePrinter;
using test::fixture;

namespace {

// Drives loading, saving, applying, deleting and the rewrite on closing through the main window's
// own controls. Most tests hand start() an in-memory file store, which must be ready before the
// window opens, then queue the dialog answers, click, and compare the list, the model table, the
// recorded dialogs and the stored bytes. Edits stay in the table until the window closes, so file
// contents are compared after close(). One test uses real files instead, to meet failures that
// come from the file system itself.
const QString dataFile = QStringLiteral("Vyunet.dat");
const QString savePrompt = QStringLiteral("Введите название этого вьюнета");
const QString deleteQuestion = QStringLiteral("Вы уверены что хотите удалить этот вьюнет?");

// Expected bytes come from the program's own writer, so these tests check which rows are stored,
// while the fixture files pin the format itself. The result is dereferenced at once, so pass only
// rows that the writer accepts.
QByteArray fileOf(const QList<ModelRow>& rows) {
    return *writeModelRecords(rows);
}

QStringList entries(const QComboBox* list) {
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->itemText(i);
    return result;
}

// Rows a, b, c with the spare values sa, sb, sc.
QList<ModelRow> abc() {
    // Each field differs from row to row, so a field left behind or moved to the wrong row shows
    // up in a comparison. The spares are named after their first rows, which lets a test tell
    // whether a spare travelled with its model.
    return {ModelRow{"a", "10", "20", "30", "0.1", "1", "2", "100", "sa"},
            ModelRow{"b", "11", "21", "31", "0.2", "3", "4", "200", "sb"},
            ModelRow{"c", "12", "22", "32", "0.3", "5", "6", "300", "sc"}};
}

} // namespace

// The window, the fakes and the fixture are members inherited from WindowTest and shared by the
// tests below, so each test depends on cleanup() and start() to replace what the one before it
// left.
class TestModelCommands : public test::WindowTest {
    Q_OBJECT
private slots:
    void cleanup();

    void loadFillsTheListInFileOrderWithNothingPicked();
    void unchangedModelsAreRewrittenByteForByte();
    void firstRunShowsTheDefaultModel();
    void tooManyRecordsAreKeptInTheBackup();
    void pipeAsTheModelFileIsToldOnceAndLeftAlone();

    void saveStoresTheControlsAndKeepsTheSelection();
    void saveRefused_data();
    void saveRefused();
    void sameNameTwiceGivesTwoModels();

    void applySetsTheControlsAndDrawsOnce();
    void applyLeavesTimedDrawingOn();
    void applyReadsHandEditedScrollValues_data();
    void applyReadsHandEditedScrollValues();

    void deleteMovesModelsUpAndLeavesSpares_data();
    void deleteMovesModelsUpAndLeavesSpares();
    void deleteAnsweredNoChangesNothing();
    void deleteWithNothingPickedAsksNothing();
    void deleteInAFullTableThenSaveAgain();

    void failedRewriteOffersToTryAgain();
    void failedRewriteGivenUpStillCloses();
    void closeThatCannotWriteKeepsTheModelsInARescueFile_data();
    void closeThatCannotWriteKeepsTheModelsInARescueFile();
    void overflowOfAMergeGoesToTheRescueFile();

private:
    void start(FakeFiles files);
    void pick(int index);
};

// Qt Test calls this after each test function and each data row, also after a failure. The window
// goes first because it works with dialogs_; the fresh FakeDialogs then drops unused answers and
// recorded boxes. The files need no reset here, as start() replaces them.
void TestModelCommands::cleanup() {
    window_.reset();
    dialogs_ = FakeDialogs{};
}

void TestModelCommands::start(FakeFiles files) {
    // The files must be in place before open(), because the window loads its models while it is
    // being opened.
    files_ = std::move(files);
    fixture_.open();
    // The spy is made before show(), so the first drawing cannot slip past it. Waiting for that
    // drawing keeps it out of the counts that tests take later with spies of their own.
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTRY_VERIFY(plots.count() >= 1);
}

// The user's pick in the list, as the list reports it.
void TestModelCommands::pick(int index) {
    QComboBox* list = window_->controls().Combo1;
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    list->setCurrentIndex(index);
    // setCurrentIndex() alone does not emit activated(), which Qt keeps for a choice made by the
    // user, so the signal is sent by hand.
    emit list->activated(index);
    // Returns once a drawing has been reported, so that the caller may look at the controls and
    // the surface straight away. Without a drawing the pick fails here after the timeout.
    QTRY_VERIFY(plots.count() >= 1);
}

void TestModelCommands::loadFillsTheListInFileOrderWithNothingPicked() {
    start(FakeFiles::holding(dataFile, fixture("three-records.dat")));
    const QComboBox* list = window_->controls().Combo1;
    QCOMPARE(entries(list),
             (QStringList{QStringLiteral("Кардиоида"), QStringLiteral("Астра, вторая"),
                          QStringLiteral("Ёлка № 3")}));
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(window_->modelTable().modelCount(), 3);
    // Loading a readable file must not write anything.
    QCOMPARE(files_.writes, std::vector<QString>{});
}

void TestModelCommands::pipeAsTheModelFileIsToldOnceAndLeftAlone() {
    FakeFiles files;
    // A special file is described by a reason instead of contents; that reason has to turn up in
    // the error box.
    files.specials.insert(dataFile, QStringLiteral("это канал (FIFO), а не обычный файл"));
    start(std::move(files));
    QCOMPARE(dialogs_.errors.size(), std::size_t{1});
    QCOMPARE(dialogs_.errors[0].title, QStringLiteral("Загрузка моделей"));
    QVERIFY2(dialogs_.errors[0].text.contains(QStringLiteral("/somewhere/Vyunet.dat")) &&
                 dialogs_.errors[0].text.contains(QStringLiteral("канал")),
             qPrintable(dialogs_.errors[0].text));
    // The default model is offered although nothing could be loaded. Unlike on a first run, it
    // must not be written to the file, neither at the start nor on closing, which the empty list
    // of writes shows.
    QCOMPARE(entries(window_->controls().Combo1), QStringList{QStringLiteral("Простой")});
    QVERIFY(window_->close());
    QCOMPARE(files_.writes, std::vector<QString>{});
    QCOMPARE(dialogs_.errors.size(), std::size_t{1});
}

void TestModelCommands::unchangedModelsAreRewrittenByteForByte() {
    start(FakeFiles::holding(dataFile, fixture("three-records.dat")));
    // A pick copies a model into the controls but must leave the table alone, so closing
    // afterwards gives back the same bytes and makes no backup.
    pick(1);
    QVERIFY(window_->close());
    QCOMPARE(files_.files.value(dataFile), fixture("three-records.dat"));
    QVERIFY(!files_.files.contains(QStringLiteral("Vyunet.dat.bak")));
}

void TestModelCommands::firstRunShowsTheDefaultModel() {
    start(FakeFiles{});
    QCOMPARE(entries(window_->controls().Combo1), QStringList{QStringLiteral("Простой")});
    // The default file is already there before the window closes: on a first run it is written at
    // the start.
    QCOMPARE(files_.files.value(dataFile), fixture("default.dat"));
    QVERIFY(window_->close());
    QCOMPARE(files_.files.value(dataFile), fixture("default.dat"));
}

void TestModelCommands::tooManyRecordsAreKeptInTheBackup() {
    QList<ModelRow> rows;
    // One row more than the table holds: 202 records against 201 places, so the last one, named
    // 201, does not get into the list.
    for (int i = 0; i < 202; ++i)
        rows << ModelRow{QString::number(i), "1", "2", "3", "0.5", "1", "1", "200", "x"};
    start(FakeFiles::holding(dataFile, fileOf(rows)));
    QCOMPARE(window_->controls().Combo1->count(), 201);
    pick(0);
    dialogs_.yesNo.push_back(true);
    window_->controls().Command3->click();
    QVERIFY(window_->close());
    QCOMPARE(files_.files.value(QStringLiteral("Vyunet.dat.bak")), fileOf(rows));
    // Deleting model 0 from the loaded 0 to 200 leaves 1 to 200, which is rows.mid(1, 200). Record
    // 201 survives only in the backup, which holds all 202 as they were read. The spares are all
    // "x", so their staying in place on a delete does not affect the comparison.
    QCOMPARE(files_.files.value(dataFile), fileOf(rows.mid(1, 200)));
    QVERIFY(dialogs_.retries.empty());
}

void TestModelCommands::saveStoresTheControlsAndKeepsTheSelection() {
    // Deleting b leaves a and c in rows 0 and 1; row 2 then holds no model but keeps sc, and
    // the new model takes that row with that spare.
    start(FakeFiles::holding(dataFile, fileOf(abc())));
    const Form1Controls& c = window_->controls();
    pick(1);
    // The answer has to be queued before the click, because the question is asked and answered
    // while click() runs.
    dialogs_.yesNo.push_back(true);
    c.Command3->click();
    QCOMPARE(c.Combo1->currentIndex(), -1);
    c.Slider1->setValue(120);
    c.Slider2->setValue(0);
    c.Slider3->setValue(500);
    c.Text4->setText(QStringLiteral("0.5"));
    c.Text5->setText(QStringLiteral("1"));
    c.Text6->setText(QStringLiteral("1"));
    c.Text8->setText(QStringLiteral("200"));
    // A known text is set by hand, so that the check after the save can tell that saving leaves
    // the tool tip alone.
    c.Combo1->setToolTip(QStringLiteral("c"));
    dialogs_.texts.push_back(QStringLiteral("  Новый, с пробелами "));
    // Made after the controls were changed, so it counts from the save on; saving must not draw.
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    c.Command2->click();
    QCOMPARE(dialogs_.prompts.size(), std::size_t{1});
    QCOMPARE(dialogs_.prompts[0].text, savePrompt);
    QCOMPARE(dialogs_.prompts[0].title, QStringLiteral("Сохранение"));
    QCOMPARE(entries(c.Combo1), (QStringList{"a", "c", QStringLiteral("  Новый, с пробелами ")}));
    QCOMPARE(c.Combo1->currentIndex(), -1);
    QCOMPARE(c.Combo1->toolTip(), QStringLiteral("c"));
    QCOMPARE(plots.count(), 0);
    // The seven values come from the controls as text, and the name keeps its leading and trailing
    // blanks. Only the spare "sc" is older: it belongs to row 2, not to the model that was there.
    QCOMPARE(window_->modelTable().row(2), (ModelRow{QStringLiteral("  Новый, с пробелами "), "120",
                                                     "0", "500", "0.5", "1", "1", "200", "sc"}));
    QVERIFY(dialogs_.errors.empty());
    QVERIFY(window_->close());
    QCOMPARE(files_.files.value(dataFile), fileOf(window_->modelTable().models()));
}

void TestModelCommands::saveRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text4");
    QTest::addColumn<int>("models");
    QTest::addColumn<QString>("message"); // empty: the save ends silently
    // A null name stands for a cancelled prompt. It must add no model and show no error box,
    // unlike the rows below.
    QTest::newRow("cancelled prompt") << QString() << "0.5" << 1 << QString();
    QTest::newRow("name with a double quote")
        << QStringLiteral("Сказал \"да\"") << "0.5" << 1
        << QStringLiteral("Название модели содержит двойную кавычку");
    QTest::newRow("name with a line end")
        << QStringLiteral("две\nстроки") << "0.5" << 1 << QStringLiteral("перевод строки");
    QTest::newRow("name outside Windows-1251")
        << QStringLiteral("花") << "0.5" << 1
        << QStringLiteral("символ «花», которого нет в кодировке Windows-1251");
    // The name is fine here; it is the text of the step box that cannot be stored.
    QTest::newRow("step with a double quote")
        << QStringLiteral("шаг") << "1\"" << 1 << QStringLiteral("Шаг содержит двойную кавычку");
    // With 201 models each row of the table is taken, so there is no place for another.
    QTest::newRow("table full") << QStringLiteral("ещё одна") << "0.5" << 201
                                << QStringLiteral("Список моделей полон");
}

void TestModelCommands::saveRefused() {
    QFETCH(QString, name);
    QFETCH(QString, text4);
    QFETCH(int, models);
    QFETCH(QString, message);
    QList<ModelRow> rows;
    for (int i = 0; i < models; ++i)
        rows << ModelRow{QString::number(i), "1", "2", "3", "0.5", "1", "1", "200", "s"};
    start(FakeFiles::holding(dataFile, fileOf(rows)));
    const Form1Controls& c = window_->controls();
    c.Text4->setText(text4);
    dialogs_.texts.push_back(name);
    c.Command2->click();
    // The name is asked for in every case, even when the step or a full table will refuse the save
    // afterwards.
    QCOMPARE(dialogs_.prompts.size(), std::size_t{1});
    QCOMPARE(c.Combo1->count(), models);
    QCOMPARE(window_->modelTable().modelCount(), models);
    if (message.isEmpty()) {
        QVERIFY(dialogs_.errors.empty());
    } else {
        QCOMPARE(dialogs_.errors.size(), std::size_t{1});
        QVERIFY2(dialogs_.errors[0].text.contains(message), qPrintable(dialogs_.errors[0].text));
        QVERIFY(dialogs_.errors[0].text.contains(QStringLiteral("не сохранена")));
    }
    QVERIFY(window_->close());
    // A refused save must leave nothing behind in the table, so closing stores the same rows that
    // were loaded.
    QCOMPARE(files_.files.value(dataFile), fileOf(rows));
}

void TestModelCommands::sameNameTwiceGivesTwoModels() {
    // A file that exists but is empty gives an empty list, whereas a missing file gives the
    // default model. The two saves therefore land in rows 0 and 1.
    start(FakeFiles::holding(dataFile, {}));
    const Form1Controls& c = window_->controls();
    dialogs_.texts = {QStringLiteral("Двойник"), QStringLiteral("Двойник")};
    c.Command2->click();
    // Changed between the saves so that the second model can be told from the first; names need
    // not be unique.
    c.Text8->setText(QStringLiteral("5"));
    c.Command2->click();
    QCOMPARE(entries(c.Combo1),
             (QStringList{QStringLiteral("Двойник"), QStringLiteral("Двойник")}));
    QCOMPARE(c.Combo1->currentIndex(), -1);
    QCOMPARE(window_->modelTable().row(1).cycleCount, QStringLiteral("5"));
}

void TestModelCommands::applySetsTheControlsAndDrawsOnce() {
    start(FakeFiles::holding(dataFile, fixture("three-records.dat")));
    const Form1Controls& c = window_->controls();
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    pick(0);
    QCOMPARE(c.Slider1->value(), 50);
    QCOMPARE(c.Slider2->value(), 50);
    QCOMPARE(c.Slider3->value(), 50);
    QCOMPARE(c.Text4->text(), QStringLiteral("0,5"));
    QCOMPARE(c.Text8->text(), QStringLiteral("1000"));
    QCOMPARE(c.Combo1->toolTip(), QStringLiteral("Кардиоида"));
    // The pick changes three sliders and several text boxes, yet all of that must end in a single
    // drawing.
    QCOMPARE(plots.count(), 1);
    PlotSettings drawn;
    double seconds = 0;
    // Reads the settings that the last drawing used, not what the controls show now, so this
    // proves that the picked values reached the curve.
    readPlotSettings(window_->drawnWith().curve, drawn, seconds);
    QCOMPARE(drawn.fixedRadius, 50);
    QCOMPARE(drawn.stepCount, 1000.0);
    // The step keeps its decimal comma in the box and draws as 0.5.
    QCOMPARE(drawn.paramStep, 0.5);
    // Empty texts are copied as they are; an empty radius reads as 0, held within range.
    pick(2);
    QCOMPARE(c.Slider1->value(), 1);
    QCOMPARE(c.Slider2->value(), 7);
    QCOMPARE(c.Slider3->value(), 33);
    QCOMPARE(c.Text4->text(), QString());
    QCOMPARE(c.Text5->text(), QStringLiteral("2"));
    QCOMPARE(c.Text6->text(), QStringLiteral("3"));
    QCOMPARE(c.Text8->text(), QString());
    QCOMPARE(c.Combo1->toolTip(), QStringLiteral("Ёлка № 3"));
    // The count runs on from the first pick, so 2 means one more drawing.
    QCOMPARE(plots.count(), 2);
}

void TestModelCommands::applyLeavesTimedDrawingOn() {
    start(FakeFiles::holding(dataFile, fixture("default.dat")));
    const Form1Controls& c = window_->controls();
    // Timed drawing is switched on before the pick. Applying a model must neither clear the box
    // nor leave AutoRedraw on, and it still reports one drawing.
    c.Check1->setChecked(true);
    c.Text2->setText(QStringLiteral("0"));
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    pick(0);
    QVERIFY(c.Check1->isChecked());
    QVERIFY(!window_->surface().AutoRedraw());
    QCOMPARE(plots.count(), 1);
    QCOMPARE(c.Slider1->value(), 50);
}

void TestModelCommands::applyReadsHandEditedScrollValues_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("slider1"); // range 1 to 500
    QTest::addColumn<int>("slider2"); // range 0 to 500
    QTest::addColumn<bool>("inside"); // B is negative: the circle rolls inside
    QTest::newRow("whole number with blanks") << " 42 " << 42 << 42 << false;
    // A value halfway between two whole numbers goes to the even one: 12.5 gives 12 and 13.5 gives
    // 14. Plain rounding up would give 13 for the first.
    QTest::newRow("half rounds to even, down") << "12.5" << 12 << 12 << false;
    QTest::newRow("half rounds to even, up") << "13.5" << 14 << 14 << false;
    QTest::newRow("trailing text is ignored") << "77px" << 77 << 77 << false;
    QTest::newRow("decimal comma, half rounds to even, up") << "13,5" << 14 << 14 << false;
    QTest::newRow("decimal comma, above the half") << "20,7" << 21 << 21 << false;
    // The first slider cannot go below 1, so -3 is held at 1. The second takes the size of the
    // number, 3, and the sign goes into the inside setting.
    QTest::newRow("negative is held at the minimum; B inside") << "-3" << 1 << 3 << true;
    QTest::newRow("too large is held at the maximum") << "900" << 500 << 500 << false;
    // 1e400 is beyond the range of a double, yet it must end at the maximum like any number that
    // is too large, not be read as 0.
    QTest::newRow("huge exponent") << "1e400" << 500 << 500 << false;
    // Text without a number counts as 0, which the second slider can show and the first raises to
    // its minimum of 1.
    QTest::newRow("no number reads as 0") << "abc" << 1 << 0 << false;
}

void TestModelCommands::applyReadsHandEditedScrollValues() {
    QFETCH(QString, text);
    QFETCH(int, slider1);
    QFETCH(int, slider2);
    QFETCH(bool, inside);
    start(FakeFiles::holding(
        dataFile, fileOf({ModelRow{"hand", text, text, "5", "0.5", "1", "1", "200", ""}})));
    pick(0);
    QCOMPARE(window_->controls().Slider1->value(), slider1);
    QCOMPARE(window_->controls().Slider2->value(), slider2);
    QCOMPARE(window_->controls().Slider3->value(), 5);
    QCOMPARE(window_->controls().insideAction->isChecked(), inside);
}

void TestModelCommands::deleteMovesModelsUpAndLeavesSpares_data() {
    QTest::addColumn<int>("picked");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("first of three") << 0 << QStringList{"b", "c"};
    QTest::newRow("last moves nothing") << 2 << QStringList{"a", "b"};
}

void TestModelCommands::deleteMovesModelsUpAndLeavesSpares() {
    QFETCH(int, picked);
    QFETCH(QStringList, names);
    start(FakeFiles::holding(dataFile, fileOf(abc())));
    const Form1Controls& c = window_->controls();
    pick(picked);
    // The picture and the slider are noted before the delete, which must change the list only: the
    // drawn curve and the controls stay as the deleted model left them.
    const QImage before = window_->surface().Image();
    const int slider1 = c.Slider1->value();
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    dialogs_.yesNo.push_back(true);
    c.Command3->click();
    QCOMPARE(dialogs_.questions.size(), std::size_t{1});
    QCOMPARE(dialogs_.questions[0].text, deleteQuestion);
    QCOMPARE(dialogs_.questions[0].title, QStringLiteral("Подтвердите"));
    QCOMPARE(entries(c.Combo1), names);
    QCOMPARE(c.Combo1->currentIndex(), -1);
    // The tool tip goes on naming the deleted model, whose values the controls still hold.
    QCOMPARE(c.Combo1->toolTip(), abc()[picked].modelName);
    QCOMPARE(plots.count(), 0);
    QCOMPARE(c.Slider1->value(), slider1);
    QCOMPARE(window_->surface().Image(), before);
    QVERIFY(window_->close());
    // Fields 0 to 7 moved up; every row kept its spare.
    QList<ModelRow> expected;
    // Collects the remaining rows in the order of names. They still carry their first spares,
    // which the lines after the loop replace.
    for (const QString& name : names)
        for (const ModelRow& row : abc())
            if (row.modelName == name)
                expected << row;
    // With a deleted, b and c move up to rows 0 and 1 but take over the spares sa and sb of those
    // rows. With c deleted nothing moves, and the same two spares are right again. Spare sc is not
    // written, as row 2 no longer holds a model.
    expected[0].spare = QStringLiteral("sa");
    expected[1].spare = QStringLiteral("sb");
    QCOMPARE(files_.files.value(dataFile), fileOf(expected));
}

void TestModelCommands::deleteAnsweredNoChangesNothing() {
    start(FakeFiles::holding(dataFile, fileOf(abc())));
    pick(1);
    dialogs_.yesNo.push_back(false);
    window_->controls().Command3->click();
    QCOMPARE(dialogs_.questions.size(), std::size_t{1});
    QCOMPARE(window_->controls().Combo1->count(), 3);
    // After a No the model stays picked, whereas a completed delete ends with nothing picked.
    QCOMPARE(window_->controls().Combo1->currentIndex(), 1);
    QCOMPARE(window_->modelTable().modelCount(), 3);
}

void TestModelCommands::deleteWithNothingPickedAsksNothing() {
    start(FakeFiles::holding(dataFile, fileOf(abc())));
    // A Yes is waiting, so if the question were asked by mistake, the delete would go through and
    // the model count would show it too.
    dialogs_.yesNo.push_back(true);
    window_->controls().Command3->click();
    QVERIFY(dialogs_.questions.empty());
    QCOMPARE(window_->modelTable().modelCount(), 3);
}

void TestModelCommands::deleteInAFullTableThenSaveAgain() {
    QList<ModelRow> rows;
    for (int i = 0; i < 201; ++i)
        rows << ModelRow{QString::number(i),          "1", "2", "3", "0.5", "1", "1", "200",
                         QStringLiteral("s%1").arg(i)};
    start(FakeFiles::holding(dataFile, fileOf(rows)));
    const Form1Controls& c = window_->controls();
    // Row 100 holds the model named 100. Once it is deleted, 101 moves up into its place and the
    // last row, 200, becomes free.
    pick(100);
    dialogs_.yesNo.push_back(true);
    c.Command3->click();
    QCOMPARE(c.Combo1->count(), 200);
    QCOMPARE(c.Combo1->itemText(100), QStringLiteral("101"));
    dialogs_.texts.push_back(QStringLiteral("последняя"));
    c.Command2->click();
    QVERIFY(dialogs_.errors.empty());
    QCOMPARE(c.Combo1->count(), 201);
    QCOMPARE(window_->modelTable().row(200).modelName, QStringLiteral("последняя"));
    // The new model goes into the freed last row and takes the spare s200, which the delete left
    // there.
    QCOMPARE(window_->modelTable().row(200).spare, QStringLiteral("s200"));
}

void TestModelCommands::failedRewriteOffersToTryAgain() {
    start(FakeFiles::holding(dataFile, fileOf(abc())));
    dialogs_.texts.push_back(QStringLiteral("новая"));
    window_->controls().Command2->click();
    // The failure is queued after the save, since that only changes the table. The first write on
    // closing uses it up, and the second, after the Yes to trying again, succeeds.
    files_.writeFailures.push_back(QStringLiteral("не хватает места на диске"));
    dialogs_.retryAnswers.push_back(true);
    QVERIFY(window_->close());
    QCOMPARE(dialogs_.retries.size(), std::size_t{1});
    const QString message = dialogs_.retries[0].text;
    QVERIFY2(message.contains(QStringLiteral("/somewhere/Vyunet.dat")), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("не хватает места на диске")));
    QVERIFY(message.contains(QStringLiteral("Повторить попытку?")));
    QCOMPARE(files_.files.value(dataFile), fileOf(window_->modelTable().models()));
    // The three loaded models and the new one: the failed attempt loses nothing from the table.
    QCOMPARE(window_->modelTable().modelCount(), 4);
}

void TestModelCommands::failedRewriteGivenUpStillCloses() {
    start(FakeFiles::holding(dataFile, fileOf(abc())));
    pick(0);
    dialogs_.yesNo.push_back(true);
    window_->controls().Command3->click();
    // Both attempts fail: the first is answered with another try, the second by giving up.
    files_.writeFailures = {QStringLiteral("ошибка записи"), QStringLiteral("ошибка записи")};
    dialogs_.retryAnswers = {true, false};
    QVERIFY(window_->close());
    QVERIFY(!window_->isVisible());
    QCOMPARE(dialogs_.retries.size(), std::size_t{2});
    // The file keeps all three models although one was deleted in the table, so a failed write
    // leaves the old contents whole.
    QCOMPARE(files_.files.value(dataFile), fileOf(abc()));
    // Closing again does not write again.
    window_->close();
    QCOMPARE(dialogs_.retries.size(), std::size_t{2});
    // Failed attempts are recorded as writes too, so 2 stands for the two from the first close and
    // none from the second.
    QCOMPARE(files_.writes.size(), std::size_t{2});
}

void TestModelCommands::closeThatCannotWriteKeepsTheModelsInARescueFile_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("reason"); // in the box
    QTest::newRow("full disk (a tmpfs of the test's own)") << "full"
                                                           << "не хватает места";
    QTest::newRow("read-only file (chmod 444)") << "readonly"
                                                << "только для чтения";
    QTest::newRow("file with a second hard link: not parted from it") << "linked"
                                                                      << "жёсткие ссылки";
    QTest::newRow("folder deleted while the window ran: the box names it") << "deleted"
                                                                           << "нет папки «";
}

void TestModelCommands::closeThatCannotWriteKeepsTheModelsInARescueFile() {
    QFETCH(QString, cause);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work"));
    const QString data = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("work")));
    // Declared after dir, so it is destroyed before dir removes the folder that it is mounted on.
    std::optional<test::TinyDisk> disk;
    if (cause == u"full") {
        disk.emplace(work, 64);
        if (!disk->mounted())
            QSKIP("mounting a tmpfs of the test's own needs root");
    }
    const QByteArray original = fixture("three-records.dat");
    const QString file = work + QStringLiteral("/Vyunet.dat");
    {
        // The inner block closes the file, so its bytes are on disk before the window reads it.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    // The rescue file goes below XDG_DATA_HOME, so the variable points into the temporary folder
    // and the user's own data stays out of the test. The old value is kept to be put back.
    const QByteArray previousData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    const QString previous = QDir::currentPath();
    // The window looks for the model file in the current folder, so this must come before the
    // window is made.
    QVERIFY(QDir::setCurrent(work));
    QtFileAccess files;
    std::optional<MainWindow> window;
    // Built by hand instead of through start(), because this test needs the real file access; the
    // dialogs, clock and printer are still the fakes.
    window.emplace(Services{dialogs_, clock_, printer_, files});
    // Adding a model makes the table differ from the file, so closing has something to write and
    // something to lose.
    dialogs_.texts.push_back(QStringLiteral("новая"));
    window->controls().Command2->click();
    QCOMPARE(window->modelTable().modelCount(), 4);
    const QByteArray models = fileOf(window->modelTable().models());

    // The obstacle is set up only now, after the window has loaded its models without trouble.
    if (cause == u"full") {
        QFile filler(work + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // Writes until the disk takes no more. The flush is needed because QFile buffers, and a
        // write could seem to succeed without reaching the disk.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    } else if (cause == u"readonly") {
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0444) == 0);
    } else if (cause == u"linked") {
        // This one is a symbolic link, which does not add to the file's link count. The call to
        // ::link() below makes the second hard link that the case is about.
        QVERIFY(QFile::link(file, dir.filePath(QStringLiteral("elsewhere.lnk"))));
        QVERIFY(::link(QFile::encodeName(file).constData(),
                       QFile::encodeName(dir.filePath(QStringLiteral("other.dat"))).constData()) ==
                0);
    } else if (cause == u"deleted") {
        // The folder is still the current one of this process when it is removed, so the window
        // has nowhere to write on closing.
        QVERIFY(QDir(work).removeRecursively());
    }
    window->close();
    // The folder and the variable are put back before the checks, since a failed check returns
    // from the function at once.
    QDir::setCurrent(previous);
    // A null value means that the variable was not set at all. One that was set but empty is not
    // null and is put back as empty.
    if (previousData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", previousData);

    QCOMPARE(dialogs_.retries.size(), std::size_t{1});
    const QString box = dialogs_.retries[0].text;
    QVERIFY2(box.contains(reason), qPrintable(box));
    if (cause == u"deleted")
        QVERIFY2(box.contains(QStringLiteral("«%1»").arg(work)), qPrintable(box));
    else
        QCOMPARE(QFileInfo(file).size(), original.size()); // the old file whole
    // Part of the name varies, so the file is looked for by pattern. The count is checked before
    // rescued[0] is used.
    const QStringList rescued =
        QDir(data + QStringLiteral("/vyuneta")).entryList({QStringLiteral("Vyunet-unsaved-*.dat")});
    QCOMPARE(rescued.size(), 1);
    const QString rescue = data + QStringLiteral("/vyuneta/") + rescued[0];
    QVERIFY2(box.contains(rescue), qPrintable(box));
    QFile kept(rescue);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The rescue file holds the whole table, the three old models and the new one, not just what
    // was added.
    QCOMPARE(kept.readAll(), models);
    // Both names lead to the same file, so the old bytes under the other name show that nothing
    // was written through it.
    if (cause == u"linked") {
        QFile other(dir.filePath(QStringLiteral("other.dat")));
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), original);
    }
}

// Two windows that each filled the table: the second to close cannot fit its new model.
void TestModelCommands::overflowOfAMergeGoesToTheRescueFile() {
    QList<ModelRow> rows;
    // 200 models leave exactly one free place, which both windows will want to fill.
    for (int i = 0; i < 200; ++i)
        rows << ModelRow{QString::number(i), "1", "2", "3", "0.5", "1", "1", "200", {}};
    start(FakeFiles::holding(dataFile, fileOf(rows)));
    // The other window saved "другая" and closed.
    const QByteArray other = fileOf(
        rows + QList<ModelRow>{{QStringLiteral("другая"), "1", "1", "1", "1", "1", "1", "1", {}}});
    // Replaces the file behind the back of the open window, whose table still has the 200 models
    // that it loaded.
    files_.files.insert(dataFile, other);
    dialogs_.texts.push_back(QStringLiteral("эта"));
    window_->controls().Command2->click();
    QVERIFY(window_->close());
    // Together there would be 202 models for 201 places. The file therefore stays as the other
    // window left it, with its own 201.
    QCOMPARE(files_.files.value(dataFile), other);
    QCOMPARE(files_.creates.size(), std::size_t{1});
    const QString rescue = files_.creates[0];
    QVERIFY2(rescue.startsWith(QStringLiteral("/data/vyuneta/Vyunet-unsaved-")),
             qPrintable(rescue));
    // Only the model that found no place is rescued: row 200 of this window, which holds the name
    // just saved. The 200 shared ones are already in the file.
    QCOMPARE(files_.files.value(rescue), fileOf({window_->modelTable().row(200)}));
    // The user gets an error box that names the rescue file, and the window still closes.
    QCOMPARE(dialogs_.errors.size(), std::size_t{1});
    QVERIFY2(dialogs_.errors[0].text.contains(rescue), qPrintable(dialogs_.errors[0].text));
}

QTEST_MAIN(TestModelCommands)
#include "tst_modelcommands.moc"
