// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/RenderLanguage.h"

#include <QDir>
#include <QLocale>
#include <QTranslator>

namespace vyuneta {

// Loads the translator from a folder found relative to the program's own, trying the English file
// only after the load for the locale has failed.
bool loadRenderLanguage(QTranslator& translator, const QLocale& locale, const QString& folder) {
    const QString name = QStringLiteral("vyuneta-render");
    return translator.load(locale, name, QStringLiteral("_"), folder) ||
           translator.load(name + QStringLiteral("_en"), folder);
}

QString renderTranslationsFolder(const QString& programFolder) {
    // The path is resolved as text: /usr/bin gives /usr/share/vyuneta/translations.
    return QDir::cleanPath(programFolder + QStringLiteral("/../share/vyuneta/translations"));
}

} // namespace vyuneta
