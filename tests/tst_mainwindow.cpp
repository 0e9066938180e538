// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ImageSurface.h"
#include "support/Fakes.h"
#include "support/WindowFixture.h"
#include "ui/ColourSwatch.h"
#include "ui/MainWindow.h"
#include "ui/Twips.h"
#include "ui/TypingLimit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include <deque>
#include <memory>

using namespace vyuneta;

namespace {

using test::FakeClock;
using test::FakeDialogs;
using test::FakePrinter;

// QImage::pixel returns QRgb while the tests hold Colour values. Converting through the surface's
// own function lets a pixel be compared exactly with the colour that was asked for.
QRgb rgb(Colour c) {
    return ImageSurface::toQRgb(c);
}

} // namespace

// Drives a real MainWindow through its controls and checks three results: the state of the
// widgets, the surface's image, and drawnWith(), the settings of the last plot. Nearly all redraw
// checks count the plotted signal: a QSignalSpy is made once the window has settled, the control
// is worked, and the count must reach an exact number. Dialogs are answered by a fake whose
// replies a test queues before it clicks. A new test must be a private slot, and its rows come
// from a slot of the same name ending in _data.
class TestMainWindow : public test::WindowTest {
    Q_OBJECT
private slots:
    // QtTest finds init and cleanup by name and runs them around each test function, and around
    // each row of a test with data, so no row sees a window that another has changed.
    void init();
    void cleanup();

    void storedGeometry_data();
    void storedGeometry();
    void storedTexts_data();
    void storedTexts();
    void storedStates();
    void tabOrderFollowsTheTabColumn();
    void startsWithOption1FocusedAndTheInitialDot();

    void resizeRule_data();
    void resizeRule();
    void smallWindowKeepsTheRightColumnWhole();

    void dragRedrawsAtEveryThumbPosition();
    void realMouseDragOnTheThumbRedraws();
    void arrowClickChangesValueWithoutRedrawing();
    void dragClearsTimedDrawingBeforeRedrawing();
    void check1SwitchesAutoRedrawWithoutDrawing();
    void enterDrawsUnlessAButtonHasTheFocus();
    void colourOptionsShowAndHideTheBars();
    void variationBarDragRedrawsInVaryingColours();
    void curveSwatchPicksTheCurveColour();
    void cancelledColourChooserKeepsSwatchColour();
    void backgroundSwatchPaintsTheBackground();
    void typingLimitLeavesProgramTextWhole();
    void penWidthBox_data();
    void penWidthBox();
    void timedPlotFromTheDrawButton();
    void canvasMenuOpensByMouseAndKeyboard_data();
    void canvasMenuOpensByMouseAndKeyboard();
    void insideTickRedrawsAsARadiusDoes();
    void drawingOverKeepsTheCurvesUnderTheNext();

private:
    // These two helpers stay outside the slots section, because QtTest would otherwise take a slot
    // without arguments for a test of its own.
    void showAtRestoredSize();
    void drag(QScrollBar* bar, int value);
};

void TestMainWindow::init() {
    // Assigning a fresh fake drops the answers and records an earlier test left behind. It comes
    // before open() so that the new window starts with an empty queue of answers.
    dialogs_ = FakeDialogs{};
    fixture_.open();
}

void TestMainWindow::cleanup() {
    // Runs after a failed test as well, so the window and any pending work of its widgets do not
    // reach into the next test.
    window_.reset();
}

// Brings the window to the state most drawing tests start from: exposed, at its restored size,
// with the first plot done. Spies made after this call therefore count just the plots that the
// test itself causes.
void TestMainWindow::showAtRestoredSize() {
    // The spy has to exist before show(), or a plot made while the window is being shown would be
    // missed and the last wait would time out.
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // A window system may apply the size some time after the window is exposed, so the size is
    // polled. The plot count is tested with >= because showing and sizing may each cause a plot.
    QTRY_COMPARE(window_->size(), window_->restoredClientSize());
    QTRY_VERIFY(plots.count() >= 1);
}

// Imitates a thumb drag with one movement. QAbstractSlider emits sliderMoved only while the slider
// is down, which sets this apart from setValue(). The value must differ from the bar's present
// position, since Qt reports no movement otherwise and a test waiting for a plot would fail.
void TestMainWindow::drag(QScrollBar* bar, int value) {
    bar->setSliderDown(true);
    bar->setSliderPosition(value);
    bar->setSliderDown(false);
}

