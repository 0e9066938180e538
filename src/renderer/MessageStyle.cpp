// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/MessageStyle.h"

namespace vyuneta {

QString inMessageStyle(const QString& message) {
    QString text = message;
    // A capital is lowered only before a small letter, so PNG stays, and so does a one-letter
    // text.
    if (text.size() > 1 && text[0].isUpper() && text[1].isLower())
        text[0] = text[0].toLower();
    // An ellipsis keeps its dots.
    if (text.endsWith(u'.') && !text.endsWith(QStringLiteral("..")))
        text.chop(1);
    return text;
}

} // namespace vyuneta
