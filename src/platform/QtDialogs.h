// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/Dialogs.h"

class QWidget;

namespace vyuneta {

// The dialogs as Qt's standard modal dialogs, owned by a parent window.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    std::optional<Colour> chooseColour(Colour current) override;
    QString textPrompt(const QString& prompt, const QString& title) override;
    bool askYesNo(const QString& message, const QString& title) override;
    QString chooseSaveFile(const SaveChooserSettings& settings) override;
    void showError(const QString& message, const QString& title) override;
    bool askRetry(const QString& message, const QString& title) override;

private:
    QWidget* parent_ = nullptr;
};

} // namespace vyuneta
