// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/EntryGrid.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vyuneta {

namespace {

// Finds the stroke entries nearest a point without measuring them all. build lays square cells
// over the bounding box of the entries and files each entry in its cell; the searches then visit
// rings of cells outwards from the point's cell and stop once no farther ring can hold anything
// nearer. nearest also removes entries of taken strokes as it meets them and so changes the grid,
// while nearestFew only reads it.
double squared(PlanPoint a, PlanPoint b) {
    const double dx = double{a.x} - b.x, dy = double{a.y} - b.y;
    return dx * dx + dy * dy;
}

int cellsAcross(double cells) {
    return static_cast<int>(std::clamp(cells, 1.0, double{1 << 14}));
}

// A point outside the box falls into the nearest border cell: offset 25 with cell size 10 and 2
// cells gives 1, not 2.
int cellOf(double offset, double cell, int cells) {
    return static_cast<int>(std::clamp(offset / cell, 0.0, double(cells - 1)));
}

} // namespace

void EntryGrid::build(const std::vector<StrokeEntry>& entries) {
    float left = std::numeric_limits<float>::max(), top = left;
    float right = std::numeric_limits<float>::lowest(), bottom = right;
    for (const StrokeEntry& e : entries) {
        left = std::min(left, e.at.x);
        right = std::max(right, e.at.x);
        top = std::min(top, e.at.y);
        bottom = std::max(bottom, e.at.y);
    }
    // Without entries the extremes keep their starting values, which are no usable box.
    if (entries.empty())
        left = right = top = bottom = 0;
    left_ = left;
    top_ = top;
    // About two entries a cell.
    const double w = std::max(1.0, double{right} - left), h = std::max(1.0, double{bottom} - top);
    const double cells = std::max<double>(1, static_cast<double>(entries.size()) / 2);
    // A 100 by 50 box with 100 entries aims at 50 cells, so the side is sqrt(5000 / 50) = 10,
    // giving 11 columns and 6 rows. The extra one holds entries right on the far edge.
    cell_ = std::max(std::sqrt(w * h / cells), 1e-3);
    columns_ = cellsAcross(w / cell_ + 1);
    rows_ = cellsAcross(h / cell_ + 1);
    cells_.assign(static_cast<std::size_t>(columns_) * rows_, {});
    for (const StrokeEntry& e : entries)
        cell(column(e.at.x), row(e.at.y)).push_back(e);
    live_ = entries.size();
    built_ = entries.size();
}

int EntryGrid::column(float x) const {
    return cellOf(double{x} - left_, cell_, columns_);
}

int EntryGrid::row(float y) const {
    return cellOf(double{y} - top_, cell_, rows_);
}

// The last ring that still touches the grid: from cell (1, 1) of 5 columns and 3 rows it is 3.
int EntryGrid::reach(int cx, int cy) const {
    return std::max({cx, columns_ - 1 - cx, cy, rows_ - 1 - cy});
}

template <class Visit> void EntryGrid::forRing(int cx, int cy, int r, const Visit& visit) const {
    for (int y = std::max(cy - r, 0); y <= std::min(cy + r, rows_ - 1); ++y) {
        const bool edgeRow = y == cy - r || y == cy + r;
        // Top and bottom rows of the ring are walked in full; the rows between have just their two
        // end cells, 2 * r apart. A step of 0 would never end.
        const int step = edgeRow || r == 0 ? 1 : 2 * r;
        for (int x = cx - r; x <= cx + r; x += step)
            if (x >= 0 && x < columns_)
                visit(x, y);
    }
}

bool EntryGrid::nearest(PlanPoint p, const std::vector<bool>& taken, StrokeEntry& found) {
    const int cx = column(p.x), cy = row(p.y);
    double best = std::numeric_limits<double>::max();
    bool any = false;
    for (int r = 0, last = reach(cx, cy); r <= last; ++r) {
        forRing(cx, cy, r, [&](int x, int y) {
            std::vector<StrokeEntry>& entries = cell(x, y);
            for (std::size_t i = 0; i < entries.size();) {
                if (taken[entries[i].stroke]) {
                    // The last entry fills the gap and i stays, so the moved entry is examined
                    // next.
                    entries[i] = entries.back();
                    entries.pop_back();
                    --live_;
                    continue;
                }
                const double d = squared(entries[i].at, p);
                if (d < best) {
                    best = d;
                    found = entries[i];
                    any = true;
                }
                ++i;
            }
        });
        // Cells beyond ring r are at least r whole cells away. With cell size 10 and a best
        // distance of 15, ring 1 proves only 10 and the search goes on; ring 2 proves 20 and ends
        // it.
        if (any && best <= r * cell_ * r * cell_)
            break;
    }
    return any;
}

void EntryGrid::nearestFew(PlanPoint p, std::uint32_t excluded, int few,
                           std::uint32_t* found) const {
    struct Near {
        double d;
        std::uint32_t stroke;
    };
    // The nearest so far, nearest first, each stroke once.
    std::array<Near, maxFew> best{};
    const auto wanted = static_cast<std::size_t>(std::clamp(few, 0, maxFew));
    std::size_t count = 0;
    const auto offer = [&](const StrokeEntry& e) {
        if (e.stroke == excluded)
            return;
        const double d = squared(e.at, p);
        if (count == wanted && d >= best[count - 1].d)
            return;
        std::size_t k = 0;
        while (k < count && best[k].stroke != e.stroke)
            ++k;
        if (k < count) {
            if (d >= best[k].d)
                return;
            // The stroke is listed with a farther entry; that one is taken out, so the nearer one
            // can be inserted without a duplicate.
            std::copy(best.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                      best.begin() + static_cast<std::ptrdiff_t>(count),
                      best.begin() + static_cast<std::ptrdiff_t>(k));
            --count;
        }
        // In a full list the last slot is overwritten: squared distances 1, 4, 9 offered 2 become
        // 1, 2, 4.
        std::size_t at = count < wanted ? count : count - 1;
        while (at > 0 && best[at - 1].d > d) {
            best[at] = best[at - 1];
            --at;
        }
        best[at] = {d, e.stroke};
        count = std::min(count + 1, wanted);
    };
    const int cx = column(p.x), cy = row(p.y);
    // Checking wanted > 0 keeps offer from reading best[count - 1] while count is 0.
    for (int r = 0, last = reach(cx, cy); r <= last && wanted > 0; ++r) {
        forRing(cx, cy, r, [&](int x, int y) {
            for (const StrokeEntry& e : cell(x, y))
                offer(e);
        });
        if (count == wanted && best[count - 1].d <= r * cell_ * r * cell_)
            break;
    }
    // The caller's array needs room for few values, even above maxFew; the surplus is filled with
    // noStroke.
    for (int k = 0; k < few; ++k)
        found[k] = static_cast<std::size_t>(k) < count ? best[static_cast<std::size_t>(k)].stroke
                                                       : noStroke;
}

} // namespace vyuneta
