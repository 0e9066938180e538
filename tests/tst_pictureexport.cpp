// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/PlotRoutine.h"
#include "engine/ImageSurface.h"
#include "engine/PlotRecording.h"
#include "support/DesktopFakes.h"
#include "support/Fakes.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "ui/Form1Controls.h"
#include "ui/MainWindow.h"
#include "ui/PictureCopy.h"
#include "ui/PictureExport.h"
#include "ui/ReleasableRecording.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <thread>

using namespace vyuneta;
using test::contents;
using test::entries;

namespace {

// What the file holds, judged by its bytes: Qt's name of the format, or "wmf".
QByteArray formatOf(const QString& path) {
    // These four formats are told by their leading bytes, before Qt is asked. What is left goes to
    // QImageReader, which returns an empty array for content it does not recognise, so an
    // unreadable picture fails the caller's comparison instead of passing as some format.
    if (contents(path).startsWith(QByteArray::fromHex("d7cdc69a")))
        return "wmf";
    // The XML declaration alone would fit any XML document, so the svg element is looked for as
    // well.
    if (contents(path).startsWith("<?xml") && contents(path).contains("<svg"))
        return "svg";
    if (contents(path).startsWith("%PDF-"))
        return "pdf";
    if (contents(path).startsWith("IN;"))
        return "hpgl";
    return QImageReader::imageFormat(path);
}

// A file in the way of a picture to be saved.
bool writeOlderPicture(const QString& path) {
    // WriteOnly creates the file or empties an existing one. The bytes are flushed and the file
    // closed when the local QFile goes out of scope, so the caller can read them back at once.
    // False means that the file could not be opened or nothing was written.
    QFile old(path);
    return old.open(QIODevice::WriteOnly) && old.write("an older picture") > 0;
}

// An inch is 0.0254 m, so 96 dpi gives 96 / 0.0254 = 3779.5, rounded to 3780. QImage keeps its
// resolution as whole dots per metre, hence the rounding.
int dotsPerMetre(int dpi) {
    return qRound(dpi / 0.0254);
}

} // namespace

// Tests of the save, copy and print buttons against fake dialogs and a fake printer. A test queues
// its answers first (saveFiles, saveFilters, yesNo), then clicks and waits for the work to end,
// then reads what the fakes recorded and what lies in a temporary folder. A chooser with no queued
// name answers as Cancel does. Each test and each data row gets a fresh window from init(), and
// cleanup() checks that the picture was left alone.
class TestPictureExport : public test::WindowTest {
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
    void formatFromTheExtensionOrTheChosenType_data();
    void formatFromTheExtensionOrTheChosenType();
    void existingFileReplacedOnlyAfterYes_data();
    void existingFileReplacedOnlyAfterYes();
    void failedWriteSaysWhyAndLeavesNothing();
    void answeringNoToReplaceClosedTheChooser();
    void nextChooserOpensOnTheFolderAndTypeChosenLast_data();
    void nextChooserOpensOnTheFolderAndTypeChosenLast();

    // Copy
    void copyPutsTheSavedPngsPixelsAndTheSvg();
    void copyLeavesOutAnSvgThatTakesTooLong();
    void recordLetGoOfIsNoLongerRead();

    // Print
    void printTakesThePictureAsItIsOnePerClick();
    void printFailureIsShown();

private:
    void click(QPushButton* button);
    // A plot of millions of steps, whose shapes take long to make again.
    void drawLongPlot(ImageSurface& surface);
    // Gives an empty string when no error was shown, so it can serve as a failure message without
    // a check first.
    QString firstError() const {
        return dialogs_.errors.empty() ? QString() : dialogs_.errors.front().text;
    }

    // The plots since init() and the picture as it was then. cleanup() expects none of the first
    // and no change in the second, so a test that redraws on purpose has to clear the one and take
    // the other again.
    std::unique_ptr<QSignalSpy> plots_;
    QImage before_;
};

void TestPictureExport::init() {
    // New fakes drop the queued answers and the recorded calls of the previous test or data row.
    dialogs_ = test::FakeDialogs{};
    printer_ = test::FakePrinter{};
    fixture_.open();
    QVERIFY(test::showAndPlot(*window_));
    // The window may reach its size some time after it is shown, so this waits for it before the
    // picture is taken as the reference.
    QTRY_COMPARE(window_->size(), window_->restoredClientSize());
    before_ = window_->surface().Image();
    // The spy comes last, so that the plot made while the window opened is not counted.
    plots_ = std::make_unique<QSignalSpy>(window_.get(), &MainWindow::plotted);
}

