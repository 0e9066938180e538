// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Canvas.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>

namespace vyuneta {

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The picture can be saved as a vector drawing at any time.
    surface_.setRecording(true);
    // With persistent drawing off (timed plots) what is drawn is shown at once: the plot holds
    // the event loop, so the canvas paints itself synchronously.
    surface_.setProgressHandler([this] { repaint(); });
    // A plot that takes long shows the busy cursor until it ends; the window system is told at
    // once, although the plot holds the event loop.
    surface_.setBusyHandler([](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
}

void Canvas::resizeSurface(QSize size) {
    surface_.resize(size.width(), size.height());
}

void Canvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    const QImage& image = surface_.Image();
    painter.drawImage(area.topLeft(), image, area);
    // Outside the picture (only between a resize and its redraw) show the background.
    const QRegion outside = QRegion(area).subtracted(QRegion(image.rect()));
    const QColor background = QColor::fromRgb(ImageSurface::toQRgb(surface_.BackColor()));
    for (const QRect& r : outside)
        painter.fillRect(r, background);
}

} // namespace vyuneta