// Each row gives left, top, width and height in twips, 1440 to the inch, so 15 to a pixel at 96
// dpi: Slider1's height of 6375 is 425 pixels. The places are relative to the parent widget, which
// is why Option1 and Option4 can both stand at 120, 240.
void TestMainWindow::storedGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    const auto row = [](const char* name, int l, int t, int w, int h) {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(l, t, w, h);
    };
    row("Slider1", 0, 0, 255, 6375);
    row("Slider2", 270, 0, 255, 6375);
    row("Slider3", 540, 0, 255, 6375);
    row("HScroll1(0)", 840, 0, 2415, 255);
    row("HScroll1(1)", 3240, 0, 2415, 255);
    row("HScroll1(2)", 5640, 0, 2415, 255);
    row("Label2(0)", 840, 240, 2415, 255);
    row("Label2(1)", 3240, 240, 2415, 255);
    row("Label2(2)", 5640, 240, 2415, 255);
    row("Frame2", 8040, 0, 1455, 1335);
    row("Frame1", 8040, 1320, 1455, 1095);
    row("Frame3", 8040, 2400, 1455, 1695);
    row("Frame4", 8040, 4080, 1455, 1575);
    row("Command4", 8160, 5760, 1215, 255);
    row("Command1", 8160, 6120, 1215, 255);
    row("Option1", 120, 240, 1095, 255);
    row("Option2", 120, 480, 1095, 255);
    row("Option3", 120, 720, 1095, 255);
    row("Text1", 1110, 360, 255, 285);
    row("Label8", 240, 960, 615, 255);
    row("Text7", 960, 960, 255, 285);
    row("Option4", 120, 240, 255, 255);
    row("Picture1", 360, 240, 975, 255);
    row("Option5", 120, 480, 1215, 255);
    row("Label3", 120, 720, 855, 255);
    row("Picture2", 1080, 720, 255, 255);
    row("Label4", 120, 240, 375, 255);
    row("Text4", 600, 240, 735, 285);
    row("Label5", 120, 600, 615, 255);
    row("Text5", 720, 600, 255, 285);
    row("Label6", 1000, 600, 135, 255);
    row("Text6", 1080, 600, 255, 285);
    row("Label10", 120, 840, 1215, 255);
    row("Text8", 120, 1080, 1215, 285);
    row("Check1", 120, 1440, 255, 195);
    row("Text2", 480, 1370, 495, 285);
    row("Label1", 960, 1395, 375, 255);
    row("Combo1", 120, 240, 1215, 315);
    row("Command2", 120, 600, 495, 375);
    row("Command3", 840, 600, 495, 375);
    row("Command6", 120, 1080, 495, 375);
    row("Command5", 840, 1080, 495, 375);
}

void TestMainWindow::storedGeometry() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    // The search goes through nested children too, so controls inside the frames are found by
    // object name alone. Array members carry their index in the name, as in HScroll1(0).
    auto* control = window_->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    // The expected rectangle is worked out from the window's own dpi, horizontal and vertical
    // apart, so the rows hold on screens that are not 96 dpi.
    const Twips t{double(window_->logicalDpiX()), double(window_->logicalDpiY())};
    QCOMPARE(control->geometry(), t.rect(twips.x(), twips.y(), twips.width(), twips.height()));
}

// The texts are compared character for character, so any change of wording or spelling in the
// window has to be made here as well. Names are plain Latin-1, while texts and tips hold Cyrillic
// and must go through fromUtf8.
void TestMainWindow::storedTexts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<int>("maxLength"); // 0 where the control has no typing limit
    const auto row = [](const char* name, const char* text, const char* tip, int max = 0) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(text)
                            << QString::fromUtf8(tip) << max;
    };
    row("Option1", "Линиями", "Рисование вьюнеты линиями");
    row("Option2", "Точками", "Рисование вьюнеты точками");
    row("Option3", "Кружками", "Рисование вьюнеты кружками");
    row("Text1", "1", "Толщина линии или точки", 1);
    row("Label8", "Радиус:", "");
    row("Text7", "1", "Радиус кружков", 1);
    row("Option4", "", "Рисование вьюнеты одним цветом");
    row("Picture1", "", "Цвет вьюнеты");
    row("Option5", "Вариации", "Рисование вьюнетвы случайным цветом");
    row("Label3", "Цвет фона:", "");
    row("Picture2", "", "");
    row("Label4", "Шаг:", "");
    row("Text4", "0.5", "Шаг рисования вьюнеты", 4);
    row("Label5", "Маштаб:", "");
    row("Text5", "1", "Маштаб вьюнеты", 1);
    row("Label6", ":", "");
    row("Text6", "1", "Маштаб вьюнеты", 1);
    row("Label10", "Число циклов:", "");
    row("Text8", "200", "Число циклов для рисования вьюнеты", 9);
    row("Check1", "", "Поставте галочку если хотите чтобы вьюнета рисовалась некоторое время");
    row("Text2", "5", "", 3);
    row("Label1", "Сек.", "");
    row("Label2(0)", "Красный", "");
    row("Label2(1)", "Зелёный", "");
    row("Label2(2)", "Синий", "");
    row("Frame2", "Рисовать", "");
    row("Frame1", "Выбор цвета", "");
    row("Frame3", "Другое", "");
    row("Frame4", "Сохранение", "");
    row("Combo1", "", "");
    row("Command2", "", "Сохранить текущую вьюнету как модель");
    row("Command3", "", "Удалить текущую модель вьюнеты");
    row("Command6", "", "Распечатать вьюнету");
    row("Command5", "", "Сохранить изображение текущей вьюнеты в графический файл");
    row("Command4", "Нарисовать", "Нарисовать вьюнету");
    row("Command1", "О программе", "Об авторе");
}

