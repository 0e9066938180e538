// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Canvas.h"

#include <QContextMenuEvent>
#include <QPaintEvent>
#include <QPainter>

namespace vyuneta {

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The picture can be saved as a vector drawing at any time.
    surface_.setRecording(true);
}

void Canvas::resizeSurface(QSize size) {
    surface_.resize(size.width(), size.height());
}

void Canvas::showFrame(const QImage& frame) {
    frame_ = frame;
    update();
}

void Canvas::dropFrame() {
    frame_ = QImage();
    update();
}

void Canvas::contextMenuEvent(QContextMenuEvent* event) {
    emit menuRequested(event->globalPos());
    event->accept();
}

void Canvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    const QImage& image = frame_.isNull() ? surface_.Image() : frame_;
    painter.drawImage(area.topLeft(), image, area);
    // Outside the picture (only between a resize and its redraw) show the background.
    const QRegion outside = QRegion(area).subtracted(QRegion(image.rect()));
    const QColor background = QColor::fromRgb(ImageSurface::toQRgb(surface_.BackColor()));
    for (const QRect& r : outside)
        painter.fillRect(r, background);
}

} // namespace vyuneta
