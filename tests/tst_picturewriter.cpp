// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/PictureSettings.h"
#include "pictures/PictureWriter.h"
#include "support/FileNodes.h"
#include "support/GifReader.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <uwmf.h>

#include <cstdlib>
#include <unistd.h>

using namespace vyuneta;
using test::contents;
using test::entries;

namespace {

// Writes small pictures with writePicture and reads them back by other means: Qt's readers,
// libUEMF for metafiles, giflib, and the ImageMagick and libwmf programs where they are installed.
// pattern, gradient and blocks give pictures whose colours are known pixel by pixel, and
// difference measures what a lossy format changed. Later tests make writing fail, or aim it at a
// pipe, a link or a device, and check that what was there before stays. A test that writes has a
// temporary folder of its own, so listing that folder also shows leftovers. Kind lets a data row
// choose a picture by its number of colours.
enum class Kind { FewColours, ManyColours };

// 96 dots per inch in the dots per metre that QImage counts in: 96 / 0.0254 = 3779.5, rounded.
constexpr int dpm96 = 3780;

// 35 colours, one a pixel.
QImage pattern() {
    QImage image(7, 5, QImage::Format_RGB32);
    // Red tells the columns apart (0 to 216) and green the rows (0 to 240), so no two pixels share
    // a colour whatever blue is. Blue needs the remainder: at x = 6, y = 4 it is 408 % 256 = 152.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 36, y * 60, (x * y * 17) % 256));
    return image;
}

// 3072 colours, far more than a GIF palette holds.
QImage gradient() {
    QImage image(64, 48, QImage::Format_RGB32);
    // The largest values are 252, 235 and 220, so no channel overflows. Red and green alone
    // already make the 64 x 48 pixels differ.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
    return image;
}

// Four flat blocks of 20 x 15, whose inner pixels survive a reader that smooths the edges.
QImage blocks() {
    QImage image(40, 30, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 160, 0), qRgb(0, 0, 255), qRgb(250, 200, 0)};
    // Integer division numbers the blocks from the left and the top: the pixel at x = 25, y = 16
    // gives 1 * 2 + 1 = 3, the last colour.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colours[(y / 15) * 2 + x / 20]);
    return image;
}

QImage picture(Kind kind) {
    return kind == Kind::FewColours ? pattern() : gradient();
}

// What readMetafile found. bitmap stays a null image if the file ended properly but held no
// bitmap, and the size check of the caller then fails.
struct Metafile {
    U_WMRPLACEABLE placeable{};
    QImage bitmap;
};

// The placeable header and the one bitmap of a metafile, read with libUEMF's record readers.
std::optional<Metafile> readMetafile(const QByteArray& bytes) {
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    Metafile m;
    U_WMRHEADER header{};
    // Gives the number of bytes before the first record, which is where the loop starts, or 0 or
    // less if the header cannot be read.
    const int headerSize = wmfheader_get(begin, end, &m.placeable, &header);
    if (headerSize <= 0)
        return std::nullopt;
    // record stands at the start of a record on each turn. The only successful way out is the end
    // record: a file that stops without one gives nullopt, even if its bitmap was read.
    for (const char* record = begin + headerSize; record < end;) {
        const size_t size = U_WMRRECSAFE_get(record, end);
        if (size == 0)
            return std::nullopt;
        // Other records are stepped over. Should there be a second bitmap, it would replace the
        // first.
        if (U_WMRTYPE(record) == U_WMR_STRETCHDIB) {
            U_POINT16 dst, cDst, src, cSrc;
            uint16_t usage = 0;
            uint32_t rop = 0;
            const char* dib = nullptr;
            // dib, and later px and ct, point into bytes and own nothing, so there is nothing to
            // free for them.
            if (!U_WMRSTRETCHDIB_get(record, &dst, &cDst, &src, &cSrc, &usage, &rop, &dib))
                return std::nullopt;
            const char* px = nullptr;
            const U_RGBQUAD* ct = nullptr;
            uint32_t numCt = 0;
            int32_t width = 0, height = 0, colourType = 0, invert = 0;
            // Anything but plain uncompressed rows is refused, since the conversion below reads px
            // as such.
            if (wget_DIB_params(dib, &px, &ct, &numCt, &width, &height, &colourType, &invert) !=
                U_BI_RGB)
                return std::nullopt;
            // libUEMF calls a bitmap stored bottom up not inverted; inverting it gives the
            // rows from the top.
            char* rgba = nullptr;
            // numCt > 0 tells the conversion to look the pixels up in the colour table. On success
            // rgba is a new buffer that belongs to this function.
            if (DIB_to_RGBA(px, ct, static_cast<int>(numCt), &rgba, width, height,
                            static_cast<uint32_t>(colourType), numCt > 0, !invert) != 0)
                return std::nullopt;
            // This QImage only borrows rgba. Converting to another format makes a picture with
            // pixels of its own, which is why the buffer can be freed right after and not before.
            m.bitmap =
                QImage(reinterpret_cast<const uchar*>(rgba), width, height, QImage::Format_RGBX8888)
                    .convertToFormat(QImage::Format_RGB32);
            // The buffer comes from a C library's malloc, so free and not delete must release it.
            std::free(rgba);
        }
        if (U_WMRTYPE(record) == U_WMR_EOF)
            return m;
        record += size;
    }
    return std::nullopt;
}