void TestMainWindow::storedTexts() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(int, maxLength);
    auto* control = window_->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    // Stays empty for a control that none of the branches below knows, and for the combo box, so
    // such rows must expect an empty text. QString compares null and empty as equal.
    QString actual;
    // QAbstractButton covers push buttons, radio buttons and check boxes in one branch.
    if (auto* b = qobject_cast<QAbstractButton*>(control))
        actual = b->text();
    else if (auto* l = qobject_cast<QLabel*>(control))
        actual = l->text();
    else if (auto* e = qobject_cast<QLineEdit*>(control)) {
        actual = e->text();
        // The length limit is kept in a validator and not in QLineEdit's maxLength, which would
        // also cut text set by the program; typingLimitLeavesProgramTextWhole depends on that
        // difference. The pointer is verified before its limit is read.
        const auto* limit = qobject_cast<const TypingLimit*>(e->validator());
        QVERIFY(limit);
        QCOMPARE(limit->limit(), maxLength);
    } else if (auto* g = qobject_cast<QGroupBox*>(control))
        actual = g->title();
    else if (auto* c = qobject_cast<QComboBox*>(control))
        QCOMPARE(c->count(), 0);
    QCOMPARE(actual, text);
    QCOMPARE(control->toolTip(), toolTip);
}

// Checks the window as built, before it is shown or plotted for this test, so these are the
// starting values that the other tests count from.
void TestMainWindow::storedStates() {
    const Form1Controls& c = window_->controls();
    QCOMPARE(window_->windowTitle(), QStringLiteral("Вьюнета"));
    const struct {
        QScrollBar* bar;
        int min, max;
    } bars[] = {{c.Slider1, 1, 500},     {c.Slider2, 0, 500},     {c.Slider3, 0, 500},
                {c.HScroll1[0], 1, 100}, {c.HScroll1[1], 1, 100}, {c.HScroll1[2], 1, 100}};
    // Each bar starts at its minimum. With Slider1 at 1 and the other two sliders at 0, the first
    // picture is the single dot checked in startsWithOption1FocusedAndTheInitialDot.
    for (const auto& b : bars) {
        QCOMPARE(b.bar->minimum(), b.min);
        QCOMPARE(b.bar->maximum(), b.max);
        QCOMPARE(b.bar->value(), b.min);
    }
    QCOMPARE(c.Slider1->orientation(), Qt::Vertical);
    QCOMPARE(c.HScroll1[0]->orientation(), Qt::Horizontal);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(c.HScroll1[i]->isHidden());
        QVERIFY(c.Label2[i]->isHidden());
        QCOMPARE(c.Label2[i]->alignment(), Qt::AlignCenter);
    }
    QCOMPARE(c.Label2[0]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(c.Label2[1]->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QCOMPARE(c.Label2[2]->palette().color(QPalette::WindowText), QColor(0, 0, 192));
    QVERIFY(c.Option1->isChecked());
    QVERIFY(c.Option4->isChecked());
    QVERIFY(!c.Check1->isChecked());
    // Drawing style and colour mode are separate groups, of three and two buttons, so Option1 and
    // Option4 can be checked at the same time. In one exclusive group, checking either would clear
    // the other.
    QCOMPARE(c.styleGroup->buttons().size(), 3);
    QCOMPARE(c.colourModeGroup->buttons().size(), 2);
    QVERIFY(c.Command4->isDefault());
    QCOMPARE(c.Picture1->colour(), black);
    QCOMPARE(c.Picture2->colour(), white);
    QCOMPARE(window_->surface().BackColor(), white);
    QCOMPARE(window_->surface().DrawWidth(), 1);
    QVERIFY(window_->surface().AutoRedraw());
    QCOMPARE(window_->variationMode(), ColourMode::OneColour);
    for (QGroupBox* frame : {c.Frame1, c.Frame2, c.Frame3, c.Frame4}) {
        // Without autoFillBackground a child widget does not paint its Window colour, and what
        // lies beneath the frame would show through. The white palette alone is therefore not
        // enough.
        QVERIFY(frame->autoFillBackground());
        QCOMPARE(frame->palette().color(QPalette::Window), QColor(Qt::white));
    }
    for (QPushButton* b : {c.Command2, c.Command3, c.Command5, c.Command6}) {
        QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
        QVERIFY(b->text().isEmpty());
    }
    // Each icon must hold exactly one picture of its own size. The two differ by a pixel in
    // height, 15 against 16, so they cannot share one expected value.
    QCOMPARE(c.Command2->icon().availableSizes(), QList<QSize>{QSize(16, 15)});
    QCOMPARE(c.Command3->icon().availableSizes(), QList<QSize>{QSize(16, 16)});
    QVERIFY(c.Label1->autoFillBackground());
    QVERIFY(!c.Label4->autoFillBackground());
    for (QWidget* w : window_->findChildren<QWidget*>())
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
}

// Walks Qt's focus chain from Option1 and compares each stop with the list. A control that is
// missing, added or out of place makes the names disagree at that position.
void TestMainWindow::tabOrderFollowsTheTabColumn() {
    const char* order[] = {"Option1",     "Option2",  "Option3",  "Text7",       "Option4",
                           "Option5",     "Picture1", "Command1", "Command4",    "Text8",
                           "Text6",       "Text5",    "Text4",    "Command3",    "Command2",
                           "Combo1",      "Slider1",  "Slider2",  "Slider3",     "Text1",
                           "Text2",       "Check1",   "Command5", "HScroll1(0)", "HScroll1(1)",
                           "HScroll1(2)", "Picture2", "Command6"};
    QWidget* w = window_->findChild<QWidget*>(QStringLiteral("Option1"));
    // Starts at 1 because order[0] is the widget the walk begins on.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        w = w->nextInFocusChain();
        // Labels, frames and inner widgets also sit in the chain and are passed over. The test is
        // for NoFocus and not for a missing TabFocus, as Qt may take tab focus from the unchecked
        // radio buttons of a group. QScrollBar has NoFocus by default, so the bars are met here
        // only if the window gives them another policy.
        while (w->focusPolicy() == Qt::NoFocus)
            w = w->nextInFocusChain();
        QCOMPARE(w->objectName(), QString::fromLatin1(order[i]));
    }
}