void TestPictureExport::cleanup() {
    // Neither button redraws or changes the picture.
    if (plots_) {
        // The spy is null if init() stopped at a failed check before making it.
        QCOMPARE(plots_->count(), 0);
        // Images are compared by their pixels, so a redraw that gives the same picture passes
        // here; the count of plots above is what shows it.
        QCOMPARE(window_->surface().Image(), before_);
    }
    plots_.reset();
    window_.reset();
}

// The click and the picture's work, which runs beside the window, to its end.
void TestPictureExport::click(QPushButton* button) {
    // A failed check here marks the test as failed but leaves this helper alone: the calling test
    // goes on with its next statement.
    QVERIFY(test::exportEnds(*window_, [button] { QTest::mouseClick(button, Qt::LeftButton); }));
}

// Each row names one property of the chooser and its expected value. The values travel as
// QVariant, so that strings, lists, numbers and flags share one column and one test body.
void TestPictureExport::chooserOpensWithItsStoredSettings_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("title") << "title" << QVariant(QStringLiteral("Сохранить как графический файл"));
    // The order counts as much as the texts: the other tests pick a type by its position here,
    // from 0 for JPEG to 7 for HPGL. An entry put in the middle would shift their numbers.
    QTest::newRow("the four stored file types, then PNG, SVG, PDF and HPGL")
        << "filters"
        << QVariant(QStringList{
               QStringLiteral("JPEG Filter (*.jpg)"), QStringLiteral("Формат GIF (*.gif)"),
               QStringLiteral("Точечный рисунок Windows (*.bmp)"),
               QStringLiteral("Метафайлы (*.wmf)"), QStringLiteral("Рисунок PNG (*.png)"),
               QStringLiteral("Векторный рисунок SVG (*.svg)"),
               QStringLiteral("Документ PDF (*.pdf)"),
               QStringLiteral("Рисунок для плоттера HPGL (*.hpgl)")});
    QTest::newRow("first entry selected") << "selectedFilter" << QVariant(0);
    // The program adds the extension and asks before replacing; the chooser does neither.
    QTest::newRow("no default extension") << "defaultSuffix" << QVariant(QString());
    QTest::newRow("the chooser asks nothing before replacing")
        << "confirmOverwrite" << QVariant(false);
    QTest::newRow("file-name buffer of 260") << "maxPathLength" << QVariant(260);
}

void TestPictureExport::chooserOpensWithItsStoredSettings() {
    QFETCH(QString, setting);
    QFETCH(QVariant, value);
    // No file name is queued, so both choosers are cancelled and nothing is saved.
    click(window_->controls().Command5);
    click(window_->controls().Command5); // the second use opens as stored too
    QCOMPARE(dialogs_.saveChoosers.size(), std::size_t{2});
    for (const SaveChooserSettings& s : dialogs_.saveChoosers) {
        const QVariantMap actual{{QStringLiteral("title"), s.title},
                                 {QStringLiteral("filters"), s.filters},
                                 {QStringLiteral("selectedFilter"), s.selectedFilter},
                                 {QStringLiteral("defaultSuffix"), s.defaultSuffix},
                                 {QStringLiteral("confirmOverwrite"), s.confirmOverwrite},
                                 {QStringLiteral("maxPathLength"), s.maxPathLength}};
        // A lookup of an unknown key gives an invalid QVariant. This check makes a mistyped row
        // name fail as such, and not as a wrong value.
        QVERIFY(actual.contains(setting));
        QCOMPARE(actual.value(setting), value);
    }
}

