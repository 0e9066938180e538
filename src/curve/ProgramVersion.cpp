// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/ProgramVersion.h"

#include "curve/Words.h"

namespace vyuneta {

QString programVersion() {
    // Set for this file alone by src/CMakeLists.txt, so that a new version rebuilds only it.
    return QStringLiteral(VYUNETA_VERSION);
}

QString versionText(const QString& program) {
    return Words::tr("%1 (Вьюнета) %2\n"
                     "Лицензия GPLv3+: GNU GPL версии 3 или новее "
                     "<https://gnu.org/licenses/gpl.html>.\n"
                     "Это свободная программа: её можно изменять и распространять.\n"
                     "Никаких гарантий в пределах, допускаемых законом.\n")
        .arg(program, programVersion());
}

} // namespace vyuneta