// The mean and the largest difference of the channels of two pictures of one size.
std::pair<double, int> difference(const QImage& a, const QImage& b) {
    double total = 0;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The signs are dropped for both results: differences of 3, 0 and -6 add 9 to the
            // total and make the largest at least 6.
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                total += std::abs(d);
                largest = std::max(largest, std::abs(d));
            }
        }
    // Three channels a pixel go into the mean. The loops run over the size of a, so the caller
    // must have compared the sizes before, and a picture without pixels would divide by zero.
    return {total / (3.0 * a.width() * a.height()), largest};
}

// Searches the PATH and gives an empty string for a program that is not there, which the tests
// take as the sign to skip.
QString tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

} // namespace

// QTest keeps data columns as QVariant values, and a type of the project's own must be declared
// for that.
Q_DECLARE_METATYPE(vyuneta::PictureFormat)
Q_DECLARE_METATYPE(Kind)

class TestPictureWriter : public QObject {
    Q_OBJECT
private slots:
    void formatByExtension_data();
    void formatByExtension();

    // Every format read back
    void writtenPictureReadsBack_data();
    void writtenPictureReadsBack();
    void pngOfAPlotReadsBackNoLargerThanQtsOwn_data();
    void pngOfAPlotReadsBackNoLargerThanQtsOwn();
    void gifDeclaresItsOptions_data();
    void gifDeclaresItsOptions();
    void metafileUnitsAre96ToTheInchWhateverTheImageSays_data();
    void metafileUnitsAre96ToTheInchWhateverTheImageSays();
    void imageMagickOpensEveryFormat_data();
    void imageMagickOpensEveryFormat();
    void libwmfDrawsTheMetafile();
    void onlyAPngCarriesItsSettings_data();
    void onlyAPngCarriesItsSettings();

    // Failures
    void failedOpenLeavesNoFile_data();
    void failedOpenLeavesNoFile();
    void failedEncodingKeepsTheExistingFile_data();
    void failedEncodingKeepsTheExistingFile();
    void fullDiskKeepsTheOldPictureByteForByte_data();
    void fullDiskKeepsTheOldPictureByteForByte();
    void specialFileIsWrittenIntoNotReplaced_data();
    void specialFileIsWrittenIntoNotReplaced();
};

void TestPictureWriter::formatByExtension_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<PictureFormat>("format");
    QTest::newRow("png") << "a.png" << PictureFormat::Png;
    QTest::newRow("PNG in capitals") << "dir/A.PNG" << PictureFormat::Png;
    QTest::newRow("jpg") << "a.jpg" << PictureFormat::Jpeg;
    QTest::newRow("Jpeg in mixed case") << "a.JpEg" << PictureFormat::Jpeg;
    QTest::newRow("gif") << "a.gif" << PictureFormat::Gif;
    QTest::newRow("GIF in capitals") << "a.GIF" << PictureFormat::Gif;
    QTest::newRow("wmf") << "a.wmf" << PictureFormat::Wmf;
    QTest::newRow("Wmf in mixed case") << "a.Wmf" << PictureFormat::Wmf;
    QTest::newRow("svg") << "a.svg" << PictureFormat::Svg;
    QTest::newRow("SVG in capitals") << "a.SVG" << PictureFormat::Svg;
    QTest::newRow("pdf") << "a.pdf" << PictureFormat::Pdf;
    QTest::newRow("Pdf in mixed case") << "a.Pdf" << PictureFormat::Pdf;
    QTest::newRow("bmp") << "a.bmp" << PictureFormat::Bmp;
    // A name that states no known format falls back to BMP, here and in the rows below. Just the
    // end of the file name itself counts, not a dot in the middle or in the folder.
    QTest::newRow("no extension") << "picture" << PictureFormat::Bmp;
    QTest::newRow("other extension") << "a.tif" << PictureFormat::Bmp;
    QTest::newRow("png only inside the name") << "a.png.txt" << PictureFormat::Bmp;
    QTest::newRow("gif only in the folder") << "shots.gif/picture" << PictureFormat::Bmp;
    QTest::newRow("a dot at the end") << "picture." << PictureFormat::Bmp;
}