// The stored list is one string of descriptions and patterns in turn, parted by "|". Each pair
// becomes one filter in the form "description (pattern)".
void TestPictureExport::nameFiltersFromTheStoredList_data() {
    QTest::addColumn<QString>("fileTypes");
    QTest::addColumn<QStringList>("filters");
    QTest::newRow("one pair") << "Все файлы|*.*" << QStringList{QStringLiteral("Все файлы (*.*)")};
    // The pattern "*.a;*.b" keeps its semicolon and "*.B" its capital.
    QTest::newRow("two pairs, patterns kept as written")
        << "A|*.a;*.b|B|*.B"
        << QStringList{QStringLiteral("A (*.a;*.b)"), QStringLiteral("B (*.B)")};
    // "A|*.a|B" has three parts: the first two make "A (*.a)", and B has no partner.
    QTest::newRow("a description without its pattern is dropped")
        << "A|*.a|B" << QStringList{QStringLiteral("A (*.a)")};
    // An empty list gives no filters at all, not one blank filter.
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
    // The temporary folder is made the current one, so that a file written under an empty or
    // relative name would turn up in it and be noticed.
    QVERIFY(QDir::setCurrent(dir.path()));
    click(window_->controls().Command5); // the fake chooser answers "" as Cancel does
    // Set back before the checks, because a failed check returns at once and would leave the later
    // tests in a folder that is about to be deleted.
    QDir::setCurrent(cwd);
    QCOMPARE(dialogs_.saveChoosers.size(), std::size_t{1});
    QVERIFY(dialogs_.errors.empty());
    QVERIFY(entries(dir.path()).isEmpty());
    QVERIFY(printer_.printed.empty());
}

// Rows without an extension test the chosen entry, and rows with one test that it outweighs the
// entry. A plain literal streamed into a row becomes a QString, so the format column needs an
// explicit QByteArray to match its declared type.
void TestPictureExport::formatFromTheExtensionOrTheChosenType_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type"); // the entry picked in the chooser's list
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");
    // Positions in the chooser's list of filters, counted from 0. They must follow the order
    // checked in chooserOpensWithItsStoredSettings_data().
    const int jpeg = 0, gif = 1, bmp = 2, wmf = 3, png = 4, svg = 5, pdf = 6, hpgl = 7;
    QTest::newRow("no extension, JPEG entry: a JPEG with .jpg")
        << "вьюнета" << jpeg << "вьюнета.jpg" << QByteArray("jpeg");
    QTest::newRow("no extension, GIF entry")
        << "вьюнета" << gif << "вьюнета.gif" << QByteArray("gif");
    QTest::newRow("no extension, bitmap entry")
        << "вьюнета" << bmp << "вьюнета.bmp" << QByteArray("bmp");
    QTest::newRow("no extension, metafile entry")
        << "вьюнета" << wmf << "вьюнета.wmf" << QByteArray("wmf");
    QTest::newRow("no extension, PNG entry")
        << "вьюнета" << png << "вьюнета.png" << QByteArray("png");
    QTest::newRow("no extension, SVG entry")
        << "вьюнета" << svg << "вьюнета.svg" << QByteArray("svg");
    QTest::newRow("no extension, PDF entry")
        << "вьюнета" << pdf << "вьюнета.pdf" << QByteArray("pdf");
    QTest::newRow("no extension, HPGL entry")
        << "вьюнета" << hpgl << "вьюнета.hpgl" << QByteArray("hpgl");
    // "вьюнета." becomes "вьюнета.gif", with one point and not two.
    QTest::newRow("name ending in a point gets the extension after it")
        << "вьюнета." << gif << "вьюнета.gif" << QByteArray("gif");
    // A typed extension picks the format, whichever entry is selected.
    QTest::newRow("GIF entry selected but .jpg typed: JPEG")
        << "picture.jpg" << gif << "picture.jpg" << QByteArray("jpeg");
    QTest::newRow("gif") << "picture.gif" << jpeg << "picture.gif" << QByteArray("gif");
    QTest::newRow("bmp") << "picture.bmp" << jpeg << "picture.bmp" << QByteArray("bmp");
    QTest::newRow("wmf") << "picture.wmf" << jpeg << "picture.wmf" << QByteArray("wmf");
    QTest::newRow("png typed, JPEG entry")
        << "picture.png" << jpeg << "picture.png" << QByteArray("png");
    // The extension is matched in any case, while the file keeps the capitals as typed. The PNG
    // entry is selected here, so a JPEG can come from the typed extension alone.
    QTest::newRow("JPG in capitals") << "PICTURE.JPG" << png << "PICTURE.JPG" << QByteArray("jpeg");
    // The JPEG entry is selected, yet the result is a bitmap: an extension that is not known does
    // not fall back on the chosen entry.
    QTest::newRow("unknown extension kept: a bitmap")
        << "picture.xyz" << jpeg << "picture.xyz" << QByteArray("bmp");
    QTest::newRow("svg, drawn from the record of the plot")
        << "picture.svg" << jpeg << "picture.svg" << QByteArray("svg");
    QTest::newRow("PDF in capitals") << "PICTURE.PDF" << jpeg << "PICTURE.PDF" << QByteArray("pdf");
    QTest::newRow("plt, HPGL for a plotter")
        << "picture.plt" << jpeg << "picture.plt" << QByteArray("hpgl");
}

