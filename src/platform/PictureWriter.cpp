/*
 * Saves a picture in the format its path's extension picks, and turns each failure into a Russian
 * message naming the file. The encoder writes into a QSaveFile, so the target changes only at the
 * final commit; every earlier return leaves it as it was.
 */
#include "platform/PictureWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace vyuneta {

namespace {

constexpr int jpegQuality = 95;

QByteArray formatName(PictureFormat format) {
    switch (format) {
    case PictureFormat::Png:
        return "png";
    case PictureFormat::Jpeg:
        return "jpeg";
    case PictureFormat::Bmp:
        break;
    }
    return "bmp";
}

PictureWriteResult failure(const QString& path, const QString& reason) {
    // Both values go into one arg() call, so a "%2" inside the path is not taken for a
    // placeholder.
    return {false, QStringLiteral("Не удалось записать файл «%1»: %2")
                       .arg(QDir::toNativeSeparators(path), reason)};
}

} // namespace

PictureFormat pictureFormatFor(const QString& path) {
    // Only the part after the last dot counts: "a.png.JPG" gives "jpg".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"png")
        return PictureFormat::Png;
    if (suffix == u"jpg" || suffix == u"jpeg")
        return PictureFormat::Jpeg;
    return PictureFormat::Bmp;
}

PictureWriteResult writePicture(const QImage& image, const QString& path) {
    if (image.isNull())
        return failure(path, QStringLiteral("картинка пуста"));

    // The picture goes to a temporary file beside the target, which replaces the target only
    // once everything has been written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(path, file.errorString());

    const PictureFormat format = pictureFormatFor(path);
    QImageWriter writer(&file, formatName(format));
    if (format == PictureFormat::Jpeg)
        writer.setQuality(jpegQuality);
    if (!writer.write(image)) {
        const QString name = QString::fromLatin1(formatName(format).toUpper());
        QString reason;
        // The device's error comes first, since a failed write to the file also makes the encoder
        // fail and says more about the cause. It is read before cancelWriting(), which changes the
        // file's state.
        if (file.error() != QFileDevice::NoError)
            reason = file.errorString();
        else if (writer.error() == QImageWriter::UnsupportedFormatError)
            reason = QStringLiteral("формат %1 не поддерживается").arg(name);
        else
            reason = QStringLiteral("не удалось закодировать картинку в формате %1").arg(name);
        file.cancelWriting();
        return failure(path, reason);
    }
    if (!file.commit())
        return failure(path, file.errorString());
    return {true, {}};
}

} // namespace vyuneta
