// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/OutlinedLabel.h"

#include <QPainter>

namespace vyuneta {

// Draws eight white copies of the text, each shifted by one pixel, and then the coloured text over
// them; the colour must come last, or the white would cover the letters.
void OutlinedLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setFont(font());
    const QRect area = contentsRect();
    painter.setPen(Qt::white);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0)
                painter.drawText(area.translated(dx, dy), static_cast<int>(alignment()), text());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, static_cast<int>(alignment()), text());
}

} // namespace vyuneta
