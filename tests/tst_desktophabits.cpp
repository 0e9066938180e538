// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ImageSurface.h"
#include "platform/QtClipboard.h"
#include "support/DesktopFakes.h"
#include "support/Fakes.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "ui/AboutDialog.h"
#include "ui/EditHistory.h"
#include "ui/HelpWindow.h"
#include "ui/MainWindow.h"
#include "ui/ModelPreviews.h"
#include "ui/PictureCopy.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>

#include <functional>
#include <memory>

using namespace vyuneta;

// Drives the main window by key presses and checks what comes out in the fakes for dialogs, files,
// printer, clipboard, settings and manual. A window test fills the fakes, calls start() to build,
// show and activate the window, presses keys through press() or pressRussian(), and compares
// controls, image, clipboard or file. Plots, exports and the SVG of a copy end later than the key
// that starts them, so the tests wait on them before comparing. HeldVectorEncoder stops an SVG
// part-way, which lets a test act while it is under way. One test needs no window and works on the
// system clipboard directly.
Q_DECLARE_METATYPE(vyuneta::test::HeldVectorEncoder::Hold)

namespace {

const QString dataFile = QStringLiteral("Vyunet.dat");
const QString png = QStringLiteral("image/png");
const QString svg = QStringLiteral("image/svg+xml");

// Reads the texts in list order, so comparing two results checks the order of the models as well
// as their names.
QStringList entries(const QComboBox* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->itemText(i);
    return names;
}

} // namespace

class TestDesktopHabits : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init() before and cleanup() after each test function, and again for each of its
    // data rows, so no row sees the window of another.
    void init();
    void cleanup();

    void keysPressTheirButtons_data();
    void keysPressTheirButtons();
    void buttonTooltipsShowTheirKeys_data();
    void buttonTooltipsShowTheirKeys();
    void ctrlQClosesAndWritesTheModels();
    void f1ShowsTheManualOrTheAboutBox_data();
    void f1ShowsTheManualOrTheAboutBox();
    void ctrlCCopiesTheCanvasPixels();
    void ctrlCFrozeTheWindowUntilTheSvgWasMade();
    void svgReachesOnlyTheCopyItWasMadeFor_data();
    void svgReachesOnlyTheCopyItWasMadeFor();
    void closingWithTheSvgUnderWayLeavesIt_data();
    void closingWithTheSvgUnderWayLeavesIt();
    void systemClipboardTakesTheSvgOnlyOverOurCopy();
    void secondChooserOpensInTheFirstOnesFolder();
    void ctrlZAfterARadiusDragDrawsThePictureBefore();
    void ctrlZInATextBoxUndoesTheWindowsChange();
    void ctrlZAfterADeleteKeepsTheModelInTheFile();
    void lettersWithoutALatinLayoutPressedNoShortcut_data();
    void lettersWithoutALatinLayoutPressedNoShortcut();
    void ctrlCInATextBoxWithoutALatinLayoutCopiesItsText();
    void modelListShowsAPictureForEachEntry();

private:
    void start();
    // Without a target the key goes to the widget that has the focus, which needs an active
    // window.
    void press(QKeySequence keys, QWidget* target = nullptr);
    // A key as the Russian layout alone gives it: its Cyrillic letter, and the X key code of its
    // place on the keyboard.
    void pressRussian(char16_t letter, quint32 keyCode, Qt::KeyboardModifiers modifiers);
    void drag(QScrollBar* bar, int value);
    // The SVGs of Ctrl+C made by `held`, with no time bound: the work waits for the test.
    void holdVectors(test::HeldVectorEncoder& held);

    // The fakes are declared before window_, so they are destroyed after it; the window is given
    // pointers to the clipboard, settings and manual.
    test::FakeClock clock_;
    test::FakeDialogs dialogs_;
    test::FakePrinter printer_;
    test::FakeFiles files_;
    test::FakeClipboard clipboard_;
    test::FakeUserSettings settings_;
    test::FakeManual manual_;
    std::unique_ptr<MainWindow> window_;
    // Counts the plots since start() returned; the window's first plot is not among them.
    std::unique_ptr<QSignalSpy> plots_;
};

