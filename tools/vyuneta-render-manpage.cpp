// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the manual page of the renderer, made from its option table, to the file named by the
// first argument; the build installs the result.

#include "renderer/ManPage.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: vyuneta-render-manpage VERSION OUTPUT\n", stderr);
        return 2;
    }
    QFile file(arguments[2]);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(vyuneta::renderManPage(arguments[1]).toUtf8()) < 0 || !file.flush()) {
        std::fprintf(stderr, "vyuneta-render-manpage: %s\n", qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
