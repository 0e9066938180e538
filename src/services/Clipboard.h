// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace vyuneta {

// The system's clipboard, as the window puts pictures on it.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Replaces what the clipboard holds by one thing in several formats: MIME type and bytes.
    virtual void put(const QMap<QString, QByteArray>& formats) = 0;
    // Adds formats to what an earlier put() placed there, where the clipboard still holds it:
    // a format that takes long to make follows the quick ones. False when someone else owns the
    // clipboard by now.
    virtual bool add(const QMap<QString, QByteArray>& formats) = 0;
};

} // namespace vyuneta
