// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/SystemCalls.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

namespace vyuneta {

// The new file that SafeFile fills beside the one it replaces. Where the file system allows it
// is made without a name (O_TMPFILE), so that a kill or a crash while the bytes go in leaves
// nothing behind; it gets a name only for the moment between the flush and the rename. Else it
// is made under that name at once. The name is short whatever the destination is called, so that
// every legal file name can be replaced:
//
//     .vyuneta-<process id>-<random letters>.tmp
//
// The writer holds an exclusive flock on the file from its creation until it is renamed or
// removed: a running copy owns its temporaries, and one whose lock can be taken is a leftover of
// a run that ended.
class TemporaryFile {
public:
    // In `folder` ("." for the current one); valid() tells whether it was made, else errno.
    TemporaryFile(SystemCalls& calls, const QByteArray& folder);
    ~TemporaryFile(); // removes the file unless it was put in place
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool valid() const { return fd_ >= 0; }
    int error() const { return error_; }
    int fd() const { return fd_; }

    // Flushes the bytes written into fd() to the disk, then gives the file the name `path`,
    // replacing what is there, or with `replace` false only where nothing is. 0 or errno; on
    // failure the temporary is gone and `path` is as it was. Where `stillSo` is given and says
    // false once the bytes are on the disk, nothing is renamed and the answer is changedMeanwhile.
    static constexpr int changedMeanwhile = -1;
    int commit(const QByteArray& path, bool replace, const std::function<bool()>& stillSo = {});

private:
    int nameIt();
    void discard();

    SystemCalls& calls_;
    QByteArray folder_;
    QByteArray name_; // empty while the file has none
    int fd_ = -1;
    int error_ = 0;
};

// Whether a file name (without its folder) is one of the temporaries above, and of which process.
bool isTemporaryName(QByteArrayView name, long* pid = nullptr);

// Removes from `folder` the temporaries that runs which have ended left behind: only names of the
// pattern above, only regular files of this user, only where the process named is gone and no
// one holds the file's lock. How many were removed.
int removeLeftoverTemporaries(const QByteArray& folder);

// For a signal handler that ends the process: removes the temporary that has a name right now,
// if any. Safe to call from a handler.
void removePendingTemporary() noexcept;

// How many files commit() has put in place in this process, counted before the stop signals
// that waited during the rename come through. Safe to call from a handler.
long committedFiles() noexcept;

} // namespace vyuneta
