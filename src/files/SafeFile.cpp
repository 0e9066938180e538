#include "files/SafeFile.h"

#include "files/FileName.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vyuneta {

namespace {

// Links followed by hand before giving up, as the system does.
constexpr int maxLinks = 40;
constexpr int nameAttempts = 100;

QString shown(const QByteArray& path) {
    return QDir::toNativeSeparators(QFile::decodeName(path));
}

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// The temporary file of the write under way, for a signal handler: the name is written before
// the flag is set and read only while it is.
char pendingTemporary[PATH_MAX + 1];
volatile std::sig_atomic_t temporaryPending = 0;

void setPending(const QByteArray& name) {
    if (name.size() > PATH_MAX)
        return;
    std::memcpy(pendingTemporary, name.constData(), static_cast<std::size_t>(name.size()) + 1);
    temporaryPending = 1;
}

// Where the bytes go, once the links are followed.
struct Destination {
    enum class Kind { Regular, Missing, Stream, Refused };
    Kind kind = Kind::Refused;
    QByteArray path; // Regular: the real file; Missing: the file to create; Stream: as given
    struct stat status {};
    QString refusal;
    bool keepExisting = false; // the name is put in place only while it is free
};

Destination refused(QString reason) {
    Destination d;
    d.refusal = std::move(reason);
    return d;
}

// A dangling link: the file its chain of links ends at, which the write creates.
Destination endOfLinks(QByteArray path) {
    for (int hops = 0; hops < maxLinks; ++hops) {
        struct stat status {};
        if (::lstat(path.constData(), &status) != 0) {
            if (errno != ENOENT)
                return refused(fileFailureReason(errno, shown(folderOf(path))));
            Destination d;
            d.kind = Destination::Kind::Missing;
            d.path = path;
            return d;
        }
        if (!S_ISLNK(status.st_mode))
            return refused(fileFailureReason(ENOENT, shown(folderOf(path))));
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), target.data(), target.size());
        if (length < 0)
            return refused(fileFailureReason(errno));
        target.truncate(length);
        path = target.startsWith('/') ? target : folderOf(path) + '/' + target;
    }
    return refused(fileFailureReason(ELOOP));
}

Destination destinationOf(const QByteArray& path) {
    struct stat status {};
    if (::stat(path.constData(), &status) != 0) {
        if (errno != ENOENT)
            return refused(fileFailureReason(errno, shown(folderOf(path))));
        return endOfLinks(path);
    }
    if (S_ISDIR(status.st_mode))
        return refused(fileFailureReason(EISDIR));
    if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)) {
        Destination d;
        d.kind = Destination::Kind::Stream;
        d.path = path;
        d.status = status;
        return d;
    }
    if (S_ISBLK(status.st_mode))
        return refused(QStringLiteral("это дисковое устройство, а не файл; его нельзя заменить"));
    if (!S_ISREG(status.st_mode))
        return refused(QStringLiteral("это не обычный файл (сокет или другой особый файл); его "
                                      "нельзя заменить"));
    char* real = ::realpath(path.constData(), nullptr);
    if (!real)
        return refused(fileFailureReason(errno, shown(folderOf(path))));
    Destination d;
    d.kind = Destination::Kind::Regular;
    d.path = QByteArray(real);
    d.status = status;
    std::free(real);
    return d;
}

