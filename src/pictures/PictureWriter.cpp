// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/PictureWriter.h"

#include "curve/PictureSettings.h"
#include "curve/Words.h"
#include "files/FileFailureText.h"
#include "files/FileName.h"
#include "files/SafeFile.h"
#include "pictures/HpglWriter.h"
#include "pictures/PdfWriter.h"
#include "pictures/PngWriter.h"
#include "pictures/SvgWriter.h"
#include "pictures/WmfWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <new>

namespace vyuneta {

namespace {

// On Qt's scale from 0 to 100.
constexpr int jpegQuality = 95;

// For messages only; the file itself is written under the path as it was given.
QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(shownFileName(path));
}

// The subject keeps the path unchanged, while the text is the full sentence with the path as it is
// shown to the user.
Failure writeFailure(const QString& path, const QString& reason) {
    return {FailureKind::Failed, path, pictureWriteError(path, reason)};
}

// PNG, JPEG and BMP through Qt's image writers.
std::optional<QString> writeWithQt(const QImage& image, QIODevice& device, PictureFormat format) {
    // Only an opaque PNG goes to writePng(); one with an alpha channel is left to Qt's writer
    // below.
    if (format == PictureFormat::Png && !image.hasAlphaChannel())
        return writePng(image, device);
    // Any format other than PNG and JPEG comes out as a bitmap here, so encodePicture() must send
    // only these three.
    const QByteArray name = format == PictureFormat::Png    ? QByteArray("png")
                            : format == PictureFormat::Jpeg ? QByteArray("jpeg")
                                                            : QByteArray("bmp");
    QImageWriter writer(&device, name);
    if (format == PictureFormat::Jpeg)
        writer.setQuality(jpegQuality);
    if (writer.write(image))
        return std::nullopt;
    const QString upper = QString::fromLatin1(name.toUpper());
    // Qt having no writer for the format is told apart from a failed encoding, so that the user
    // learns which it was.
    if (writer.error() == QImageWriter::UnsupportedFormatError)
        return Words::tr("формат %1 не поддерживается").arg(upper);
    return Words::tr("не удалось закодировать картинку в формате %1").arg(upper);
}

} // namespace

PictureFormat pictureFormatFor(const QString& path) {
    // The suffix is what follows the last dot: "rose.old.PNG" gives "png". A name without a dot
    // gives an empty suffix, which matches no entry and falls through to the bitmap.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const PictureFormatEntry& entry : pictureFormats())
        for (const char* extension : entry.extensions)
            if (suffix == QLatin1String(extension))
                return entry.format;
    return PictureFormat::Bmp;
}

bool isVectorFormat(PictureFormat format) {
    return pictureFormatEntry(format).vector;
}

// The text is stored in the image itself, so this has to be called before the image is encoded.
void attachPictureSettings(QImage& picture, PictureFormat format, const PictureSettings& settings) {
    if (format == PictureFormat::Png)
        picture.setText(QString::fromLatin1(pictureSettingsKey), pictureSettingsText(settings));
}

Outcome<QByteArray> encodePicture(const QImage& image, PictureFormat format, const GifOptions& gif,
                                  const VectorDrawing* drawing, const PictureInfo& info,
                                  const VectorOptions& vector) {
    // The subject stays empty, as no path is known here; writePicture() adds it.
    const auto failed = [](const QString& reason) {
        return Failure{FailureKind::Failed, {}, reason};
    };
    // This holds for the vector formats too, although they draw from the drawing and not from the
    // image.
    if (image.isNull())
        return failed(Words::tr("картинка пуста"));
    // The vector cases below dereference the drawing without a further check.
    if (isVectorFormat(format) && !drawing)
        return failed(Words::tr("нет записи рисунка для векторного формата"));
    // Declared outside the try block because both are read after it, when the buffer that writes
    // into bytes is already gone.
    QByteArray bytes;
    std::optional<QString> failure;
    try {
        // The image of a program without a screen says 100 dots per inch, a window's that of its
        // screen. Changing it copies the pixels, so the programs give their images the file's
        // resolution from the start.
        QImage picture = image;
        // The copy shares its pixels with the caller's image until a setter is called, so the
        // setters run only when the resolution differs, and the caller's image keeps its own.
        if (picture.dotsPerMeterX() != pictureDotsPerMetre ||
            picture.dotsPerMeterY() != pictureDotsPerMetre) {
            picture.setDotsPerMeterX(pictureDotsPerMetre);
            picture.setDotsPerMeterY(pictureDotsPerMetre);
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // There is no default case, so a compiler can warn when a new format is added without a
        // writer.
        switch (format) {
        case PictureFormat::Gif:
            failure = writeGif(picture, buffer, gif);
            break;
        case PictureFormat::Wmf:
            failure = writeWmf(picture, buffer);
            break;
        case PictureFormat::Svg:
            failure = writeSvg(*drawing, buffer, info, vector);
            break;
        case PictureFormat::Pdf:
            failure = writePdf(*drawing, buffer, info, vector);
            break;
        case PictureFormat::Hpgl:
            failure = writeHpgl(*drawing, buffer, vector);
            break;
        case PictureFormat::Png:
        case PictureFormat::Jpeg:
        case PictureFormat::Bmp:
            failure = writeWithQt(picture, buffer, format);
            break;
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory, likely enough with a large picture, becomes an ordinary failure
        // with a reason instead of ending the program.
        failure = Words::tr("не хватает памяти");
    }
    // Bytes written before the failure are dropped with the local array; the caller gets either a
    // complete file or a reason.
    if (failure)
        return failed(*failure);
    return bytes;
}

// A given format wins over the extension: the path "a.png" with Svg gets SVG data.
Outcome<> writePicture(const QImage& image, const QString& path, const GifOptions& gif,
                       const VectorDrawing* drawing, std::optional<PictureFormat> format,
                       const PictureInfo& info, const VectorOptions& vector) {
    // The whole picture is encoded in memory first: a file is only replaced by a complete one.
    const Outcome<QByteArray> encoded =
        encodePicture(image, format.value_or(pictureFormatFor(path)), gif, drawing, info, vector);
    // The encoder's text is a bare reason, which is put into the full sentence here.
    // writePictureFile() does this for its own failures, so its result is returned as it is.
    if (!encoded)
        return writeFailure(path, encoded.failure().text);
    return writePictureFile(path, *encoded);
}

QString pictureWriteError(const QString& path, const QString& reason) {
    // Both values go into one arg() call, which replaces the markers in a single pass; with two
    // chained calls a "%2" in a file name would be taken for the marker of the reason. The
    // sentence brings its own full stop, so reasons carry none.
    return Words::tr("Не удалось записать файл «%1»: %2.").arg(nativePath(path), reason);
}

Outcome<> writePictureFile(const QString& path, const QByteArray& bytes) {
    // The failure's own text is turned into a reason first, so errors of the disk and of the
    // encoder reach the user in the same sentence.
    if (const Outcome<> written = SafeFile().write(path, bytes); !written)
        return writeFailure(path, fileFailureText(written.failure()));
    return Done{};
}

} // namespace vyuneta
