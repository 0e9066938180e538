// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLocale;
class QTranslator;

namespace vyuneta {

// Loads into the translator the renderer's words in the first language of the locale that has a
// translation in the folder, and English where none has: "vyuneta-render_LANGUAGE.qm". False
// where not even the English one could be read.
bool loadRenderLanguage(QTranslator& translator, const QLocale& locale, const QString& folder);

// The folder of the translations beside a program in BIN: BIN/../share/vyuneta/translations,
// where the install puts them and the build folder has them too.
QString renderTranslationsFolder(const QString& programFolder);

} // namespace vyuneta
