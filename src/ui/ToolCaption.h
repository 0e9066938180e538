// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace vyuneta {

// The small caption bar of a tool window that the window draws itself: its window's title on
// the active caption colour, and dragging it moves the window. It has no buttons, so a window
// manager cannot offer a close, minimise or maximise button through it.
class ToolCaption final : public QWidget {
    Q_OBJECT
public:
    explicit ToolCaption(QWidget* parent);

    // The bar's height for the given font: one line of bold text and a pixel above and below.
    static int heightFor(const QFont& font);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace vyuneta
