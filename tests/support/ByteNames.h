// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A test's own temporary folder that may hold names that are not UTF-8: Qt's own removal cannot
// name those files, so everything in it is removed by the bytes of its names.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <ftw.h>
#include <stdio.h>

namespace vyuneta::test {

class ByteNamedFolder {
public:
    ByteNamedFolder() : path_(QFile::encodeName(dir_.path())) {}
    ~ByteNamedFolder() {
        // Depth first, links not followed: only what lies in the folder goes.
        ::nftw(
            path_.constData(),
            [](const char* name, const struct stat*, int, struct FTW* at) {
                return at->level > 0 ? ::remove(name) : 0;
            },
            16, FTW_DEPTH | FTW_PHYS);
    }
    ByteNamedFolder(const ByteNamedFolder&) = delete;
    ByteNamedFolder& operator=(const ByteNamedFolder&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    const QByteArray& bytes() const { return path_; }

private:
    QTemporaryDir dir_;
    QByteArray path_;
};

} // namespace vyuneta::test