void TestPictureWriter::formatByExtension() {
    QFETCH(QString, path);
    QFETCH(PictureFormat, format);
    QCOMPARE(pictureFormatFor(path), format);
}

void TestPictureWriter::writtenPictureReadsBack_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format"); // as Qt's reader names it; "wmf" read with libUEMF
    QTest::addColumn<Kind>("kind");
    // Limits for difference, in steps of a channel from 0 to 255. A 0 here also switches the test
    // to comparing the pictures for equality.
    QTest::addColumn<double>("meanError"); // 0: exactly the picture
    QTest::addColumn<int>("largestError");
    QTest::newRow("png") << "p.png" << QByteArray("png") << Kind::ManyColours << 0.0 << 0;
    QTest::newRow("bmp") << "p.bmp" << QByteArray("bmp") << Kind::ManyColours << 0.0 << 0;
    QTest::newRow("bmp without extension")
        << "p" << QByteArray("bmp") << Kind::FewColours << 0.0 << 0;
    QTest::newRow("jpg, lossy") << "p.jpg" << QByteArray("jpeg") << Kind::ManyColours << 2.0 << 16;
    QTest::newRow("JPEG in capitals, lossy")
        << "p.JPEG" << QByteArray("jpeg") << Kind::ManyColours << 2.0 << 16;
    QTest::newRow("gif of few colours, exact")
        << "p.gif" << QByteArray("gif") << Kind::FewColours << 0.0 << 0;
    // A GIF palette has 256 entries at most, so the 3072 colours must be merged and the limits are
    // wider than for JPEG.
    QTest::newRow("gif of 3072 colours, quantised")
        << "p.Gif" << QByteArray("gif") << Kind::ManyColours << 5.0 << 40;
    QTest::newRow("wmf") << "p.wmf" << QByteArray("wmf") << Kind::ManyColours << 0.0 << 0;
    QTest::newRow("WMF in capitals, few colours")
        << "p.WMF" << QByteArray("wmf") << Kind::FewColours << 0.0 << 0;
}

void TestPictureWriter::writtenPictureReadsBack() {
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(Kind, kind);
    QFETCH(double, meanError);
    QFETCH(int, largestError);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // Written twice: the second write replaces the first whole.
    QImage flat(16, 16, QImage::Format_RGB32);
    flat.fill(qRgb(10, 20, 30));
    QVERIFY(writePicture(flat, path));
    const QImage image = picture(kind);
    const Outcome<> result = writePicture(image, path);
    QVERIFY2(result, qPrintable(result.failure().text));
    // failure() may be asked after a success as well, and its text must then be empty.
    QVERIFY(result.failure().text.isEmpty());
    // The picture is the one entry in the folder, so neither write left a temporary file behind.
    QCOMPARE(entries(dir.path()), QStringList{name});

    QImage back;
    if (format == "wmf") {
        const std::optional<Metafile> metafile = readMetafile(contents(path));
        QVERIFY(metafile);
        back = metafile->bitmap;
    } else {
        QImageReader reader(path);
        // The content must decide, because one row has no extension at all, and because a file in
        // the wrong format would otherwise be judged by its name.
        reader.setDecideFormatFromContent(true);
        QCOMPARE(reader.format(), format);
        back = reader.read().convertToFormat(QImage::Format_RGB32);
    }
    // Must come before difference, which reads b at the pixels of a.
    QCOMPARE(back.size(), image.size());
    if (format == "gif") {
        // giflib reads the same pixels as Qt.
        const std::optional<test::GifFacts> gif = test::readGif(contents(path));
        QVERIFY(gif);
        QCOMPARE(gif->pixels.convertToFormat(QImage::Format_RGB32), back);
    }
    const auto [mean, largest] = difference(back, image);
    if (meanError == 0) {
        QCOMPARE(back, image.convertToFormat(QImage::Format_RGB32));
        return;
    }
    // The mean must also be above 0: a lossy row that came back without any change would not be
    // testing what its name says.
    QVERIFY2(mean > 0 && mean <= meanError, qPrintable(QString::number(mean)));
    QVERIFY2(largest <= largestError, qPrintable(QString::number(largest)));
}