void TestMainWindow::startsWithOption1FocusedAndTheInitialDot() {
    showAtRestoredSize();
    // QApplication::focusWidget() is null while no window of the program is active, so the window
    // is activated first and the focus is then polled.
    window_->activateWindow();
    QTRY_COMPARE(QApplication::focusWidget(), window_->controls().Option1);
    const QImage& image = window_->surface().Image();
    // The surface covers the whole client area, 632 by 429 at 96 dpi, and grows in step with the
    // dpi.
    QCOMPARE(image.size(), QSize(632, 429) * (window_->logicalDpiX() / 96.0));
    // A = 1, B = C = 0: one point one pixel right of the centre (316, 214.5).
    const int x = image.width() / 2 + 1, y = image.height() / 2;
    // Counts every pixel that is not white. Together with the check at (317, 214) a count of 1
    // proves that the dot is in its place and that nothing else was drawn.
    int dark = 0;
    for (int j = 0; j < image.height(); ++j)
        for (int i = 0; i < image.width(); ++i)
            dark += image.pixel(i, j) != rgb(white);
    QCOMPARE(image.pixel(x, y), rgb(black));
    QCOMPARE(dark, 1);
}

// At 96 dpi the sliders get the client height less 4, the frames stand at the width less 96, and
// the two buttons at the width less 88. For 1201 by 800 that gives 796, 1105 and 1113. A result of
// 0 or less is not applied, so the rows sit on both sides of that edge: width 97 puts the frames
// at 1, while 96 would give 0 and leaves them.
void TestMainWindow::resizeRule_data() {
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("sliderHeight"); // -1: the stored height stays
    QTest::addColumn<int>("frameLeft");    // -1: the stored place stays
    QTest::addColumn<int>("buttonLeft");
    QTest::newRow("restored size reproduces the stored layout")
        << QSize(632, 429) << 425 << 536 << 544;
    QTest::newRow("large window") << QSize(1201, 800) << 796 << 1105 << 1113;
    QTest::newRow("height of 4 leaves the scroll bars") << QSize(632, 4) << -1 << 536 << 544;
    QTest::newRow("height of 5 gives 1") << QSize(632, 5) << 1 << 536 << 544;
    QTest::newRow("width of 97 moves frames to 1") << QSize(97, 300) << 296 << 1 << 9;
    QTest::newRow("width of 96 moves only the buttons") << QSize(96, 300) << 296 << -1 << 8;
    QTest::newRow("width of 89 moves only the buttons") << QSize(89, 300) << 296 << -1 << 1;
    QTest::newRow("width of 88 moves neither") << QSize(88, 300) << 296 << -1 << -1;
}

void TestMainWindow::resizeRule() {
    QFETCH(QSize, client);
    QFETCH(int, sliderHeight);
    QFETCH(int, frameLeft);
    QFETCH(int, buttonLeft);
    const Form1Controls& c = window_->controls();
    const Twips t{double(window_->logicalDpiX()), double(window_->logicalDpiY())};
    // The rule itself, also at sizes below the least the window can be made.
    window_->setMinimumSize(0, 0);
    // Start from a layout the rule did not make, so that "stays" is visible.
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Waiting for the plot of this first resize keeps it out of the count taken further down.
    QSignalSpy first(window_.get(), &MainWindow::plotted);
    window_->resize(700, 500);
    QTRY_COMPARE(window_->size(), QSize(700, 500));
    QTRY_VERIFY(first.count() >= 1);
    // 123 and 777 are marks that the rule gives for none of the rows. If a value is still there
    // after the resize, the rule left that control alone; a row's -1 stands for exactly this.
    for (QScrollBar* s : {c.Slider1, c.Slider2, c.Slider3})
        s->resize(s->width(), 123);
    // The list type is spelled out because it mixes QGroupBox and QPushButton pointers, from which
    // the compiler cannot deduce one element type.
    for (QWidget* w : std::initializer_list<QWidget*>{c.Frame1, c.Frame2, c.Frame3, c.Frame4,
                                                      c.Command4, c.Command1})
        w->move(777, w->y());
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    window_->resize(client);
    QTRY_COMPARE(window_->size(), client);
    // One resize must cause one plot. Resizing and moving the child widgets by hand above must
    // cause none, or the count would be off.
    QTRY_COMPARE(plots.count(), 1);
    for (QScrollBar* s : {c.Slider1, c.Slider2, c.Slider3}) {
        QCOMPARE(s->height(), sliderHeight < 0 ? 123 : sliderHeight);
        QCOMPARE(s->y(), 0);
    }
    for (QGroupBox* f : {c.Frame1, c.Frame2, c.Frame3, c.Frame4})
        QCOMPARE(f->x(), frameLeft < 0 ? 777 : frameLeft);
    for (QPushButton* b : {c.Command4, c.Command1})
        QCOMPARE(b->x(), buttonLeft < 0 ? 777 : buttonLeft);
    // The rule touches neither vertical places nor the horizontal bars, so these keep their stored
    // values at any client size.
    QCOMPARE(c.Frame3->y(), t.y(2400));
    QCOMPARE(c.Command1->y(), t.y(6120));
    QCOMPARE(c.HScroll1[1]->geometry(), t.rect(3240, 0, 2415, 255));
    // The image follows the client size even in the narrowest and lowest rows, such as 632 by 4.
    QCOMPARE(window_->surface().Image().size(), client);
}

