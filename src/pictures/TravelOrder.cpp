// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/TravelOrder.h"

#include "pictures/EntryGrid.h"
#include "pictures/TravelImprovement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vyuneta {

namespace {

double distance(PlanPoint a, PlanPoint b) {
    return std::hypot(double{a.x} - b.x, double{a.y} - b.y);
}

// The ends must match exactly. A stroke of two equal points counts as open, so a closed one has at
// least two steps round its loop.
bool isClosed(const Trails& t, const Trails::Span& s) {
    return s.count > 2 && t.points[s.first] == t.points[s.first + s.count - 1];
}

// Greedy: every point where a stroke may be entered goes into one grid, and the entry nearest the
// pen decides both the next stroke and how it is drawn.
std::vector<PlacedStroke> nearestFirst(const Trails& t, PlanPoint from) {
    const std::size_t n = t.strokes.size();
    std::vector<StrokeEntry> entries;
    entries.reserve(n * 2);
    for (std::uint32_t s = 0; s < n; ++s) {
        const Trails::Span& span = t.strokes[s];
        if (isClosed(t, span)) {
            // The last point repeats the first and is left out: a closed stroke of 5 points gives
            // entries at offsets 0 to 3.
            for (std::uint32_t o = 0; o + 1 < span.count; ++o)
                entries.push_back({t.points[span.first + o], s, o});
        } else {
            entries.push_back({t.points[span.first], s, 0});
            if (span.count > 1)
                entries.push_back({t.points[span.first + span.count - 1], s, span.count - 1});
        }
    }
    std::vector<bool> taken(n, false);
    EntryGrid grid(entries);
    std::vector<PlacedStroke> order;
    order.reserve(n);
    PlanPoint pen = from;
    StrokeEntry e;
    while (order.size() < n && grid.nearest(pen, taken, e)) {
        // Marks the stroke, not the entry, so its other entries are passed over too.
        taken[e.stroke] = true;
        const Trails::Span& span = t.strokes[e.stroke];
        PlacedStroke p{e.stroke, e.offset, false, e.at, e.at};
        if (isClosed(t, span)) {
            p.out = e.at;
        } else {
            // Entered at its last point, an open stroke runs backwards: with 4 points and offset
            // 3, the pen lifts at the first point. The offset is then cleared, as the flag alone
            // tells the direction.
            p.reversed = span.count > 1 && e.offset == span.count - 1;
            p.offset = 0;
            p.out = t.points[p.reversed ? span.first : span.first + span.count - 1];
        }
        order.push_back(p);
        pen = p.out;
        // Searches slow down as the cells empty: the grid is laid again for what is left.
        if (grid.live() * 4 < grid.built() && grid.built() > 1024) {
            std::erase_if(entries, [&](const StrokeEntry& x) { return taken[x.stroke]; });
            grid.build(entries);
        }
    }
    return order;
}

} // namespace

namespace {

// The strokes in the order, each from its point of entry.
OrderedStrokes laidOut(const Trails& strokes, const std::vector<PlacedStroke>& order) {
    OrderedStrokes result;
    result.strokes.points.reserve(strokes.points.size());
    result.strokes.strokes.reserve(order.size());
    result.source.reserve(order.size());
    for (const PlacedStroke& p : order) {
        const Trails::Span& span = strokes.strokes[p.stroke];
        // Taken before the points are added, so it is the index of this stroke's first one.
        const auto first = static_cast<std::uint32_t>(result.strokes.points.size());
        const auto at = [&](std::uint32_t k) { return strokes.points[span.first + k]; };
        if (isClosed(strokes, span)) {
            // Round the loop from the point of entry, either way.
            const std::uint32_t loop = span.count - 1;
            // One step more than the loop has points, so the entry is repeated and the stroke
            // stays closed. With loop 4 and offset 3 the points are 3 0 1 2 3, or 3 2 1 0 3 when
            // reversed.
            for (std::uint32_t k = 0; k <= loop; ++k) {
                const std::uint32_t step = p.reversed ? loop - k : k;
                result.strokes.points.push_back(at((p.offset + step) % loop));
            }
        } else {
            for (std::uint32_t k = 0; k < span.count; ++k)
                result.strokes.points.push_back(at(p.reversed ? span.count - 1 - k : k));
        }
        result.strokes.strokes.push_back({first, span.count});
        result.source.push_back(p.stroke);
    }
    return result;
}

} // namespace

OrderedStrokes orderForTravel(const Trails& strokes, PlanPoint from) {
    std::vector<PlacedStroke> order = nearestFirst(strokes, from);
    // Must start from the same point as the search before it, since the way to the first stroke
    // counts too.
    improveOrder(order, from);
    return laidOut(strokes, order);
}

OrderedStrokes orderNearestFirst(const Trails& strokes, PlanPoint from) {
    return laidOut(strokes, nearestFirst(strokes, from));
}

// Each stroke needs at least one point. The way back after the last stroke is not counted, and no
// strokes give 0.
double travelLength(const Trails& strokes, PlanPoint from) {
    double length = 0;
    PlanPoint pen = from;
    for (const Trails::Span& span : strokes.strokes) {
        length += distance(pen, strokes.points[span.first]);
        pen = strokes.points[span.first + span.count - 1];
    }
    return length;
}

} // namespace vyuneta
