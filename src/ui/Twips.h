// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QtMath>

namespace vyuneta {

// Converts the window description's twips (1/1440 inch) to pixels at the screen's logical dots
// per inch: 15 twips to the pixel at 96 dpi.
struct Twips {
    double dpiX = 96;
    double dpiY = 96;

    int x(int twips) const { return qRound(twips * dpiX / 1440.0); }
    int y(int twips) const { return qRound(twips * dpiY / 1440.0); }
    QRect rect(int left, int top, int width, int height) const {
        return QRect(x(left), y(top), x(width), y(height));
    }
};

} // namespace vyuneta
