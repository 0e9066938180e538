// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Frame.h"

#include <QPainter>

namespace vyuneta {

namespace {

constexpr int captionLeft = 8; // pixels from the frame's left edge to the caption's ground
constexpr int captionPadding = 2;

} // namespace

Frame::Frame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void Frame::paintEvent(QPaintEvent*) {
    // The background is filled by the widget itself (auto-fill); this draws border and caption.
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int borderTop = metrics.height() / 2;
    const QRect border = rect().adjusted(0, borderTop, -1, -1);
    // An etched line: dark outer edge, light inner edge.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(border.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(border.adjusted(1, 1, 0, 0));

    if (title().isEmpty())
        return;
    const int textWidth = metrics.horizontalAdvance(title());
    const QRect ground(captionLeft, 0, textWidth + 2 * captionPadding, metrics.height());
    painter.fillRect(ground, palette().color(backgroundRole()));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(ground, Qt::AlignCenter | Qt::TextSingleLine, title());
}

} // namespace vyuneta
