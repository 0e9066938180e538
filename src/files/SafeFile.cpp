// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SafeFile.h"

#include "curve/Words.h"
#include "files/FileName.h"
#include "files/FileStamps.h"
#include "files/TemporaryFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace vyuneta {

namespace {

// Links followed by hand before giving up, as the system does.
constexpr int maxLinks = 40;

QString shown(const QByteArray& path) {
    return QDir::toNativeSeparators(QFile::decodeName(path));
}

// A folder as the user knows it: a relative one from the current folder, which may be gone by
// now (the system then still knows where it was).
QString shownFolder(const QByteArray& folder) {
    if (folder.startsWith('/'))
        return shown(folder);
    QByteArray current(PATH_MAX, Qt::Uninitialized);
    if (::getcwd(current.data(), static_cast<std::size_t>(current.size()))) {
        current.truncate(qstrlen(current.constData()));
    } else {
        const ssize_t length =
            ::readlink("/proc/self/cwd", current.data(), static_cast<std::size_t>(current.size()));
        if (length <= 0)
            return shown(folder);
        current.truncate(length);
        const QByteArray deleted(" (deleted)");
        if (current.endsWith(deleted))
            current.chop(deleted.size());
    }
    if (folder == ".")
        return shown(current);
    return shown(current + '/' + (folder.startsWith("./") ? folder.mid(2) : folder));
}

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// Where the bytes go, once the links are followed.
struct Destination {
    enum class Kind { Regular, Missing, Stream, Refused };
    Kind kind = Kind::Refused;
    QByteArray path; // Regular: the real file; Missing: the file to create; Stream: as given
    struct stat status {};
    QString refusal;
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
                return refused(fileFailureReason(errno, shownFolder(folderOf(path))));
            Destination d;
            d.kind = Destination::Kind::Missing;
            d.path = path;
            return d;
        }
        if (!S_ISLNK(status.st_mode))
            return refused(fileFailureReason(ENOENT, shownFolder(folderOf(path))));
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
            return refused(fileFailureReason(errno, shownFolder(folderOf(path))));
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
        return refused(Words::tr("это дисковое устройство, а не файл; его нельзя заменить"));
    if (!S_ISREG(status.st_mode))
        return refused(Words::tr("это не обычный файл (сокет или другой особый файл); его "
                                 "нельзя заменить"));
    char* real = ::realpath(path.constData(), nullptr);
    if (!real)
        return refused(fileFailureReason(errno, shownFolder(folderOf(path))));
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
        return Words::tr("файл сменился во время записи; попробуйте ещё раз");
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

// Fills a file through its descriptor: 0 or errno.
using Filler = std::function<int(int fd)>;

// The old file's rights and, where root writes, its owner, for the file that takes its place.
void takeRightsOf(const Destination& d, int fd) {
    if (d.kind != Destination::Kind::Regular)
        return;
    ::fchmod(fd, d.status.st_mode & 07777);
    if (::geteuid() == 0) // only root may give the file to its old owner
        [[maybe_unused]]
        const int owned = ::fchown(fd, d.status.st_uid, d.status.st_gid);
}

std::optional<QString> replace(SystemCalls& calls, const Destination& d, const Filler& fill,
                               bool onlyNew = false, const std::function<bool()>& stillSo = {}) {
    const QByteArray folder = folderOf(d.path);
    TemporaryFile temporary(calls, folder);
    if (!temporary.valid())
        return fileFailureReason(temporary.error(), shownFolder(folder));
    takeRightsOf(d, temporary.fd());
    if (const int error = fill(temporary.fd()))
        return fileFailureReason(error, shownFolder(folder));
    if (const int error = temporary.commit(d.path, !onlyNew, stillSo)) {
        if (error == TemporaryFile::changedMeanwhile)
            return Words::tr("файл изменила другая программа");
        if (onlyNew && error == EEXIST)
            return Words::tr("файл с таким именем уже есть");
        return fileFailureReason(error, shownFolder(folder));
    }
    // The new name on the disk as well; a folder that cannot be flushed changes nothing now.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

// Why a file is not replaced under the rules that keep it, if it is not.
std::optional<QString> keptBack(const Destination& d, SafeFile::Keep keep) {
    if (keep != SafeFile::Keep::ReadOnlyAndLinked || d.kind != Destination::Kind::Regular)
        return std::nullopt;
    // A file system mounted read-only is no property of the file: the user mends it elsewhere.
    const bool writable = ::access(d.path.constData(), W_OK) == 0;
    if (!writable && errno == EROFS)
        return fileFailureReason(EROFS);
    // Root may write anything, so the rights themselves say whether the file is read-only.
    if ((d.status.st_mode & 0222) == 0 || !writable)
        return Words::tr("файл доступен только для чтения, и он не заменён");
    if (d.status.st_nlink > 1) {
        return Words::tr("у файла есть другие имена (жёсткие ссылки: %1); новый файл на его "
                         "месте разделил бы их, поэтому он не заменён")
            .arg(d.status.st_nlink);
    }
    return std::nullopt;
}

// Every byte of one descriptor into another, a piece at a time.
int copyAll(SystemCalls& calls, int from, int to) {
    QByteArray piece(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(from, piece.data(), static_cast<std::size_t>(piece.size()));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        if (const int error = writeAll(calls, to, QByteArrayView(piece.constData(), got)))
            return error;
    }
}

} // namespace

std::optional<QString> SafeFile::write(const QString& path, QByteArrayView bytes, Keep keep) const {
    if (path.isEmpty())
        return Words::tr("не указано имя файла");
    const Destination d = destinationOf(fileNameBytes(path));
    switch (d.kind) {
    case Destination::Kind::Refused:
        return d.refusal;
    case Destination::Kind::Stream:
        return writeStream(calls_, d, bytes);
    case Destination::Kind::Regular:
    case Destination::Kind::Missing:
        if (const auto kept = keptBack(d, keep))
            return kept;
        return replace(calls_, d, [&](int fd) { return writeAll(calls_, fd, bytes); });
    }
    return Words::tr("ошибка файловой системы");
}

Replacement SafeFile::replaceUnchanged(const QString& path, QByteArrayView bytes, Keep keep,
                                       const FileStamp& expected) const {
    if (path.isEmpty())
        return {false, Words::tr("не указано имя файла")};
    const Destination d = destinationOf(fileNameBytes(path));
    if (d.kind != Destination::Kind::Regular && d.kind != Destination::Kind::Missing)
        return {false, write(path, bytes, keep)};
    const auto stillSo = [&] { return stampOfName(d.path) == expected; };
    if (!stillSo())
        return {true, {}};
    if (const auto kept = keptBack(d, keep))
        return {false, kept};
    bool changed = false;
    const auto failure = replace(
        calls_, d, [&](int fd) { return writeAll(calls_, fd, bytes); }, false,
        [&] { return !(changed = !stillSo()); });
    if (changed)
        return {true, {}};
    return {false, failure};
}

std::optional<QString> SafeFile::create(const QString& path, QByteArrayView bytes) const {
    if (path.isEmpty())
        return Words::tr("не указано имя файла");
    Destination d;
    d.kind = Destination::Kind::Missing;
    d.path = fileNameBytes(path);
    return replace(
        calls_, d, [&](int fd) { return writeAll(calls_, fd, bytes); }, true);
}

SafeFile::NewFile SafeFile::writeNew(const QString& path, QByteArrayView bytes, InUse inUse) const {
    if (path.isEmpty())
        return {false, Words::tr("не указано имя файла")};
    Destination d;
    d.path = fileNameBytes(path);
    if (::lstat(d.path.constData(), &d.status) == 0) {
        if (inUse == InUse::Keep || !S_ISREG(d.status.st_mode))
            return {true, {}};
        d.kind = Destination::Kind::Regular;
    } else if (errno == ENOENT) {
        d.kind = Destination::Kind::Missing;
    } else {
        return {false, fileFailureReason(errno, shownFolder(folderOf(d.path)))};
    }
    const bool onlyNew = d.kind == Destination::Kind::Missing;
    const std::optional<QString> failure = replace(
        calls_, d, [&](int fd) { return writeAll(calls_, fd, bytes); }, onlyNew);
    // Taken in the meantime: whatever came there stays.
    struct stat now {};
    if (failure && onlyNew && ::lstat(d.path.constData(), &now) == 0)
        return {true, {}};
    return {false, failure};
}

std::optional<QString> SafeFile::copy(const QString& from, const QString& to) const {
    const QByteArray source = fileNameBytes(from);
    const int in = ::open(source.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0)
        return fileFailureReason(errno, shownFolder(folderOf(source)));
    struct stat status {};
    if (::fstat(in, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(in);
        return Words::tr("это не обычный файл");
    }
    std::optional<QString> failure;
    const Destination d = destinationOf(fileNameBytes(to));
    if (d.kind == Destination::Kind::Regular || d.kind == Destination::Kind::Missing)
        failure = replace(calls_, d, [&](int fd) { return copyAll(calls_, in, fd); });
    else
        failure =
            d.kind == Destination::Kind::Refused ? d.refusal : Words::tr("это не обычный файл");
    ::close(in);
    return failure;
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
        return Words::tr("не хватает места на диске");
    case EFBIG:
        return Words::tr("файл слишком велик для этого диска");
    case EACCES:
    case EPERM:
        return folder.isEmpty() ? Words::tr("нет права записи")
                                : Words::tr("нет права записи в папку «%1»").arg(folder);
    case EROFS:
        return Words::tr("диск доступен только для чтения");
    case ENOENT:
        return folder.isEmpty() ? Words::tr("нет такой папки")
                                : Words::tr("нет папки «%1»").arg(folder);
    case ENOTDIR:
        return folder.isEmpty() ? Words::tr("часть пути не папка, а файл")
                                : Words::tr("«%1» не папка, а файл").arg(folder);
    case EISDIR:
        return Words::tr("это папка, а не файл");
    case ENAMETOOLONG:
        return Words::tr("слишком длинное имя файла");
    case ELOOP:
        return Words::tr("символические ссылки пути ведут по кругу");
    case EIO:
        return Words::tr("ошибка ввода-вывода: диск не принял данные");
    case ENXIO:
        return Words::tr("канал никто не читает (или устройства нет)");
    case EPIPE:
        return Words::tr("программа, читавшая канал, закрыла его");
    case EBUSY:
    case ETXTBSY:
        return Words::tr("файл занят другой программой");
    case EMFILE:
    case ENFILE:
        return Words::tr("открыто слишком много файлов");
    case ENOMEM:
        return Words::tr("не хватает памяти");
    case EXDEV:
        return Words::tr("новый файл оказался на другом диске и не встал на место прежнего");
    default:
        return Words::tr("ошибка файловой системы (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

} // namespace vyuneta
