// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the manual page of the renderer, made from its option table, in the language named by
// the third argument (its translation, translations/vyuneta-render_LANGUAGE.ts), dated by the
// second, to the file named by the fourth; the build installs the result.

#include "renderer/ManPage.h"
#include "renderer/RenderLanguage.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5) {
        std::fputs("usage: vyuneta-render-manpage VERSION DATE LANGUAGE OUTPUT\n", stderr);
        return 2;
    }
    QTranslator translator;
    const QString folder =
        vyuneta::renderTranslationsFolder(QCoreApplication::applicationDirPath());
    if (!translator.load(QStringLiteral("vyuneta-render_") + arguments[3], folder)) {
        std::fprintf(stderr, "vyuneta-render-manpage: no translation %s in %s\n",
                     qPrintable(arguments[3]), qPrintable(folder));
        return 1;
    }
    QCoreApplication::installTranslator(&translator);
    QFile file(arguments[4]);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(vyuneta::renderManPage(arguments[1], arguments[2]).toUtf8()) < 0 ||
        !file.flush()) {
        std::fprintf(stderr, "vyuneta-render-manpage: %s\n", qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
