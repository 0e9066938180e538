// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/QtFileAccess.h"

#include "curve/Words.h"
#include "files/FileFailureText.h"
#include "files/FileName.h"
#include "files/FileStamps.h"
#include "files/SafeFile.h"
#include "files/TemporaryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vyuneta {

namespace {

// Does the program's file work through system calls and gives each reported failure words for the
// user. read() repeats readOnce() until the file holds still and returns its bytes with a stamp;
// writeUnchanged() takes such a stamp as the state the file is expected to be in. Writing,
// creating and copying are left to SafeFile, whose failures get their text in spoken().
// lockForUpdate() returns a lock that lasts as long as the caller keeps it, so it has to be held
// across the whole update.
QString readReason(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return Words::tr("нет прав на чтение файла");
    case EISDIR:
        return Words::tr("это папка, а не файл");
    case EIO:
        return Words::tr("ошибка чтения: диск не отдал данные");
    default:
        return Words::tr("ошибка чтения (%1)").arg(fileFailureReason(error));
    }
}

Failure readFailure(int error) {
    // The words are set here, as failures of reading do not pass through spoken().
    Failure failure{FailureKind::Failed, {}, readReason(error)};
    failure.error = error;
    return failure;
}

// What a name that is not a regular file is, for the user.
Failure specialKind(mode_t mode) {
    const auto refused = [](const QString& text) {
        return Failure{FailureKind::Refused, {}, text};
    };
    if (S_ISFIFO(mode))
        return refused(Words::tr("это канал (FIFO), а не обычный файл"));
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return refused(Words::tr("это устройство, а не обычный файл"));
    return refused(Words::tr("это не обычный файл"));
}

// A file operation's failure with the user's words for it.
template <class T> Outcome<T> spoken(Outcome<T> outcome) {
    if (outcome)
        return outcome;
    Failure failure = outcome.failure();
    // The text is made from the error, subject and count, and replaces whatever text the failure
    // had.
    failure.text = fileFailureText(failure);
    return failure;
}

// Owns an open descriptor and closes it on every way out of a function. A negative number stands
// for a failed open() and is not closed; copying is barred because two owners would close the same
// number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

FileContents QtFileAccess::read(const QString& path) {
    // A file that another program writes in place while it is read is read again, until two
    // looks at it, before and after, agree: a half-written file is never taken for the whole.
    constexpr int attempts = 20;
    for (int attempt = 1;; ++attempt) {
        bool changed = false;
        FileContents contents = readOnce(path, changed);
        // A file read only in part is still the file that a later write must find unchanged.
        if (contents.status == ReadStatus::Failed && !contents.stamp.exists)
            contents.stamp = stampOfName(fileNameBytes(path));
        // readOnce() sets the flag only after reading to the end, so a missing, special or
        // unreadable file is returned at once, without another try.
        if (!changed)
            return contents;
        // The bytes and stamp of the last try stay in the result; only the status and the failure
        // are replaced.
        if (attempt == attempts) {
            contents.status = ReadStatus::Failed;
            contents.failure = {FailureKind::Failed,
                                {},
                                Words::tr("файл всё время меняется: его пишет другая программа")};
            return contents;
        }
        // The pauses grow from 10 ms to 190 ms. The nineteen of them add up to 1.9 s, the longest
        // that waiting alone can take.
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * attempt));
    }
}

