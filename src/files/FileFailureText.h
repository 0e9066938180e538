// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Failure.h"

#include <QString>

namespace vyuneta {

// What went wrong with a file where no system call's errno says it: the codes SafeFile gives in
// Failure::error beside the errno values, all below zero.
enum class FileFault : int {
    ChangedMeanwhile = -1, // another program changed the file while the new one was made
    NoName = -2,           // the path is empty
    BlockDevice = -3,      // a disk device, which is never replaced
    SpecialFile = -4,      // a socket or another special file
    StreamChanged = -5,    // the pipe or device became something else while it was opened
    NameTaken = -6,        // a new file's name is in use
    ReadOnly = -7,         // a read-only file, which is kept
    OtherNames = -8,       // a file with other hard links (Failure::count), which is kept
    NotRegular = -9,       // a copy's source or destination is not a regular file
    Unknown = -10,         // nothing more is known
};

// The failure of a file operation: errno (or a FileFault) and the folder it concerns, if any.
Failure fileFailure(int error, const QString& folder = {}, FailureKind kind = FailureKind::Failed);
Failure fileFailure(FileFault fault, qint64 count = 0);

// The user's words (in Russian) for a file operation's failure, without the file's name.
QString fileFailureText(const Failure& failure);

// What a failed system call's errno means to the user, in Russian; folder names the folder
// the file is made in, for the reasons that concern it.
QString fileFailureReason(int error, const QString& folder = {});

} // namespace vyuneta
