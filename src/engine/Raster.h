// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Aliased rasterisation of the surface's dots, segments and circles. Each function calls
// plot(i, j) once for every pixel of the shape that lies inside a width x height image, so the
// same pixel rules serve whatever buffer the caller writes into. Coordinates may be anywhere,
// infinite or NaN: shapes that are not finite draw nothing.

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace vyuneta::raster {

namespace detail {

inline bool finite(double a) {
    return std::isfinite(a);
}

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
template <class Plot> void span(double left, double right, std::int64_t j, int width, Plot& plot) {
    if (!(left <= right))
        return;
    const std::int64_t first = -floorClamped(-(left - 0.5), -static_cast<std::int64_t>(width), 1);
    const std::int64_t last = floorClamped(right - 0.5, -1, width);
    for (std::int64_t i = std::max<std::int64_t>(first, 0);
         i <= std::min<std::int64_t>(last, width - 1); ++i)
        plot(static_cast<int>(i), static_cast<int>(j));
}

// Rows j whose centres j + 0.5 lie in [top, bottom], within the image.
inline std::int64_t firstRow(double top) {
    return std::max<std::int64_t>(
        -floorClamped(-(top - 0.5), -(std::int64_t{1} << 40), std::int64_t{1} << 40), 0);
}
inline std::int64_t lastRow(double bottom, int height) {
    return std::min<std::int64_t>(
        floorClamped(bottom - 0.5, -(std::int64_t{1} << 40), std::int64_t{1} << 40), height - 1);
}

// Pixel indices of the ends of a one-pixel segment stay within this bound, so that the exact
// integer steps below cannot overflow; a segment reaching beyond it is first cut to it.
inline constexpr double lineBound = 536870912.0; // 2^29

// Cuts the segment to the square |x|, |y| <= lineBound; false when nothing of it is inside. An
// end outside is moved onto the side it lies beyond, that side's coordinate set exactly and the
// other one found by a ratio between 0 and 1, which stays accurate for ends near the largest
// floats.
inline bool cutToBound(double& x0, double& y0, double& x1, double& y1) {
    constexpr double b = lineBound;
    enum Beyond { Left = 1, Right = 2, Above = 4, Below = 8 };
    const auto beyond = [](double x, double y) {
        return (x < -b ? Left : 0) | (x > b ? Right : 0) | (y < -b ? Above : 0) |
               (y > b ? Below : 0);
    };
    for (int round = 0; round < 8; ++round) {
        const int c0 = beyond(x0, y0), c1 = beyond(x1, y1);
        if ((c0 | c1) == 0)
            return true;
        if ((c0 & c1) != 0)
            return false; // both beyond the same side
        const bool moveStart = c0 != 0;
        double& x = moveStart ? x0 : x1;
        double& y = moveStart ? y0 : y1;
        const double ox = moveStart ? x1 : x0, oy = moveStart ? y1 : y0;
        const int c = moveStart ? c0 : c1;
        if ((c & (Left | Right)) != 0) {
            const double edge = (c & Left) != 0 ? -b : b;
            y = oy + (y - oy) * ((edge - ox) / (x - ox));
            x = edge;
        } else {
            const double edge = (c & Above) != 0 ? -b : b;
            x = ox + (x - ox) * ((edge - oy) / (y - oy));
            y = edge;
        }
    }
    return (beyond(x0, y0) | beyond(x1, y1)) == 0;
}

// A plot that can tell whether the 8 x 8 tile holding pixel (i, j) is settled: plotting any
// pixel of it changes nothing.
template <class Plot>
concept TilePlot = requires(const Plot& plot) {
    { plot.tileSettled(0, 0) } -> std::convertible_to<bool>;
};

// Segments crossing at least this many columns look for settled tiles.
inline constexpr std::int64_t tiledColumns = 24;

// The pixels from (i0, j0) to (i1, j1), |i1 - i0| >= |j1 - j0|, one for each column i: the
// row nearest to the line joining the two pixels' centres, a half rounded away from j0. Only
// columns 0..along-1 and rows 0..across-1 are plotted; plot(i, j) takes the column first.
// settled(i, j), when given, tells whether the tile of column i, row j is settled: eight columns
// of a tile in which the segment stays within settled tiles are stepped over at once.
template <class Plot, class Settled = std::nullptr_t>
void pixelLine(std::int64_t i0, std::int64_t j0, std::int64_t i1, std::int64_t j1, int along,
               int across, Plot&& plot, Settled settled = nullptr) {
    const std::int64_t di = i1 >= i0 ? i1 - i0 : i0 - i1;
    const std::int64_t dj = j1 >= j0 ? j1 - j0 : j0 - j1;
    const std::int64_t stepI = i1 >= i0 ? 1 : -1;
    const std::int64_t stepJ = j1 >= j0 ? 1 : -1;
    // n counts the columns from the start; the part inside the picture runs from first to last.
    std::int64_t first, last;
    if (stepI > 0) {
        first = std::max<std::int64_t>(0, -i0);
        last = std::min<std::int64_t>(di, along - 1 - i0);
    } else {
        first = std::max<std::int64_t>(0, i0 - (along - 1));
        last = std::min<std::int64_t>(di, i0);
    }
    if (first > last)
        return;
    if (di == 0) {
        if (j0 >= 0 && j0 < across)
            plot(static_cast<int>(i0), static_cast<int>(j0));
        return;
    }
    // Row offset at column n: floor((2 n dj + di) / (2 di)), kept as quotient and remainder.
    const std::int64_t twiceDi = 2 * di, twiceDj = 2 * dj;
    const std::int64_t start = first * twiceDj + di;
    std::int64_t j = j0 + stepJ * (start / twiceDi);
    std::int64_t rest = start % twiceDi;
    std::int64_t i = i0 + stepI * first;
    std::int64_t n = first;
    const auto one = [&] {
        if (j >= 0 && j < across)
            plot(static_cast<int>(i), static_cast<int>(j));
        rest += twiceDj;
        if (rest >= twiceDi) {
            rest -= twiceDi;
            j += stepJ;
        }
        ++n;
        i += stepI;
    };
    if constexpr (!std::is_same_v<Settled, std::nullptr_t>) {
        if (last - first >= tiledColumns) {
            // Rows gained over 7 and over 8 columns, as quotient and remainder.
            const std::int64_t q7 = 7 * twiceDj / twiceDi, r7 = 7 * twiceDj % twiceDi;
            const std::int64_t q8 = 8 * twiceDj / twiceDi, r8 = 8 * twiceDj % twiceDi;
            // The columns of a tile start where i is a multiple of 8 going right, one less
            // going left.
            const std::int64_t edge = stepI > 0 ? 0 : 7;
            while (n <= last && (i & 7) != edge)
                one();
            while (last - n >= 7) {
                // The row at the eighth column: the segment stays in at most two tiles.
                const std::int64_t end = j + stepJ * (q7 + (rest + r7 >= twiceDi ? 1 : 0));
                const bool inside = j >= 0 && j < across && end >= 0 && end < across;
                if (inside && settled(i, j) && settled(i, end)) {
                    rest += r8;
                    j += stepJ * q8;
                    if (rest >= twiceDi) {
                        rest -= twiceDi;
                        j += stepJ;
                    }
                    n += 8;
                    i += 8 * stepI;
                    continue;
                }
                for (int k = 0; k < 8; ++k)
                    one();
            }
        }
    }
    while (n <= last)
        one();
}

} // namespace detail

// A one-pixel segment from the pixel that holds (x0, y0) to the pixel that holds (x1, y1), both
// set: along the longer axis every column (or row) between gets the one pixel nearest to the line
// joining the two pixels' centres, so the pixels form an unbroken 8-connected chain.
template <class Plot>
void thinLine(double x0, double y0, double x1, double y1, int width, int height, Plot&& plot) {
    if (!detail::finite(x0) || !detail::finite(y0) || !detail::finite(x1) || !detail::finite(y1))
        return;
    const double bound = detail::lineBound;
    if (std::fabs(x0) > bound || std::fabs(y0) > bound || std::fabs(x1) > bound ||
        std::fabs(y1) > bound) {
        if (!detail::cutToBound(x0, y0, x1, y1))
            return;
    }
    const auto i0 = static_cast<std::int64_t>(std::floor(x0));
    const auto j0 = static_cast<std::int64_t>(std::floor(y0));
    const auto i1 = static_cast<std::int64_t>(std::floor(x1));
    const auto j1 = static_cast<std::int64_t>(std::floor(y1));
    const std::int64_t di = i1 >= i0 ? i1 - i0 : i0 - i1;
    const std::int64_t dj = j1 >= j0 ? j1 - j0 : j0 - j1;
    // One loop serves both directions: for a y-major segment the roles of the axes swap.
    if constexpr (detail::TilePlot<std::remove_cvref_t<Plot>>) {
        const auto settled = [&](std::int64_t i, std::int64_t j) {
            return plot.tileSettled(static_cast<int>(i), static_cast<int>(j));
        };
        const auto swapped = [&](std::int64_t j, std::int64_t i) {
            return plot.tileSettled(static_cast<int>(i), static_cast<int>(j));
        };
        if (di >= dj)
            detail::pixelLine(
                i0, j0, i1, j1, width, height, [&](int i, int j) { plot(i, j); }, settled);
        else
            detail::pixelLine(
                j0, i0, j1, i1, height, width, [&](int j, int i) { plot(i, j); }, swapped);
        return;
    }
    if (di >= dj)
        detail::pixelLine(i0, j0, i1, j1, width, height, [&](int i, int j) { plot(i, j); });
    else
        detail::pixelLine(j0, i0, j1, i1, height, width, [&](int j, int i) { plot(i, j); });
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
void circle(double cx, double cy, double radius, int penWidth, int width, int height, Plot&& plot) {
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