void TestPictureWriter::pngOfAPlotReadsBackNoLargerThanQtsOwn_data() {
    // Full-size pictures as plots leave them: a curve in one colour on a plain background, coded
    // in runs; and one of many colours, where runs are short and the usual coding is taken.
    QTest::addColumn<bool>("manyColours");
    QTest::newRow("one colour on a plain background") << false;
    QTest::newRow("many colours") << true;
}

void TestPictureWriter::pngOfAPlotReadsBackNoLargerThanQtsOwn() {
    QFETCH(bool, manyColours);
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    {
        // The inner block ends the painter before the image is written and compared.
        QPainter painter(&image);
        for (int i = 0; i < 20000; ++i) {
            // The remainders keep the colour within Qt's ranges: hue 0 to 359, and brightness from
            // 100 to 255.
            const QColor colour =
                manyColours ? QColor::fromHsv(i % 360, 255, 100 + i % 156) : Qt::black;
            painter.setPen(colour);
            painter.drawLine((i * 37) % 1920, (i * 91) % 1080, (i * 53 + 300) % 1920,
                             (i * 17 + 200) % 1080);
        }
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plot.png"));
    const Outcome<> result = writePicture(image, path);
    QVERIFY2(result, qPrintable(result.failure().text));
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("png"));
    // A smaller file is worth nothing if a pixel changed, so equality is checked before the size.
    QCOMPARE(reader.read().convertToFormat(QImage::Format_RGB32), image);

    QByteArray qt;
    QBuffer buffer(&qt);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(QImageWriter(&buffer, "png").write(image));
    const qint64 size = QFileInfo(path).size();
    // A tenth more than Qt's own file is allowed. The product is taken before the division, so
    // 50000 bytes give a limit of 55000.
    QVERIFY2(size <= qt.size() * 11 / 10,
             qPrintable(QString("%1 bytes against Qt's %2").arg(size).arg(qt.size())));
}

void TestPictureWriter::gifDeclaresItsOptions_data() {
    QTest::addColumn<bool>("interlaced");
    QTest::addColumn<int>("transparentIndex"); // -1: none
    QTest::addColumn<int>("paletteSize");
    // A GIF palette has a power of two as its size, so 35 colours need 64 entries.
    QTest::newRow("plain: 35 colours in a palette of 64") << false << -1 << 64;
    QTest::newRow("interlaced") << true << -1 << 64;
    // The index asked for must itself lie in the palette, so 255 forces the full 256 entries
    // however few colours there are.
    QTest::newRow("interlaced, index 255 transparent: the About picture's form")
        << true << 255 << 256;
    // The top row held 7 of the 35 colours. The other 28 and the transparent entry make 29, which
    // fit in 32.
    QTest::newRow("index 0 transparent, the 28 colours after it") << false << 0 << 32;
    // Entries 0 to 35 must exist, 36 in all, so the palette stays at 64 although there are just 28
    // colours.
    QTest::newRow("index 35 transparent, just past the colours") << false << 35 << 64;
}

