// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ImageSurface.h"
#include "platform/QtPrinter.h"
#include "support/Fakes.h"
#include "support/WindowFixture.h"
#include "ui/ColourSwatch.h"
#include "ui/MainWindow.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vyuneta;

namespace {

// 96 dots per inch divided by 0.0254 metres per inch is 3779.5. QImage takes whole dots per metre,
// hence 3780.
constexpr int dpm96 = 3780;
constexpr int renderDpi = 96;

// A picture with a frame of one colour round flat blocks, so that its place and size on a page
// can be measured and its pixels recognised.
QImage framedBlocks(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // The whole image is blue first. The loops then start and stop two pixels short of each edge,
    // so a blue frame two pixels wide is left, and at width 20 the columns 2 to 9 are red and 10
    // to 17 green.
    image.fill(qRgb(0, 0, 200));
    for (int y = 2; y < height - 2; ++y)
        for (int x = 2; x < width - 2; ++x)
            image.setPixel(x, y, x < width / 2 ? qRgb(220, 0, 0) : qRgb(0, 170, 0));
    // The density gives the pixels a size on paper: 120 pixels are 1.25 inches, which renderPdf
    // draws as 120 pixels again, so sizes can be compared without conversion.
    image.setDotsPerMeterX(dpm96);
    image.setDotsPerMeterY(dpm96);
    return image;
}

// The first page of a PDF drawn at 96 dpi by poppler, or a null image.
QImage renderPdf(const QString& pdf, const QString& folder) {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // No extension here, since pdftoppm adds .png itself, and with -singlefile it adds no page
    // number either. The last line of the function relies on that name.
    const QString base = QDir(folder).filePath(QStringLiteral("page"));
    QProcess p;
    p.start(pdftoppm,
            {QStringLiteral("-r"), QString::number(renderDpi), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"), pdf, base});
    // waitForFinished is also false when the program could not be started. Returning here keeps a
    // page.png left in the folder by an earlier call from being read as the new result.
    if (!p.waitForFinished() || p.exitCode() != 0)
        return {};
    // A file that cannot be loaded gives a null image, and converting that stays null, so callers
    // need only isNull(). RGB32 lets pixels be compared with qRgb values directly.
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle holding every pixel that is not white.
QRect inkBounds(const QImage& page) {
    // A null rectangle united with another gives the other, so the first inked pixel starts the
    // bounds. Ink at (3,4) and (10,6) alone gives 8x3 at (3,4); a white page gives a null
    // rectangle.
    QRect bounds;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Where a printer puts the corner of its printable area, in pixels at 96 dpi.
QPoint printableCorner(const QPageLayout& layout) {
    // Points are 1/72 inch, so a margin of 12 points becomes 12 * 96 / 72 = 16 pixels.
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    return QPoint(qRound(paint.left() * renderDpi / 72.0), qRound(paint.top() * renderDpi / 72.0));
}

// Compares channel by channel and leaves alpha out: a red of 220 matches 218 to 222.
bool closeTo(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
           std::abs(qBlue(a) - qBlue(b)) <= 2;
}

bool near(int a, int b, int slack) {
    return std::abs(a - b) <= slack;
}

} // namespace

// The tests go from arithmetic alone, through a PDF file measured with poppler, to a real CUPS
// queue. Those that need outside programs or a queue skip themselves when these are absent, so a
// run without failures may still have left them out.
class TestPrinter : public QObject {
    Q_OBJECT
private slots:
    void printedRectOnThePage_data();
    void printedRectOnThePage();

    void printsIntoAPdfAtTheCornerOfThePrintableArea_data();
    void printsIntoAPdfAtTheCornerOfThePrintableArea();
    void pdfThatCannotBeWrittenSaysWhy();
    void noDefaultPrinterSaysWhy();

    void printButtonPrintsOnTheCupsQueue();
    void jobTheQueueRefusesSaysWhy();
};

void TestPrinter::printedRectOnThePage_data() {
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<double>("pictureDpi");
    QTest::addColumn<QSizeF>("printable"); // at 1200 dpi
    QTest::addColumn<QSizeF>("printed");
    // At 1200 dpi this is 8 inches by 11 1/3 inches, the space that the rows below have to fit
    // into.
    const QSizeF a4(9600, 13600);
    // 96 pixels at 96 dpi are one inch, so 1200 printer dots; 48 pixels are half of that.
    QTest::newRow("small: its size on the screen")
        << QSize(96, 48) << 96.0 << a4 << QSizeF(1200, 600);
    QTest::newRow("a screen of 120 dpi prints the same pixels smaller")
        << QSize(120, 60) << 120.0 << a4 << QSizeF(1200, 600);
    QTest::newRow("exactly the printable width: unchanged")
        << QSize(768, 96) << 96.0 << a4 << QSizeF(9600, 1200);
    // 1536 pixels are 16 inches or 19200 dots, twice the printable width. Both sides are halved,
    // so the height goes from 1200 to 600.
    QTest::newRow("wider than the page: scaled to its width")
        << QSize(1536, 96) << 96.0 << a4 << QSizeF(9600, 600);
    QTest::newRow("taller than the page: scaled to its height")
        << QSize(96, 2176) << 96.0 << a4 << QSizeF(600, 13600);
    // Unscaled this is 24000x15000 dots. The width allows a factor of 0.4 and the height about
    // 0.91; the smaller one gives 9600x6000.
    QTest::newRow("larger both ways: the tighter side decides")
        << QSize(1920, 1200) << 96.0 << a4 << QSizeF(9600, 6000);
}

void TestPrinter::printedRectOnThePage() {
    QFETCH(QSize, pixels);
    QFETCH(double, pictureDpi);
    QFETCH(QSizeF, printable);
    QFETCH(QSizeF, printed);
    const QRectF rect =
        printedRect(pixels, QSizeF(pictureDpi, pictureDpi), QSizeF(1200, 1200), printable);
    // The rectangle is measured from the corner of the printable area, not of the sheet, so it
    // starts at zero whatever the margins are.
    QCOMPARE(rect.topLeft(), QPointF(0, 0));
    QCOMPARE(rect.size(), printed);
}

void TestPrinter::printsIntoAPdfAtTheCornerOfThePrintableArea_data() {
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("small: its size on the screen") << QSize(120, 80);
    QTest::newRow("wider than the page: scaled down, proportions kept") << QSize(2400, 200);
}

void TestPrinter::printsIntoAPdfAtTheCornerOfThePrintableArea() {
    QFETCH(QSize, pixels);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm (Debian package poppler-utils) is not installed");
    QTemporaryDir dir;
    // The Cyrillic name checks that a path outside ASCII gets through both the printer and
    // pdftoppm.
    const QString pdf = dir.filePath(QStringLiteral("вьюнета.pdf"));
    QtPrinter printer(pdf);
    const Outcome<> printed = printer.print(framedBlocks(pixels.width(), pixels.height()));
    QVERIFY2(printed, qPrintable(printed.failure().text));

    const QImage page = renderPdf(pdf, dir.path());
    QVERIFY(!page.isNull());
    // The default page depends on the system, so the expected place is taken from a fresh PDF
    // printer's layout instead of fixed numbers. This holds as long as QtPrinter keeps that
    // default layout.
    QPrinter reference(QPrinter::HighResolution);
    reference.setOutputFormat(QPrinter::PdfFormat);
    const QPageLayout layout = reference.pageLayout();
    const QPoint corner = printableCorner(layout);
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    // The cap of 1.0 means a small picture is not enlarged. With a printable width of 540 points,
    // or 720 pixels, a picture of 2400x200 gets 0.3 and is expected as 720x60. Only the width is
    // looked at, because both rows are far lower than a page.
    const double fit = std::min(1.0, paint.width() * renderDpi / 72.0 / pixels.width());
    const QSize expected(qRound(pixels.width() * fit), qRound(pixels.height() * fit));

    const QRect ink = inkBounds(page);
    // One pixel of slack, since an edge in the PDF need not fall on a whole pixel at 96 dpi.
    QVERIFY2(near(ink.left(), corner.x(), 1) && near(ink.top(), corner.y(), 1),
             qPrintable(QStringLiteral("at %1,%2, not %3,%4")
                            .arg(ink.left())
                            .arg(ink.top())
                            .arg(corner.x())
                            .arg(corner.y())));
    QVERIFY2(near(ink.width(), expected.width(), 1) && near(ink.height(), expected.height(), 1),
             qPrintable(QStringLiteral("%1x%2, not %3x%4")
                            .arg(ink.width())
                            .arg(ink.height())
                            .arg(expected.width())
                            .arg(expected.height())));
    // The picture itself, red on the left and green on the right, its colours within a step
    // or two of the PDF's image coding.
    const QPoint middle = ink.center();
    // A quarter of the width in from either side lies well inside a block, clear of the frame and
    // of the border between the colours.
    QVERIFY(closeTo(page.pixel(ink.left() + ink.width() / 4, middle.y()), qRgb(220, 0, 0)));
    QVERIFY(closeTo(page.pixel(ink.right() - ink.width() / 4, middle.y()), qRgb(0, 170, 0)));
}

void TestPrinter::pdfThatCannotBeWrittenSaysWhy() {
    QTemporaryDir dir;
    // The folder "missing" is not created, so the file cannot be opened for writing whatever
    // rights the user has.
    const QString pdf = dir.filePath(QStringLiteral("missing/x.pdf"));
    QtPrinter printer(pdf);
    const Outcome<> printed = printer.print(framedBlocks(20, 20));
    QVERIFY(!printed);
    const QString failure = printed.failure().text;
    QVERIFY2(failure.startsWith(QStringLiteral("Не удалось распечатать вьюнету: ")) &&
                 failure.contains(QDir::toNativeSeparators(pdf)),
             qPrintable(failure));
    QVERIFY(!QFileInfo::exists(pdf));
}

void TestPrinter::noDefaultPrinterSaysWhy() {
    // The printer list is read once per process: a fresh one is asked, with CUPS pointed at a
    // server that does not exist.
    if (qEnvironmentVariableIsSet("VYUNETA_NO_PRINTER")) {
        // This branch runs in the child process started below; its result reaches the parent as
        // the exit code.
        const Outcome<> printed = QtPrinter().print(framedBlocks(20, 20));
        QVERIFY(!printed);
        const QString failure = printed.failure().text;
        QCOMPARE(failure, QStringLiteral("Не удалось распечатать вьюнету: в системе нет "
                                         "принтера по умолчанию."));
        return;
    }
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VYUNETA_NO_PRINTER"), QStringLiteral("1"));
    // Nothing creates this socket in the temporary folder, so no CUPS server can answer there.
    environment.insert(QStringLiteral("CUPS_SERVER"), dir.filePath(QStringLiteral("none.sock")));
    environment.insert(QStringLiteral("HOME"), dir.path()); // no personal default printer
    // PRINTER and LPDEST can each name a default printer for CUPS, which would spoil the case
    // under test.
    environment.remove(QStringLiteral("PRINTER"));
    environment.remove(QStringLiteral("LPDEST"));
    QProcess child;
    child.setProcessEnvironment(environment);
    // Runs this same executable again with this one test. VYUNETA_NO_PRINTER in its environment
    // sends it into the branch above, which also stops it from starting a child of its own.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("noDefaultPrinterSaysWhy")});
    QVERIFY(child.waitForFinished(60000));
    // A Qt Test program exits with the number of failed tests, so 0 means the child's checks held.
    // Otherwise its output becomes the message here.
    QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
}

void TestPrinter::printButtonPrintsOnTheCupsQueue() {
    const QString folder = qEnvironmentVariable("VYUNETA_CUPS_PDF_DIR");
    if (folder.isEmpty())
        QSKIP("no cups-pdf queue here: .ci/run sets one up as the default printer and names its "
              "folder in VYUNETA_CUPS_PDF_DIR");
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm (Debian package poppler-utils) is not installed");
    QVERIFY2(!QPrinterInfo::defaultPrinter().isNull(), "no default printer in CUPS");

    // The window as the program builds it, with the real printer.
    test::FakeClock clock;
    test::FakeDialogs dialogs;
    test::FakeFiles files = test::FakeFiles::holding(QStringLiteral("Vyunet.dat"), {});
    QtPrinter printer;
    MainWindow window(Services{dialogs, clock, printer, files});
    QVERIFY(test::showAndPlot(window));
    QTRY_COMPARE(window.size(), window.restoredClientSize());

    // A navy ground makes the whole picture visible on the page.
    dialogs.colours.push_back(Colour::fromRgb(0, 0, 128));
    QVERIFY(test::plotsEnd(window, [&window] { window.controls().Picture2->clicked(); }));
    const QImage picture = window.surface().Image();

    // One second earlier than now, in case the file system keeps coarser times than the clock.
    // PDFs left by earlier jobs are older and are passed over.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    QVERIFY(test::exportEnds(
        window, [&window] { QTest::mouseClick(window.controls().Command6, Qt::LeftButton); }));
    QVERIFY2(dialogs.errors.empty(),
             qPrintable(dialogs.errors.empty() ? QString() : dialogs.errors.front().text));

    // cups-pdf writes the PDF a moment later; it is complete once poppler can draw it.
    QTemporaryDir scratch;
    QImage page;
    QElapsedTimer waited;
    waited.start();
    // A PDF that is absent or still half written leaves the page null, so the folder is read again
    // every quarter of a second for up to a minute.
    while (page.isNull() && waited.elapsed() < 60000) {
        QTest::qWait(250);
        const QFileInfoList pdfs =
            QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        // The list comes newest first, and once a page has been drawn the rest are skipped.
        for (const QFileInfo& pdf : pdfs)
            if (pdf.lastModified() >= start && page.isNull())
                page = renderPdf(pdf.filePath(), scratch.path());
    }
    QVERIFY2(!page.isNull(), qPrintable(QStringLiteral("no PDF arrived in %1").arg(folder)));

    // The picture at its size on the screen, at the corner of the queue's printable area.
    const QPoint corner = printableCorner(QPrinter(QPrinterInfo::defaultPrinter()).pageLayout());
    // Converts window pixels to the 96 dpi of the rendered page: on a screen of 120 dpi, 600
    // pixels are 5 inches and become 480.
    const QSize expected(qRound(picture.width() * 96.0 / window.logicalDpiX()),
                         qRound(picture.height() * 96.0 / window.logicalDpiY()));
    const QRect ink = inkBounds(page);
    QVERIFY2(near(ink.left(), corner.x(), 1) && near(ink.top(), corner.y(), 1) &&
                 near(ink.width(), expected.width(), 1) && near(ink.height(), expected.height(), 1),
             qPrintable(QStringLiteral("%1x%2 at %3,%4, not %5x%6 at %7,%8")
                            .arg(ink.width())
                            .arg(ink.height())
                            .arg(ink.left())
                            .arg(ink.top())
                            .arg(expected.width())
                            .arg(expected.height())
                            .arg(corner.x())
                            .arg(corner.y())));
    // Five pixels in from the corner lies inside the edge, where the navy ground is expected.
    QVERIFY(closeTo(page.pixel(ink.left() + 5, ink.top() + 5), qRgb(0, 0, 128)));
}

void TestPrinter::jobTheQueueRefusesSaysWhy() {
    if (qEnvironmentVariable("VYUNETA_CUPS_PDF_DIR").isEmpty())
        QSKIP("no cups-pdf queue of our own here to make refuse jobs: .ci/run sets one up");
    const QString queue = QPrinterInfo::defaultPrinter().printerName();
    QVERIFY(!queue.isEmpty());
    if (QProcess::execute(QStringLiteral("cupsreject"), {queue}) != 0)
        QSKIP("cupsreject may not change the queue here");
    // Set up only after cupsreject has succeeded. It reopens the queue on every way out, including
    // a failed QVERIFY, which returns at once; otherwise later jobs would go on being refused.
    const auto accept =
        qScopeGuard([&queue] { QProcess::execute(QStringLiteral("cupsaccept"), {queue}); });
    const Outcome<> printed = QtPrinter().print(framedBlocks(20, 20));
    QVERIFY(!printed);
    const QString failure = printed.failure().text;
    // Compared only up to the bracket, as the reason given inside it is left open.
    QVERIFY2(failure.startsWith(QStringLiteral("Не удалось распечатать вьюнету: принтер «%1» "
                                               "не принял задание (")
                                    .arg(queue)),
             qPrintable(failure));
}

// QTEST_MAIN creates a full application object, which the window and its widgets need.
QTEST_MAIN(TestPrinter)
#include "tst_printer.moc"
