// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test stand-ins for the desktop's services: a clipboard that keeps what it was given, settings
// in memory, and a manual page that is installed or not.

#include "services/Clipboard.h"
#include "services/InstalledManual.h"
#include "services/UserSettings.h"

#include <QMap>

#include <vector>

namespace vyuneta::test {

class FakeClipboard final : public Clipboard {
public:
    void put(const QMap<QString, QByteArray>& formats) override {
        held = formats;
        puts.push_back(formats);
    }
    bool add(const QMap<QString, QByteArray>& formats) override {
        if (puts.empty())
            return false;
        held.insert(formats);
        return true;
    }
    QMap<QString, QByteArray> held;
    std::vector<QMap<QString, QByteArray>> puts;
};

class FakeUserSettings final : public UserSettings {
public:
    QString value(const QString& key) const override { return values.value(key); }
    void setValue(const QString& key, const QString& value) override { values.insert(key, value); }
    QMap<QString, QString> values;
};

class FakeManual final : public InstalledManual {
public:
    std::optional<QString> page() override { return installed; }
    std::optional<QString> installed;
};

} // namespace vyuneta::test
