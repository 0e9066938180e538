// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileStamps.h"

#include <sys/stat.h>

namespace vyuneta {

namespace {

// Turns what stat() reports into stamps that can be compared, with times as whole nanoseconds: 2 s
// and 5 ns become 2000000005. When stat() fails, for whatever reason, stampOfName() gives a
// default stamp.
qint64 nanoseconds(const timespec& time) {
    return qint64{time.tv_sec} * 1000000000 + time.tv_nsec;
}

} // namespace

FileStamp stampOf(const struct stat& status) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = status.st_size;
    stamp.modified = nanoseconds(status.st_mtim);
    stamp.changed = nanoseconds(status.st_ctim);
    return stamp;
}

FileStamp stampOfName(const QByteArray& path) {
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return {};
    return stampOf(status);
}

} // namespace vyuneta