// Asks for less room than the controls need and checks that the window's minimum size holds.
// Command1 ends at 6120 + 255 = 6375 twips, 425 pixels at 96 dpi, so a height of 200 must not be
// reached. resizeRule lifts this minimum to test the rule by itself.
void TestMainWindow::smallWindowKeepsTheRightColumnWhole() {
    const Form1Controls& c = window_->controls();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->resize(300, 200);
    QTRY_VERIFY(window_->width() < 632);
    const QRect client = window_->rect();
    for (QWidget* w : std::initializer_list<QWidget*>{c.Frame2, c.Frame1, c.Frame3, c.Frame4,
                                                      c.Command4, c.Command1}) {
        // The frames reach one pixel beyond the right edge, as stored.
        const QRect shown = w->geometry().adjusted(0, 0, -1, 0);
        QVERIFY2(client.contains(shown), qPrintable(w->objectName()));
        // The frames move left as the window narrows, so the minimum width also has to keep them
        // off the sliders, of which Slider3 is the rightmost.
        QVERIFY2(!shown.intersects(c.Slider3->geometry()), qPrintable(w->objectName()));
    }
}

void TestMainWindow::dragRedrawsAtEveryThumbPosition() {
    showAtRestoredSize();
    const Form1Controls& c = window_->controls();
    // Set before the spy is made, so that the count holds the drags alone.
    c.Text8->setText(QStringLiteral("2000"));
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    for (int v : {10, 20, 30})
        drag(c.Slider3, v);
    drag(c.Slider1, 60);
    drag(c.Slider2, 40);
    // Three drags of Slider3 and one each of the other two make five plots: movements are not
    // merged, even when they follow one another at once.
    QTRY_COMPARE(plots.count(), 5);
    QCOMPARE(window_->drawnWith().curve.fixedRadius, 60);
    QCOMPARE(window_->drawnWith().curve.rollingRadius, 40);
    QCOMPARE(window_->drawnWith().curve.penDistance, 30);
    // The start point of A = 60, B = 40, C = 30 lies 70 pixels right of the centre.
    const QImage& image = window_->surface().Image();
    // The curve starts at A + B - C to the right of the centre, here 60 + 40 - 30 = 70. The same
    // sum gives 1 for the initial dot.
    QCOMPARE(image.pixel(image.width() / 2 + 70, image.height() / 2), rgb(black));
}

// Repeats the drag with mouse events in place of the slider calls in drag(), which shows that the
// bar's own mouse handling leads to the same redraws.
void TestMainWindow::realMouseDragOnTheThumbRedraws() {
    showAtRestoredSize();
    QScrollBar* bar = window_->controls().Slider2;
    // The bar's method for filling a style option is protected, so the fields that place the thumb
    // are set by hand from the bar's state before the style is asked for the rectangle.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                     QStyle::SC_ScrollBarSlider, bar);
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    QTest::mousePress(bar, Qt::LeftButton, {}, thumb.center());
    // Five moves, 20 to 100 pixels below the start, must give five plots. The release comes at the
    // last position, so it moves nothing and adds none.
    for (int dy = 20; dy <= 100; dy += 20)
        QTest::mouseMove(bar, thumb.center() + QPoint(0, dy));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb.center() + QPoint(0, 100));
    QVERIFY(bar->value() > 0);
    QTRY_COMPARE(plots.count(), 5);
    QCOMPARE(window_->drawnWith().curve.rollingRadius, bar->value());
}

// An arrow, a page step and a key each change a bar's value without dragging the thumb, and none
// of them may redraw. The new values wait until the next plot, which the draw button makes.
void TestMainWindow::arrowClickChangesValueWithoutRedrawing() {
    showAtRestoredSize();
    const Form1Controls& c = window_->controls();
    // Held by value: QImage shares its data until one side is written to, so later painting would
    // leave this copy as it was. A reference would compare the image with itself.
    const QImage before = window_->surface().Image();
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    // A real click on the lower arrow of Slider1.
    QTest::mouseClick(c.Slider1, Qt::LeftButton, {},
                      QPoint(c.Slider1->width() / 2, c.Slider1->height() - 3));
    QCOMPARE(c.Slider1->value(), 2);
    c.Slider2->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QVERIFY(c.Slider2->value() > 0);
    c.Slider3->setFocus();
    QTest::keyClick(c.Slider3, Qt::Key_Down);
    QCOMPARE(c.Slider3->value(), 1);
    QCOMPARE(plots.count(), 0);
    QCOMPARE(window_->surface().Image(), before);
    c.Command4->click();
    QTRY_COMPARE(plots.count(), 1);
    QCOMPARE(window_->drawnWith().curve.fixedRadius, 2);
}

