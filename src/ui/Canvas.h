// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ImageSurface.h"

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

    // While the plot's threads draw into the picture the canvas paints from a copy taken
    // between two batches of steps. The copy shares the pixels until the plot next draws, which
    // then draws into pixels of its own.
    void keepCopy() { copy_ = surface_.Image(); }
    void dropCopy() { copy_ = QImage(); }
    void setPaintingFromCopy(bool on) { fromCopy_ = on; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ImageSurface surface_;
    QImage copy_;
    bool fromCopy_ = false;
};

} // namespace vyuneta
