// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtUserSettings.h"

namespace vyuneta {

QtUserSettings::QtUserSettings()
    : settings_(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vyuneta"),
                QStringLiteral("vyuneta")) {}

QString QtUserSettings::value(const QString& key) const {
    return settings_.value(key).toString();
}

void QtUserSettings::setValue(const QString& key, const QString& value) {
    settings_.setValue(key, value);
    // Written at once: a run that ends by a signal or a lost display keeps it too.
    settings_.sync();
}

} // namespace vyuneta
