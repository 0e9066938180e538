#pragma once

// Aliased rasterisation of the surface's dots, segments and circles. Each function calls
// plot(i, j) once for every pixel of the shape that lies inside a width x height image, so the
// same pixel rules serve whatever buffer the caller writes into. Coordinates may be anywhere,
// infinite or NaN: shapes that are not finite draw nothing.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vyuneta::raster {

namespace detail {

inline bool finite(double a) { return std::isfinite(a); }

// floor(v) as an integer, held within [lo, hi]; callers only use values inside the image, so
// clamping far-away coordinates changes no pixel.
inline std::int64_t floorClamped(double v, std::int64_t lo, std::int64_t hi) {
    const double f = std::floor(v);
    if (!(f >= static_cast<double>(lo)))
        return lo;
    if (f > static_cast<double>(hi))
        return hi;
    return static_cast<std::int64_t>(f);
}

// The pixels i of row j whose centres i + 0.5 lie in [left, right].
template <class Plot>
void span(double left, double right, std::int64_t j, int width, Plot& plot) {
    if (!(left <= right))
        return;
    const std::int64_t first = -floorClamped(-(left - 0.5), -static_cast<std::int64_t>(width), 1);
    const std::int64_t last = floorClamped(right - 0.5, -1, width);
    for (std::int64_t i = std::max<std::int64_t>(first, 0);
         i <= std::min<std::int64_t>(last, width - 1); ++i)
        plot(static_cast<int>(i), static_cast<int>(j));
}

// Rows j whose centres j + 0.5 lie in [top, bottom], within the image.
inline std::int64_t firstRow(double top) { return std::max<std::int64_t>(
    -floorClamped(-(top - 0.5), -(std::int64_t{1} << 40), std::int64_t{1} << 40), 0); }
inline std::int64_t lastRow(double bottom, int height) {
    return std::min<std::int64_t>(
        floorClamped(bottom - 0.5, -(std::int64_t{1} << 40), std::int64_t{1} << 40), height - 1);
}

} // namespace detail

// A one-pixel segment: both end pixels are set, and along the longer axis every column (or row)
// between them gets the pixel where the segment crosses its centre line.
template <class Plot>
void thinLine(double x0, double y0, double x1, double y1, int width, int height, Plot&& plot) {
    using detail::floorClamped;
    if (!detail::finite(x0) || !detail::finite(y0) || !detail::finite(x1) || !detail::finite(y1))
        return;
    const double fx0 = std::floor(x0), fy0 = std::floor(y0);
    const double fx1 = std::floor(x1), fy1 = std::floor(y1);
    const bool xMajor = std::fabs(fx1 - fx0) >= std::fabs(fy1 - fy0);
    // Swap the roles of the axes for a y-major segment, so that one loop serves both.
    const double a0 = xMajor ? x0 : y0, b0 = xMajor ? y0 : x0;
    const double a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
    const int along = xMajor ? width : height;
    const int across = xMajor ? height : width;
    const std::int64_t ia0 = floorClamped(a0, -1, along), ia1 = floorClamped(a1, -1, along);
    const std::int64_t ib0 = floorClamped(b0, -1, across), ib1 = floorClamped(b1, -1, across);
    const double bLow = std::min(std::floor(b0), std::floor(b1));
    const double bHigh = std::max(std::floor(b0), std::floor(b1));
    const double slope = (a1 != a0) ? (b1 - b0) / (a1 - a0) : 0.0;
    const std::int64_t from = std::max<std::int64_t>(std::min(ia0, ia1), 0);
    const std::int64_t to = std::min<std::int64_t>(std::max(ia0, ia1), along - 1);
    for (std::int64_t i = from; i <= to; ++i) {
        std::int64_t j;
        if (i == ia0) {
            j = ib0;
        } else if (i == ia1) {
            j = ib1;
        } else {
            const double b = b0 + ((static_cast<double>(i) + 0.5) - a0) * slope;
            j = floorClamped(std::clamp(std::floor(b), bLow, bHigh), -1, across);
        }
        if (j < 0 || j >= across)
            continue;
        if (xMajor)
            plot(static_cast<int>(i), static_cast<int>(j));
        else
            plot(static_cast<int>(j), static_cast<int>(i));
    }
}

// A filled disc: the pixels whose centres lie within radius of (x, y).
template <class Plot>
void disc(double x, double y, double radius, int width, int height, Plot&& plot) {
    if (!detail::finite(x) || !detail::finite(y) || !detail::finite(radius))
        return;
    const double r2 = radius * radius;
    for (std::int64_t j = detail::firstRow(y - radius); j <= detail::lastRow(y + radius, height);
         ++j) {
        const double dy = (static_cast<double>(j) + 0.5) - y;
        const double h2 = r2 - dy * dy;
        if (h2 < 0)
            continue;
        const double half = std::sqrt(h2);
        detail::span(x - half, x + half, j, width, plot);
    }
}