FileContents QtFileAccess::readOnce(const QString& path, bool& changed) const {
    const QByteArray name = fileNameBytes(path);
    // Looked at before it is opened: opening a pipe waits for a writer, and a device may never
    // end.
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        // Only ENOENT counts as a missing file. Other errors, such as a folder that may not be
        // searched, say nothing about whether the file is there.
        if (errno == ENOENT)
            return {ReadStatus::Missing, {}, {}, {}};
        return {ReadStatus::Failed, {}, readFailure(errno), {}};
    }
    if (S_ISDIR(status.st_mode))
        return {ReadStatus::Failed, {}, readFailure(EISDIR), {}};
    if (!S_ISREG(status.st_mode))
        return {ReadStatus::Special, {}, specialKind(status.st_mode), {}};
    // Should the name have become a pipe since, the open does not wait for a writer.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return {ReadStatus::Failed, {}, readFailure(errno), {}};
    // The name may lead to another file by now, so the opened file itself is looked at again. This
    // status, not the first one, becomes the stamp.
    if (::fstat(file.get(), &status) != 0)
        return {ReadStatus::Failed, {}, readFailure(errno), {}};
    if (!S_ISREG(status.st_mode))
        return {ReadStatus::Special, {}, specialKind(status.st_mode), {}};

    QByteArray bytes;
    // The size is only a hint for the memory: the loop reads until read() returns 0, whatever size
    // was reported.
    bytes.reserve(std::min<qint64>(status.st_size, readLimit_) + 1);
    constexpr qint64 chunk = 1 << 16;
    for (;;) {
        // One byte beyond the limit is asked for, to tell a file that just fits from a longer one.
        // With a limit of 100 the first room is 101: a file of 100 bytes leaves room for 1 and the
        // next read finds the end, while 101 bytes leave no room and the result is cut to 100 and
        // marked as failed.
        const qint64 room = std::min(chunk, readLimit_ + 1 - bytes.size());
        if (room <= 0) {
            bytes.truncate(readLimit_);
            return {ReadStatus::Failed,
                    bytes,
                    {FailureKind::Failed,
                     {},
                     Words::tr("файл длиннее %1 байт и прочитан не до конца").arg(readLimit_)},
                    {}};
        }
        const qsizetype before = bytes.size();
        // read() writes straight into the enlarged array, so each path below must cut it back to
        // the bytes that really came.
        bytes.resize(before + room);
        const ssize_t got =
            ::read(file.get(), bytes.data() + before, static_cast<std::size_t>(room));
        if (got < 0) {
            if (errno == EINTR) {
                bytes.truncate(before);
                continue;
            }
            // Saved first, since later calls may overwrite errno.
            const int error = errno;
            bytes.truncate(before);
            return {ReadStatus::Failed, bytes, readFailure(error), {}};
        }
        bytes.truncate(before + got);
        if (got == 0) {
            const FileStamp stamp = stampOf(status);
            struct stat after {};
            // The open file shows whether it was written in place; the name shows whether another
            // file was put there meanwhile. Either one makes read() try again.
            changed = ::fstat(file.get(), &after) != 0 || stampOf(after) != stamp ||
                      stampOfName(name) != stamp;
            return {ReadStatus::Read, bytes, {}, stamp};
        }
    }
}

Outcome<> QtFileAccess::write(const QString& path, const QByteArray& bytes) {
    return spoken(SafeFile(calls_).write(path, bytes, SafeFile::Keep::ReadOnlyAndLinked));
}

Outcome<Replacement> QtFileAccess::writeUnchanged(const QString& path, const QByteArray& bytes,
                                                  const FileStamp& expected) {
    const Outcome<SafeFile::Placed> placed = spoken(SafeFile(calls_).replaceUnchanged(
        path, bytes, SafeFile::Keep::ReadOnlyAndLinked, expected));
    if (!placed)
        return placed.failure();
    // A file that was kept is not a failure: the outcome holds Replacement::Changed, so callers
    // must look at the value as well as at the success.
    return *placed == SafeFile::Placed::Kept ? Replacement::Changed : Replacement::Written;
}