// Builds no window: a test can still set up a fake, such as an installed manual, before it calls
// start(). Assigning fresh values keeps the fakes at the same addresses while dropping recorded
// calls and queued answers.
void TestDesktopHabits::init() {
    dialogs_ = {};
    printer_ = {};
    clipboard_ = {};
    settings_ = {};
    manual_ = {};
    // The window finds the three-model fixture under the name of its own data file.
    files_ = test::FakeFiles::holding(dataFile, test::fixture("three-records.dat"));
}

// Brings the window to a settled state in a fixed order: first plot done, window active so that
// keys have a focus widget, size settled, and only then the spy. Anything that touches window_ or
// plots_ has to come after this call.
void TestDesktopHabits::start() {
    window_ = std::make_unique<MainWindow>(
        Services{dialogs_, clock_, printer_, files_, &clipboard_, &settings_, &manual_});
    QVERIFY(test::showAndPlot(*window_));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTRY_COMPARE(window_->size(), window_->restoredClientSize());
    // Created last, so that plots_->count() starts at 0 after the opening plot.
    plots_ = std::make_unique<QSignalSpy>(window_.get(), &MainWindow::plotted);
}

// The spy goes before the window it listens to. A test may have destroyed the window already, or
// never made one; resetting an empty pointer does nothing.
void TestDesktopHabits::cleanup() {
    plots_.reset();
    window_.reset();
}

// Only the first combination of the sequence is pressed: "Ctrl+Shift+Z" becomes the key Z with the
// Ctrl and Shift modifiers, and a second chord would be ignored.
void TestDesktopHabits::press(QKeySequence keys, QWidget* target) {
    const QKeyCombination key = keys[0];
    QTest::keyClick(target ? target : QApplication::focusWidget(), key.key(),
                    key.keyboardModifiers());
}

void TestDesktopHabits::pressRussian(char16_t letter, quint32 keyCode,
                                     Qt::KeyboardModifiers modifiers) {
    // Looked up once, so the release goes to the same widget as the press even if the press closes
    // the window or moves the focus.
    QWidget* target = QApplication::focusWidget();
    const QString text = QString(QChar(letter)).toLower();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        // The Cyrillic code stands both as the Qt key and as the native virtual key, so the scan
        // code is the only field that tells the place on the keyboard. For the key of S that is
        // key 0x42b with scan code 39.
        QKeyEvent event(type, letter, modifiers, keyCode, letter, 0, text);
        QApplication::sendEvent(target, &event);
    }
}

// Pressing, moving and releasing the thumb gives the signals of a mouse drag, which a bare
// setValue() would not: the bar reports that it is held and then let go.
void TestDesktopHabits::drag(QScrollBar* bar, int value) {
    bar->setSliderDown(true);
    bar->setSliderPosition(value);
    bar->setSliderDown(false);
}

// Needs the window from start(), and has to run before the Ctrl+C whose SVG is to be held. The
// hour keeps the time limit from ending the work before the test releases it.
void TestDesktopHabits::holdVectors(test::HeldVectorEncoder& held) {
    window_->pictureCopy().setVectorEncoder(held.encoder());
    window_->pictureCopy().setVectorTime(std::chrono::hours(1));
}

// The three numbers are how many save choosers, prints and plots the key must cause; each row
// expects exactly one of them.
void TestDesktopHabits::keysPressTheirButtons_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("choosers");
    QTest::addColumn<int>("prints");
    QTest::addColumn<int>("plots");
    QTest::newRow("Ctrl+S saves the picture") << QKeySequence("Ctrl+S") << 1 << 0 << 0;
    QTest::newRow("Ctrl+P prints") << QKeySequence("Ctrl+P") << 0 << 1 << 0;
    // Qt has separate key codes for the main Enter key and the one on the keypad, so each gets its
    // own row.
    QTest::newRow("Ctrl+Enter draws") << QKeySequence(Qt::CTRL | Qt::Key_Return) << 0 << 0 << 1;
    QTest::newRow("Ctrl+Enter of the keypad draws")
        << QKeySequence(Qt::CTRL | Qt::Key_Enter) << 0 << 0 << 1;
}

void TestDesktopHabits::keysPressTheirButtons() {
    QFETCH(QKeySequence, keys);
    QFETCH(int, choosers);
    QFETCH(int, prints);
    QFETCH(int, plots);
    start();
    // On the About button, where Enter alone would open the About box.
    window_->controls().Command1->setFocus();
    // press() has no target here, so the key reaches the focused About button and must still act
    // for the whole window.
    QVERIFY(test::exportEnds(*window_, [&] { press(keys); }));
    // A plot ends some time after its key, so the count is waited for; the chooser and print
    // counts are read after exportEnds() has returned.
    QTRY_COMPARE(plots_->count(), plots);
    QCOMPARE(static_cast<int>(dialogs_.saveChoosers.size()), choosers);
    QCOMPARE(static_cast<int>(printer_.printed.size()), prints);
}

