// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vyuneta {

enum class ReadStatus {
    Read,    // the whole file
    Missing, // there is no such file
    Failed,  // the file is there but could not be opened or read to its end
    Special, // the name is a pipe, a device or a socket, which is not read as a file
};

struct FileContents {
    ReadStatus status = ReadStatus::Read;
    QByteArray bytes; // with Failed, what was read before the failure
    QString failure;  // with Failed and Special, the reason in Russian
};

// Whole-file reads and writes; tests stand in a file system that fails on purpose.
class FileAccess {
public:
    virtual ~FileAccess() = default;

    virtual FileContents read(const QString& path) = 0;

    // Puts a complete new file in the place of the old one, or leaves the old one as it was.
    // A read-only file and one with other hard links are left as they are. Nothing on success,
    // else the reason in Russian.
    virtual std::optional<QString> write(const QString& path, const QByteArray& bytes) = 0;

    // A new file under a name that nothing has yet.
    virtual std::optional<QString> create(const QString& path, const QByteArray& bytes) = 0;
    // A copy of a file put in place as write() does, read a piece at a time: a file of any size
    // can be kept.
    virtual std::optional<QString> copy(const QString& from, const QString& to) = 0;
    // The file takes the other name, replacing what had it.
    virtual std::optional<QString> move(const QString& from, const QString& to) = 0;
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
