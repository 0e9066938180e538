// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Special files made by a test in its own temporary folder, never anywhere else: pipes, private
// device nodes (as root) and a tiny file system to fill up (as root).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace vyuneta::test {

// A tmpfs of the given size mounted on a folder of the test's own, unmounted when it goes.
class TinyDisk {
public:
    TinyDisk(const QString& folder, int kilobytes) : folder_(QFile::encodeName(folder)) {
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", folder_.constData(), "tmpfs", MS_NOSUID,
                                               options.constData()) == 0;
    }
    ~TinyDisk() {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    bool mounted() const { return mounted_; }
    // Mounted again read-only, as a write-protected medium or a mount with "ro" is.
    bool makeReadOnly() {
        return mounted_ && ::mount(nullptr, folder_.constData(), nullptr,
                                   MS_REMOUNT | MS_RDONLY | MS_NOSUID, nullptr) == 0;
    }

private:
    QByteArray folder_;
    bool mounted_ = false;
};

inline bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A character device node of the test's own, such as a null (1, 3), zero (1, 5) or full (1, 7)
// device; only root may make one.
inline bool makeCharDevice(const QString& path, unsigned major, unsigned minor) {
    return ::geteuid() == 0 &&
           ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(major, minor)) == 0;
}

inline bool isFifo(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

inline bool isCharDevice(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISCHR(status.st_mode);
}

// Reads a pipe to its end on a thread of its own. The pipe is open for reading from the moment
// the reader is made, so that a writer finds it there.
class FifoReader {
public:
    explicit FifoReader(const QString& path)
        : name_(QFile::encodeName(path)),
          fd_(::open(name_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), thread_([this] {
              // Woken once a writer has written or come and gone; before that a read finds
              // nothing and no writer, as after the end.
              for (;;) {
                  pollfd wait{fd_, POLLIN, 0};
                  if (::poll(&wait, 1, -1) < 0 && errno != EINTR)
                      return;
                  char buffer[65536];
                  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
                  if (n == 0) {
                      done_ = true;
                      return;
                  }
                  if (n > 0)
                      bytes_.append(buffer, n);
              }
          }) {}
    ~FifoReader() {
        finish();
        if (fd_ >= 0)
            ::close(fd_);
    }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    // Waits for the writer to close the pipe, ten seconds at most.
    QByteArray bytes() {
        for (int i = 0; i < 1000 && !done_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        finish();
        return bytes_;
    }

private:
    void finish() {
        if (!thread_.joinable())
            return;
        if (!done_) {
            // A writer that never came: one that comes and goes at once ends the reader. The
            // pipe is reached through the reader's own descriptor, as its name may be another
            // file's by now.
            const QByteArray own = "/proc/self/fd/" + QByteArray::number(fd_);
            const int fd = ::open(own.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
        thread_.join();
    }

    QByteArray name_;
    int fd_;
    QByteArray bytes_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// A reader that opens a pipe and then sleeps: a writer fills the pipe and is stuck in its write.
// wake() (or the end of the reader, or ten seconds) lets it read the pipe to its end, so that a
// writer that was waited for ends at last.
class SleepingFifoReader {
public:
    explicit SleepingFifoReader(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)),
          thread_([this] {
              {
                  std::unique_lock lock(mutex_);
                  wake_.wait_for(lock, std::chrono::seconds(10), [this] { return woken_; });
                  woken_ = true;
              }
              ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
              char buffer[65536];
              while (::read(fd_, buffer, sizeof buffer) > 0) {
              }
          }) {}
    ~SleepingFifoReader() {
        wake();
        thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    SleepingFifoReader(const SleepingFifoReader&) = delete;
    SleepingFifoReader& operator=(const SleepingFifoReader&) = delete;

    bool open() const { return fd_ >= 0; }
    // Whether it has begun to read: a writer waited for is then no longer stuck.
    bool woken() {
        std::lock_guard lock(mutex_);
        return woken_;
    }
    void wake() {
        {
            std::lock_guard lock(mutex_);
            woken_ = true;
        }
        wake_.notify_all();
    }

private:
    int fd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
    std::thread thread_;
};

} // namespace vyuneta::test
