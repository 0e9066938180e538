// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Colour.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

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
// The named sizes of paperNamed, as a user types them.
QStringList paperNames();

// What is fitted within the paper's margins: the drawing's ink alone, or the whole picture with
// its empty room.
enum class PaperFit { Drawing, Canvas };
// Which way the paper lies; Auto turns a named size to lie as what is fitted does.
enum class PaperOrientation { Auto, Portrait, Landscape };

// How a picture file lays out a drawing. Without paper the page is the drawing at 96 pixels to
// the inch; with it, the drawing is fitted within the margins, its aspect kept, and centred.
struct VectorOptions {
    int pens = 0; // 0: every colour as drawn
    // The colours of the pens in the plotter's order; given, they are the pens.
    std::vector<Colour> penColours;
    std::optional<Paper> paper;
    double marginMm = 10;
    PaperFit fit = PaperFit::Drawing;
    PaperOrientation orientation = PaperOrientation::Auto;
};

// A rectangle in the picture's pixels.
struct PixelBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

struct PageFit {
    double widthMm = 0;
    double heightMm = 0;
    double mmPerPixel = 0;
    double leftMm = 0; // of the picture's top left corner on the page
    double topMm = 0;
    bool onPaper = false;
    bool landscape = false;
    PaperFit fit = PaperFit::Canvas;
    // The part of the picture on the page, and of the page within the margins, in pixels.
    PixelBox shown;
    PixelBox drawable;

    // The page's top left corner in the picture's pixels, where the pen waits.
    double homeX() const { return -leftMm / mmPerPixel; }
    double homeY() const { return -topMm / mmPerPixel; }
};

// The layout of a picture of width × height pixels whose ink lies in the box (none: nothing is
// drawn), which the drawing fit scales up to the margins.
PageFit fitOnPage(int width, int height, const VectorOptions& options,
                  const std::optional<PixelBox>& ink = std::nullopt);

// The page as the file's description says it: "paper=297x210mm orientation=landscape
// fit=drawing scale=0.4123mm/px", without the fit when there is no paper.
QString pageDescription(const PageFit& page);

// A picture's description with its page's after it, on paper.
QString describedWithPage(const QString& description, const PageFit& page);

constexpr double mmPerInch = 25.4;

} // namespace vyuneta
