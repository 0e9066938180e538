// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

namespace vyuneta {

// Limits how many characters the user can type into a text box. Unlike QLineEdit's maxLength it
// leaves text that the program sets alone, so an applied model shows its texts whole.
class TypingLimit final : public QValidator {
    Q_OBJECT
public:
    TypingLimit(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}

    int limit() const { return limit_; }
    State validate(QString& input, int& pos) const override;

private:
    int limit_ = 0;
};

} // namespace vyuneta