void TestPictureExport::formatFromTheExtensionOrTheChosenType() {
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);
    QTemporaryDir dir;
    // The name and the entry are queued as a pair for the one chooser that the click opens.
    dialogs_.saveFiles.push_back(dir.filePath(name));
    dialogs_.saveFilters.push_back(type);
    click(window_->controls().Command5);
    QVERIFY2(dialogs_.errors.empty(), qPrintable(firstError()));
    // Comparing the whole folder also shows that no second file, such as one under the name
    // without its extension, was left beside the picture.
    QCOMPARE(entries(dir.path()), QStringList{written});
    const QString path = dir.filePath(written);
    QCOMPARE(formatOf(path), format);
    if (format == "wmf" || format == "jpeg" || format == "svg" || format == "pdf" ||
        format == "hpgl")
        return; // read back by the picture writer's and the vector pictures' own tests
    // The black-on-white initial picture has few colours, so every other format is exact.
    QImageReader reader(path);
    // Without this the reader would go by the suffix first; "picture.xyz" holds a bitmap that its
    // name does not tell.
    reader.setDecideFormatFromContent(true);
    // Images of different pixel formats never compare equal, and a GIF is read with a palette, so
    // the picture read is brought to the surface's format first.
    QCOMPARE(reader.read().convertToFormat(QImage::Format_RGB32), window_->surface().Image());
}

// Both answers are tried on a name typed whole and on one completed by the program. The text of
// the question is the same in all rows, "old.bmp", even where "old" was typed.
void TestPictureExport::existingFileReplacedOnlyAfterYes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("yes");
    QTest::newRow("typed whole, answered No") << "old.bmp" << false;
    QTest::newRow("typed whole, answered Yes") << "old.bmp" << true;
    // The question is about the name with the extension added.
    QTest::newRow("extension added, answered No") << "old" << false;
    QTest::newRow("extension added, answered Yes") << "old" << true;
}

void TestPictureExport::existingFileReplacedOnlyAfterYes() {
    QFETCH(QString, typed);
    QFETCH(bool, yes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.bmp"));
    QVERIFY(writeOlderPicture(path));
    dialogs_.saveFiles.push_back(dir.filePath(typed));
    dialogs_.saveFilters.push_back(2); // the bitmap entry
    // After No the chooser opens again. No second name is queued, so it is then cancelled and the
    // click comes to an end.
    dialogs_.yesNo.push_back(yes);
    click(window_->controls().Command5);
    QVERIFY(dialogs_.errors.empty());
    QCOMPARE(dialogs_.questions.size(), std::size_t{1});
    QCOMPARE(dialogs_.questions.front().text,
             QStringLiteral("Файл «old.bmp» уже существует. Заменить его?"));
    QCOMPARE(dialogs_.questions.front().title, QStringLiteral("Подтвердите"));
    // For the typed name "old" this also rules out a file called "old" without the extension.
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("old.bmp")});
    // After Yes the file must load as the new picture; the older bytes are no image and would give
    // a null one. After No those bytes must be untouched.
    if (yes)
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), window_->surface().Image());
    else
        QCOMPARE(contents(path), QByteArray("an older picture"));
}

