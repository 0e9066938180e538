// SPDX-License-Identifier: GPL-3.0-or-later
// The picture files as other programs read them: the size they claim on paper, what a vector
// picture says about itself, and how a reader that fills in missing attributes draws it.

#include "engine/VectorShape.h"
#include "pictures/PictureWriter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <QtEndian>

#include <optional>

using namespace vyuneta;

namespace {

// Makes picture files through writePicture and through the renderer program, then reads the bytes
// back without the project's own readers. run starts a program and gathers its exit code and
// output, and render does so for the renderer. widthInInches chooses how to read a file by its
// first bytes, not by its suffix, so a file of the wrong format is measured as what it is. The
// tests share the folder in dir_, which init makes anew for each test and data row; models file
// and pictures go there, as the renderer runs with it as its working folder.
constexpr double metresPerInch = 0.0254;

// An unreadable file gives an empty array. That matches none of the signatures in widthInInches,
// so a picture that was not written ends as "no width" there.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// exitCode stays -1 unless the program ended by itself, so comparing it with 0 also catches a
// program that did not start, crashed or ran too long.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run run(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(program, arguments);
    Run result;
    // waitForFinished is false after 60 seconds and also when the program did not start. The
    // output is then left empty, and the destructor of p kills a program that still runs.
    if (!p.waitForFinished(60000))
        return result;
    // After a crash exitCode() is not valid, so -1 takes its place.
    result.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    result.out = p.readAllStandardOutput();
    result.err = p.readAllStandardError();
    return result;
}

Run render(const QStringList& arguments, const QString& folder) {
    // The build must define VYUNETA_RENDER as a string literal, since QStringLiteral takes nothing
    // else.
    return run(QStringLiteral(VYUNETA_RENDER), arguments, folder);
}

quint32 bigEndian32(const QByteArray& bytes, qsizetype at) {
    // Precondition: four bytes from at on lie within the array. They need not be aligned.
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// The width on paper, in inches, that the file itself states, read as its format defines it.
std::optional<double> widthInInches(const QByteArray& bytes) {
    if (bytes.startsWith("\x89PNG")) {
        // The width in IHDR, the pixels per metre in pHYs (unit 1: the metre).
        const qsizetype phys = bytes.indexOf("pHYs");
        // phys points at the chunk's name. The numbers follow it: 4 bytes across at 4, 4 bytes
        // down at 8, and the unit at 12. With a unit other than the metre the file states no size
        // on paper.
        if (phys < 0 || bytes.at(phys + 12) != 1)
            return std::nullopt;
        // IHDR is the first chunk, so 8 bytes of signature, 4 of length and 4 of name put the
        // width at 16.
        return bigEndian32(bytes, 16) / (bigEndian32(bytes, phys + 4) * metresPerInch);
    }
    // Bytes 4 and 5 hold the segment's length and are passed over. The count of 5 takes in the
    // zero byte that ends the name JFIF.
    if (bytes.startsWith("\xff\xd8\xff\xe0") && bytes.mid(6, 5) == QByteArray("JFIF", 5)) {
        // The JFIF density (unit 1: per inch, 2: per centimetre), the width in the frame header.
        const int unit = static_cast<uchar>(bytes.at(13));
        const double density = qFromBigEndian<quint16>(bytes.constData() + 14);
        // FF C0 opens a baseline frame. Marker (2 bytes), length (2), precision (1) and height (2)
        // come before the width, hence the 7 added below.
        const qsizetype frame = bytes.indexOf("\xff\xc0");
        if (frame < 0 || (unit != 1 && unit != 2))
            return std::nullopt;
        const double pixels = qFromBigEndian<quint16>(bytes.constData() + frame + 7);
        return unit == 1 ? pixels / density : pixels / (density * 2.54);
    }
    if (bytes.startsWith("BM")) {
        const double pixels = qFromLittleEndian<qint32>(bytes.constData() + 18);
        const double perMetre = qFromLittleEndian<qint32>(bytes.constData() + 38);
        // A BMP may leave its resolution at 0, which states no size.
        return perMetre > 0 ? std::optional(pixels / (perMetre * metresPerInch)) : std::nullopt;
    }
    if (bytes.startsWith("\xd7\xcd\xc6\x9a")) {
        // The placeable metafile header: the bounding box and the units per inch.
        const double left = qFromLittleEndian<qint16>(bytes.constData() + 6);
        // The box is left, top, right and bottom from byte 6 on, two bytes each, so right is at 10
        // and the units per inch follow at 14.
        const double right = qFromLittleEndian<qint16>(bytes.constData() + 10);
        const double perInch = qFromLittleEndian<quint16>(bytes.constData() + 14);
        return (right - left) / perInch;
    }
    if (bytes.startsWith("%PDF")) {
        const QRegularExpressionMatch box =
            QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
                .match(QString::fromLatin1(bytes));
        // A page is measured in points, 72 to the inch: 640 pixels at 96 to the inch are 480
        // points, and 480 / 72 gives the same 6.667 inches.
        return box.hasMatch() ? std::optional(box.captured(1).toDouble() / 72) : std::nullopt;
    }
    if (bytes.startsWith("<?xml")) {
        // A length without a unit is in CSS pixels, 96 to the inch.
        const QRegularExpressionMatch width =
            QRegularExpression(QStringLiteral("<svg [^>]*width=\"([0-9.]+)\""))
                .match(QString::fromUtf8(bytes));
        // The pattern cannot pass the > that closes the svg tag, so the width of a shape further
        // down is not taken for the picture's.
        return width.hasMatch() ? std::optional(width.captured(1).toDouble() / 96) : std::nullopt;
    }
    return std::nullopt;
}

// A vector drawing of nothing but its background.
class Background : public VectorDrawing {
public:
    Background(int width, int height) : width_(width), height_(height) {}
    int width() const override { return width_; }
    int height() const override { return height_; }
    Colour background() const override { return Colour::fromRgb(16, 32, 160); }
    // Returns true without calling the sink, so what a vector file shows comes from background()
    // alone.
    bool forEachShape(const ShapeSink&) const override { return true; }

private:
    int width_;
    int height_;
};

} // namespace

