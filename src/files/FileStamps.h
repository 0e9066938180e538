// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/FileAccess.h"

#include <QByteArray>

struct stat;

namespace vyuneta {

// The stamp of a file's status as the system gave it.
FileStamp stampOf(const struct stat& status);

// The stamp of the file a name leads to, links followed; one that does not exist where the name
// leads nowhere.
FileStamp stampOfName(const QByteArray& path);

} // namespace vyuneta