void TestPictureExport::failedWriteSaysWhyAndLeavesNothing() {
    QTemporaryDir dir;
    // The folder "missing" is not created, so the file cannot be opened for writing. No entry is
    // queued, as the typed .gif settles the format.
    const QString path = dir.filePath(QStringLiteral("missing/вьюнета.gif"));
    dialogs_.saveFiles.push_back(path);
    click(window_->controls().Command5);
    QCOMPARE(dialogs_.errors.size(), std::size_t{1});
    const test::FakeDialogs::Asked& error = dialogs_.errors.front();
    // The message names the path with the platform's own separators, so the expected text converts
    // it too. The beginning alone is compared, which leaves room for further words after the
    // reason.
    QVERIFY2(error.text.startsWith(QStringLiteral("Не удалось записать файл «%1»: нет папки")
                                       .arg(QDir::toNativeSeparators(path))),
             qPrintable(error.text));
    QCOMPARE(error.title, QStringLiteral("Сохранение изображения"));
    // The save must not create the missing folder either.
    QVERIFY(entries(dir.path()).isEmpty());
}

void TestPictureExport::answeringNoToReplaceClosedTheChooser() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.bmp"));
    QVERIFY(writeOlderPicture(path));
    // The first name meets old.bmp once its extension is added; the second is free. That is why
    // one answer is enough: new.bmp raises no question.
    dialogs_.saveFiles = {dir.filePath(QStringLiteral("old")),
                          dir.filePath(QStringLiteral("new.bmp"))};
    dialogs_.saveFilters = {2, 2}; // the bitmap entry
    dialogs_.yesNo.push_back(false);
    click(window_->controls().Command5);
    // No: the chooser again, on the name as typed and the type chosen; the next name is written.
    QCOMPARE(dialogs_.saveChoosers.size(), std::size_t{2});
    const SaveChooserSettings& again = dialogs_.saveChoosers.back();
    // The name comes back as typed, "old" and not "old.bmp", with the folder handed over
    // separately.
    QCOMPARE(again.fileName, QStringLiteral("old"));
    QCOMPARE(again.folder, QFileInfo(path).absolutePath());
    QCOMPARE(again.selectedFilter, 2);
    QCOMPARE(contents(path), QByteArray("an older picture"));
    // The inner parentheses are needed: the macro would otherwise take the comma between the
    // braces as the start of another argument.
    QCOMPARE(entries(dir.path()),
             (QStringList{QStringLiteral("new.bmp"), QStringLiteral("old.bmp")}));
}

// The type remembered is that of the typed extension if the list has it, and otherwise the entry
// chosen. So "a.png" saved with entry 1 (GIF) gives 4 (PNG) next time, while "a.tiff" saved with
// entry 6 stays at 6.
void TestPictureExport::nextChooserOpensOnTheFolderAndTypeChosenLast_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("nextFilter");
    QTest::newRow("PNG chosen, no extension typed") << "a" << 4 << 4;
    QTest::newRow("GIF left chosen, a PNG named: PNG") << "a.png" << 1 << 4;
    QTest::newRow("an extension in any case") << "a.SVG" << 0 << 5;
    QTest::newRow("an extension not in the list: the type chosen") << "a.tiff" << 6 << 6;
    QTest::newRow("first entry chosen") << "a.jpg" << 0 << 0;
}

void TestPictureExport::nextChooserOpensOnTheFolderAndTypeChosenLast() {
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(int, nextFilter);
    QTemporaryDir dir;
    // Declared before the exporters that are given its address, so it outlives them both.
    test::FakeUserSettings memory;
    // The exporter is made directly, not taken from the window, so that it can be given this
    // memory and a second one can stand for a later run.
    PictureExport pictures(dialogs_, printer_, window_->surface(), window_.get());
    pictures.setMemory(&memory);
    // The click and the save it starts beside the window, to its end.
    const auto click = [](PictureExport& exporter) {
        // Both spies exist before the click, so a signal sent during the click itself is counted.
        // A cancelled chooser starts no save, and 0 ended against 0 started is met at once.
        QSignalSpy started(&exporter, &PictureExport::savingStarted);
        QSignalSpy ended(&exporter, &PictureExport::savingEnded);
        exporter.command5Click();
        QTRY_COMPARE(ended.count(), started.count());
    };
    click(pictures); // cancelled: remembers nothing
    dialogs_.saveFiles.push_back(dir.filePath(typed));
    dialogs_.saveFilters.push_back(filter);
    click(pictures);
    // The queue is empty again, so this click is cancelled too; it is made for the settings with
    // which its chooser opens.
    click(pictures);
    QCOMPARE(dialogs_.saveChoosers.size(), std::size_t{3});
    QCOMPARE(dialogs_.saveChoosers[0].folder, QString());
    QCOMPARE(dialogs_.saveChoosers[0].selectedFilter, 0);
    // The second chooser still has no folder, which shows that the cancelled first one stored
    // nothing.
    QCOMPARE(dialogs_.saveChoosers[1].folder, QString());
    QCOMPARE(dialogs_.saveChoosers[2].folder, QFileInfo(dir.path()).absoluteFilePath());
    QCOMPARE(dialogs_.saveChoosers[2].selectedFilter, nextFilter);
    // The folder and the type are carried over, but not the file name. A name comes back when a
    // replacement was refused.
    QCOMPARE(dialogs_.saveChoosers[2].fileName, QString());
    // A window of a later run reads the same settings.
    PictureExport later(dialogs_, printer_, window_->surface(), window_.get());
    later.setMemory(&memory);
    click(later);
    QCOMPARE(dialogs_.saveChoosers.back().folder, dialogs_.saveChoosers[2].folder);
    QCOMPARE(dialogs_.saveChoosers.back().selectedFilter, nextFilter);
}

