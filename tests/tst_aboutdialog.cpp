// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/ProgramVersion.h"
#include "support/Fakes.h"
#include "support/GifReader.h"
#include "support/WindowFixture.h"
#include "ui/AboutDialog.h"
#include "ui/MainWindow.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace vyuneta;

// Checks the about dialog against its stored settings and by pressing its keys and buttons. init()
// opens a main window, waits for its first plot and builds a dialog owned by that window;
// cleanup() takes both down again before the next row. The tests then compare flags, sizes, fonts
// and the picture's bytes, or show the dialog and send it input. The last test drops this dialog
// and opens one through the window's own button, so the modal path is covered as well.
Q_DECLARE_METATYPE(Qt::WindowType)
using Press = std::function<void(vyuneta::AboutDialog&)>;
// The macro specialises a Qt template, so it must stay at global scope, outside the namespace
// below. It lets a test's data column carry a callable.
Q_DECLARE_METATYPE(Press)

namespace {

// Takes the resolution from the widget, so expected sizes follow the screen the test runs on. An
// inch has 1440 twips: at 96 dpi a pixel is 15 twips, and 4680 twips come to 312 pixels.
Twips twipsOf(const QWidget* widget) {
    return Twips{double(widget->logicalDpiX()), double(widget->logicalDpiY())};
}

QByteArray aboutPicture() {
    QFile file(QStringLiteral(":/about.gif"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestAboutDialog : public test::WindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // As stored
    void windowFlags_data();
    void windowFlags();
    void storedSettings();
    void controlsInTheirStoredPlaces_data();
    void controlsInTheirStoredPlaces();
    void creditLine();
    void pictureIsTheInterlacedTransparentGif();

    // Behaviour
    void okClosesAtOnce_data();
    void okClosesAtOnce();
    void escapeDoesNothing();
    void aboutButtonOpensItModallyAndEveryOpeningIsTheSame();

private:
    // Declared here and not in the base, so it is destroyed before the base's window even if
    // cleanup() was not reached.
    std::unique_ptr<AboutDialog> dialog_;
};

void TestAboutDialog::init() {
    fixture_.open();
    // The first plot must be over before a test starts, or its plotted() signal would be counted
    // by the test that expects no plot.
    QVERIFY(test::showAndPlot(*window_));
    dialog_ = std::make_unique<AboutDialog>(window_.get());
}

void TestAboutDialog::cleanup() {
    // The window is the dialog's parent and would delete it as a child; the dialog goes first so
    // that it is not deleted twice.
    dialog_.reset();
    window_.reset();
}

void TestAboutDialog::windowFlags_data() {
    QTest::addColumn<Qt::WindowType>("flag");
    QTest::addColumn<bool>("set");
    QTest::newRow("tool window: small caption, not in the taskbar") << Qt::Tool << true;
    QTest::newRow("no window-manager title bar: its own caption bar instead")
        << Qt::FramelessWindowHint << true;
    QTest::newRow("no system menu") << Qt::WindowSystemMenuHint << false;
    QTest::newRow("no close button") << Qt::WindowCloseButtonHint << false;
    QTest::newRow("no minimise button") << Qt::WindowMinimizeButtonHint << false;
    QTest::newRow("no maximise button") << Qt::WindowMaximizeButtonHint << false;
    QTest::newRow("no help button") << Qt::WindowContextHelpButtonHint << false;
}

void TestAboutDialog::windowFlags() {
    QFETCH(Qt::WindowType, flag);
    QFETCH(bool, set);
    QCOMPARE(dialog_->windowFlags().testFlag(flag), set);
    // Window types share bits, so testFlag(Qt::Tool) would also hold for a splash screen.
    // Comparing the type as a whole excludes that.
    QCOMPARE(dialog_->windowType(), Qt::Tool);
}

void TestAboutDialog::storedSettings() {
    QCOMPARE(dialog_->objectName(), QStringLiteral("Form2"));
    QCOMPARE(dialog_->windowTitle(), QStringLiteral("О программе"));
    QCOMPARE(dialog_->parentWidget(), window_.get());
    QVERIFY(dialog_->isModal());
    QVERIFY(!dialog_->windowIcon().isNull());
    // Client area 4680 x 2250 twips below the caption bar, fixed.
    const Twips t = twipsOf(dialog_.get());
    const auto* client = dialog_->findChild<QWidget*>(QStringLiteral("client"));
    QVERIFY(client);
    QCOMPARE(client->size(), QSize(t.x(4680), t.y(2250)));
    const auto* caption = dialog_->findChild<QWidget*>(QStringLiteral("caption"));
    QVERIFY(caption);
    // QRect::bottom() and right() name the last pixel inside, hence the + 1 to reach the first one
    // beyond. The client area so touches the caption bar, with the frame's width left over at the
    // right and below.
    QCOMPARE(caption->geometry().bottom() + 1, client->y());
    QCOMPARE(client->geometry().right() + 1 + AboutDialog::frameWidth, dialog_->width());
    QCOMPARE(client->geometry().bottom() + 1 + AboutDialog::frameWidth, dialog_->height());
    // A least and a greatest size equal to the present one are what keeps the dialog from being
    // resized.
    QCOMPARE(dialog_->minimumSize(), dialog_->size());
    QCOMPARE(dialog_->maximumSize(), dialog_->size());
    QCOMPARE(dialog_->Command1->text(), QStringLiteral("Ok"));
    QVERIFY(dialog_->Command1->isDefault());
    // Ok is the only control that takes the focus, so it has it when the dialog opens.
    QCOMPARE(dialog_->Image1->focusPolicy(), Qt::NoFocus);
    QCOMPARE(dialog_->Label1->focusPolicy(), Qt::NoFocus);
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
    // Focus comes with the window's activation, which may follow its exposure, so the comparison
    // is retried for a while.
    QTRY_COMPARE(QApplication::focusWidget(), dialog_->Command1);
    // Centred on the screen, whatever the owner's place.
    const QRect screen = window_->screen()->availableGeometry();
    // QRect::center() rounds to whole pixels for odd and even sizes, so a distance of up to two
    // pixels still counts as centred.
    QVERIFY2((dialog_->geometry().center() - screen.center()).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2")
                            .arg(dialog_->geometry().center().x())
                            .arg(dialog_->geometry().center().y())));
}

void TestAboutDialog::controlsInTheirStoredPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    // At 96 dpi these 2040 x 2025 twips are 136 x 135 pixels, the size of the GIF itself, so the
    // picture needs no stretching there.
    QTest::newRow("Image1") << "Image1" << QRect(120, 120, 2040, 2025);
    QTest::newRow("Label1") << "Label1" << QRect(2280, 698, 2295, 855);
    QTest::newRow("Command1") << "Command1" << QRect(2280, 1800, 2295, 375);
}

void TestAboutDialog::controlsInTheirStoredPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    auto* control = dialog_->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    const Twips t = twipsOf(dialog_.get());
    QCOMPARE(control->geometry(), t.rect(twips.x(), twips.y(), twips.width(), twips.height()));
}

