// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/StrokeTrails.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace vyuneta {

constexpr std::uint32_t noStroke = std::numeric_limits<std::uint32_t>::max();

// A place where a stroke may begin or end: which stroke, and at which of its points.
struct StrokeEntry {
    PlanPoint at;
    std::uint32_t stroke = 0;
    std::uint32_t offset = 0;
};

// Entries in square cells, for the entries nearest a point. Entries whose stroke is taken are
// dropped as the searches meet them.
class EntryGrid {
public:
    explicit EntryGrid(const std::vector<StrokeEntry>& entries) { build(entries); }

    void build(const std::vector<StrokeEntry>& entries);

    // The nearest entry of a stroke not yet taken; false when there is none.
    bool nearest(PlanPoint p, const std::vector<bool>& taken, StrokeEntry& found);

    // The strokes, other than the one excluded, of the few (up to maxFew) entries nearest the
    // point, nearest first, each stroke once; noStroke where there are fewer.
    static constexpr int maxFew = 16;
    void nearestFew(PlanPoint p, std::uint32_t excluded, int few, std::uint32_t* found) const;

    std::size_t live() const { return live_; }
    std::size_t built() const { return built_; }

private:
    int column(float x) const;
    int row(float y) const;
    int reach(int cx, int cy) const;
    const std::vector<StrokeEntry>& cell(int x, int y) const {
        return cells_[static_cast<std::size_t>(y) * columns_ + x];
    }
    std::vector<StrokeEntry>& cell(int x, int y) {
        return cells_[static_cast<std::size_t>(y) * columns_ + x];
    }
    // The cells at a distance of r cells from (cx, cy) in the larger direction.
    template <class Visit> void forRing(int cx, int cy, int r, const Visit& visit) const;

    double left_ = 0, top_ = 0, cell_ = 1;
    int columns_ = 1, rows_ = 1;
    std::vector<std::vector<StrokeEntry>> cells_;
    std::size_t live_ = 0, built_ = 0;
};

} // namespace vyuneta
