#include "pictures/PictureWriter.h"

#include "pictures/PdfWriter.h"
#include "pictures/PngWriter.h"
#include "pictures/SvgWriter.h"
#include "pictures/WmfWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace vyuneta {

namespace {

constexpr int jpegQuality = 95;

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

PictureWriteResult failure(const QString& path, const QString& reason) {
    return {false,
            QStringLiteral("Не удалось записать файл «%1»: %2.").arg(nativePath(path), reason)};
}

// Why a file cannot be created at the path, in the user's words where the cause is plain,
// else in the system's.
QString openFailureReason(const QString& path, const QSaveFile& file) {
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (target.fileName().isEmpty())
        return QStringLiteral("не указано имя файла");
    if (target.isDir())
        return QStringLiteral("это папка, а не файл");
    if (!folder.exists())
        return QStringLiteral("нет папки «%1»").arg(nativePath(folder.filePath()));
    if (!folder.isDir())
        return QStringLiteral("«%1» не папка, а файл").arg(nativePath(folder.filePath()));
    if (!folder.isWritable())
        return QStringLiteral("нет права записи в папку «%1»").arg(nativePath(folder.filePath()));
    if (target.exists() && !target.isWritable())
        return QStringLiteral("файл защищён от записи");
    return file.errorString();
}

// PNG, JPEG and BMP through Qt's image writers.
std::optional<QString> writeWithQt(const QImage& image, QIODevice& device, PictureFormat format) {
    if (format == PictureFormat::Png && !image.hasAlphaChannel())
        return writePng(image, device);
    const QByteArray name = format == PictureFormat::Png    ? QByteArray("png")
                            : format == PictureFormat::Jpeg ? QByteArray("jpeg")
                                                            : QByteArray("bmp");
    QImageWriter writer(&device, name);
    if (format == PictureFormat::Jpeg)
        writer.setQuality(jpegQuality);
    if (writer.write(image))
        return std::nullopt;
    const QString upper = QString::fromLatin1(name.toUpper());
    if (writer.error() == QImageWriter::UnsupportedFormatError)
        return QStringLiteral("формат %1 не поддерживается").arg(upper);
    return QStringLiteral("не удалось закодировать картинку в формате %1").arg(upper);
}

} // namespace

PictureFormat pictureFormatFor(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"png")
        return PictureFormat::Png;
    if (suffix == u"jpg" || suffix == u"jpeg")
        return PictureFormat::Jpeg;
    if (suffix == u"gif")
        return PictureFormat::Gif;
    if (suffix == u"wmf")
        return PictureFormat::Wmf;
    if (suffix == u"svg")
        return PictureFormat::Svg;
    if (suffix == u"pdf")
        return PictureFormat::Pdf;
    return PictureFormat::Bmp;
}

bool isVectorFormat(PictureFormat format) {
    return format == PictureFormat::Svg || format == PictureFormat::Pdf;
}

PictureWriteResult writePicture(const QImage& image, const QString& path, const GifOptions& gif,
                                const VectorDrawing* drawing) {
    if (image.isNull())
        return failure(path, QStringLiteral("картинка пуста"));
    const PictureFormat format = pictureFormatFor(path);
    if (isVectorFormat(format) && !drawing)
        return failure(path, QStringLiteral("нет записи рисунка для векторного формата"));

    // The picture goes to a temporary file beside the target, which replaces the target only
    // once everything has been written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(path, openFailureReason(path, file));

    std::optional<QString> encodingFailure;
    switch (format) {
    case PictureFormat::Gif:
        encodingFailure = writeGif(image, file, gif);
        break;
    case PictureFormat::Wmf:
        encodingFailure = writeWmf(image, file);
        break;
    case PictureFormat::Svg:
        encodingFailure = writeSvg(*drawing, file);
        break;
    case PictureFormat::Pdf:
        encodingFailure = writePdf(*drawing, file);
        break;
    case PictureFormat::Png:
    case PictureFormat::Jpeg:
    case PictureFormat::Bmp:
        encodingFailure = writeWithQt(image, file, format);
        break;
    }
    if (encodingFailure) {
        // A failing disk says more than the encoder that met it.
        const QString reason = file.error() != QFileDevice::NoError
                                   ? QStringLiteral("ошибка записи: %1").arg(file.errorString())
                                   : *encodingFailure;
        file.cancelWriting();
        return failure(path, reason);
    }
    if (!file.commit())
        return failure(path, QStringLiteral("ошибка записи: %1").arg(file.errorString()));
    return {true, {}};
}

} // namespace vyuneta
