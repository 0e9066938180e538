// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/PictureSource.h"

#include "curve/SettingRanges.h"
#include "curve/Words.h"
#include "files/FileFailureText.h"
#include "files/FileName.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vyuneta {

namespace {

// The bytes of the largest picture the renderer draws, four to the pixel, in Qt's unit.
constexpr int largestPictureMegabytes =
    static_cast<int>((qint64{maxRenderSide} * maxRenderSide * 4) >> 20);

QString openFailure(int error) {
    switch (error) {
    case ENOENT:
        return Words::tr("нет такого файла");
    case EACCES:
    case EPERM:
        return Words::tr("нет прав на чтение файла");
    case EISDIR:
        return Words::tr("это папка, а не файл");
    default:
        return fileFailureReason(error);
    }
}

QString readerFailure(const QImageReader& reader) {
    switch (reader.error()) {
    case QImageReader::DeviceError:
        return Words::tr("ошибка чтения: диск не отдал данные");
    case QImageReader::UnsupportedFormatError:
        return Words::tr("это не картинка PNG");
    case QImageReader::InvalidDataError:
        return Words::tr("данные картинки повреждены или не дописаны");
    default:
        return Words::tr("данные картинки не читаются");
    }
}

// Qt refuses images above a bound of memory (128 MB, a picture of 5792 x 5792) to protect
// programs from crafted files; the renderer's own pictures go up to 16384 x 16384. The bound
// is raised only for a picture within those sides and only while it is read.
class AllocationBound {
public:
    explicit AllocationBound(QSize size) : previous_(QImageReader::allocationLimit()) {
        if (size.width() <= maxRenderSide && size.height() <= maxRenderSide &&
            previous_ < largestPictureMegabytes + 1)
            QImageReader::setAllocationLimit(largestPictureMegabytes + 1);
    }
    ~AllocationBound() { QImageReader::setAllocationLimit(previous_); }
    AllocationBound(const AllocationBound&) = delete;
    AllocationBound& operator=(const AllocationBound&) = delete;

private:
    int previous_;
};

// Qt's reader, and libpng under it, tell of a damaged or foreign file on stderr in English; the
// renderer's own message says it in Russian instead. While a picture is read, their words go
// to a file in memory that is dropped after.
class QuietReader {
public:
    QuietReader()
        : previous_(
              qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {})),
          saved_(::dup(STDERR_FILENO)) {
        const int sink = ::memfd_create("vyuneta-render-quiet", MFD_CLOEXEC);
        if (saved_ >= 0 && sink >= 0)
            ::dup2(sink, STDERR_FILENO);
        if (sink >= 0)
            ::close(sink);
    }
    ~QuietReader() {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
        qInstallMessageHandler(previous_);
    }
    QuietReader(const QuietReader&) = delete;
    QuietReader& operator=(const QuietReader&) = delete;

private:
    QtMessageHandler previous_;
    int saved_;
};

} // namespace

Outcome<PictureSource> readPictureSource(const QString& path) {
    const QString shown = QDir::toNativeSeparators(shownFileName(path));
    const auto refused = [&](const QString& text) {
        return Failure{FailureKind::Refused, path, text};
    };
    const auto failed = [&](const QString& reason) {
        return refused(QStringLiteral("«%1»: %2").arg(shown, reason));
    };
    const QByteArray name = fileNameBytes(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return failed(openFailure(errno));
    if (S_ISDIR(status.st_mode))
        return failed(openFailure(EISDIR));
    if (!S_ISREG(status.st_mode))
        return failed(Words::tr("это не обычный файл (канал или устройство)"));
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return failed(openFailure(errno));
    QFile file;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failed(Words::tr("файл сменился во время чтения; попробуйте ещё раз"));
    }

    const QuietReader quiet;
    QImageReader reader(&file, "png");
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        return failed(Words::tr("это не картинка PNG"));
    const QString text = reader.text(QString::fromLatin1(pictureSettingsKey));
    if (text.isEmpty())
        return refused(Words::tr("в картинке «%1» нет настроек рисунка").arg(shown));
    const Outcome<PictureSettings> read = pictureSettingsFromText(text);
    if (!read)
        return refused(Words::tr("в настройках картинки «%1» не читается строка «%2»")
                           .arg(shown, read.failure().subject));
    // A picture of 16 bits to the channel takes twice the memory as it is read: one that would
    // pass the bound is named for what it is rather than taken for a damaged file.
    const QImage::Format format = reader.imageFormat();
    const bool deep = format == QImage::Format_RGBA64 || format == QImage::Format_RGBX64 ||
                      format == QImage::Format_RGBA64_Premultiplied;
    constexpr qint64 readableBytes = qint64{largestPictureMegabytes + 1} << 20;
    if (deep && qint64{size.width()} * size.height() * 8 > readableBytes) {
        return refused(Words::tr("картинка «%1» %2x%3 — PNG с 16 битами на канал; такие "
                                 "--from читает до %4 мегапикселей, а 8-битные, какие пишет "
                                 "программа, до %5x%5")
                           .arg(shown)
                           .arg(size.width())
                           .arg(size.height())
                           .arg(readableBytes / 8 / 1000000)
                           .arg(maxRenderSide));
    }
    QImage picture;
    {
        const AllocationBound bound(size);
        picture = reader.read();
    }
    if (picture.isNull())
        return refused(
            Words::tr("картинка «%1» не читается: %2").arg(shown, readerFailure(reader)));
    return PictureSource{*read, size};
}

} // namespace vyuneta
