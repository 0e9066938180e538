// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vyuneta {

// The option a mistyped one most likely meant: the nearest name by letters left out, added,
// changed or swapped, when it is near enough to be a slip, else the one name that begins with
// it. Nothing when no name is close.
std::optional<QString> nearestOption(const QString& typed, const QStringList& names);

} // namespace vyuneta
