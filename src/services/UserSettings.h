// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vyuneta {

// The user's settings kept between runs, texts under keys such as "pictures/folder".
class UserSettings {
public:
    virtual ~UserSettings() = default;

    // The value under the key, "" when there is none.
    virtual QString value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QString& value) = 0;
};

} // namespace vyuneta