void TestMainWindow::dragClearsTimedDrawingBeforeRedrawing() {
    showAtRestoredSize();
    const Form1Controls& c = window_->controls();
    c.Check1->setChecked(true);
    QVERIFY(!window_->surface().AutoRedraw());
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    drag(c.Slider2, 7);
    QVERIFY(!c.Check1->isChecked());
    QTRY_COMPARE(plots.count(), 1);
    QVERIFY(window_->surface().AutoRedraw());
    // A timed plot reports the number of steps it managed to draw, so finding Text8's own 200 here
    // shows that the redraw was not timed.
    QCOMPARE(window_->drawnWith().curve.stepCount, QStringLiteral("200")); // untimed
    // Dragging a colour bar redraws too, even though the bars are hidden while Option4 is checked.
    drag(c.HScroll1[2], 50);
    QTRY_COMPARE(plots.count(), 2);
}

void TestMainWindow::check1SwitchesAutoRedrawWithoutDrawing() {
    showAtRestoredSize();
    const Form1Controls& c = window_->controls();
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    // The click goes 4 pixels in from the left, onto the box itself. Toggling must switch
    // AutoRedraw off and on at once, yet leave the picture alone.
    QTest::mouseClick(c.Check1, Qt::LeftButton, {}, QPoint(4, c.Check1->height() / 2));
    QVERIFY(c.Check1->isChecked());
    QVERIFY(!window_->surface().AutoRedraw());
    QTest::mouseClick(c.Check1, Qt::LeftButton, {}, QPoint(4, c.Check1->height() / 2));
    QVERIFY(!c.Check1->isChecked());
    QVERIFY(window_->surface().AutoRedraw());
    QCOMPARE(plots.count(), 0);
}

void TestMainWindow::enterDrawsUnlessAButtonHasTheFocus() {
    showAtRestoredSize();
    const Form1Controls& c = window_->controls();
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    // These controls handle keys of their own, and the radio button and check box are even buttons
    // by class, but Enter must still draw from each. Five of them with Return and Text8 with the
    // keypad's Enter make six plots.
    for (QWidget* w :
         std::initializer_list<QWidget*>{c.Text4, c.Option2, c.Slider1, c.Check1, c.Combo1}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
    }
    QTest::keyClick(c.Text8, Qt::Key_Enter);
    QTRY_COMPARE(plots.count(), 6);
    QSignalSpy about(c.Command1, &QPushButton::clicked);
    c.Command1->setFocus();
    // The About button opens its modal dialog; Ok closes it.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            QTest::keyClick(dialog, Qt::Key_Return);
    });
    QTest::keyClick(c.Command1, Qt::Key_Return);
    QCOMPARE(about.count(), 1);
    // The count stays at six: a focused push button takes Enter for itself, and the draw button is
    // not pressed as well.
    QCOMPARE(plots.count(), 6);
}

void TestMainWindow::colourOptionsShowAndHideTheBars() {
    showAtRestoredSize();
    const Form1Controls& c = window_->controls();
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    c.Option5->click();
    QCOMPARE(window_->variationMode(), ColourMode::Variations);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(c.HScroll1[i]->isVisible());
        QVERIFY(c.Label2[i]->isVisible());
    }
    c.Option4->click();
    QCOMPARE(window_->variationMode(), ColourMode::OneColour);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(c.HScroll1[i]->isHidden());
        QVERIFY(c.Label2[i]->isHidden());
    }
    // Selecting by keyboard counts as a click too.
    c.Option4->setFocus();
    // The Down key moves to the next radio button of the group and checks it, so the bars must
    // appear without a mouse click. Changing the mode draws nothing either way.
    QTest::keyClick(c.Option4, Qt::Key_Down);
    QVERIFY(c.Option5->isChecked());
    QCOMPARE(window_->variationMode(), ColourMode::Variations);
    QVERIFY(c.HScroll1[0]->isVisible());
    QCOMPARE(plots.count(), 0);
}

void TestMainWindow::variationBarDragRedrawsInVaryingColours() {
    showAtRestoredSize();
    const Form1Controls& c = window_->controls();
    c.Text8->setText(QStringLiteral("3000"));
    // Setting values from the program does not redraw. The radii are picked up by the plot that
    // the colour bar starts, which the fixedRadius check below confirms.
    c.Slider1->setValue(50);
    c.Slider2->setValue(50);
    c.Slider3->setValue(50);
    c.Option5->click();
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    drag(c.HScroll1[0], 100);
    QTRY_COMPARE(plots.count(), 1);
    QCOMPARE(window_->drawnWith().curve.fixedRadius, 50);
    // The curve now shows colours other than black and white.
    const QImage& image = window_->surface().Image();
    QSet<QRgb> colours;
    for (int j = 0; j < image.height(); ++j)
        for (int i = 0; i < image.width(); ++i)
            colours.insert(image.pixel(i, j));
    // The limit of 20 is well above the few colours of a one-colour picture, but leaves room for
    // the colours to vary from run to run.
    QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));
}

void TestMainWindow::curveSwatchPicksTheCurveColour() {
    showAtRestoredSize();
    const Form1Controls& c = window_->controls();
    const Colour red = Colour::fromRgb(255, 0, 0);
    // The fake chooser returns queued answers, so the answer has to be there before the click.
    // coloursOffered records the colour the chooser was opened with, which must be the swatch's
    // present one.
    dialogs_.colours.push_back(red);
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    QTest::mouseClick(c.Picture1, Qt::LeftButton);
    QCOMPARE(dialogs_.coloursOffered.size(), std::size_t{1});
    QCOMPARE(dialogs_.coloursOffered[0], black);
    QCOMPARE(c.Picture1->colour(), red);
    QTRY_COMPARE(plots.count(), 1);
    const QImage& image = window_->surface().Image();
    QCOMPARE(image.pixel(image.width() / 2 + 1, image.height() / 2), rgb(red));
}