void TestDesktopHabits::buttonTooltipsShowTheirKeys_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shown");
    QTest::newRow("save the picture")
        << "Command5"
        << "Сохранить изображение текущей вьюнеты в графический файл (Ctrl+S)";
    QTest::newRow("print") << "Command6"
                           << "Распечатать вьюнету (Ctrl+P)";
    QTest::newRow("draw") << "Command4"
                          << "Нарисовать вьюнету (Ctrl+Return)";
}

void TestDesktopHabits::buttonTooltipsShowTheirKeys() {
    QFETCH(QString, button);
    QFETCH(QString, shown);
    start();
    auto* control = window_->findChild<QPushButton*>(button);
    QVERIFY(control);
    // Kept to show that the key is added only to the tip on screen: the button's own tooltip text
    // must come out of the event unchanged.
    const QString stored = control->toolTip();
    // Sending the help event directly asks for the tip at once, with no mouse hovering and no
    // delay.
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(control, &event);
    QTRY_COMPARE(QToolTip::text(), shown);
    QCOMPARE(control->toolTip(), stored);
    // The tip belongs to the whole application, not to this window, so it is taken down before the
    // next row.
    QToolTip::hideText();
}

void TestDesktopHabits::ctrlQClosesAndWritesTheModels() {
    start();
    // The name has to be queued before the click, because the click asks for it at once.
    dialogs_.texts.push_back(QStringLiteral("Новая"));
    window_->controls().Command2->click();
    press(QKeySequence("Ctrl+Q"));
    // The file is read only after the window has gone, since it is the close that writes the
    // models. The new model is then expected as the last record.
    QTRY_VERIFY(!window_->isVisible());
    // "Новая" in Windows-1251, with the settings of the controls at start.
    QVERIFY(files_.files.value(dataFile).endsWith(
        "\"" + QByteArray::fromHex("cdeee2e0ff") +
        "\",\"1\",\"0\",\"0\",\"0.5\",\"1\",\"1\",\"200\",\"\"\r\n"));
}

void TestDesktopHabits::f1ShowsTheManualOrTheAboutBox_data() {
    QTest::addColumn<bool>("installed");
    QTest::newRow("manual installed: the help window") << true;
    QTest::newRow("none installed: the About box") << false;
}

void TestDesktopHabits::f1ShowsTheManualOrTheAboutBox() {
    QFETCH(bool, installed);
    if (installed)
        manual_.installed = QStringLiteral(".TH VYUNETA 1\n.SH КЛАВИШИ\nF1 \\- справка\n");
    start();
    // Stays null unless the timer really meets an About box, which is what the last check relies
    // on.
    QString about;
    if (!installed) {
        // The About box is modal: it is looked at and closed from inside its own loop.
        QTimer::singleShot(0, this, [&about] {
            if (auto* box = qobject_cast<AboutDialog*>(QApplication::activeModalWidget())) {
                about = box->windowTitle();
                box->accept();
            }
        });
    }
    press(QKeySequence(Qt::Key_F1), window_.get());
    // The help window is looked up as a child of the main window, so this finds nothing when F1
    // opened the About box instead.
    auto* help = window_->findChild<HelpWindow*>();
    if (installed) {
        QVERIFY(help && help->isVisible());
        // Shows that the manual is rendered and not shown as source: the escaped hyphen in "F1 \-
        // справка" must appear as a plain one.
        QVERIFY(help->text()->toPlainText().contains(QStringLiteral("F1 - справка")));
        press(QKeySequence(Qt::Key_F1), window_.get()); // again: the same window
        QCOMPARE(window_->findChildren<HelpWindow*>().size(), 1);
    } else {
        QVERIFY(!help);
        QVERIFY(!about.isNull());
    }
}

