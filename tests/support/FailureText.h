// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Failure.h"

#include <QString>

#include <optional>

namespace vyuneta::test {

// Nothing where the operation succeeded, else its failure's text: what QCOMPARE shows.
template <class T> std::optional<QString> told(const Outcome<T>& outcome) {
    if (outcome)
        return std::nullopt;
    return outcome.failure().text;
}

} // namespace vyuneta::test