void TestMainWindow::cancelledColourChooserKeepsSwatchColour() {
    showAtRestoredSize();
    const Form1Controls& c = window_->controls();
    // Blue is chosen first so that a cancelled choice has something to keep that is not the
    // initial black. An empty optional in the queue stands for Cancel.
    dialogs_.colours.push_back(Colour::fromRgb(0, 0, 255));
    c.Picture1->clicked();
    dialogs_.colours.push_back(std::nullopt);
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    c.Picture1->clicked();
    QCOMPARE(c.Picture1->colour(), Colour::fromRgb(0, 0, 255));
    dialogs_.colours.push_back(std::nullopt);
    c.Picture2->clicked();
    QCOMPARE(c.Picture2->colour(), white);
    QTRY_COMPARE(plots.count(), 2); // a cancelled choice still redraws
    QCOMPARE(window_->surface().BackColor(), white);
}

void TestMainWindow::backgroundSwatchPaintsTheBackground() {
    showAtRestoredSize();
    const Form1Controls& c = window_->controls();
    const Colour navy = Colour::fromRgb(0, 0, 128);
    dialogs_.colours.push_back(navy);
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    QTest::mouseClick(c.Picture2, Qt::LeftButton);
    QTRY_COMPARE(plots.count(), 1);
    QCOMPARE(c.Picture2->colour(), navy);
    QCOMPARE(window_->surface().BackColor(), navy);
    const QImage& image = window_->surface().Image();
    // The corner lies far from the dot at the centre, so it shows the background alone. The next
    // check makes sure that the curve kept its own colour and was drawn over the new background.
    QCOMPARE(image.pixel(5, 5), rgb(navy));
    QCOMPARE(image.pixel(image.width() / 2 + 1, image.height() / 2), rgb(black));
}

void TestMainWindow::typingLimitLeavesProgramTextWhole() {
    showAtRestoredSize();
    QLineEdit* step = window_->controls().Text4;
    // setText() does not consult a validator, so all five characters stay although Text4's limit
    // is 4.
    step->setText(QStringLiteral("0.005")); // as an applied model sets it
    QCOMPARE(step->text(), QStringLiteral("0.005"));
    step->clear();
    step->setFocus();
    // Typed keys do pass the validator: 0, the point, 0 and 0 are taken, and with four characters
    // in the box the 5 and the 1 are refused.
    QTest::keyClicks(step, QStringLiteral("0.0051"));
    QCOMPARE(step->text(), QStringLiteral("0.00"));
}

// Each row lists texts put into the box one after another. A row of two first sets a width that
// differs from the starting 1, then a text that gives no width, so an unchanged width can be told
// from a reset one.
void TestMainWindow::penWidthBox_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("width");
    QTest::newRow("digit 7 sets the width") << QStringList{"7"} << 7;
    QTest::newRow("0 keeps the width") << QStringList{"3", "0"} << 3;
    QTest::newRow("empty keeps the width") << QStringList{"4", ""} << 4;
    QTest::newRow("a letter keeps the width") << QStringList{"5", "a"} << 5;
    QTest::newRow("a minus sign keeps the width") << QStringList{"2", "-"} << 2;
    QTest::newRow("9 is the widest") << QStringList{"9"} << 9;
}

void TestMainWindow::penWidthBox() {
    QFETCH(QStringList, typed);
    QFETCH(int, width);
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    for (const QString& text : typed)
        window_->controls().Text1->setText(text);
    QCOMPARE(window_->surface().DrawWidth(), width);
    QCOMPARE(plots.count(), 0);
}

void TestMainWindow::timedPlotFromTheDrawButton() {
    showAtRestoredSize();
    const Form1Controls& c = window_->controls();
    c.Check1->setChecked(true);
    // One second in place of the stored five keeps the test short and well inside the time that
    // QTRY_COMPARE waits.
    c.Text2->setText(QStringLiteral("1"));
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    c.Command4->click();
    QTRY_COMPARE(plots.count(), 1);
    // Two steps a pass, drawn after the start point.
    const int steps = window_->drawnWith().curve.stepCount.toInt() + 1;
    QVERIFY2(steps > 0 && steps % 2 == 0, qPrintable(window_->drawnWith().curve.stepCount));
    QVERIFY(c.Check1->isChecked()); // the draw button leaves timed drawing on
    QVERIFY(!window_->surface().AutoRedraw());
}

void TestMainWindow::canvasMenuOpensByMouseAndKeyboard_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("right button on the picture") << 0;
    QTest::newRow("Menu key, a radio button focused") << 1;
    QTest::newRow("Shift+F10, a text box focused") << 2;
}

