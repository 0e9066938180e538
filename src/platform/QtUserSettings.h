// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/UserSettings.h"

#include <QSettings>

namespace vyuneta {

// The user's settings in "vyuneta/vyuneta.conf" of the XDG config folder ($XDG_CONFIG_HOME,
// usually ~/.config), an INI file that Qt writes back when it changes.
class QtUserSettings final : public UserSettings {
public:
    QtUserSettings();

    QString value(const QString& key) const override;
    void setValue(const QString& key, const QString& value) override;

private:
    QSettings settings_;
};

} // namespace vyuneta
