// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Canvas.h"

#include <QPaintEvent>
#include <QPainter>

namespace vyuneta {

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The picture can be saved as a vector drawing at any time.
    surface_.setRecording(true);
    // With persistent drawing off (timed plots) what is drawn is shown at once, between two
    // looks of the plot at the clock.
    surface_.setProgressHandler([this] { repaint(); });
}

void Canvas::resizeSurface(QSize size) {
    surface_.resize(size.width(), size.height());
}

void Canvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    const QImage& image = fromCopy_ && !copy_.isNull() ? copy_ : surface_.Image();
    painter.drawImage(area.topLeft(), image, area);
    // Outside the picture (only between a resize and its redraw) show the background.
    const QRegion outside = QRegion(area).subtracted(QRegion(image.rect()));
    const QColor background = QColor::fromRgb(ImageSurface::toQRgb(surface_.BackColor()));
    for (const QRect& r : outside)
        painter.fillRect(r, background);
}

} // namespace vyuneta
