// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/SystemCalls.h"
#include "services/FileAccess.h"

#include <chrono>

namespace vyuneta {

// The files on disk; the folder for models that cannot go to their file is "vyuneta" in the
// user's data folder ($XDG_DATA_HOME, usually ~/.local/share). A read looks at what the name is
// before it opens it, and reads a regular file only, up to a bound. A write goes through SafeFile:
// a new file beside the old one, which replaces it only once every byte is on disk, so that a full
// disk, a crash or a kill leaves the old file whole.
class QtFileAccess final : public FileAccess {
public:
    // Far more than the model file can hold: 201 records of nine fields as long as a line edit
    // allows (32767 characters) come to under 60 MB.
    static constexpr qint64 defaultReadLimit = qint64{128} << 20;

    // How long a closing window waits for another one that writes the model file.
    static constexpr std::chrono::milliseconds defaultLockWait{10000};

    explicit QtFileAccess(qint64 readLimit = defaultReadLimit,
                          std::chrono::milliseconds lockWait = defaultLockWait,
                          SystemCalls& calls = systemCalls())
        : readLimit_(readLimit), lockWait_(lockWait), calls_(calls) {}

    FileContents read(const QString& path) override;
    Outcome<> write(const QString& path, const QByteArray& bytes) override;
    Outcome<Replacement> writeUnchanged(const QString& path, const QByteArray& bytes,
                                        const FileStamp& expected) override;
    FileLock lockForUpdate(const QString& path) override;
    Outcome<> create(const QString& path, const QByteArray& bytes) override;
    Outcome<> copy(const QString& from, const QString& to) override;
    Outcome<> move(const QString& from, const QString& to) override;
    bool remove(const QString& path) override;
    bool exists(const QString& path) const override;
    bool sameContents(const QString& a, const QString& b) override;
    QString rescueFolder() override;
    void removeLeftovers(const QString& path) override;
    QString absolutePath(const QString& path) const override;

private:
    FileContents readOnce(const QString& path, bool& changed) const;

    qint64 readLimit_;
    std::chrono::milliseconds lockWait_;
    SystemCalls& calls_;
};

} // namespace vyuneta