void TestPictureWriter::gifDeclaresItsOptions() {
    QFETCH(bool, interlaced);
    QFETCH(int, transparentIndex);
    QFETCH(int, paletteSize);
    // 35 colours; with a transparent index the top row turns transparent, leaving 28.
    QImage image = pattern().convertToFormat(QImage::Format_ARGB32);
    GifOptions options;
    options.interlaced = interlaced;
    if (transparentIndex >= 0) {
        options.transparentIndex = transparentIndex;
        // The colour under the zero alpha is of no account. It is not 0 here, so the comparison
        // below shows that it does not leak into the file.
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, 0, qRgba(1, 2, 3, 0));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("options.gif"));
    const Outcome<> result = writePicture(image, path, options);
    QVERIFY2(result, qPrintable(result.failure().text));

    const std::optional<test::GifFacts> gif = test::readGif(contents(path));
    QVERIFY(gif);
    QCOMPARE(gif->version, QByteArray("89a"));
    QCOMPARE(gif->frames, 1);
    QVERIFY(!gif->localPalette);
    QCOMPARE(gif->interlaced, interlaced);
    QCOMPARE(gif->paletteSize, paletteSize);
    // No transparent index is turned into the -1 of the data rows, so one comparison covers both
    // cases.
    QCOMPARE(gif->transparentIndex.value_or(-1), transparentIndex);

    // What a reader should see: the opaque pixels unchanged, the transparent ones as plain 0.
    QImage expected = image;
    if (transparentIndex >= 0)
        for (int x = 0; x < image.width(); ++x)
            expected.setPixel(x, 0, 0);
    QCOMPARE(gif->pixels, expected);
    const QImage qt = QImage(path).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = qt.pixel(x, y);
            // Qt's reader may keep a colour under a transparent pixel, so a zero alpha counts as 0
            // before the comparison.
            QCOMPARE(qAlpha(p) == 0 ? QRgb(0) : p, expected.pixel(x, y));
        }
}

void TestPictureWriter::metafileUnitsAre96ToTheInchWhateverTheImageSays_data() {
    QTest::addColumn<int>("dotsPerMetre");
    QTest::addColumn<int>("unitsPerInch");
    // One resolution for every picture file: a metafile is as large on paper as the same picture
    // in any other format, whatever screen the image came from.
    QTest::newRow("96 dpi") << dpm96 << 96;
    // 120 / 0.0254 = 4724.4, cut to a whole number of dots per metre.
    QTest::newRow("120 dpi") << 4724 << 96;
    QTest::newRow("100 dpi, no screen") << 3937 << 96;
}

void TestPictureWriter::metafileUnitsAre96ToTheInchWhateverTheImageSays() {
    QFETCH(int, dotsPerMetre);
    QFETCH(int, unitsPerInch);
    QImage image = blocks();
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("units.wmf"));
    QVERIFY(writePicture(image, path));
    const std::optional<Metafile> metafile = readMetafile(contents(path));
    QVERIFY(metafile);
    // The number that marks a placeable metafile. Without it a reader has neither the box nor the
    // units per inch.
    QCOMPARE(metafile->placeable.Key, 0x9AC6CDD7u);
    QCOMPARE(int(metafile->placeable.Inch), unitsPerInch);
    QCOMPARE(int(metafile->placeable.Dst.left), 0);
    QCOMPARE(int(metafile->placeable.Dst.top), 0);
    // One unit is one pixel, so the 40 pixels of this image at 96 units to the inch are about 0.42
    // inches on paper.
    QCOMPARE(int(metafile->placeable.Dst.right), image.width());
    QCOMPARE(int(metafile->placeable.Dst.bottom), image.height());
}

void TestPictureWriter::imageMagickOpensEveryFormat_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format"); // as identify names it
    QTest::addColumn<bool>("pixelSize"); // whether identify gives the picture's pixel size
    QTest::newRow("png") << "p.png"
                         << "PNG" << true;
    QTest::newRow("jpg") << "p.jpg"
                         << "JPEG" << true;
    QTest::newRow("bmp") << "p.bmp"
                         << "BMP3" << true;
    QTest::newRow("no extension, a bitmap") << "p"
                                            << "BMP3" << true;
    QTest::newRow("gif") << "p.gif"
                         << "GIF" << true;
    // A metafile is a drawing: identify sizes it at its own 72 dpi.
    QTest::newRow("wmf") << "p.wmf"
                         << "WMF" << false;
}

