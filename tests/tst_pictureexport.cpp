// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ImageSurface.h"
#include "support/Fakes.h"
#include "support/TestFiles.h"
#include "ui/MainWindow.h"
#include "ui/PictureExport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vyuneta;
using test::contents;
using test::entries;

namespace {

// What the file holds, judged by its bytes: Qt's name of the format, or "wmf".
QByteArray formatOf(const QString& path) {
    // The formats told apart by hand come before the question to Qt, so that their names here do
    // not depend on which image plugins are installed.
    if (contents(path).startsWith(QByteArray::fromHex("d7cdc69a")))
        return "wmf";
    // The XML declaration alone would fit any XML file, so the svg tag is looked for as well.
    if (contents(path).startsWith("<?xml") && contents(path).contains("<svg"))
        return "svg";
    if (contents(path).startsWith("%PDF-"))
        return "pdf";
    if (contents(path).startsWith("IN;"))
        return "hpgl";
    // Looks at the content and not at the suffix, and gives an empty name for bytes it does not
    // know, which then fails the comparison in the test.
    return QImageReader::imageFormat(path);
}

// Rounded to a whole number, as QImage stores it: 96 dots per inch is 3779.53 per metre and
// becomes 3780.
int dotsPerMetre(int dpi) {
    return qRound(dpi / 0.0254);
}

} // namespace

// Drives the save and print buttons of a real MainWindow whose dialogs, clock, printer and file
// access are fakes. A test queues answers or a failure in a fake, clicks, and then reads what the
// fake recorded or what was written into a temporary folder. init() builds a fresh window and
// keeps its picture; cleanup() uses that copy to check after each test that saving and printing
// left the picture alone and plotted nothing.
class TestPictureExport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Save
    void chooserOpensWithItsStoredSettings_data();
    void chooserOpensWithItsStoredSettings();
    void nameFiltersFromTheStoredList_data();
    void nameFiltersFromTheStoredList();
    void cancelWritesNothing();
    void pictureWrittenUnderExactlyTheTypedName_data();
    void pictureWrittenUnderExactlyTheTypedName();
    void existingFileReplacedWithoutAQuestion();
    void failedWriteSaysWhyAndLeavesNothing();

    // Print
    void printTakesThePictureAsItIsOnePerClick();
    void printFailureIsShown();

private:
    void click(QPushButton* button);
    // Text for failure messages; the check for an empty list lets it be called when no error was
    // shown.
    QString firstError() const {
        return dialogs_.errors.empty() ? QString() : dialogs_.errors.front().text;
    }

    test::FakeClock clock_;
    test::FakeDialogs dialogs_;
    test::FakePrinter printer_;
    test::FakeFiles files_ = test::FakeFiles::holding(QStringLiteral("Vyunet.dat"), {});
    // Declared after the fakes passed to it, so that it is destroyed before them.
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<QSignalSpy> plots_;
    QImage before_;
};

void TestPictureExport::init() {
    // Starts the records of dialogs and print jobs afresh, along with the failure that
    // printFailureIsShown() sets; otherwise the counts would include the clicks of earlier tests.
    dialogs_ = test::FakeDialogs{};
    printer_ = test::FakePrinter{};
    window_ = std::make_unique<MainWindow>(Services{dialogs_, clock_, printer_, files_});
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Retries until the window has reached its restored size. The picture is copied after that, so
    // a late resize cannot make it differ from before_.
    QTRY_COMPARE(window_->size(), window_->restoredClientSize());
    before_ = window_->surface().Image();
    // Set up last: a spy counts signals from its creation on, so the plotting done while the
    // window opened is left out.
    plots_ = std::make_unique<QSignalSpy>(window_.get(), &MainWindow::plotted);
}

void TestPictureExport::cleanup() {
    // Neither button redraws or changes the picture.
    if (plots_) {
        // Since init() sets plots_ last, a spy being there means that before_ holds a picture to
        // compare with.
        QCOMPARE(plots_->count(), 0);
        QCOMPARE(window_->surface().Image(), before_);
    }
    // The spy goes before the window it listens to.
    plots_.reset();
    window_.reset();
}

// Sends a press and a release straight to the button. The tests look at the fakes right after this
// returns, so they rely on the button's work being done within the click.
void TestPictureExport::click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// One row for each setting, so a failure names the setting that differs and the other rows are
// still checked.
void TestPictureExport::chooserOpensWithItsStoredSettings_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("title") << "title" << QVariant(QStringLiteral("Сохранить как графический файл"));
    QTest::newRow("the four file types, in order")
        << "filters"
        << QVariant(QStringList{QStringLiteral("JPEG Filter (*.jpg)"),
                                QStringLiteral("Формат GIF (*.gif)"),
                                QStringLiteral("Точечный рисунок Windows (*.bmp)"),
                                QStringLiteral("Метафайлы (*.wmf)")});
    // An index into the list above, counted from 0: the JPEG entry.
    QTest::newRow("first entry selected") << "selectedFilter" << QVariant(0);
    QTest::newRow("no default extension") << "defaultSuffix" << QVariant(QString());
    QTest::newRow("no question before replacing") << "confirmOverwrite" << QVariant(false);
    QTest::newRow("file-name buffer of 260") << "maxPathLength" << QVariant(260);
}