void TestDesktopHabits::ctrlCCopiesTheCanvasPixels() {
    start();
    // However long the SVG takes on a busy machine.
    window_->pictureCopy().setVectorTime(std::chrono::hours(1));
    press(QKeySequence("Ctrl+C"), window_.get());
    // Checked with no waiting: the picture is on the clipboard by the time the key press returns,
    // and only the SVG comes later.
    QCOMPARE(clipboard_.puts.size(), std::size_t{1});
    const QImage copied = QImage::fromData(clipboard_.held.value(png), "PNG");
    // QImage compares the pixel format as well as the pixels, and a decoded PNG may come in
    // another format, so it is converted first.
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), window_->surface().Image());
    QTRY_VERIFY(!window_->pictureCopy().making());
    QVERIFY(clipboard_.held.value(svg).contains("<svg"));
    // Still one put: the SVG joined the copy already on the clipboard instead of replacing it by a
    // second one.
    QCOMPARE(clipboard_.puts.size(), std::size_t{1});
    // Copying takes the picture as it stands and must not draw it again.
    QCOMPARE(plots_->count(), 0);
}

void TestDesktopHabits::ctrlCFrozeTheWindowUntilTheSvgWasMade() {
    start();
    test::HeldVectorEncoder held;
    holdVectors(held);
    press(QKeySequence("Ctrl+C"), window_.get());
    // Back from the key while the SVG is held: the PNG is on the clipboard alone.
    QVERIFY(held.waitHeld(1));
    QCOMPARE(held.ended(), 0);
    QCOMPARE(clipboard_.held.keys(), QStringList{png});
    held.release();
    QTRY_VERIFY(clipboard_.held.contains(svg));
    QVERIFY(clipboard_.held.value(svg).contains("<svg"));
    // The fake keeps its formats in a sorted map, so the keys come in this order whichever was
    // added first.
    QCOMPARE(clipboard_.held.keys(), (QStringList{png, svg}));
    QCOMPARE(clipboard_.puts.size(), std::size_t{1});
}

// Each row is something that happens between a Ctrl+C and the end of its SVG. After a newer copy
// or a new plot the old SVG is not even offered; after another program's copy it is offered, and
// the clipboard turns it down.
void TestDesktopHabits::svgReachesOnlyTheCopyItWasMadeFor_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QByteArray>("svgEnd"); // of the SVG on the clipboard at the end; "": none
    QTest::addColumn<int>("offered");       // SVGs offered to the clipboard
    // Two SVGs are made in this row but only one is offered, and its ending must be that of the
    // second.
    QTest::newRow("a newer Ctrl+C: its own SVG") << "copy" << QByteArray("<!-- 2 -->\n") << 1;
    QTest::newRow("another program's copy keeps the clipboard") << "elsewhere" << QByteArray() << 1;
    QTest::newRow("a new plot: the PNG alone") << "plot" << QByteArray() << 0;
}

void TestDesktopHabits::svgReachesOnlyTheCopyItWasMadeFor() {
    QFETCH(QString, meanwhile);
    QFETCH(QByteArray, svgEnd);
    QFETCH(int, offered);
    start();
    // Held before the shapes for a plot, which changes the record they are made of.
    test::HeldVectorEncoder held(meanwhile == "plot" ? test::HeldVectorEncoder::Hold::BeforeShapes
                                                     : test::HeldVectorEncoder::Hold::AfterShapes);
    holdVectors(held);
    press(QKeySequence("Ctrl+C"), window_.get());
    // The event in between must happen while the first SVG is under way, so the test goes on only
    // when the encoder holds it.
    QVERIFY(held.waitHeld(1));
    const QMap<QString, QByteArray> elsewhere{{QStringLiteral("text/plain"), "Звезда"}};
    if (meanwhile == "copy") {
        press(QKeySequence("Ctrl+C"), window_.get());
        // Now both SVGs are held at once, the older one for a copy that has been replaced.
        QVERIFY(held.waitHeld(2));
    } else if (meanwhile == "elsewhere") {
        clipboard_.copyElsewhere(elsewhere);
    } else {
        // The new plot is awaited in full, so the picture has changed for certain before the held
        // SVG goes on.
        QVERIFY(test::plotsEnd(*window_, [this] { window_->ris(); }));
    }
    held.release();
    // making() turns false whether the SVG was delivered or dropped, so one wait serves all three
    // rows.
    QTRY_VERIFY(!window_->pictureCopy().making());
    if (meanwhile == "elsewhere")
        QCOMPARE(clipboard_.held, elsewhere);
    else
        QCOMPARE(clipboard_.held.value(png), clipboard_.puts.back().value(png));
    QVERIFY(clipboard_.held.value(svg).endsWith(svgEnd));
    // Whether an SVG is there at all is checked apart from how it ends.
    QCOMPARE(clipboard_.held.contains(svg), !svgEnd.isEmpty());
    // Counts the offers made, including one that the clipboard refused.
    QCOMPARE(static_cast<int>(clipboard_.adds.size()), offered);
}

