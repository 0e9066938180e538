// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Failure.h"
#include "files/SystemCalls.h"
#include "services/FileAccess.h"

#include <QByteArrayView>
#include <QString>

namespace vyuneta {

// Puts a whole file in place so that nothing is lost, whatever the disk does:
// - a regular file (also at the end of symbolic links, which stay) is replaced only by a
//   complete new one: the bytes go to a new file beside it, are flushed to the disk, and only
//   then does the new file take the old one's name; any failure on the way leaves the old file
//   byte for byte and no new file behind (see TemporaryFile for that new file and its name);
// - a missing file is created the same way, at the end of a dangling link too;
// - a pipe (FIFO) or a character device is written into directly, as a stream, so that a
//   terminal, /dev/stdout or another program's pipe can take the picture; it is never replaced;
// - a folder, a block device or a socket is refused.
class SafeFile {
public:
    explicit SafeFile(SystemCalls& calls = systemCalls()) : calls_(calls) {}

    // Which regular files are kept rather than replaced.
    enum class Keep {
        Nothing,
        // A read-only file, whose owner said it must not change, and one with other hard links,
        // which a new file in its place would part from them.
        ReadOnlyAndLinked,
    };

    // A failure says what happened (errno or a FileFault, and the folder it concerns): its
    // caller puts it in the user's words (see fileFailureText).
    Outcome<> write(const QString& path, QByteArrayView bytes, Keep keep = Keep::Nothing) const;
    // Whether the bytes took the name, or what is there stays.
    enum class Placed { Written, Kept };
    // write(), only while the file is still the one `expected` describes: looked at before the
    // new bytes go in and again once they are on the disk, right before the rename. A file that
    // changed is left as it now is (Kept).
    Outcome<Placed> replaceUnchanged(const QString& path, QByteArrayView bytes, Keep keep,
                                     const FileStamp& expected) const;
    // A new file under a name that nothing has yet; refused where something has it.
    Outcome<> create(const QString& path, QByteArrayView bytes) const;
    // A copy of a regular file, put in place as write() does, read and written a piece at a time.
    Outcome<> copy(const QString& from, const QString& to) const;
    // How writeNew() treats a name that is in use.
    enum class InUse {
        Keep,           // nothing there is ever replaced
        ReplaceRegular, // a regular file there (not a link to one) is replaced
    };
    // Puts the bytes in place, all or nothing as write() does, under exactly this name: a link
    // there, dangling or not, is never followed and counts as a name in use, as do a pipe, a
    // device and a folder. Made for files that a run names itself, so that it never writes
    // through a link into another folder nor replaces what it did not make.
    // Kept where the name is in use: nothing was written.
    Outcome<Placed> writeNew(const QString& path, QByteArrayView bytes, InUse inUse) const;
    // Writes the bytes into a descriptor that is open already, such as the standard output.
    Outcome<> writeInto(int fd, QByteArrayView bytes) const;

private:
    SystemCalls& calls_;
};

} // namespace vyuneta