void TestPictureExport::chooserOpensWithItsStoredSettings() {
    QFETCH(QString, setting);
    QFETCH(QVariant, value);
    // No file name is queued, so both uses end as if cancelled and nothing is written.
    click(window_->controls().Command5);
    click(window_->controls().Command5); // the second use opens as stored too
    QCOMPARE(dialogs_.saveChoosers.size(), std::size_t{2});
    for (const SaveChooserSettings& s : dialogs_.saveChoosers) {
        // Gives the fields names, so that the row's first column can pick one and compare it as a
        // QVariant.
        const QVariantMap actual{{QStringLiteral("title"), s.title},
                                 {QStringLiteral("filters"), s.filters},
                                 {QStringLiteral("selectedFilter"), s.selectedFilter},
                                 {QStringLiteral("defaultSuffix"), s.defaultSuffix},
                                 {QStringLiteral("confirmOverwrite"), s.confirmOverwrite},
                                 {QStringLiteral("maxPathLength"), s.maxPathLength}};
        // A misspelt setting name in the table is reported here as such and not as a wrong value.
        QVERIFY(actual.contains(setting));
        QCOMPARE(actual.value(setting), value);
    }
}

void TestPictureExport::nameFiltersFromTheStoredList_data() {
    QTest::addColumn<QString>("fileTypes");
    QTest::addColumn<QStringList>("filters");
    QTest::newRow("one pair") << "Все файлы|*.*" << QStringList{QStringLiteral("Все файлы (*.*)")};
    QTest::newRow("two pairs, patterns kept as written")
        << "A|*.a;*.b|B|*.B"
        << QStringList{QStringLiteral("A (*.a;*.b)"), QStringLiteral("B (*.B)")};
    // Descriptions and patterns alternate between the bars. "A|*.a|B" has three fields: the first
    // two make a filter and the third has no partner.
    QTest::newRow("a description without its pattern is dropped")
        << "A|*.a|B" << QStringList{QStringLiteral("A (*.a)")};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestPictureExport::nameFiltersFromTheStoredList() {
    QFETCH(QString, fileTypes);
    QFETCH(QStringList, filters);
    QCOMPARE(nameFilters(fileTypes), filters);
}

void TestPictureExport::cancelWritesNothing() {
    QTemporaryDir dir;
    const QString cwd = QDir::currentPath();
    // A file written under an empty or relative name would land in the current folder. With the
    // current folder moved to an empty one, such a file shows up in entries().
    QVERIFY(QDir::setCurrent(dir.path()));
    click(window_->controls().Command5); // the fake chooser answers "" as Cancel does
    // Put back before the checks, which return on failure; the process would otherwise stay in a
    // folder that is about to be deleted.
    QDir::setCurrent(cwd);
    QCOMPARE(dialogs_.saveChoosers.size(), std::size_t{1});
    QVERIFY(dialogs_.errors.empty());
    QVERIFY(entries(dir.path()).isEmpty());
    QVERIFY(printer_.printed.empty());
}

void TestPictureExport::pictureWrittenUnderExactlyTheTypedName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("no extension: a bitmap, no extension added") << "вьюнета" << QByteArray("bmp");
    // The chooser's selected file type plays no part: the program never reads it.
    QTest::newRow("GIF entry selected but .jpg typed: JPEG") << "picture.jpg" << QByteArray("jpeg");
    QTest::newRow("gif") << "picture.gif" << QByteArray("gif");
    QTest::newRow("bmp") << "picture.bmp" << QByteArray("bmp");
    QTest::newRow("wmf") << "picture.wmf" << QByteArray("wmf");
    QTest::newRow("png, not in the list but written") << "picture.png" << QByteArray("png");
    QTest::newRow("JPG in capitals") << "PICTURE.JPG" << QByteArray("jpeg");
    // The suffix is not one the program writes, so it stays part of the name and the content falls
    // back to a bitmap, as it does for a name without a suffix.
    QTest::newRow("unknown extension kept: a bitmap") << "picture.xyz" << QByteArray("bmp");
    QTest::newRow("svg, drawn from the record of the plot") << "picture.svg" << QByteArray("svg");
    QTest::newRow("PDF in capitals") << "PICTURE.PDF" << QByteArray("pdf");
    QTest::newRow("plt, HPGL for a plotter") << "picture.plt" << QByteArray("hpgl");
}

