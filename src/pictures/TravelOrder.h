// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/StrokeTrails.h"

#include <cstdint>
#include <vector>

namespace vyuneta {

// Strokes put in the order, and each turned the way, that keeps the pen's travel between them
// short, starting from a point: the nearest stroke next each time, then improved where ends lie
// near each other (see improveOrder). An open stroke may be drawn either way; a
// closed one (first point equals last) may begin at any of its points; a stroke of one point
// is a dot or a circle. The strokes come out with their points in drawing order; `source`
// gives, for each, the index of the stroke it was.
struct OrderedStrokes {
    Trails strokes;
    std::vector<std::uint32_t> source;
};
OrderedStrokes orderForTravel(const Trails& strokes, PlanPoint from);

// The nearest stroke next each time, no more: the yardstick of the order above.
OrderedStrokes orderNearestFirst(const Trails& strokes, PlanPoint from);

// The pen's way from the point to the first stroke and between strokes, in pixels.
double travelLength(const Trails& strokes, PlanPoint from);

} // namespace vyuneta