void TestPictureWriter::imageMagickOpensEveryFormat() {
    QFETCH(QString, name);
    QFETCH(QString, format);
    QFETCH(bool, pixelSize);
    const QString identify = tool("identify");
    if (identify.isEmpty())
        QSKIP("ImageMagick's identify is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const QImage image = gradient();
    QVERIFY(writePicture(image, path));
    QProcess p;
    // The format string asks for three words on one line, such as "PNG 64 48" for this picture.
    p.start(identify, {QStringLiteral("-format"), QStringLiteral("%m %w %h"), path});
    QVERIFY(p.waitForFinished());
    const QString error = QString::fromUtf8(p.readAllStandardError());
    // Asked before the exit code, since a missing coder also makes identify fail, and that says
    // nothing about the file.
    if (format == u"WMF" && error.contains(QStringLiteral("no decode delegate")))
        QSKIP("ImageMagick was installed without its WMF coder (libmagickcore-6.q16-6-extra)");
    QVERIFY2(p.exitCode() == 0, qPrintable(error));
    // value() gives an empty string for a word that is not there, so short output fails a
    // comparison instead of reading past the list.
    const QStringList facts = QString::fromUtf8(p.readAllStandardOutput()).split(u' ');
    QCOMPARE(facts.value(0), format);
    if (pixelSize) {
        QCOMPARE(facts.value(1).toInt(), image.width());
        QCOMPARE(facts.value(2).toInt(), image.height());
    } else {
        QVERIFY(facts.value(1).toInt() > 0 && facts.value(2).toInt() > 0);
    }
}

void TestPictureWriter::libwmfDrawsTheMetafile() {
    const QString wmf2gd = tool("wmf2gd");
    if (wmf2gd.isEmpty())
        QSKIP("libwmf's wmf2gd is not installed (Debian package libwmf-bin)");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("blocks.wmf"));
    const QString drawn = dir.filePath(QStringLiteral("drawn.png"));
    const QImage image = blocks();
    QVERIFY(writePicture(image, path));
    QProcess p;
    // The limits are the size of the image, and --maxsize scales the drawing to them, so it can be
    // compared pixel by pixel.
    p.start(wmf2gd, {QStringLiteral("--maxwidth=%1").arg(image.width()),
                     QStringLiteral("--maxheight=%1").arg(image.height()),
                     QStringLiteral("--maxsize"), QStringLiteral("-o"), drawn, path});
    QVERIFY(p.waitForFinished());
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    const QImage back = QImage(drawn).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(back.size(), image.size());
    // libwmf smooths the bitmap as it draws it, and its colours may move by a step or two:
    // the blocks' inner pixels must come out in their colours.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The distance to the nearer edge of the block, counted from 0: x = 21 and x = 38 both
            // give 1 and are left out, x = 22 gives 2 and is compared. An area of 16 x 11 remains
            // in each block.
            const int edgeX = std::min(x % 20, 19 - x % 20);
            const int edgeY = std::min(y % 15, 14 - y % 15);
            if (edgeX < 2 || edgeY < 2)
                continue;
            const QRgb p = back.pixel(x, y), q = image.pixel(x, y);
            // A channel may be off by 2 at most. The first pixel beyond that ends the test, with
            // both colours in hexadecimal.
            if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                std::abs(qBlue(p) - qBlue(q)) > 2)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(p, 8, 16)
                                     .arg(q, 8, 16)));
        }
}

void TestPictureWriter::onlyAPngCarriesItsSettings_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("carries");
    QTest::newRow("png") << "a.png" << true;
    QTest::newRow("PNG in capitals") << "a.PNG" << true;
    QTest::newRow("jpeg, whose writer would keep texts as comments") << "a.jpg" << false;
    QTest::newRow("gif") << "a.gif" << false;
    QTest::newRow("metafile") << "a.wmf" << false;
    QTest::newRow("bitmap") << "a.bmp" << false;
}

// The settings go into a PNG's text chunk, for drawing the picture again; the other formats'
// files stay as they are without them.
void TestPictureWriter::onlyAPngCarriesItsSettings() {
    QFETCH(QString, name);
    QFETCH(bool, carries);
    PictureSettings settings;
    // Three values away from the defaults, so text of default settings would not pass for these.
    settings.curve.fixedRadius = 120;
    settings.curve.paramStep = QStringLiteral("0.37");
    settings.penWidth = 3;
    const QString text = pictureSettingsText(settings);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QImage image = pattern();
    // Has to come before writePicture: the settings travel with the image, and the format given
    // here decides whether they are attached.
    attachPictureSettings(image, pictureFormatFor(path), settings);
    const Outcome<> result = writePicture(image, path);
    QVERIFY2(result, qPrintable(result.failure().text));

    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QString read = reader.text(QString::fromLatin1(pictureSettingsKey));
    // A null and an empty QString compare equal, so a file without the text passes where none is
    // expected.
    QCOMPARE(read, carries ? text : QString());
    // The raw bytes are searched as well, since a text kept under another key would not show in
    // the reader.
    if (!carries)
        QVERIFY(!contents(path).contains("radii="));
}