// The two hold points lie on either side of making the shapes, so the window is closed and
// destroyed in both phases of the work.
void TestDesktopHabits::closingWithTheSvgUnderWayLeavesIt_data() {
    QTest::addColumn<test::HeldVectorEncoder::Hold>("hold");
    QTest::newRow("before its shapes are made") << test::HeldVectorEncoder::Hold::BeforeShapes;
    QTest::newRow("after its shapes are made") << test::HeldVectorEncoder::Hold::AfterShapes;
}

void TestDesktopHabits::closingWithTheSvgUnderWayLeavesIt() {
    QFETCH(test::HeldVectorEncoder::Hold, hold);
    start();
    test::HeldVectorEncoder held(hold);
    holdVectors(held);
    press(QKeySequence("Ctrl+C"), window_.get());
    QVERIFY(held.waitHeld(1));
    press(QKeySequence("Ctrl+Q"), window_.get());
    QTRY_VERIFY(!window_->isVisible());
    // Destroys the window here and not in cleanup(), while the SVG is still held; this is what
    // shows that the work can outlive its window.
    window_.reset();
    // Neither the close nor the window's end waited for the SVG.
    QCOMPARE(held.ended(), 0);
    held.release();
    // The work still runs to its end without the window. Waiting for it also keeps the local
    // encoder in scope until it has finished.
    QTRY_COMPARE(held.ended(), 1);
    QCOMPARE(clipboard_.held.keys(), QStringList{png});
    // With the window gone nobody offers the finished SVG, and the PNG copied before the close
    // stays on the clipboard.
    QVERIFY(clipboard_.adds.empty());
}

// Uses the real clipboard of the desktop session and no window. add() succeeds while the clipboard
// still holds what put() placed there, and returns false once something else has taken it over.
void TestDesktopHabits::systemClipboardTakesTheSvgOnlyOverOurCopy() {
    QClipboard* system = QGuiApplication::clipboard();
    QtClipboard clipboard;
    clipboard.put({{png, "picture"}});
    QVERIFY(clipboard.add({{svg, "<svg/>"}}));
    // Adding must keep what was there: the PNG stays first with its bytes, and the SVG follows it.
    QCOMPARE(system->mimeData()->formats(), (QStringList{png, svg}));
    QCOMPARE(system->mimeData()->data(png), QByteArray("picture"));
    // A text box's Ctrl+C, as another program's copy, takes the clipboard over.
    system->setText(QStringLiteral("Звезда"));
    // The refusal must also leave the other copy alone: its text stays and no SVG format appears
    // beside it.
    QVERIFY(!clipboard.add({{svg, "<svg/>"}}));
    QCOMPARE(system->text(), QStringLiteral("Звезда"));
    QVERIFY(!system->mimeData()->hasFormat(svg));
}

void TestDesktopHabits::secondChooserOpensInTheFirstOnesFolder() {
    start();
    QTemporaryDir dir;
    // One file name is queued for two choosers. The second chooser matters only for the folder it
    // is opened with.
    dialogs_.saveFiles.push_back(dir.filePath(QStringLiteral("a.png")));
    QVERIFY(test::exportEnds(*window_, [&] { press(QKeySequence("Ctrl+S"), window_.get()); }));
    QVERIFY(test::exportEnds(*window_, [&] { press(QKeySequence("Ctrl+S"), window_.get()); }));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("a.png"))));
    QCOMPARE(dialogs_.saveChoosers.size(), std::size_t{2});
    QCOMPARE(dialogs_.saveChoosers[0].folder, QString());
    // The second chooser starts in the folder of the file saved by the first, given as an absolute
    // path.
    QCOMPARE(dialogs_.saveChoosers[1].folder, QFileInfo(dir.path()).absoluteFilePath());
}

