// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/Clipboard.h"

#include <QPointer>

class QMimeData;

namespace vyuneta {

// The desktop's clipboard through Qt: on X11 the CLIPBOARD selection, owned by the window while
// it holds what the window put there.
class QtClipboard final : public Clipboard {
public:
    void put(const QMap<QString, QByteArray>& formats) override;
    bool add(const QMap<QString, QByteArray>& formats) override;

private:
    // What the window last put there; the clipboard owns it and deletes it when replaced.
    QPointer<QMimeData> placed_;
};

} // namespace vyuneta