class TestPictureFiles : public QObject {
    Q_OBJECT

private slots:
    void init();

    void everyFormatIsTheSameSizeOnPaper_data();
    void everyFormatIsTheSameSizeOnPaper();
    void galleryPictureIsTheSameFileAsOneDrawnAlone();
    void vectorPicturesSayWhatTheyShow_data();
    void vectorPicturesSayWhatTheyShow();
    void svgBackgroundHasNoFrameInImageMagick();

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestPictureFiles::init() {
    // The new folder is made before the old one is given up, whose destructor then deletes it with
    // its files. No row finds the pictures of the row before.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestPictureFiles::everyFormatIsTheSameSizeOnPaper_data() {
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("way"); // "writer", "renderer -o" or "gallery"
    // Sixteen rows: six suffixes by three ways, less svg and pdf for the gallery.
    for (const char* suffix : {"png", "jpg", "bmp", "wmf", "svg", "pdf"}) {
        for (const char* way : {"writer", "renderer -o", "gallery"}) {
            // The gallery writes bitmaps only.
            if (QByteArray(way) == "gallery" && QByteArray("svg pdf").contains(suffix))
                continue;
            QTest::addRow("%s, %s", suffix, way) << suffix << way;
        }
    }
}

void TestPictureFiles::everyFormatIsTheSameSizeOnPaper() {
    QFETCH(QString, suffix);
    QFETCH(QString, way);
    QString path = dir_->filePath(QStringLiteral("picture.") + suffix);
    if (way == u"writer") {
        // As a program without a screen makes it: 100 dots per inch, Qt's fallback.
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The file must not follow the image here: at 100 dots per inch the width would be 6.4
        // inches, and the check at the end would fail.
        image.setDotsPerMeterX(3937);
        image.setDotsPerMeterY(3937);
        // Passed for all suffixes, because svg and pdf cannot be written without a drawing.
        const Background drawing(640, 480);
        QVERIFY(writePicture(image, path, {}, &drawing));
    } else if (way == u"renderer -o") {
        QCOMPARE(
            render({"--size", "640x480", "--radii", "50,50,50", "-o", path}, dir_->path()).exitCode,
            0);
    } else {
        // The gallery draws the models listed in this file and names each picture after its model,
        // so "One" becomes gallery/One with the suffix.
        QFile models(dir_->filePath(QStringLiteral("Vyunet.dat")));
        QVERIFY(models.open(QIODevice::WriteOnly));
        models.write("\"One\",\"50\",\"50\",\"50\",\"0.5\",\"1\",\"1\",\"100\",\"0\"\r\n");
        models.close();
        QCOMPARE(render({"--gallery", "gallery", "--gallery-format", suffix, "--size", "640x480"},
                        dir_->path())
                     .exitCode,
                 0);
        path = dir_->filePath(QStringLiteral("gallery/One.") + suffix);
    }
    // The rounded 3780 makes the width 640 / (3780 * 0.0254) = 6.6658 instead of 6.6667, which the
    // bound of 0.001 still lets through.
    const std::optional<double> inches = widthInInches(readAll(path));
    QVERIFY2(inches, qPrintable(path));
    // 640 pixels at 96 to the inch; PNG and BMP state a whole number of dots per metre, 3780.
    QVERIFY2(qAbs(*inches - 640.0 / 96) < 0.001, qPrintable(QString::number(*inches)));
}

// Draws one picture by three ways: in a gallery, by the model's name, and again from the gallery's
// PNG. Whole files are compared, so a difference in resolution or stored text fails as well as one
// in the pixels.
void TestPictureFiles::galleryPictureIsTheSameFileAsOneDrawnAlone() {
    QFile models(dir_->filePath(QStringLiteral("Vyunet.dat")));
    QVERIFY(models.open(QIODevice::WriteOnly));
    models.write("\"One\",\"50\",\"40\",\"30\",\"0.5\",\"1\",\"1\",\"300\",\"0\"\r\n");
    models.close();
    QCOMPARE(render({"--gallery", "gallery", "--size", "120x90"}, dir_->path()).exitCode, 0);
    QCOMPARE(
        render({"--model", "One", "--size", "120x90", "-o", "alone.png"}, dir_->path()).exitCode,
        0);
    QCOMPARE(render({"--from", "gallery/One.png", "-o", "again.png"}, dir_->path()).exitCode, 0);
    const QByteArray gallery = readAll(dir_->filePath(QStringLiteral("gallery/One.png")));
    // Without this, files that could not be read would compare equal as empty arrays.
    QVERIFY(!gallery.isEmpty());
    QVERIFY(readAll(dir_->filePath(QStringLiteral("alone.png"))) == gallery);
    QVERIFY(readAll(dir_->filePath(QStringLiteral("again.png"))) == gallery);
}

void TestPictureFiles::vectorPicturesSayWhatTheyShow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("title");
    // The name holds <, > and &, which XML must escape, so the readers below give it back
    // unchanged only if that was done.
    QTest::newRow("a model") << QStringList{"--model", "Астра <A & B>"} << "Астра <A & B>";
    QTest::newRow("the settings") << QStringList{"--radii", "50,40,30", "--steps", "300"}
                                  << "Вьюнета A=50, B=40, C=30, шаг 0.5, шагов 300";
}