void TestAboutDialog::creditLine() {
    const QLabel* label = dialog_->Label1;
    const QFont font = label->font();
    // The expected family depends on the machine: without a Tahoma that covers Cyrillic, the
    // application's own font is what the label should have.
    const bool tahoma =
        QFontDatabase::families(QFontDatabase::Cyrillic).contains(QStringLiteral("Tahoma"));
    QCOMPARE(font.family(), tahoma ? QStringLiteral("Tahoma") : QApplication::font().family());
    QCOMPARE(font.pointSize(), 12);
    QCOMPARE(font.weight(), QFont::Normal);
    QVERIFY(!font.italic());
    QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    QVERIFY(label->wordWrap());
    // It names the program and its authors, and no person or address.
    const QString text = label->text();
    QVERIFY(text.contains(QStringLiteral("Вьюнета")));
    QVERIFY(text.contains(QStringLiteral("разработчики Вьюнеты")));
    // The version, the one both programs print with --version.
    QVERIFY2(text.contains(QStringLiteral("«Вьюнета» ") + programVersion()), qPrintable(text));
    QVERIFY(!text.contains(u'@'));
    // Wrapped, it fits in the label in the label's own font.
    const QRect needed = QFontMetrics(font).boundingRect(
        label->contentsRect(), int(label->alignment()) | Qt::TextWordWrap, text);
    QVERIFY2(label->contentsRect().contains(needed),
             qPrintable(QStringLiteral("%1x%2").arg(needed.width()).arg(needed.height())));
}

void TestAboutDialog::pictureIsTheInterlacedTransparentGif() {
    const std::optional<test::GifFacts> gif = test::readGif(aboutPicture());
    QVERIFY(gif);
    QCOMPARE(gif->version, QByteArray("89a"));
    QCOMPARE(QSize(gif->width, gif->height), QSize(136, 135));
    QCOMPARE(gif->frames, 1);
    QVERIFY(gif->interlaced);
    QVERIFY(!gif->localPalette);
    QCOMPARE(gif->paletteSize, 256);
    QCOMPARE(gif->transparentIndex, std::optional<int>(255));

    // A many-coloured ring of petals on a see-through ground, with a hole in its middle.
    QSet<QRgb> colours;
    int transparent = 0;
    int quadrants[2][2] = {};
    const QImage& p = gif->pixels;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            // See-through pixels are counted apart, so the colour hidden under them adds neither
            // to the colours nor to a quadrant.
            if (qAlpha(p.pixel(x, y)) == 0) {
                ++transparent;
                continue;
            }
            colours.insert(p.pixel(x, y));
            // Integer division picks the half: with a height of 135, row 67 gives 134 / 135 = 0
            // and row 68 gives 136 / 135 = 1.
            ++quadrants[2 * y / p.height()][2 * x / p.width()];
        }
    QVERIFY2(colours.size() > 100, qPrintable(QString::number(colours.size())));
    // Of 136 x 135 = 18360 pixels, more than 6120 must be see-through.
    QVERIFY(transparent > p.width() * p.height() / 3);
    QCOMPARE(qAlpha(p.pixel(p.width() / 2, p.height() / 2)), 0);
    for (const auto& row : quadrants)
        for (const int count : row)
            QVERIFY(count > 200);

    // Shown at its own size, unstretched.
    QCOMPARE(dialog_->Image1->pixmap().size(), QSize(136, 135));
    QVERIFY(!dialog_->Image1->hasScaledContents());
}

