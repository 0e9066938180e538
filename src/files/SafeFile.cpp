// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SafeFile.h"

#include "files/FileFailureText.h"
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

// Turns a path's raw bytes into text for a message only. The system calls keep using the bytes, so
// a name that does not decode cleanly can still be opened.
QString shown(const QByteArray& path) {
    return QDir::toNativeSeparators(QFile::decodeName(path));
}

// A folder as the user knows it: a relative one from the current folder, which may be gone by
// now (the system then still knows where it was).
QString shownFolder(const QByteArray& folder) {
    if (folder.startsWith('/'))
        return shown(folder);
    // getcwd() fails once the current folder is removed, while the link in /proc still names it.
    // That link's text comes without a closing zero, hence the truncation to the returned length,
    // and carries a " (deleted)" ending that is no part of the name.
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
    // With "/data" as the current folder, "out" and "./out" both come out as "/data/out". The "./"
    // form arises when endOfLinks() joins a relative link target to the folder ".".
    return shown(current + '/' + (folder.startsWith("./") ? folder.mid(2) : folder));
}

// The result is never empty, so it can be opened as a folder: "a/b.png" gives "a", "b.png" gives
// "." and "/b.png" gives "/".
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
    Failure refusal;
};

Destination refused(Failure why) {
    Destination d;
    d.refusal = std::move(why);
    return d;
}

// A dangling link: the file its chain of links ends at, which the write creates.
Destination endOfLinks(QByteArray path) {
    for (int hops = 0; hops < maxLinks; ++hops) {
        struct stat status {};
        if (::lstat(path.constData(), &status) != 0) {
            if (errno != ENOENT)
                return refused(fileFailure(errno, shownFolder(folderOf(path))));
            Destination d;
            d.kind = Destination::Kind::Missing;
            d.path = path;
            return d;
        }
        if (!S_ISLNK(status.st_mode))
            return refused(fileFailure(ENOENT, shownFolder(folderOf(path))));
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), target.data(), target.size());
        if (length < 0)
            return refused(fileFailure(errno));
        target.truncate(length);
        path = target.startsWith('/') ? target : folderOf(path) + '/' + target;
    }
    return refused(fileFailure(ELOOP));
}

Destination destinationOf(const QByteArray& path) {
    struct stat status {};
    if (::stat(path.constData(), &status) != 0) {
        if (errno != ENOENT)
            return refused(fileFailure(errno, shownFolder(folderOf(path))));
        return endOfLinks(path);
    }
    if (S_ISDIR(status.st_mode))
        return refused(fileFailure(EISDIR, {}, FailureKind::Refused));
    if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)) {
        Destination d;
        d.kind = Destination::Kind::Stream;
        d.path = path;
        d.status = status;
        return d;
    }
    if (S_ISBLK(status.st_mode))
        return refused(fileFailure(FileFault::BlockDevice));
    if (!S_ISREG(status.st_mode))
        return refused(fileFailure(FileFault::SpecialFile));
    char* real = ::realpath(path.constData(), nullptr);
    if (!real)
        return refused(fileFailure(errno, shownFolder(folderOf(path))));
    Destination d;
    d.kind = Destination::Kind::Regular;
    d.path = QByteArray(real);
    d.status = status;
    std::free(real);
    return d;
}