void TestPictureWriter::failedOpenLeavesNoFile_data() {
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QString>("reason"); // part of the message after the path
    QTest::newRow("missing folder") << "missing/x.png"
                                    << "нет папки";
    QTest::newRow("below a regular file") << "somefile/x.bmp"
                                          << "не папка, а файл";
    QTest::newRow("a folder's name") << "folder"
                                     << "это папка, а не файл";
    QTest::newRow("folder without the right to write") << "locked/x.gif"
                                                       << "нет права записи";
    // 304 characters in all, beyond the 255 that common file systems allow. The empty reason is
    // contained in any message, so this row leaves the wording open.
    QTest::newRow("name longer than the file system allows")
        << QString(300, u'x') + QStringLiteral(".wmf") << "";
}

void TestPictureWriter::failedOpenLeavesNoFile() {
    QFETCH(QString, relativePath);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // All rows get the same three obstacles, so the folder's listing at the end is the same for
    // each of them.
    QFile blocker(dir.filePath(QStringLiteral("somefile")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    // Reading and entering stay allowed, so the test can still list the folder and see that
    // nothing was made in it.
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                          QFile::ReadOwner | QFile::ExeOwner);
    // The permissions do not hold root back, and the write would succeed.
    if (relativePath.startsWith(QStringLiteral("locked")) && geteuid() == 0)
        QSKIP("root may write into any folder");
    const QString path = dir.filePath(relativePath);

    const Outcome<> result = writePicture(pattern(), path);
    QVERIFY(!result);
    const QString head =
        QStringLiteral("Не удалось записать файл «%1»: ").arg(QDir::toNativeSeparators(path));
    QVERIFY2(result.failure().text.startsWith(head), qPrintable(result.failure().text));
    // The message must go on after the path by more than 5 characters. This is what still asks for
    // a reason where the row expects no certain words.
    QVERIFY2(result.failure().text.size() > head.size() + 5,
             qPrintable(result.failure().text)); // a reason
    QVERIFY2(result.failure().text.contains(reason), qPrintable(result.failure().text));
    // Whatever the writer tried, no half-written or temporary file may remain next to the
    // obstacles.
    QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("folder"), QStringLiteral("locked"),
                                               QStringLiteral("somefile")}));
    QVERIFY(entries(dir.filePath(QStringLiteral("folder"))).isEmpty());
    QVERIFY(entries(dir.filePath(QStringLiteral("locked"))).isEmpty());
}

void TestPictureWriter::failedEncodingKeepsTheExistingFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("reason");
    // Each wider than its format allows: the encoder fails after the file has been opened.
    QTest::newRow("jpeg wider than 65500") << "keep.jpg" << QSize(70000, 1) << "JPEG";
    QTest::newRow("gif wider than 65535") << "keep.gif" << QSize(70000, 1) << "65535";
    QTest::newRow("metafile wider than 32767") << "keep.wmf" << QSize(40000, 1) << "32767";
    // A vector picture is drawn from the record of the plots, which a bare image lacks.
    QTest::newRow("svg without the record of its drawing")
        << "keep.svg" << QSize(10, 10) << "векторного";
    QTest::newRow("pdf without the record of its drawing")
        << "keep.PDF" << QSize(10, 10) << "векторного";
}

void TestPictureWriter::failedEncodingKeepsTheExistingFile() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // Any bytes will do as the old file: it is compared as bytes and not read as a picture.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();

    QImage tooWide(size, QImage::Format_RGB32);
    tooWide.fill(Qt::red);
    // Qt's JPEG writer warns about the failure that is wanted here, and the rule keeps that out of
    // the test's output.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg.warning=false"));
    const Outcome<> result = writePicture(tooWide, path);
    QVERIFY(!result);
    QVERIFY2(result.failure().text.contains(name) && result.failure().text.contains(reason),
             qPrintable(result.failure().text));
    // The old bytes are still there, so a failed encoder must not have written into the file
    // itself. The listing that follows shows that its unfinished output is gone too.
    QCOMPARE(contents(path), QByteArray("old picture"));
    QCOMPARE(entries(dir.path()), QStringList{name});
}

