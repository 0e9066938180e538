#include "platform/QtFileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vyuneta {

namespace {

enum class Access { Reading, Writing };

// The reason for the user, in Russian, with the system's own words after it.
QString reasonText(const QFileDevice& file, const QString& path, Access access) {
    QString reason;
    switch (file.error()) {
    case QFileDevice::ReadError:
        reason = QStringLiteral("ошибка чтения");
        break;
    case QFileDevice::WriteError:
        reason = QStringLiteral("ошибка записи");
        break;
    case QFileDevice::ResourceError:
        reason = QStringLiteral("не хватает места на диске");
        break;
    case QFileDevice::RenameError:
        reason = QStringLiteral("новый файл не удалось поставить на место прежнего");
        break;
    case QFileDevice::OpenError: {
        const QFileInfo info(path);
        const QFileInfo folder(info.absolutePath());
        if (access == Access::Writing && folder.isDir() && !folder.isWritable())
            reason = QStringLiteral("нет прав на запись в папку");
        else if (access == Access::Reading && info.exists() && !info.isReadable())
            reason = QStringLiteral("нет прав на чтение файла");
        else
            reason = QStringLiteral("файл не удаётся открыть");
        break;
    }
    default:
        reason = QStringLiteral("ошибка файловой системы");
        break;
    }
    const QString system = file.errorString();
    return system.isEmpty() ? reason : reason + QStringLiteral(" (") + system + u')';
}

} // namespace

FileContents QtFileAccess::read(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return {ReadStatus::Missing, {}, {}};
    if (!file.open(QIODevice::ReadOnly))
        return {ReadStatus::Failed, {}, reasonText(file, path, Access::Reading)};
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {ReadStatus::Failed, bytes, reasonText(file, path, Access::Reading)};
    return {ReadStatus::Read, bytes, {}};
}

std::optional<QString> QtFileAccess::write(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Unbuffered: a write that fails while a buffer is flushed at commit would go unnoticed,
    // and commit would put the cut file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return reasonText(file, path, Access::Writing);
    // A short write is repeated for the rest, so that a full disk reports its own error.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            const QString reason = reasonText(file, path, Access::Writing);
            file.cancelWriting();
            return reason;
        }
        done += written;
    }
    if (!file.commit())
        return reasonText(file, path, Access::Writing);
    return std::nullopt;
}

QString QtFileAccess::absolutePath(const QString& path) const {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace vyuneta