void TestDesktopHabits::ctrlZAfterARadiusDragDrawsThePictureBefore() {
    start();
    const QImage before = window_->surface().Image();
    // Presses the key and waits for the plot it causes to end, so the image read afterwards is the
    // finished one.
    const auto plotted = [this](const char* keys) {
        return test::plotsEnd(*window_, [&] { press(QKeySequence(keys), window_.get()); });
    };
    QVERIFY(test::plotsEnd(*window_, [&] { drag(window_->controls().Slider1, 100); }));
    const QImage after = window_->surface().Image();
    QVERIFY(after != before);
    QVERIFY(plotted("Ctrl+Z"));
    // The bar stood at 1 before the drag to 100, so undo must bring back both that value and the
    // same pixels.
    QCOMPARE(window_->controls().Slider1->value(), 1);
    QCOMPARE(window_->surface().Image(), before);
    QVERIFY(plotted("Ctrl+Shift+Z"));
    QCOMPARE(window_->controls().Slider1->value(), 100);
    QCOMPARE(window_->surface().Image(), after);
    QVERIFY(plotted("Ctrl+Z"));
    // After one more undo, Ctrl+Y has to redo just as Ctrl+Shift+Z did above.
    QVERIFY(plotted("Ctrl+Y"));
    QCOMPARE(window_->surface().Image(), after);
    QCOMPARE(plots_->count(), 5); // the drag, then two undos and two redos
}

void TestDesktopHabits::ctrlZInATextBoxUndoesTheWindowsChange() {
    start();
    QLineEdit* steps = window_->controls().Text8;
    QVERIFY(test::plotsEnd(*window_, [&] { drag(window_->controls().Slider2, 40); }));
    steps->setFocus();
    // With the whole text selected, the typed 7 replaces "200", so a single undo step has to
    // restore all of it.
    steps->selectAll();
    QTest::keyClicks(steps, QStringLiteral("7"));
    // The box's typing first, then the drag, with the box keeping the focus.
    press(QKeySequence("Ctrl+Z"), steps);
    QCOMPARE(steps->text(), QStringLiteral("200"));
    // The first Ctrl+Z used up only the typing; the dragged 40 stays until the second, which finds
    // no typing left and goes on to the window's own history.
    QCOMPARE(window_->controls().Slider2->value(), 40);
    press(QKeySequence("Ctrl+Z"), steps);
    QCOMPARE(window_->controls().Slider2->value(), 0);
    QCOMPARE(QApplication::focusWidget(), steps);
}

void TestDesktopHabits::ctrlZAfterADeleteKeepsTheModelInTheFile() {
    start();
    const QByteArray file = files_.files.value(dataFile);
    QComboBox* list = window_->controls().Combo1;
    const QStringList names = entries(list);
    list->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), the signal of a user's choice, so it is sent by
    // hand; the model is then applied and drawn.
    QVERIFY(test::plotsEnd(*window_, [&] { emit list->activated(1); }));
    // The answer to the delete question has to wait in the fake before the click asks for it.
    dialogs_.yesNo.push_back(true);
    window_->controls().Command3->click();
    QCOMPARE(list->count(), 2);
    const int plots = plots_->count();
    press(QKeySequence("Ctrl+Z"), window_.get());
    QCOMPARE(entries(list), names);
    // Both the order of the list and the picked entry return: the model is back at index 1 and
    // selected.
    QCOMPARE(list->currentIndex(), 1);
    QCOMPARE(plots_->count(), plots); // the delete drew nothing, nor does its undo
    window_->close();
    // The close writes the models from memory, so equal bytes mean that the undone delete left no
    // trace in the record or its position.
    QCOMPARE(files_.files.value(dataFile), file);
}