// Every byte through write(), repeated for the rest after a short write; errno on failure.
int writeAll(SystemCalls& calls, int fd, QByteArrayView bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written =
            calls.write(fd, bytes.data() + done, static_cast<std::size_t>(bytes.size() - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC; // nothing taken and no error: the disk takes no more
        done += written;
    }
    return 0;
}

// A pipe or a device: no new file can take its place, so the bytes go into it.
std::optional<QString> writeStream(SystemCalls& calls, const Destination& d, QByteArrayView bytes) {
    // Without a reader, a pipe would block the open until one came: say so instead.
    const int fd = ::open(d.path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fileFailureReason(errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !(S_ISFIFO(opened.st_mode) || S_ISCHR(opened.st_mode))) {
        ::close(fd);
        return QStringLiteral("файл сменился во время записи; попробуйте ещё раз");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (const int error = writeAll(calls, fd, bytes)) {
        ::close(fd);
        return fileFailureReason(error);
    }
    if (calls.close(fd) != 0)
        return fileFailureReason(errno);
    return std::nullopt;
}

// A new file with a name of its own beside the destination, with the old file's rights.
int createBeside(const Destination& d, QByteArray& name) {
    const QByteArray stem = folderOf(d.path) + "/." + nameOf(d.path) + '.';
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        name = stem + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            if (fd >= 0 && d.kind == Destination::Kind::Regular) {
                ::fchmod(fd, d.status.st_mode & 07777);
                if (::geteuid() == 0) // only root may give the file to its old owner
                    [[maybe_unused]]
                    const int owned = ::fchown(fd, d.status.st_uid, d.status.st_gid);
            }
            return fd;
        }
    }
    return -1;
}

// The new file takes its name: over the old one, or only where the name is still free.
int moveIntoPlace(SystemCalls& calls, const QByteArray& temporary, const Destination& d) {
    if (!d.keepExisting)
        return calls.rename(temporary.constData(), d.path.constData());
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, d.path.constData(),
                    RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without that kind of rename: a hard link never replaces a name either.
    if (::link(temporary.constData(), d.path.constData()) != 0)
        return -1;
    ::unlink(temporary.constData());
    return 0;
}

std::optional<QString> replace(SystemCalls& calls, const Destination& d, QByteArrayView bytes) {
    const QString folder = shown(folderOf(d.path));
    QByteArray temporary;
    const int fd = createBeside(d, temporary);
    if (fd < 0)
        return fileFailureReason(errno, folder);
    setPending(temporary);
    const auto fail = [&](int error, bool open) {
        if (open)
            ::close(fd);
        ::unlink(temporary.constData());
        temporaryPending = 0;
        return fileFailureReason(error, folder);
    };
    if (const int error = writeAll(calls, fd, bytes))
        return fail(error, true);
    // Without the flush a crash soon after the rename could leave an empty file in its place.
    if (calls.fsync(fd) != 0)
        return fail(errno, true);
    if (calls.close(fd) != 0)
        return fail(errno, false);
    if (moveIntoPlace(calls, temporary, d) != 0)
        return fail(errno, false);
    temporaryPending = 0;
    // The new name on the disk as well; a folder that cannot be flushed changes nothing now.
    const int dir = ::open(folderOf(d.path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> SafeFile::write(const QString& path, QByteArrayView bytes) const {
    if (path.isEmpty())
        return QStringLiteral("не указано имя файла");
    const Destination d = destinationOf(fileNameBytes(path));
    switch (d.kind) {
    case Destination::Kind::Refused:
        return d.refusal;
    case Destination::Kind::Stream:
        return writeStream(calls_, d, bytes);
    case Destination::Kind::Regular:
    case Destination::Kind::Missing:
        return replace(calls_, d, bytes);
    }
    return QStringLiteral("ошибка файловой системы");
}

SafeFile::NewFile SafeFile::writeNew(const QString& path, QByteArrayView bytes, InUse inUse) const {
    if (path.isEmpty())
        return {false, QStringLiteral("не указано имя файла")};
    Destination d;
    d.path = fileNameBytes(path);
    if (::lstat(d.path.constData(), &d.status) == 0) {
        if (inUse == InUse::Keep || !S_ISREG(d.status.st_mode))
            return {true, {}};
        d.kind = Destination::Kind::Regular;
    } else if (errno == ENOENT) {
        d.kind = Destination::Kind::Missing;
        d.keepExisting = true;
    } else {
        return {false, fileFailureReason(errno, shown(folderOf(d.path)))};
    }
    const std::optional<QString> failure = replace(calls_, d, bytes);
    // Taken in the meantime: whatever came there stays.
    struct stat now {};
    if (failure && d.keepExisting && ::lstat(d.path.constData(), &now) == 0)
        return {true, {}};
    return {false, failure};
}

void SafeFile::removePendingTemporary() {
    if (temporaryPending)
        ::unlink(pendingTemporary);
}

std::optional<QString> SafeFile::writeInto(int fd, QByteArrayView bytes) const {
    if (const int error = writeAll(calls_, fd, bytes))
        return fileFailureReason(error);
    return std::nullopt;
}

QString fileFailureReason(int error, const QString& folder) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("не хватает места на диске");
    case EFBIG:
        return QStringLiteral("файл слишком велик для этого диска");
    case EACCES:
    case EPERM:
        return folder.isEmpty() ? QStringLiteral("нет права записи")
                                : QStringLiteral("нет права записи в папку «%1»").arg(folder);
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case ENOENT:
        return folder.isEmpty() ? QStringLiteral("нет такой папки")
                                : QStringLiteral("нет папки «%1»").arg(folder);
    case ENOTDIR:
        return folder.isEmpty() ? QStringLiteral("часть пути не папка, а файл")
                                : QStringLiteral("«%1» не папка, а файл").arg(folder);
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case ELOOP:
        return QStringLiteral("символические ссылки пути ведут по кругу");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода: диск не принял данные");
    case ENXIO:
        return QStringLiteral("канал никто не читает (или устройства нет)");
    case EPIPE:
        return QStringLiteral("программа, читавшая канал, закрыла его");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят другой программой");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case ENOMEM:
        return QStringLiteral("не хватает памяти");
    case EXDEV:
        return QStringLiteral("новый файл оказался на другом диске и не встал на место прежнего");
    default:
        return QStringLiteral("ошибка файловой системы (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

} // namespace vyuneta