void TestAboutDialog::okClosesAtOnce_data() {
    QTest::addColumn<Press>("press");
    // The key goes to the dialog and not to the button, so it has to reach Ok as the default
    // button.
    QTest::newRow("Enter") << Press([](AboutDialog& d) { QTest::keyClick(&d, Qt::Key_Return); });
    QTest::newRow("Enter of the keypad")
        << Press([](AboutDialog& d) { QTest::keyClick(&d, Qt::Key_Enter, Qt::KeypadModifier); });
    QTest::newRow("Space on the focused Ok")
        << Press([](AboutDialog& d) { QTest::keyClick(d.Command1, Qt::Key_Space); });
    QTest::newRow("a click on Ok")
        << Press([](AboutDialog& d) { QTest::mouseClick(d.Command1, Qt::LeftButton); });
}

void TestAboutDialog::okClosesAtOnce() {
    QFETCH(Press, press);
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
    QSignalSpy finished(dialog_.get(), &QDialog::finished);
    press(*dialog_);
    // Nothing is waited for after the press: the dialog must have finished, exactly once, by the
    // time the input call returns.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!dialog_->isVisible());
}

void TestAboutDialog::escapeDoesNothing() {
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
    QSignalSpy finished(dialog_.get(), &QDialog::finished);
    QTest::keyClick(dialog_.get(), Qt::Key_Escape);
    // Escape is tried on the focused button too, as a key the button ignores travels on to the
    // dialog, where a plain QDialog would close.
    QTest::keyClick(dialog_->Command1, Qt::Key_Escape);
    QCOMPARE(finished.count(), 0);
    QVERIFY(dialog_->isVisible());
}

void TestAboutDialog::aboutButtonOpensItModallyAndEveryOpeningIsTheSame() {
    dialog_.reset(); // the window's button makes its own
    // Copies of what the dialog showed, because the dialog itself is gone when the openings are
    // compared. The owner is kept as a pointer, which holds as long as the window lives.
    struct Seen {
        QString name, title;
        QRect geometry;
        QWidget* owner = nullptr;
        bool modal = false;
        QString focusName;
    };
    std::vector<Seen> seen;
    const auto lookAndPressEnter = [&seen] {
        QWidget* modal = QApplication::activeModalWidget();
        // With no modal dialog nothing is recorded, and the count after the click then fails.
        if (!modal)
            return;
        seen.push_back({modal->objectName(), modal->windowTitle(), modal->geometry(),
                        modal->parentWidget(), modal->windowModality() == Qt::ApplicationModal,
                        modal->focusWidget() ? modal->focusWidget()->objectName() : QString()});
        QTest::keyClick(modal, Qt::Key_Return);
    };
    QSignalSpy plots(window_.get(), &MainWindow::plotted);
    for (int opening = 0; opening < 2; ++opening) {
        // Queued before the click, since the click blocks in the dialog's own event loop; the
        // timer fires inside that loop and closes the dialog from there.
        QTimer::singleShot(0, lookAndPressEnter);
        // The click returns only when the dialog has been closed.
        QTest::mouseClick(window_->controls().Command1, Qt::LeftButton);
        QCOMPARE(seen.size(), std::size_t(opening + 1));
        QVERIFY(!QApplication::activeModalWidget());
    }
    for (const Seen& s : seen) {
        QCOMPARE(s.name, QStringLiteral("Form2"));
        QCOMPARE(s.title, QStringLiteral("О программе"));
        QCOMPARE(s.owner, window_.get());
        QVERIFY(s.modal);
        QCOMPARE(s.focusName, QStringLiteral("Command1"));
        QCOMPARE(s.geometry, seen.front().geometry);
    }
    // Each closing destroys the dialog; the window keeps no dialog of its own.
    QVERIFY(window_->findChildren<AboutDialog*>().isEmpty());
    // Opening and closing the dialog twice must not make the window draw its curve again.
    QCOMPARE(plots.count(), 0);
}

QTEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
