// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollBar>

namespace vyuneta {

// A scroll bar that shows when it has the keyboard focus, by a ring round its thumb; the style
// draws none of its own.
class FocusScrollBar final : public QScrollBar {
    Q_OBJECT
public:
    explicit FocusScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr)
        : QScrollBar(orientation, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vyuneta
