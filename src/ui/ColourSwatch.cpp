// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ColourSwatch.h"

#include <QMouseEvent>

namespace vyuneta {

// Shows its colour as the frame's own background. setColour changes the stored value and the
// palette's Window role together, so what is seen and what colour() returns stay the same;
// automatic background filling does the painting.
ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setColour(black);
}

void ColourSwatch::setColour(Colour colour) {
    colour_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(colour.red(), colour.green(), colour.blue()));
    setPalette(p);
}

void ColourSwatch::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off the swatch before releasing cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

} // namespace vyuneta