// Every byte through write(), repeated for the rest after a short write; errno on failure.
int writeAll(SystemCalls& calls, int fd, QByteArrayView bytes) {
    // If 4 of 10 bytes are taken, done becomes 4 and the next call offers the remaining 6 from
    // offset 4. Empty input skips the loop and succeeds, so an empty file can be written.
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
Outcome<> writeStream(SystemCalls& calls, const Destination& d, QByteArrayView bytes) {
    // Without a reader, a pipe would block the open until one came: say so instead.
    const int fd = ::open(d.path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fileFailure(errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !(S_ISFIFO(opened.st_mode) || S_ISCHR(opened.st_mode))) {
        ::close(fd);
        return fileFailure(FileFault::StreamChanged);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (const int error = writeAll(calls, fd, bytes)) {
        ::close(fd);
        return fileFailure(error);
    }
    if (calls.close(fd) != 0)
        return fileFailure(errno);
    return Done{};
}

// Fills a file through its descriptor: 0 or errno.
using Filler = std::function<int(int fd)>;

// The old file's rights and, where root writes, its owner, for the file that takes its place.
void takeRightsOf(const Destination& d, int fd) {
    // A new file keeps the mode it was created with, 0666 less the umask.
    if (d.kind != Destination::Kind::Regular)
        return;
    ::fchmod(fd, d.status.st_mode & 07777);
    if (::geteuid() == 0) // only root may give the file to its old owner
        [[maybe_unused]]
        const int owned = ::fchown(fd, d.status.st_uid, d.status.st_gid);
}

Outcome<> replace(SystemCalls& calls, const Destination& d, const Filler& fill,
                  bool onlyNew = false, const std::function<bool()>& stillSo = {}) {
    const QByteArray folder = folderOf(d.path);
    TemporaryFile temporary(calls, folder);
    if (!temporary.valid())
        return fileFailure(temporary.error(), shownFolder(folder));
    takeRightsOf(d, temporary.fd());
    if (const int error = fill(temporary.fd()))
        return fileFailure(error, shownFolder(folder));
    if (const int error = temporary.commit(d.path, !onlyNew, stillSo)) {
        if (error == TemporaryFile::changedMeanwhile)
            return fileFailure(FileFault::ChangedMeanwhile);
        if (onlyNew && error == EEXIST)
            return fileFailure(FileFault::NameTaken);
        return fileFailure(error, shownFolder(folder));
    }
    // The new name on the disk as well; a folder that cannot be flushed changes nothing now.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return Done{};
}

// Why a file is not replaced under the rules that keep it, if it is not.
std::optional<Failure> keptBack(const Destination& d, SafeFile::Keep keep) {
    if (keep != SafeFile::Keep::ReadOnlyAndLinked || d.kind != Destination::Kind::Regular)
        return std::nullopt;
    // A file system mounted read-only is no property of the file: the user mends it elsewhere.
    const bool writable = ::access(d.path.constData(), W_OK) == 0;
    if (!writable && errno == EROFS)
        return fileFailure(EROFS);
    // Root may write anything, so the rights themselves say whether the file is read-only.
    if ((d.status.st_mode & 0222) == 0 || !writable)
        return fileFailure(FileFault::ReadOnly);
    if (d.status.st_nlink > 1)
        return fileFailure(FileFault::OtherNames, static_cast<qint64>(d.status.st_nlink));
    return std::nullopt;
}

// Every byte of one descriptor into another, a piece at a time.
int copyAll(SystemCalls& calls, int from, int to) {
    // At 65536 bytes a piece, a file of any size is copied without being held in memory as a
    // whole.
    QByteArray piece(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(from, piece.data(), static_cast<std::size_t>(piece.size()));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // Zero is the end of the file, the only way to succeed. Read and write errors both come
        // back as an errno, as a Filler must return.
        if (got == 0)
            return 0;
        if (const int error = writeAll(calls, to, QByteArrayView(piece.constData(), got)))
            return error;
    }
}

} // namespace

Outcome<> SafeFile::write(const QString& path, QByteArrayView bytes, Keep keep) const {
    if (path.isEmpty())
        return fileFailure(FileFault::NoName);
    const Destination d = destinationOf(fileNameBytes(path));
    switch (d.kind) {
    case Destination::Kind::Refused:
        return d.refusal;
    case Destination::Kind::Stream:
        return writeStream(calls_, d, bytes);
    case Destination::Kind::Regular:
    case Destination::Kind::Missing:
        if (auto kept = keptBack(d, keep))
            return *std::move(kept);
        return replace(calls_, d, [&](int fd) { return writeAll(calls_, fd, bytes); });
    }
    return fileFailure(FileFault::Unknown);
}

Outcome<SafeFile::Placed> SafeFile::replaceUnchanged(const QString& path, QByteArrayView bytes,
                                                     Keep keep, const FileStamp& expected) const {
    if (path.isEmpty())
        return fileFailure(FileFault::NoName);
    const Destination d = destinationOf(fileNameBytes(path));
    if (d.kind != Destination::Kind::Regular && d.kind != Destination::Kind::Missing) {
        const Outcome<> written = write(path, bytes, keep);
        if (!written)
            return written.failure();
        return Placed::Written;
    }
    const auto stillSo = [&] { return stampOfName(d.path) == expected; };
    if (!stillSo())
        return Placed::Kept;
    if (auto kept = keptBack(d, keep))
        return *std::move(kept);
    bool changed = false;
    const Outcome<> replaced = replace(
        calls_, d, [&](int fd) { return writeAll(calls_, fd, bytes); }, false,
        [&] { return !(changed = !stillSo()); });
    if (changed)
        return Placed::Kept;
    if (!replaced)
        return replaced.failure();
    return Placed::Written;
}

Outcome<> SafeFile::create(const QString& path, QByteArrayView bytes) const {
    if (path.isEmpty())
        return fileFailure(FileFault::NoName);
    Destination d;
    d.kind = Destination::Kind::Missing;
    d.path = fileNameBytes(path);
    return replace(
        calls_, d, [&](int fd) { return writeAll(calls_, fd, bytes); }, true);
}

Outcome<SafeFile::Placed> SafeFile::writeNew(const QString& path, QByteArrayView bytes,
                                             InUse inUse) const {
    if (path.isEmpty())
        return fileFailure(FileFault::NoName);
    Destination d;
    d.path = fileNameBytes(path);
    if (::lstat(d.path.constData(), &d.status) == 0) {
        if (inUse == InUse::Keep || !S_ISREG(d.status.st_mode))
            return Placed::Kept;
        d.kind = Destination::Kind::Regular;
    } else if (errno == ENOENT) {
        d.kind = Destination::Kind::Missing;
    } else {
        return fileFailure(errno, shownFolder(folderOf(d.path)));
    }
    const bool onlyNew = d.kind == Destination::Kind::Missing;
    const Outcome<> replaced = replace(
        calls_, d, [&](int fd) { return writeAll(calls_, fd, bytes); }, onlyNew);
    if (replaced)
        return Placed::Written;
    // Taken in the meantime: whatever came there stays.
    struct stat now {};
    if (onlyNew && ::lstat(d.path.constData(), &now) == 0)
        return Placed::Kept;
    return replaced.failure();
}

Outcome<> SafeFile::copy(const QString& from, const QString& to) const {
    const QByteArray source = fileNameBytes(from);
    const int in = ::open(source.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0)
        return fileFailure(errno, shownFolder(folderOf(source)));
    struct stat status {};
    if (::fstat(in, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(in);
        return fileFailure(FileFault::NotRegular);
    }
    Outcome<> copied = fileFailure(FileFault::NotRegular);
    const Destination d = destinationOf(fileNameBytes(to));
    if (d.kind == Destination::Kind::Regular || d.kind == Destination::Kind::Missing)
        copied = replace(calls_, d, [&](int fd) { return copyAll(calls_, in, fd); });
    else if (d.kind == Destination::Kind::Refused)
        copied = d.refusal;
    ::close(in);
    return copied;
}

Outcome<> SafeFile::writeInto(int fd, QByteArrayView bytes) const {
    if (const int error = writeAll(calls_, fd, bytes))
        return fileFailure(error);
    return Done{};
}

} // namespace vyuneta