void TestPictureExport::pictureWrittenUnderExactlyTheTypedName() {
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // The fake chooser hands this path back at the next click.
    dialogs_.saveFiles.push_back(path);
    click(window_->controls().Command5);
    QVERIFY2(dialogs_.errors.empty(), qPrintable(firstError()));
    // The full listing of the folder catches an appended suffix as well as a second or temporary
    // file left beside the picture.
    QCOMPARE(entries(dir.path()), QStringList{name});
    QCOMPARE(formatOf(path), format);
    if (format == "wmf" || format == "jpeg" || format == "svg" || format == "pdf" ||
        format == "hpgl")
        return; // read back by the picture writer's and the vector pictures' own tests
    // The black-on-white initial picture has few colours, so every other format is exact.
    QImageReader reader(path);
    // The suffix must not pick the decoder: "picture.xyz" and the name without a suffix both hold
    // a bitmap.
    reader.setDecideFormatFromContent(true);
    // QImage's comparison also takes the pixel format into account, and a GIF is read back with a
    // colour table, so the picture is brought to RGB32 first.
    QCOMPARE(reader.read().convertToFormat(QImage::Format_RGB32), window_->surface().Image());
}

void TestPictureExport::existingFileReplacedWithoutAQuestion() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.bmp"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Not a picture on purpose: if the old bytes stayed, the QImage at the end would be null and
    // differ from the window's picture.
    old.write("an older picture");
    old.close();
    dialogs_.saveFiles.push_back(path);
    click(window_->controls().Command5);
    QVERIFY(dialogs_.questions.empty() && dialogs_.errors.empty());
    QCOMPARE(dialogs_.saveChoosers.front().confirmOverwrite, false);
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("old.bmp")});
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), window_->surface().Image());
}

void TestPictureExport::failedWriteSaysWhyAndLeavesNothing() {
    QTemporaryDir dir;
    // The folder "missing" is not created, which is what makes the write fail.
    const QString path = dir.filePath(QStringLiteral("missing/вьюнета.gif"));
    dialogs_.saveFiles.push_back(path);
    click(window_->controls().Command5);
    QCOMPARE(dialogs_.errors.size(), std::size_t{1});
    const test::FakeDialogs::Asked& error = dialogs_.errors.front();
    // Only the beginning is compared, so the message may go on after naming the cause.
    QVERIFY2(error.text.startsWith(QStringLiteral("Не удалось записать файл «%1»: нет папки")
                                       .arg(QDir::toNativeSeparators(path))),
             qPrintable(error.text));
    QCOMPARE(error.title, QStringLiteral("Сохранение изображения"));
    // An empty listing also shows that the missing folder was not created on the way.
    QVERIFY(entries(dir.path()).isEmpty());
}

void TestPictureExport::printTakesThePictureAsItIsOnePerClick() {
    // Timed drawing turns persistent drawing off; printing still takes what the picture holds.
    window_->controls().Check1->setChecked(true);
    // Makes sure the check box had its effect; without it the test would just repeat the ordinary
    // case.
    QVERIFY(!window_->surface().AutoRedraw());
    click(window_->controls().Command6);
    click(window_->controls().Command6);
    // Two clicks, two jobs: neither click is swallowed or merged with the other.
    QCOMPARE(printer_.printed.size(), std::size_t{2});
    for (const QImage& printed : printer_.printed) {
        // The colours are compared after conversion, so the print job may use another pixel
        // format.
        QCOMPARE(printed.convertToFormat(QImage::Format_RGB32), window_->surface().Image());
        // The picture carries the screen's resolution, so it prints at its size on the screen.
        QCOMPARE(printed.dotsPerMeterX(), dotsPerMetre(window_->logicalDpiX()));
        QCOMPARE(printed.dotsPerMeterY(), dotsPerMetre(window_->logicalDpiY()));
    }
    QVERIFY(dialogs_.errors.empty() && dialogs_.saveChoosers.empty());
}

void TestPictureExport::printFailureIsShown() {
    // Makes the fake printer fail with this text, which must then reach the user unchanged.
    printer_.failure = QStringLiteral("Не удалось распечатать вьюнету: нет принтера.");
    click(window_->controls().Command6);
    QCOMPARE(dialogs_.errors.size(), std::size_t{1});
    QCOMPARE(dialogs_.errors.front().text, *printer_.failure);
    QCOMPARE(dialogs_.errors.front().title, QStringLiteral("Печать вьюнеты"));
}

// The tests open a real window, so they need the application object this main() creates.
QTEST_MAIN(TestPictureExport)
#include "tst_pictureexport.moc"
