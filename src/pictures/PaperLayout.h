// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace vyuneta {

// A sheet of paper in millimetres. A named size is turned to lie as the drawing does.
struct Paper {
    double widthMm = 0;
    double heightMm = 0;
    bool turnable = false;
};

// "A4", "A3", "Letter" (any case) or "WxHmm", such as "400x300mm" or "210,5x297mm"; none for
// anything else.
std::optional<Paper> paperNamed(const QString& name);

// How a picture file lays out a drawing. Without paper the page is the drawing at 96 pixels to
// the inch; with it, the drawing is fitted within the margins, its aspect kept, and centred.
struct VectorOptions {
    int pens = 0; // 0: every colour as drawn
    std::optional<Paper> paper;
    double marginMm = 10;
};

struct PageFit {
    double widthMm = 0;
    double heightMm = 0;
    double mmPerPixel = 0;
    double leftMm = 0; // of the drawing's top left corner on the page
    double topMm = 0;
    bool onPaper = false;
};

PageFit fitOnPage(int width, int height, const VectorOptions& options);

constexpr double mmPerInch = 25.4;

} // namespace vyuneta
