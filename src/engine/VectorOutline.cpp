// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/VectorOutline.h"

#include <algorithm>
#include <cmath>

namespace vyuneta {

namespace {

// Turns a drawing call into one shape, or into nothing when a coordinate is not finite or the
// shape's bounding box misses the picture. Each outline function picks the kind from the pen width
// and the size, then passes the shape to kept with the distance its paint reaches beyond its
// points. Degenerate lines and circles become dots or discs.
bool finite(float a) {
    return std::isfinite(a);
}

// Whether anything of a shape within the box (left..right, top..bottom) can be inside the picture.
bool touches(double left, double top, double right, double bottom, int width, int height) {
    return right >= 0 && bottom >= 0 && left <= width && top <= height;
}

// The test is on the bounding box, so a slanted line that passes just outside a corner can still
// be kept.
std::optional<VectorShape> kept(const VectorShape& shape, double margin, int width, int height) {
    const double left = std::min(shape.x0, shape.x1) - margin;
    const double right = std::max(shape.x0, shape.x1) + margin;
    const double top = std::min(shape.y0, shape.y1) - margin;
    const double bottom = std::max(shape.y0, shape.y1) + margin;
    if (!touches(left, top, right, bottom, width, height))
        return std::nullopt;
    return shape;
}

VectorShape disc(float x, float y, float radius, int penWidth, Colour colour) {
    return {VectorShape::Kind::Disc, x, y, x, y, radius, penWidth, colour};
}

} // namespace

std::optional<VectorShape> dotOutline(float x, float y, int penWidth, Colour colour, int width,
                                      int height) {
    if (!finite(x) || !finite(y))
        return std::nullopt;
    // Widths of 0 and below count as one pixel. Rounding down gives the pixel that holds the
    // point: (3.7, -0.5) becomes (3, -1), where truncation would give row 0.
    if (penWidth <= 1) {
        const float i = std::floor(x), j = std::floor(y);
        return kept({VectorShape::Kind::Pixel, i, j, i, j, 0, 1, colour}, 1, width, height);
    }
    const float r = static_cast<float>(penWidth) / 2.0f;
    return kept(disc(x, y, r, penWidth, colour), r, width, height);
}

std::optional<VectorShape> lineOutline(float fromX, float fromY, float x, float y, int penWidth,
                                       Colour colour, int width, int height) {
    if (!finite(fromX) || !finite(fromY) || !finite(x) || !finite(y))
        return std::nullopt;
    if (penWidth <= 1) {
        const float i0 = std::floor(fromX), j0 = std::floor(fromY);
        const float i1 = std::floor(x), j1 = std::floor(y);
        // Both ends in one pixel make a dot: (3.2, 4.9) to (3.8, 4.1) is pixel (3, 4).
        if (i0 == i1 && j0 == j1)
            return dotOutline(fromX, fromY, 1, colour, width, height);
        return kept({VectorShape::Kind::PixelLine, i0, j0, i1, j1, 0, 1, colour}, 1, width, height);
    }
    if (fromX == x && fromY == y)
        return dotOutline(x, y, penWidth, colour, width, height);
    // Round ends reach half a pen past the points: from (10, 10) to (20, 10) with pen 4 the box is
    // 8..22 by 8..12.
    const float r = static_cast<float>(penWidth) / 2.0f;
    return kept({VectorShape::Kind::Segment, fromX, fromY, x, y, 0, penWidth, colour}, r, width,
                height);
}

std::optional<VectorShape> circleOutline(float x, float y, float radius, int penWidth,
                                         Colour colour, int width, int height) {
    if (!finite(x) || !finite(y) || !finite(radius))
        return std::nullopt;
    const int pen = std::max(penWidth, 1);
    const float r = std::fabs(radius);
    // The line lies half inside and half outside the radius. With radius 1 and pen 4 the inner
    // edge would be at -1, so a disc of radius 3 is drawn instead.
    const float half = static_cast<float>(pen) / 2.0f;
    // A circle no wider than its pen fills its middle.
    if (r <= half)
        return kept(disc(x, y, r + half, pen, colour), r + half, width, height);
    return kept({VectorShape::Kind::Ring, x, y, x, y, r, pen, colour}, r + half, width, height);
}

} // namespace vyuneta