// The vector formats are missing here, because a bare image is refused for them before the disk
// could matter.
void TestPictureWriter::fullDiskKeepsTheOldPictureByteForByte_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("PNG") << "old.png";
    QTest::newRow("JPEG") << "old.jpg";
    QTest::newRow("GIF") << "old.gif";
    QTest::newRow("BMP") << "old.bmp";
    QTest::newRow("WMF") << "old.wmf";
}

// Noise of many colours encodes to far more than the tiny disk holds, in every format.
void TestPictureWriter::fullDiskKeepsTheOldPictureByteForByte() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString diskFolder = dir.filePath(QStringLiteral("disk"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("disk")));
    test::TinyDisk disk(diskFolder, 96);
    if (!disk.mounted())
        QSKIP("mounting a tiny tmpfs of the test's own needs root");
    const QString path = QDir(diskFolder).filePath(name);
    QByteArray old(40000, 'o');
    {
        // The block closes the file, so the old picture is complete on the disk before the new one
        // is tried.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }
    QImage noise(400, 400, QImage::Format_RGB32);
    std::uint32_t seed = 12345;
    // A fixed seed gives the same noise in each run. The product wraps at 32 bits, which is
    // defined for unsigned numbers.
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The shift takes the upper 24 bits as the colour, since the low bits of such a
            // generator repeat after a few steps. The top byte is set to full alpha.
            noise.setPixel(x, y, 0xff000000u | (seed >> 8));
        }
    const Outcome<> result = writePicture(noise, path);
    QVERIFY2(!result, "the picture cannot fit");
    QVERIFY2(result.failure().text.startsWith(
                 QStringLiteral("Не удалось записать файл «%1»: ").arg(path)),
             qPrintable(result.failure().text));
    // The cause must be named as lack of space, so a failure for some other reason does not pass.
    QVERIFY2(result.failure().text.contains(QStringLiteral("не хватает места на диске")),
             qPrintable(result.failure().text));
    QCOMPARE(contents(path), old);
    QCOMPARE(entries(diskFolder), QStringList{name});
}

void TestPictureWriter::specialFileIsWrittenIntoNotReplaced_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a pipe") << "pipe";
    QTest::newRow("a link to a pipe") << "link";
    QTest::newRow("a private null device") << "null";
}

void TestPictureWriter::specialFileIsWrittenIntoNotReplaced() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString node = dir.filePath(QStringLiteral("node.png"));
    // For the link the picture is written by the link's name, while node stays the pipe behind it.
    const QString path = kind == u"link" ? dir.filePath(QStringLiteral("picture.png")) : node;
    if (kind == u"null") {
        // Device 1, 3 is the null device on Linux. A node in the test's folder is used so that
        // /dev/null is not touched whatever the writer does.
        if (!test::makeCharDevice(node, 1, 3))
            QSKIP("making a device node of the test's own needs root");
        const Outcome<> result = writePicture(pattern(), path);
        QVERIFY2(result, qPrintable(result.failure().text));
        QVERIFY(test::isCharDevice(node));
    } else {
        QVERIFY(test::makeFifo(node));
        if (kind == u"link")
            QVERIFY(QFile::link(node, path));
        // The reader has to be there before the write: opening a pipe for writing waits until
        // somebody opens it for reading.
        test::FifoReader reader(node);
        const Outcome<> result = writePicture(pattern(), path);
        QVERIFY2(result, qPrintable(result.failure().text));
        QImage read;
        // What came through the pipe must be a whole PNG on its own, as a pipe cannot be rewound
        // to mend an earlier part.
        QVERIFY(read.loadFromData(reader.bytes(), "PNG"));
        QCOMPARE(read.convertToFormat(QImage::Format_RGB32), pattern());
        // A writer that puts a new file in place of the old one would leave a regular file here,
        // and the bytes would not have come through the pipe.
        QVERIFY(test::isFifo(node));
        if (kind == u"link")
            QVERIFY(QFileInfo(path).isSymLink());
    }
    const QStringList left = entries(dir.path());
    // The node alone, or the node and the link to it. One more entry would be a temporary file
    // left behind.
    QCOMPARE(left.size(), kind == u"link" ? 2 : 1);
}

// Runs without a GUI application, so no display is needed. Drawing lines into a QImage works that
// way, while drawing text would not.
QTEST_GUILESS_MAIN(TestPictureWriter)
#include "tst_picturewriter.moc"
