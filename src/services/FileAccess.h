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
    // Nothing on success, else the reason in Russian.
    virtual std::optional<QString> write(const QString& path, const QByteArray& bytes) = 0;

    // Where the file lies, for messages.
    virtual QString absolutePath(const QString& path) const = 0;
};

} // namespace vyuneta
