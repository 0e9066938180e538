// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vyuneta {

// The program's version, the project's version in the top CMakeLists.txt: the programs'
// --version, the About dialog, the package and the pictures' producer all show this one.
QString programVersion();

// What `PROGRAM --version` prints: the program's name and version, then its licence.
QString versionText(const QString& program);

} // namespace vyuneta
