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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ImageSurface surface_;
};

} // namespace vyuneta
