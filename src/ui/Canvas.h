// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ImageSurface.h"

#include <QImage>
#include <QWidget>

namespace vyuneta {

// The window's client area: it owns the persistent picture and paints the window from it.
class Canvas final : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);

    ImageSurface& surface() { return surface_; }
    const ImageSurface& surface() const { return surface_; }

    // A new picture of the given size; the caller redraws it.
    void resizeSurface(QSize size);

    // While a plot draws into the picture on its threads, the canvas paints the picture as it
    // stood at one of the plot's pauses: a frame that shares the pixels until the plot next
    // draws, which then draws into pixels of its own.
    void showFrame(const QImage& frame);
    void dropFrame();

signals:
    // The right button over the picture: its context menu, at that place of the screen.
    void menuRequested(QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ImageSurface surface_;
    QImage frame_;
};

} // namespace vyuneta
