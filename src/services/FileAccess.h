// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Failure.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace vyuneta {

enum class ReadStatus {
    Read,    // the whole file
    Missing, // there is no such file
    Failed,  // the file is there but could not be opened or read to its end
    Special, // the name is a pipe, a device or a socket, which is not read as a file
};

// One state of a file: where any of these differ between two looks, the file was written or
// replaced in between.
struct FileStamp {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds since the epoch, of the bytes
    qint64 changed = 0;  // the same, of the file's status
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

struct FileContents {
    ReadStatus status = ReadStatus::Read;
    QByteArray bytes; // with Failed, what was read before the failure
    Failure failure;  // with Failed and Special, why (its text in Russian)
    FileStamp stamp;  // with Read and Missing, the file the bytes are of
};

// Held while a closing window reads, merges and replaces the model file, so that windows closing
// at the same moment take turns; released when the last copy goes. Empty where the file system
// has no locks; a failure where another program held it for longer than the wait.
using FileLock = Outcome<std::shared_ptr<void>>;

// How a write that depends on the file being as it was read went, where it did not fail.
enum class Replacement {
    Written,
    Changed, // the file had changed: it is left as it now is
};

// Whole-file reads and writes; tests stand in a file system that fails on purpose.
class FileAccess {
public:
    virtual ~FileAccess() = default;

    virtual FileContents read(const QString& path) = 0;

    // Puts a complete new file in the place of the old one, or leaves the old one as it was.
    // A read-only file and one with other hard links are left as they are. A failure's text is
    // the reason in Russian, its subject the folder it concerns, its error the system's errno.
    virtual Outcome<> write(const QString& path, const QByteArray& bytes) = 0;

    // write(), only while the file is still the one `expected` describes: checked once the new
    // bytes are on the disk, right before they take its place.
    virtual Outcome<Replacement> writeUnchanged(const QString& path, const QByteArray& bytes,
                                                const FileStamp& expected) = 0;
    // Waits a bounded time for the lock that closing windows take on the model file `path`.
    virtual FileLock lockForUpdate(const QString& path) = 0;

    // A new file under a name that nothing has yet.
    virtual Outcome<> create(const QString& path, const QByteArray& bytes) = 0;
    // A copy of a file put in place as write() does, read a piece at a time: a file of any size
    // can be kept.
    virtual Outcome<> copy(const QString& from, const QString& to) = 0;
    // The file takes the other name, replacing what had it.
    virtual Outcome<> move(const QString& from, const QString& to) = 0;
    virtual bool remove(const QString& path) = 0;
    virtual bool exists(const QString& path) const = 0;
    // Whether two files hold the same bytes; false where either cannot be read.
    virtual bool sameContents(const QString& a, const QString& b) = 0;

    // The folder for models that cannot be written to their own file, made where it is missing;
    // empty where there is none.
    virtual QString rescueFolder() = 0;
    // Removes the temporary files that ended runs of the program left in the folder of `path`.
    virtual void removeLeftovers(const QString& path) = 0;

    // Where the file lies, for messages.
    virtual QString absolutePath(const QString& path) const = 0;
};

} // namespace vyuneta
