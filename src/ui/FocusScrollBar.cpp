// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FocusScrollBar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace vyuneta {

// Lets the style paint the whole scroll bar first, then, while the bar has focus, outlines the
// thumb rectangle that the same style reports.
void FocusScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus())
        return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect thumb =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    // The 2-pixel pen straddles its path, so moving each side in by 1 keeps the ring within the
    // thumb.
    painter.drawRect(QRectF(thumb).adjusted(1, 1, -1, -1));
}

} // namespace vyuneta
