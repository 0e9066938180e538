// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ToolCaption.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace vyuneta {

namespace {

// Makes the bold font that both the constructor and heightFor() use, so the measured height fits
// the text painted. The bar paints its window's title and hands a left-button drag to the window
// manager.
QFont captionFont(QFont font) {
    font.setBold(true);
    return font;
}

} // namespace

ToolCaption::ToolCaption(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("caption"));
    setFocusPolicy(Qt::NoFocus);
    setFont(captionFont(font()));
}

int ToolCaption::heightFor(const QFont& font) {
    return QFontMetrics(captionFont(font)).height() + 2;
}

void ToolCaption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The Active group is named outright, so the bar keeps its active colours when the window
    // loses focus.
    painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Highlight));
    painter.setPen(palette().color(QPalette::Active, QPalette::HighlightedText));
    painter.drawText(rect().adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     window()->windowTitle());
}

// The native handle is null until the window has been created, hence the check.
void ToolCaption::mousePressEvent(QMouseEvent* event) {
    // The window manager moves the window while the button is held.
    if (event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

} // namespace vyuneta