// A dot of the pen width: one pixel for a width of 1, else a disc of that diameter.
template <class Plot>
void dot(double x, double y, int penWidth, int width, int height, Plot&& plot) {
    if (penWidth <= 1) {
        if (!detail::finite(x) || !detail::finite(y))
            return;
        const std::int64_t i = detail::floorClamped(x, -1, width);
        const std::int64_t j = detail::floorClamped(y, -1, height);
        if (i >= 0 && i < width && j >= 0 && j < height)
            plot(static_cast<int>(i), static_cast<int>(j));
        return;
    }
    disc(x, y, penWidth / 2.0, width, height, plot);
}

// A segment of a pen wider than one pixel: the pixels whose centres lie within half the pen
// width of the segment, so that the ends are round.
template <class Plot>
void wideLine(double x0, double y0, double x1, double y1, int penWidth, int width, int height,
              Plot&& plot) {
    if (!detail::finite(x0) || !detail::finite(y0) || !detail::finite(x1) || !detail::finite(y1))
        return;
    const double r = penWidth / 2.0;
    const double ex = x1 - x0, ey = y1 - y0;
    const double length = std::hypot(ex, ey);
    if (!(length > 0) || !detail::finite(length)) {
        if (length == 0)
            disc(x0, y0, r, width, height, plot);
        return;
    }
    const double ux = ex / length, uy = ey / length; // along the segment
    const double r2 = r * r;
    const double inf = INFINITY;
    const double top = std::min(y0, y1) - r, bottom = std::max(y0, y1) + r;
    for (std::int64_t j = detail::firstRow(top); j <= detail::lastRow(bottom, height); ++j) {
        const double yc = static_cast<double>(j) + 0.5;
        double left = inf, right = -inf;
        for (const auto& [cx, cy] : {std::pair{x0, y0}, std::pair{x1, y1}}) {
            const double dy = yc - cy;
            const double h2 = r2 - dy * dy;
            if (h2 >= 0) {
                const double half = std::sqrt(h2);
                left = std::min(left, cx - half);
                right = std::max(right, cx + half);
            }
        }
        // The band between the two end discs: 0 <= along <= length and |across| <= r, where
        // along = (x - x0) * ux + dy * uy and across = -(x - x0) * uy + dy * ux.
        const double dy = yc - y0;
        double bandLeft = -inf, bandRight = inf;
        const auto restrict = [&](double coefficient, double constant, double low, double high) {
            // low <= coefficient * (x - x0) + constant <= high
            if (coefficient == 0) {
                if (constant < low || constant > high) {
                    bandLeft = inf;
                    bandRight = -inf;
                }
                return;
            }
            double a = (low - constant) / coefficient, b = (high - constant) / coefficient;
            if (a > b)
                std::swap(a, b);
            bandLeft = std::max(bandLeft, x0 + a);
            bandRight = std::min(bandRight, x0 + b);
        };
        restrict(ux, dy * uy, 0.0, length);
        restrict(-uy, dy * ux, -r, r);
        if (bandLeft <= bandRight) {
            left = std::min(left, bandLeft);
            right = std::max(right, bandRight);
        }
        detail::span(left, right, j, width, plot);
    }
}

// The outline of a circle drawn with a pen of penWidth pixels: the pixels whose centres lie
// within half the pen width of the circle line.
template <class Plot>
void circle(double cx, double cy, double radius, int penWidth, int width, int height,
            Plot&& plot) {
    if (!detail::finite(cx) || !detail::finite(cy) || !detail::finite(radius))
        return;
    radius = std::fabs(radius);
    const double half = std::max(penWidth, 1) / 2.0;
    const double outer = radius + half;
    const double inner = std::max(radius - half, 0.0);
    const double o2 = outer * outer, i2 = inner * inner;
    for (std::int64_t j = detail::firstRow(cy - outer); j <= detail::lastRow(cy + outer, height);
         ++j) {
        const double dy = (static_cast<double>(j) + 0.5) - cy;
        const double d2 = dy * dy;
        if (d2 > o2)
            continue;
        const double ho = std::sqrt(o2 - d2);
        if (d2 < i2) {
            const double hi = std::sqrt(i2 - d2);
            detail::span(cx - ho, cx - hi, j, width, plot);
            detail::span(cx + hi, cx + ho, j, width, plot);
        } else {
            detail::span(cx - ho, cx + ho, j, width, plot);
        }
    }
}

} // namespace vyuneta::raster
