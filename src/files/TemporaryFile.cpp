// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/TemporaryFile.h"

#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vyuneta {

namespace {

constexpr int nameAttempts = 100;
constexpr char namePrefix[] = ".vyuneta-";
constexpr char nameSuffix[] = ".tmp";

// The temporary that has a name right now, for a signal handler to remove.
char pendingName[PATH_MAX];
std::atomic<bool> pendingSet{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");
std::atomic<long> committedCount{0};
static_assert(std::atomic<long>::is_always_lock_free, "read in a signal handler");

void setPending(const QByteArray& name) {
    pendingSet.store(false);
    if (name.size() >= PATH_MAX)
        return;
    std::memcpy(pendingName, name.constData(), static_cast<std::size_t>(name.size()) + 1);
    pendingSet.store(true);
}

void clearPending() {
    pendingSet.store(false);
}

QByteArray randomName() {
    // Six letters and digits: about two thousand million names for each process.
    constexpr quint32 sixLetters = 2176782336u; // 36^6
    const quint32 letters = QRandomGenerator::global()->generate() % sixLetters;
    return namePrefix + QByteArray::number(static_cast<qint64>(::getpid())) + '-' +
           QByteArray::number(letters, 36).rightJustified(6, '0') + nameSuffix;
}

// The stop signals wait while a temporary has a name, so that their handlers, and their default
// action, come only once it is in place or gone.
class HeldStopSignals {
public:
    HeldStopSignals() {
        sigset_t stop;
        sigemptyset(&stop);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&stop, signal);
        pthread_sigmask(SIG_BLOCK, &stop, &previous_);
    }
    ~HeldStopSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    HeldStopSignals(const HeldStopSignals&) = delete;
    HeldStopSignals& operator=(const HeldStopSignals&) = delete;

private:
    sigset_t previous_{};
};

// Puts `from` at `to` where nothing is there yet, or fails with EEXIST.
int renameWithoutReplacing(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without that flag: a second name, then the first one goes.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

} // namespace

TemporaryFile::TemporaryFile(SystemCalls& calls, const QByteArray& folder)
    : calls_(calls), folder_(folder) {
    fd_ = ::open(folder_.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        // No unnamed files here (or no folder, which the named file then says).
        for (int attempt = 0; attempt < nameAttempts; ++attempt) {
            const QByteArray name = folder_ + '/' + randomName();
            fd_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         0666);
            if (fd_ >= 0) {
                name_ = name;
                setPending(name_);
                break;
            }
            if (errno != EEXIST)
                break;
        }
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
    }
    // A file just made: no one else can hold its lock yet.
    ::flock(fd_, LOCK_EX);
}

TemporaryFile::~TemporaryFile() {
    discard();
}

void TemporaryFile::discard() {
    if (!name_.isEmpty()) {
        ::unlink(name_.constData());
        clearPending();
        name_.clear();
    }
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

int TemporaryFile::nameIt() {
    const QByteArray ownLink = "/proc/self/fd/" + QByteArray::number(fd_);
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const QByteArray name = folder_ + '/' + randomName();
        // The descriptor itself needs a capability that root has; its link in /proc does not.
        if (::linkat(fd_, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) != 0 &&
            (errno == EEXIST || ::linkat(AT_FDCWD, ownLink.constData(), AT_FDCWD, name.constData(),
                                         AT_SYMLINK_FOLLOW) != 0)) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        name_ = name;
        setPending(name_);
        return 0;
    }
    return EEXIST;
}

int TemporaryFile::commit(const QByteArray& path, bool replace,
                          const std::function<bool()>& stillSo) {
    const auto fail = [this](int error) {
        discard();
        return error;
    };
    // Without the flush a crash soon after the rename could leave an empty file in its place.
    if (calls_.fsync(fd_) != 0)
        return fail(errno);
    // Looked at after the flush, which may take long, so that little time is left for a change.
    if (stillSo && !stillSo())
        return fail(changedMeanwhile);
    const HeldStopSignals held;
    if (name_.isEmpty()) {
        if (const int error = nameIt())
            return fail(error);
    }
    // A second descriptor keeps the lock over the checked close, until the file has its place.
    const int lock = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    const int closed = calls_.close(fd_);
    fd_ = lock;
    if (closed != 0)
        return fail(errno);
    const int moved = replace
                          ? (calls_.rename(name_.constData(), path.constData()) == 0 ? 0 : errno)
                          : renameWithoutReplacing(name_, path);
    if (moved != 0)
        return fail(moved);
    committedCount.fetch_add(1);
    clearPending();
    name_.clear();
    discard();
    return 0;
}

bool isTemporaryName(QByteArrayView name, long* pid) {
    const QByteArrayView prefix(namePrefix), suffix(nameSuffix);
    if (!name.startsWith(prefix) || !name.endsWith(suffix))
        return false;
    const QByteArrayView middle =
        name.sliced(prefix.size(), name.size() - prefix.size() - suffix.size());
    const qsizetype dash = middle.indexOf('-');
    if (dash <= 0 || dash > 10 || dash == middle.size() - 1)
        return false;
    long number = 0;
    for (const char c : middle.first(dash)) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    for (const char c : middle.sliced(dash + 1)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    }
    if (pid)
        *pid = number;
    return true;
}

int removeLeftoverTemporaries(const QByteArray& folder) {
    DIR* listing = ::opendir(folder.constData());
    if (!listing)
        return 0;
    const int dir = ::dirfd(listing);
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        long pid = 0;
        if (!isTemporaryName(entry->d_name, &pid) || pid <= 0 || pid > INT_MAX || pid == ::getpid())
            continue;
        // A process of that number may be its owner, still writing.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)
            continue;
        const int fd =
            ::openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        // The lock answers for owners the process number cannot see (another machine's, or
        // another process namespace's).
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dir, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
            ::unlinkat(dir, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(listing);
    return removed;
}

long committedFiles() noexcept {
    return committedCount.load();
}

void removePendingTemporary() noexcept {
    if (pendingSet.load())
        ::unlink(pendingName);
}

} // namespace vyuneta
