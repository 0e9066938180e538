// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TypingLimit.h"

namespace vyuneta {

QValidator::State TypingLimit::validate(QString& input, int& /*pos*/) const {
    return input.size() <= limit_ ? Acceptable : Invalid;
}

} // namespace vyuneta