// Each row gives the letter's code, the key code of its place and the expected effect. Radius 50
// means that the key neither undid nor redid anything.
void TestDesktopHabits::lettersWithoutALatinLayoutPressedNoShortcut_data() {
    QTest::addColumn<int>("letter");
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("choosers");
    QTest::addColumn<int>("prints");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("radius"); // Slider1 after the key: 100 dragged, 1 undone
    QTest::addColumn<bool>("closed");
    // After drags of Slider1 to 50 and to 100 and Ctrl+Z, with the About button focused.
    QTest::newRow("Ctrl+Ы on the key of S saves")
        << 0x42b << 39 << false << 1 << 0 << 0 << 50 << false;
    QTest::newRow("Ctrl+З on the key of P prints")
        << 0x417 << 33 << false << 0 << 1 << 0 << 50 << false;
    QTest::newRow("Ctrl+С on the key of C copies")
        << 0x421 << 54 << false << 0 << 0 << 1 << 50 << false;
    QTest::newRow("Ctrl+Я on the key of Z undoes")
        << 0x42f << 52 << false << 0 << 0 << 0 << 1 << false;
    QTest::newRow("Ctrl+Shift+Я on the key of Z redoes")
        << 0x42f << 52 << true << 0 << 0 << 0 << 100 << false;
    QTest::newRow("Ctrl+Н on the key of Y redoes")
        << 0x41d << 29 << false << 0 << 0 << 0 << 100 << false;
    // The bar stays at 50 here because the key only closes the window, which still exists and can
    // be asked for its values.
    QTest::newRow("Ctrl+Й on the key of Q closes")
        << 0x419 << 24 << false << 0 << 0 << 0 << 50 << true;
}

void TestDesktopHabits::lettersWithoutALatinLayoutPressedNoShortcut() {
    QFETCH(int, letter);
    QFETCH(int, keyCode);
    QFETCH(bool, shift);
    QFETCH(int, choosers);
    QFETCH(int, prints);
    QFETCH(int, copies);
    QFETCH(int, radius);
    QFETCH(bool, closed);
    start();
    window_->pictureCopy().setVectorTime(std::chrono::hours(1));
    QScrollBar* bar = window_->controls().Slider1;
    // Two drags and one undo leave a step in each direction: the history runs 1, 50, 100 and
    // stands at 50, so an undo gives 1 and a redo gives 100.
    QVERIFY(test::plotsEnd(*window_, [&] { drag(bar, 50); }));
    QVERIFY(test::plotsEnd(*window_, [&] { drag(bar, 100); }));
    window_->controls().Command1->setFocus();
    QVERIFY(test::plotsEnd(*window_, [&] { press(QKeySequence("Ctrl+Z")); }));
    QCOMPARE(bar->value(), 50);
    const Qt::KeyboardModifiers modifiers =
        shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
    // The same wrapper serves all rows, including those that neither save nor print.
    QVERIFY(test::exportEnds(*window_, [&] { pressRussian(letter, keyCode, modifiers); }));
    QTRY_COMPARE(bar->value(), radius);
    QCOMPARE(static_cast<int>(dialogs_.saveChoosers.size()), choosers);
    QCOMPARE(static_cast<int>(printer_.printed.size()), prints);
    QCOMPARE(static_cast<int>(clipboard_.puts.size()), copies);
    QCOMPARE(window_->isVisible(), !closed);
}

void TestDesktopHabits::ctrlCInATextBoxWithoutALatinLayoutCopiesItsText() {
    start();
    QLineEdit* steps = window_->controls().Text8;
    steps->setFocus();
    steps->selectAll();
    // Cleared first, so that text left by an earlier test cannot pass for the copy made here.
    QApplication::clipboard()->clear();
    pressRussian(0x421, 54, Qt::ControlModifier);
    const QString copied = steps->text();
    QCOMPARE(QApplication::clipboard()->text(), copied);
    // The focused text box takes the key for itself: its text goes to the system clipboard, and
    // the window puts no picture on the clipboard it was given.
    QVERIFY(clipboard_.puts.empty());
    // Ctrl+V on the key of V pastes it at the end.
    steps->end(false);
    pressRussian(0x41c, 55, Qt::ControlModifier);
    QCOMPARE(steps->text(), copied + copied);
}

void TestDesktopHabits::modelListShowsAPictureForEachEntry() {
    start();
    QComboBox* list = window_->controls().Combo1;
    const QRect geometry = list->geometry();
    // The pictures are drawn after the window is up, so the list is examined only when the drawing
    // has ended.
    QTRY_VERIFY(!window_->modelPreviews().drawing());
    for (int i = 0; i < list->count(); ++i)
        QVERIFY2(!list->itemData(i, ModelPreviews::role).value<QImage>().isNull(),
                 qPrintable(list->itemText(i)));
    // Holding the pictures must not change the place or the size of the list in the window.
    QCOMPARE(list->geometry(), geometry);
    // The pictures are stored under a role of their own and not as item icons, which would also
    // show in the closed list.
    QVERIFY(list->itemIcon(0).isNull());
}

QTEST_MAIN(TestDesktopHabits)
#include "tst_desktophabits.moc"
