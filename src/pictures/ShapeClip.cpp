// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/ShapeClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vyuneta {

namespace {

using Kind = VectorShape::Kind;

// Liang and Barsky's cut of the line from (x0, y0) to (x1, y1) at the box: the part inside as
// the fractions of the way where it begins and ends, none when it misses the box.
bool cutLine(double x0, double y0, double x1, double y1, const PixelBox& box, double& from,
             double& to) {
    from = 0;
    to = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - box.left, box.right - x0, y0 - box.top, box.bottom - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            from = std::max(from, r);
        else
            to = std::min(to, r);
        if (from > to)
            return false;
    }
    return true;
}

bool inside(const PixelBox& outer, const PixelBox& inner) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// Rounding to single precision may step just over an edge: the point is put back on it.
float within(double v, double low, double high) {
    return std::clamp(static_cast<float>(v), static_cast<float>(low), static_cast<float>(high));
}

} // namespace

PixelBox extentOf(const VectorShape& s) {
    switch (s.kind) {
    case Kind::Pixel:
        return {s.x0, s.y0, s.x0 + 1.0, s.y0 + 1.0};
    case Kind::PixelLine:
        return {std::min(s.x0, s.x1) + 0.5, std::min(s.y0, s.y1) + 0.5, std::max(s.x0, s.x1) + 0.5,
                std::max(s.y0, s.y1) + 0.5};
    case Kind::Segment:
        return {std::min(s.x0, s.x1), std::min(s.y0, s.y1), std::max(s.x0, s.x1),
                std::max(s.y0, s.y1)};
    case Kind::Disc:
    case Kind::Ring:
        break;
    }
    return {s.x0 - double{s.radius}, s.y0 - double{s.radius}, s.x0 + double{s.radius},
            s.y0 + double{s.radius}};
}

void ShapeClip::add(const VectorShape& shape) const {
    const PixelBox picture{0, 0, width_, height_};
    switch (shape.kind) {
    case Kind::Pixel:
        if (inside(picture, extentOf(shape)))
            sink_(shape);
        return;
    case Kind::PixelLine:
        // Its points are those of the pixels, half a pixel before their centres.
        line(shape, {-0.5, -0.5, width_ - 0.5, height_ - 0.5});
        return;
    case Kind::Segment:
        line(shape, picture);
        return;
    case Kind::Disc:
    case Kind::Ring:
        break;
    }
    const PixelBox extent = extentOf(shape);
    if (inside(picture, extent))
        sink_(shape);
    else if (extent.right > 0 && extent.left < width_ && extent.bottom > 0 && extent.top < height_)
        circleAcross(shape);
}

void ShapeClip::line(VectorShape s, const PixelBox& box) const {
    double from = 0, to = 1;
    if (!cutLine(s.x0, s.y0, s.x1, s.y1, box, from, to))
        return;
    if (from == 0 && to == 1) {
        sink_(s);
        return;
    }
    const double dx = double{s.x1} - s.x0, dy = double{s.y1} - s.y0;
    const double x0 = s.x0, y0 = s.y0;
    s.x0 = within(x0 + from * dx, box.left, box.right);
    s.y0 = within(y0 + from * dy, box.top, box.bottom);
    s.x1 = within(x0 + to * dx, box.left, box.right);
    s.y1 = within(y0 + to * dy, box.top, box.bottom);
    sink_(s);
}

void ShapeClip::circleAcross(const VectorShape& circle) const {
    // Rings a pixel apart down to the middle for a disc, the one line for a ring.
    std::vector<double> radii;
    if (circle.kind == Kind::Disc) {
        for (double r = circle.radius; r > 0.25; r -= 1)
            radii.push_back(r);
    } else {
        radii.push_back(circle.radius);
    }
    VectorShape piece;
    piece.kind = Kind::Segment;
    piece.penWidth = circle.kind == Kind::Disc ? 1 : circle.penWidth;
    piece.colour = circle.colour;
    piece.curve = circle.curve;
    for (const double r : radii) {
        // Chords that stay within a twentieth of a pixel of the circle.
        const double chord = 2 * std::acos(std::max(-1.0, 1 - 0.05 / r));
        const int n =
            std::clamp(static_cast<int>(std::ceil(2 * std::numbers::pi / chord)), 16, 1 << 16);
        struct Corner {
            float x, y;
        };
        std::vector<Corner> corners(static_cast<std::size_t>(n) + 1);
        for (int k = 0; k <= n; ++k) {
            const double a = 2 * std::numbers::pi * (k % n) / n;
            corners[static_cast<std::size_t>(k)] = {
                static_cast<float>(circle.x0 + r * std::cos(a)),
                static_cast<float>(circle.y0 + r * std::sin(a))};
        }
        for (int k = 0; k < n; ++k) {
            piece.x0 = corners[static_cast<std::size_t>(k)].x;
            piece.y0 = corners[static_cast<std::size_t>(k)].y;
            piece.x1 = corners[static_cast<std::size_t>(k) + 1].x;
            piece.y1 = corners[static_cast<std::size_t>(k) + 1].y;
            line(piece, {0, 0, width_, height_});
        }
    }
}

} // namespace vyuneta
