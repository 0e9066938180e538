// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/TerminalText.h"

namespace vyuneta {

// Copies the text one UTF-16 unit at a time, replacing control characters by padded hexadecimal.
// Newlines and tabs are escaped too, a newline as \x0a, but backslashes are not, so the result
// cannot be reliably reversed.
QString withControlsEscaped(QStringView text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < 0x20 || code == 0x7f)
            shown += QStringLiteral("\\x%1").arg(int(code), 2, 16, QChar(u'0'));
        else if (code >= 0x80 && code < 0xa0)
            shown += QStringLiteral("\\u%1").arg(int(code), 4, 16, QChar(u'0'));
        else
            shown += c;
    }
    return shown;
}

} // namespace vyuneta
