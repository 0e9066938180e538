// SPDX-License-Identifier: GPL-3.0-or-later
// The window for keyboard and screen-reader users: every control named, the colour swatches
// worked by key, the focus seen on swatches and scroll bars, the radius bars telling their
// value, and the colour bars' labels readable on any background.

#include "engine/ImageSurface.h"
#include "support/Fakes.h"
#include "support/WindowFixture.h"
#include "ui/ColourSwatch.h"
#include "ui/MainWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <memory>

using namespace vyuneta;

namespace {

// Opens a window for each test through the shared window fixture and looks at it as assistive
// technology or a keyboard user would. Names, descriptions and tooltips are read from the
// controls, while the focus marks and label colours are judged from grabbed pixels. Tests that
// need focus or painted pixels call showActive() first; the others work on the window as opened.
// Colours are chosen through the fake dialogs, whose answer has to be queued before the swatch
// asks. The contrast of two colours is the ratio of their luminances, computed by the first two
// helpers.
double luminance(QRgb rgb) {
    // Undoes the sRGB encoding of one channel from 0 to 255, with a straight line for the darkest
    // values and a power curve above them.
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1; green counts most and blue
    // least.
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

// The lighter colour always goes on top, so the order of the arguments does not matter. The result
// runs from 1 for equal colours to 1.05 / 0.05 = 21 for black on white.
double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A widget without an accessible interface yields an empty string and so counts as unnamed.
QString spokenName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

class TestKeyboardAccess : public test::WindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyControlHasAName();
    void radiusBarsTellTheirMeaningAndValue_data();
    void radiusBarsTellTheirMeaningAndValue();
    void swatchAsksForAColourBySpaceOrEnter_data();
    void swatchAsksForAColourBySpaceOrEnter();
    void focusIsSeen_data();
    void focusIsSeen();
    void colourLabelsReadOnAnyBackground_data();
    void colourLabelsReadOnAnyBackground();

private:
    void showActive();
};

void TestKeyboardAccess::init() {
    // Fresh dialogs for each row, so that the count of colours asked for starts at 0.
    dialogs_ = test::FakeDialogs{};
    fixture_.open();
}

void TestKeyboardAccess::cleanup() {
    window_.reset();
}

// A widget has the focus only in the active window, so the tests of focus and keys would wait in
// vain without this.
void TestKeyboardAccess::showActive() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void TestKeyboardAccess::everyControlHasAName() {
    // Gathers all the missing names before failing, so that the message lists every control at
    // fault and not just the first.
    QStringList unnamed;
    for (QWidget* w : window_->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(u"qt_"))
            continue; // the parts Qt makes of its own widgets
        // A name made only of spaces would leave a screen reader silent, so it is treated as
        // missing.
        if (spokenName(w).trimmed().isEmpty())
            unnamed.append(w->objectName());
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u' ')));
    // A control without a caption says what it is.
    QCOMPARE(spokenName(window_->controls().Option4), QStringLiteral("Одним цветом"));
    QCOMPARE(spokenName(window_->controls().Picture2), QStringLiteral("Цвет фона"));
    QCOMPARE(spokenName(window_->controls().HScroll1[2]), QStringLiteral("Синий"));
}

void TestKeyboardAccess::radiusBarsTellTheirMeaningAndValue_data() {
    QTest::addColumn<int>("bar");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("meaning");
    QTest::newRow("Slider1") << 1 << "Радиус A"
                             << "радиус неподвижного круга";
    QTest::newRow("Slider2") << 2 << "Радиус B"
                             << "радиус катящегося круга";
    QTest::newRow("Slider3") << 3 << "Расстояние C"
                             << "расстояние пера от центра катящегося круга";
}

void TestKeyboardAccess::radiusBarsTellTheirMeaningAndValue() {
    QFETCH(int, bar);
    QFETCH(QString, name);
    QFETCH(QString, meaning);
    const Form1Controls& c = window_->controls();
    QScrollBar* slider = bar == 1 ? c.Slider1 : bar == 2 ? c.Slider2 : c.Slider3;
    // Builds the whole tooltip; for Slider1 at 123 it reads "Радиус A — радиус неподвижного круга:
    // 123".
    const auto expected = [&](int value) {
        return QStringLiteral("%1 — %2: %3").arg(name, meaning).arg(value);
    };
    QCOMPARE(spokenName(slider), name);
    QCOMPARE(slider->toolTip(), expected(slider->value()));
    // Moved by the keyboard, by a model or by a drag, the tooltip follows.
    slider->setValue(123);
    QCOMPARE(slider->toolTip(), expected(123));
    // The description leaves out the name, which is already available as the accessible name of
    // the bar.
    QCOMPARE(slider->accessibleDescription(), QStringLiteral("%1: 123").arg(meaning));
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // One arrow step of 1 from 123: the tooltip must also follow changes that do not come through
    // setValue().
    QCOMPARE(slider->toolTip(), expected(124));
}

