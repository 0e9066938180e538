#pragma once

#include "platform/Dialogs.h"

class QWidget;

namespace vyuneta {

// The dialogs as Qt's standard modal dialogs, owned by a parent window.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    std::optional<Colour> chooseColour(Colour current) override;

private:
    QWidget* parent_ = nullptr;
};

} // namespace vyuneta