void TestPictureExport::copyPutsTheSavedPngsPixelsAndTheSvg() {
    // Varying colours, so that every pixel's colour counts.
    window_->controls().Option5->setChecked(true);
    QVERIFY(test::plotsEnd(*window_, [this] { window_->ris(); }));
    // This test plotted on purpose, so the count and the reference picture are taken anew;
    // otherwise cleanup() would fail on the redraw.
    plots_->clear();
    before_ = window_->surface().Image();
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.png"));
    dialogs_.saveFiles.push_back(saved);
    click(window_->controls().Command5);
    test::FakeClipboard clipboard;
    PictureCopy copy(window_->surface(), window_.get());
    copy.setVectorTime(std::chrono::hours(1)); // however long the SVG takes on a busy machine
    copy.copy(clipboard);
    // The SVG may be finished after copy() returns, so the clipboard is read when the work is
    // over.
    QTRY_VERIFY(!copy.making());
    // The clipboard is taken over once for both formats, so the SVG does not push out the PNG.
    QCOMPARE(clipboard.puts.size(), std::size_t{1});
    const QImage copied =
        QImage::fromData(clipboard.held.value(QStringLiteral("image/png")), "PNG");
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), window_->surface().Image());
    // The pixels must equal both the picture on the surface and the PNG written by the save
    // button, each brought to one pixel format first.
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32),
             QImage(saved).convertToFormat(QImage::Format_RGB32));
    const QByteArray svg = clipboard.held.value(QStringLiteral("image/svg+xml"));
    QVERIFY(svg.startsWith("<?xml") && svg.contains("<svg"));
    // The whole list of formats is compared, so an extra one would fail as well.
    QCOMPARE(clipboard.held.keys(),
             (QStringList{QStringLiteral("image/png"), QStringLiteral("image/svg+xml")}));
}

void TestPictureExport::drawLongPlot(ImageSurface& surface) {
    // Recording is switched on before the plot, since the SVG is made from the record and not from
    // the pixels.
    surface.setRecording(true);
    CurveSettings settings;
    settings.fixedRadius = 40;
    settings.rollingRadius = 13;
    settings.penDistance = 29;
    settings.paramStep = QStringLiteral("0.013");
    // Three million steps make the shapes far too slow to be ready at once, which the test with no
    // time allowed relies on.
    settings.stepCount = QStringLiteral("3000000");
    PlotRoutine(clock_).ris(settings, surface);
    QVERIFY(surface.recording());
}