FileLock QtFileAccess::lockForUpdate(const QString& path) {
    // The folder itself is locked: that needs no file of its own, and works in a folder that
    // cannot be written to as well.
    QByteArray folder = fileNameBytes(path);
    const qsizetype slash = folder.lastIndexOf('/');
    // "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
    folder = slash < 0    ? QByteArrayLiteral(".")
             : slash == 0 ? QByteArrayLiteral("/")
                          : folder.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::shared_ptr<void>(); // the write that follows says what is wrong with the folder
    // The pointer is null even while the lock is held; what counts is its deleter, which
    // shared_ptr runs for null too. When the last copy goes, the descriptor is closed and the lock
    // with it. Testing the pointer therefore does not tell a held lock from none.
    std::shared_ptr<void> held(nullptr, [fd](void*) { ::close(fd); });
    const auto deadline = std::chrono::steady_clock::now() + lockWait_;
    for (;;) {
        // flock() has no time limit of its own, so it is asked without waiting and tried again
        // every 5 ms. The lock is advisory: it holds off only those who ask for it as well.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return held;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return std::shared_ptr<void>(); // no locks on this file system: the update goes on
        // Checked after a try, so even a wait of zero makes one attempt. Returning the failure
        // drops held, which closes the descriptor.
        if (std::chrono::steady_clock::now() >= deadline) {
            return Failure{
                FailureKind::Failed, path,
                Words::tr("файл моделей дольше %1 с занят другим окном программы, "
                          "которое его записывает")
                    .arg(std::chrono::duration_cast<std::chrono::seconds>(lockWait_).count())};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

Outcome<> QtFileAccess::create(const QString& path, const QByteArray& bytes) {
    return spoken(SafeFile(calls_).create(path, bytes));
}

Outcome<> QtFileAccess::copy(const QString& from, const QString& to) {
    return spoken(SafeFile(calls_).copy(from, to));
}

Outcome<> QtFileAccess::move(const QString& from, const QString& to) {
    // rename() puts the file in place in one step, replacing a file already there, but only within
    // one file system.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return spoken(Outcome<>(fileFailure(errno)));
    return Done{};
}

bool QtFileAccess::remove(const QString& path) {
    // unlink() removes a symbolic link itself, not the file it leads to.
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

bool QtFileAccess::exists(const QString& path) const {
    struct stat status {};
    // lstat() does not follow links, so a link that leads nowhere still counts as existing: its
    // name is taken.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

bool QtFileAccess::sameContents(const QString& a, const QString& b) {
    const auto open = [](const QString& path) {
        // Without O_NONBLOCK, opening a pipe would wait for a writer before the check for a
        // regular file could turn it down.
        return ::open(QFile::encodeName(path).constData(),
                      O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    };
    const Descriptor first(open(a)), second(open(b));
    struct stat one {
    }, other{};
    // Files that cannot be opened or looked at count as different, so false does not prove that
    // the contents differ. Comparing sizes first spares reading files that cannot match.
    if (first.get() < 0 || second.get() < 0 || ::fstat(first.get(), &one) != 0 ||
        ::fstat(second.get(), &other) != 0 || !S_ISREG(one.st_mode) || !S_ISREG(other.st_mode) ||
        one.st_size != other.st_size)
        return false;
    // A piece at a time: a kept copy may be larger than anything read whole.
    constexpr std::size_t piece = 1 << 16;
    QByteArray x(piece, Qt::Uninitialized), y(piece, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(first.get(), x.data(), piece);
        if (got < 0)
            return false;
        // The sizes agreed at the start and every piece so far matched, so the end of the first
        // file settles it.
        if (got == 0)
            return true;
        // read() may return less than was asked. If the first file gave 65536 bytes and the second
        // gives 40000, the remaining 25536 are asked for before the pieces are compared.
        for (ssize_t done = 0; done < got;) {
            const ssize_t more =
                ::read(second.get(), y.data() + done, static_cast<std::size_t>(got - done));
            if (more <= 0)
                return false;
            done += more;
        }
        if (std::memcmp(x.constData(), y.constData(), static_cast<std::size_t>(got)) != 0)
            return false;
    }
}

QString QtFileAccess::rescueFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // An empty result tells the caller that there is no place for rescued files.
    if (data.isEmpty())
        return {};
    const QString folder = data + QStringLiteral("/vyuneta");
    QDir().mkpath(folder);
    return folder;
}

void QtFileAccess::removeLeftovers(const QString& path) {
    // The path names a file, and the temporaries are looked for in the folder it lies in, found as
    // in lockForUpdate().
    QByteArray folder = QFile::encodeName(path);
    const qsizetype slash = folder.lastIndexOf('/');
    folder = slash < 0    ? QByteArrayLiteral(".")
             : slash == 0 ? QByteArrayLiteral("/")
                          : folder.left(slash);
    removeLeftoverTemporaries(folder);
}

QString QtFileAccess::absolutePath(const QString& path) const {
    // The file need not exist, and symbolic links in the path are left as they are.
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace vyuneta