void TestPictureFiles::vectorPicturesSayWhatTheyShow() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, title);
    QFile models(dir_->filePath(QStringLiteral("Vyunet.dat")));
    QVERIFY(models.open(QIODevice::WriteOnly));
    // Windows-1251: "Астра".
    models.write("\"\xc0\xf1\xf2\xf0\xe0 <A & B>\",\"50\",\"40\",\"30\",\"0.5\",\"1\",\"1\","
                 "\"300\",\"0\"\r\n");
    models.close();
    // The date is the time of drawing only where no build fixes it (dpkg-buildpackage, which
    // runs these tests, exports the changelog's date).
    qunsetenv("SOURCE_DATE_EPOCH");
    // The PDF's date has whole seconds. A picture drawn at 5.95 s says 5, which lies before a
    // start taken at 5.90 s, so a second is taken off here and one added at the other end.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    // Both files are drawn before the first check, so the SVG is still tested where pdfinfo is
    // missing and the rest is skipped.
    for (const char* suffix : {"svg", "pdf"})
        QCOMPARE(
            render(arguments + QStringList{"--size", "120x90", "-o", QStringLiteral("x.") + suffix},
                   dir_->path())
                .exitCode,
            0);
    // Both rows draw radii 50,40,30 with step 0.5, one from the models file and one from the
    // options, so one text serves both.
    const QString settingsText = QStringLiteral("radii=50,40,30 step=0.5");

    // SVG: <title> and <desc> first in the picture.
    QXmlStreamReader svg(readAll(dir_->filePath(QStringLiteral("x.svg"))));
    QVERIFY(svg.readNextStartElement() && svg.name() == u"svg");
    QVERIFY(svg.readNextStartElement() && svg.name() == u"title");
    QCOMPARE(svg.readElementText(), title);
    QVERIFY(svg.readNextStartElement() && svg.name() == u"desc");
    QVERIFY(svg.readElementText().startsWith(settingsText));

    // PDF: the information dictionary and the XMP metadata, as poppler reads them.
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        QSKIP("pdfinfo is not installed (Debian package poppler-utils)");
    const Run info = run(pdfinfo, {"-isodates", "x.pdf"}, dir_->path());
    QCOMPARE(info.exitCode, 0);
    const QString text = QString::fromUtf8(info.out);
    QVERIFY2(text.contains(QStringLiteral("Title:           ") + title + u'\n'), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Subject:         ") + settingsText), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Producer: +Вьюнета [0-9.]+\\n"))),
             qPrintable(text));
    const QRegularExpressionMatch created =
        QRegularExpression(QStringLiteral("CreationDate: +(\\S+)")).match(text);
    QVERIFY2(created.hasMatch(), qPrintable(text));
    const QDateTime when = QDateTime::fromString(created.captured(1), Qt::ISODate);
    QVERIFY2(when >= before && when <= QDateTime::currentDateTimeUtc().addSecs(1),
             qPrintable(created.captured(1)));
    const Run meta = run(pdfinfo, {"-meta", "x.pdf"}, dir_->path());
    QCOMPARE(meta.exitCode, 0);
    QXmlStreamReader xmp(meta.out);
    QString xmpTitle;
    bool inTitle = false;
    // In XMP the title lies in an li element within dc:title. Other properties use li too, so
    // inTitle lets through just those between the start and the end of dc:title.
    while (!xmp.atEnd()) {
        xmp.readNext();
        if (xmp.isStartElement() && xmp.qualifiedName() == u"dc:title")
            inTitle = true;
        else if (inTitle && xmp.isStartElement() && xmp.name() == u"li")
            xmpTitle = xmp.readElementText();
        else if (xmp.isEndElement() && xmp.qualifiedName() == u"dc:title")
            inTitle = false;
    }
    // atEnd() is also true after an error, so broken XML ends the loop early. Checking here tells
    // that apart from a wrong title.
    QVERIFY2(!xmp.hasError(), qPrintable(xmp.errorString()));
    QCOMPARE(xmpTitle, title);
    QVERIFY(meta.out.contains("<pdf:Producer>Вьюнета "));
    // The first ten characters of an ISO date are year, month and day, so the two records of the
    // date are compared by the day.
    QVERIFY(meta.out.contains("<xmp:CreateDate>" + created.captured(1).left(10).toLatin1()));
}

void TestPictureFiles::svgBackgroundHasNoFrameInImageMagick() {
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        QSKIP("convert is not installed (Debian package imagemagick)");
    QCOMPARE(
        render({"--size", "64x48", "--background", "1020a0", "-o", "x.svg"}, dir_->path()).exitCode,
        0);
    // ImageMagick's own SVG reader, not a delegate, strokes a shape that names no stroke.
    QCOMPARE(run(convert, {"MSVG:x.svg", "x.png"}, dir_->path()).exitCode, 0);
    const QImage drawn(dir_->filePath(QStringLiteral("x.png")));
    QCOMPARE(drawn.size(), QSize(64, 48));
    // A stroke around the background would colour the outermost pixels, so the corners show it
    // first.
    for (const QPoint corner : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 47), QPoint(63, 47)})
        QCOMPARE(QColor(drawn.pixel(corner)).name(), QStringLiteral("#1020a0"));
}

QTEST_MAIN(TestPictureFiles)
#include "tst_picturefiles.moc"