void TestPictureExport::copyLeavesOutAnSvgThatTakesTooLong() {
    // A surface of its own keeps the window's picture as cleanup() expects it.
    ImageSurface surface(200, 200);
    drawLongPlot(surface);
    test::FakeClipboard clipboard;
    PictureCopy copy(surface, window_.get());
    copy.setVectorTime(std::chrono::milliseconds(0));
    copy.copy(clipboard);
    // Checked before the event loop runs again: the PNG is there as soon as copy() returns and
    // does not wait for the SVG.
    QCOMPARE(clipboard.held.keys(), QStringList{QStringLiteral("image/png")});
    QTRY_VERIFY(!copy.making());
    // Checked again after the work has ended, because a late SVG would be added at that point.
    QCOMPARE(clipboard.held.keys(), QStringList{QStringLiteral("image/png")});
    QVERIFY(clipboard.adds.empty());
    // No record of the plots: the PNG alone too.
    ImageSurface unrecorded(200, 200);
    PictureCopy unrecordedCopy(unrecorded, window_.get());
    unrecordedCopy.copy(clipboard);
    // Without a record there is nothing to draw the SVG from, so no work is started and there is
    // nothing to wait for.
    QVERIFY(!unrecordedCopy.making());
    QCOMPARE(clipboard.held.keys(), QStringList{QStringLiteral("image/png")});
}

void TestPictureExport::recordLetGoOfIsNoLongerRead() {
    // A run of points far too long to make the shapes of before the stop.
    auto record = std::make_unique<PlotRecording>();
    record->clear(200, 200, white);
    PlotRecording::Steps endless;
    endless.run.settings.fixedRadius = 40;
    endless.run.settings.rollingRadius = 13;
    endless.run.settings.penDistance = 29;
    endless.run.settings.paramStep = 0.013;
    endless.run.settings.drawStyle = DrawStyle::Points;
    // 2 to the power of 40 is about 1.1 million million points. The reader cannot get through them
    // during the test, so a result of false must come from the stop.
    endless.run.count = std::int64_t{1} << 40;
    endless.scaleWidth = endless.scaleHeight = 200;
    record->steps(endless);
    ReleasableRecording drawing(*record);
    // Empty until the reader returns, which keeps "never finished" apart from "stopped early".
    std::optional<bool> whole;
    std::thread reader([&] { whole = drawing.forEachShape([](const VectorShape&) {}); });
    // Waits until the reader is inside the record, so that letGo() meets a reading in progress and
    // not one that has yet to begin.
    QTRY_VERIFY(drawing.reading());
    // When this returns, the reader must have finished with the record, because the next statement
    // destroys it while the thread may still be running.
    drawing.letGo();
    record.reset(); // as a new plot or the window's close does
    // The join comes before the result is read, since the other thread writes it.
    reader.join();
    QCOMPARE(whole, std::optional<bool>(false));
    // The record is gone by now, so a later call has to return false without touching it.
    QVERIFY(!drawing.forEachShape([](const VectorShape&) {}));
}

void TestPictureExport::printTakesThePictureAsItIsOnePerClick() {
    // Timed drawing turns persistent drawing off; printing still takes what the picture holds.
    window_->controls().Check1->setChecked(true);
    QVERIFY(!window_->surface().AutoRedraw());
    click(window_->controls().Command6);
    click(window_->controls().Command6);
    // One print for each click, and none held back or joined with the other.
    QCOMPARE(printer_.printed.size(), std::size_t{2});
    for (const QImage& printed : printer_.printed) {
        QCOMPARE(printed.convertToFormat(QImage::Format_RGB32), window_->surface().Image());
        // The picture carries the screen's resolution, so it prints at its size on the screen.
        QCOMPARE(printed.dotsPerMeterX(), dotsPerMetre(window_->logicalDpiX()));
        QCOMPARE(printed.dotsPerMeterY(), dotsPerMetre(window_->logicalDpiY()));
    }
    // Printing goes straight to the printer: no chooser is opened and no error is shown.
    QVERIFY(dialogs_.errors.empty() && dialogs_.saveChoosers.empty());
}

void TestPictureExport::printFailureIsShown() {
    // With this text set the fake printer reports a failure. The same text must reach the user
    // unchanged, under the title for printing and not the one for saving.
    printer_.failure = QStringLiteral("Не удалось распечатать вьюнету: нет принтера.");
    click(window_->controls().Command6);
    QCOMPARE(dialogs_.errors.size(), std::size_t{1});
    QCOMPARE(dialogs_.errors.front().text, *printer_.failure);
    QCOMPARE(dialogs_.errors.front().title, QStringLiteral("Печать вьюнеты"));
}

// Supplies main() with the application object that widgets need and runs the private slots as
// tests. The moc output is included below because a class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(TestPictureExport)
#include "tst_pictureexport.moc"