// The canvas menu holds the two switches, named for a screen reader, whichever way it opens.
void TestMainWindow::canvasMenuOpensByMouseAndKeyboard() {
    QFETCH(int, way);
    showAtRestoredSize();
    const Form1Controls& c = window_->controls();
    QVERIFY(!c.canvasMenu->isVisible());
    switch (way) {
    case 0: {
        QWidget* canvas = window_->findChild<QWidget*>(QStringLiteral("DrawingSurface"));
        // Context menu events come from the platform and not from a simulated click, so the test
        // builds one itself, with the position both in the canvas and on the screen.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(200, 300),
                                canvas->mapToGlobal(QPoint(200, 300)));
        QApplication::sendEvent(canvas, &event);
        break;
    }
    case 1:
        c.Option1->setFocus();
        QTest::keyClick(c.Option1, Qt::Key_Menu);
        break;
    default:
        // A text box has a context menu of its own, so this case shows that the canvas menu takes
        // its place when the keyboard asks for one.
        c.Text4->setFocus();
        QTest::keyClick(c.Text4, Qt::Key_F10, Qt::ShiftModifier);
        break;
    }
    QTRY_VERIFY(c.canvasMenu->isVisible());
    QCOMPARE(c.canvasMenu->accessibleName(), QStringLiteral("Меню рисунка"));
    const QList<QAction*> items = c.canvasMenu->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->text(), QStringLiteral("Круг катится внутри"));
    QCOMPARE(items[1]->text(), QStringLiteral("Рисовать поверх"));
    QVERIFY(items[0]->isCheckable() && items[1]->isCheckable());
    // An open popup takes mouse and keyboard input for itself, so it is closed before the test
    // ends.
    c.canvasMenu->hide();
}

// «Круг катится внутри» draws the other curve of the same radii at once, timed drawing off as a
// radius drag leaves it, and says so in the title while it is on.
void TestMainWindow::insideTickRedrawsAsARadiusDoes() {
    showAtRestoredSize();
    const Form1Controls& c = window_->controls();
    c.Check1->setChecked(true);
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    c.insideAction->trigger();
    QTRY_COMPARE(plots.count(), 1);
    QCOMPARE(window_->drawnWith().curve.rolling, Rolling::Inside);
    QVERIFY(!c.Check1->isChecked());
    QCOMPARE(window_->windowTitle(), QStringLiteral("Вьюнета — круг катится внутри"));
    // The two switches build the title together: a dash after the name, then the active ones
    // separated by a comma. Only the inside switch redraws, so the two ticks of it account for
    // both plots counted here.
    c.overAction->trigger(); // no redraw
    QCOMPARE(window_->windowTitle(),
             QStringLiteral("Вьюнета — круг катится внутри, рисовать поверх"));
    c.insideAction->trigger();
    c.overAction->trigger();
    QTRY_COMPARE(plots.count(), 2);
    QCOMPARE(window_->drawnWith().curve.rolling, Rolling::Outside);
    QCOMPARE(window_->windowTitle(), QStringLiteral("Вьюнета"));
}

// With «Рисовать поверх» each plot keeps the curves drawn since the picture was last cleared
// under the new one, a resize or the same curve again adding none; unticked, the next plot
// clears the picture.
void TestMainWindow::drawingOverKeepsTheCurvesUnderTheNext() {
    showAtRestoredSize();
    const Form1Controls& c = window_->controls();
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    // The new values draw nothing by themselves; the click on the draw button makes the single
    // plot counted next.
    c.Slider1->setValue(96);
    c.Slider2->setValue(36);
    c.Slider3->setValue(30);
    c.Command4->click();
    QTRY_COMPARE(plots.count(), 1);
    // A deep copy, since the surface goes on to paint the second curve and the first picture is
    // needed for the comparison.
    const QImage first = window_->surface().Image().copy();
    c.overAction->trigger();
    QCOMPARE(plots.count(), 1); // ticking it draws nothing
    c.insideAction->trigger();
    QTRY_COMPARE(plots.count(), 2);
    // The settings carry the newest curve in curve and those beneath it in earlierCurves. After
    // the switch to inside, the outside curve has moved to the second list.
    const PictureSettings& sheet = window_->drawnWith();
    QCOMPARE(sheet.earlierCurves.size(), std::size_t{1});
    QCOMPARE(sheet.earlierCurves[0].curve.rolling, Rolling::Outside);
    QCOMPARE(sheet.curve.rolling, Rolling::Inside);
    // Every pixel of the first curve that the second leaves is still there.
    const QImage both = window_->surface().Image();
    // Counts pixels of the first curve that look the same in the new picture. Those where the
    // curves cross count too if the colours agree, so the test asks for clearly more than a
    // handful.
    int kept = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            kept += first.pixel(x, y) != rgb(white) && both.pixel(x, y) == first.pixel(x, y);
    QVERIFY(kept > 100);
    // Drawing the same curve again plots but adds no entry, and neither does the resize below,
    // which redraws the whole sheet at the new size. Otherwise the list would grow with each press
    // or each change of size.
    c.Command4->click();
    QTRY_COMPARE(plots.count(), 3);
    QCOMPARE(window_->drawnWith().earlierCurves.size(), std::size_t{1});
    window_->resize(window_->width() + 40, window_->height() + 30);
    QTRY_COMPARE(plots.count(), 4);
    QCOMPARE(window_->drawnWith().earlierCurves.size(), std::size_t{1});
    // Unticking does not plot either. The picture and the list of earlier curves are cleared by
    // the next plot, the fifth.
    c.overAction->trigger();
    c.Command4->click();
    QTRY_COMPARE(plots.count(), 5);
    QVERIFY(window_->drawnWith().earlierCurves.empty());
}

// Supplies main() with a QApplication. The moc file is included after it because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