void TestKeyboardAccess::swatchAsksForAColourBySpaceOrEnter_data() {
    QTest::addColumn<bool>("curve");
    QTest::addColumn<int>("key");
    QTest::newRow("curve colour, Space") << true << int(Qt::Key_Space);
    QTest::newRow("curve colour, Return") << true << int(Qt::Key_Return);
    QTest::newRow("background, Enter on the keypad") << false << int(Qt::Key_Enter);
    QTest::newRow("background, Space") << false << int(Qt::Key_Space);
}

void TestKeyboardAccess::swatchAsksForAColourBySpaceOrEnter() {
    QFETCH(bool, curve);
    QFETCH(int, key);
    showActive();
    const Form1Controls& c = window_->controls();
    ColourSwatch* swatch = curve ? c.Picture1 : c.Picture2;
    swatch->setFocus();
    QTRY_VERIFY(swatch->hasFocus());
    const Colour picked = Colour::fromRgb(200, 30, 40);
    dialogs_.colours.push_back(picked);
    QTest::keyClick(swatch, static_cast<Qt::Key>(key));
    // Exactly one question per key click: the press and the release together must not open the
    // dialog twice.
    QCOMPARE(dialogs_.coloursOffered.size(), std::size_t{1});
    QCOMPARE(swatch->colour(), picked);
    // The background colour also has to reach the drawing surface, while for the curve only the
    // swatch is checked.
    if (!curve)
        QCOMPARE(window_->surface().BackColor(), picked);
}

void TestKeyboardAccess::focusIsSeen_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("black curve swatch") << "Picture1";
    QTest::newRow("white background swatch") << "Picture2";
    QTest::newRow("radius bar") << "Slider2";
    QTest::newRow("colour bar") << "HScroll1(1)";
}

void TestKeyboardAccess::focusIsSeen() {
    QFETCH(QString, control);
    showActive();
    window_->controls().Option5->click(); // shows the colour bars
    auto* widget = window_->findChild<QWidget*>(control);
    QVERIFY(widget);
    // Moves the focus to another control, so that the first grab surely shows the widget without
    // it.
    window_->controls().Command4->setFocus();
    QTRY_VERIFY(!widget->hasFocus());
    const QImage without = widget->grab().toImage();
    // Gives the Tab key as the reason, since a style may mark the focus only when it came by
    // keyboard.
    widget->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(widget->hasFocus());
    const QImage with = widget->grab().toImage();
    QVERIFY2(with != without, "the control looks the same with the focus as without");
}

// Besides white, black and yellow, there are backgrounds of the same hue as one of the labels,
// where a label in its own colour would be hardest to read.
void TestKeyboardAccess::colourLabelsReadOnAnyBackground_data() {
    QTest::addColumn<QColor>("background");
    QTest::newRow("white, as stored") << QColor(255, 255, 255);
    QTest::newRow("navy under blue") << QColor(0, 0, 128);
    QTest::newRow("black") << QColor(0, 0, 0);
    QTest::newRow("red under red") << QColor(255, 0, 0);
    QTest::newRow("green under green") << QColor(0, 128, 0);
    QTest::newRow("yellow") << QColor(255, 255, 0);
}

// Each label shows letters of a contrast of at least 3 : 1 against the background.
void TestKeyboardAccess::colourLabelsReadOnAnyBackground() {
    QFETCH(QColor, background);
    showActive();
    const Form1Controls& c = window_->controls();
    // Queued first, then used by the click on the background swatch; the colour bars and their
    // labels are shown only after the background has changed.
    dialogs_.colours.push_back(
        Colour::fromRgb(background.red(), background.green(), background.blue()));
    emit c.Picture2->clicked();
    c.Option5->click();
    for (QLabel* label : c.Label2) {
        QVERIFY(label->isVisible());
        // Below the colour bar, which overlaps the label's top row.
        const QRect text = label->geometry().adjusted(0, 2, 0, 0);
        // Grabbed from the window and not from the label, so the pixels include the background
        // behind the letters.
        const QImage seen = window_->grab(text).toImage();
        // Background pixels have a contrast of 1 and never count. On white a pixel counts up to a
        // luminance of 0.3, as 1.05 / 0.35 = 3; on black it counts from 0.1, as 0.15 / 0.05 = 3.
        int readable = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x)
                readable += contrast(seen.pixel(x, y), background.rgb()) >= 3.0;
        // Asks for at least 20 such pixels, so a few stray ones are not taken for readable
        // letters.
        QVERIFY2(
            readable >= 20,
            qPrintable(QStringLiteral("%1: %2 readable pixels").arg(label->text()).arg(readable)));
    }
}

QTEST_MAIN(TestKeyboardAccess)
#include "tst_keyboardaccess.moc"
