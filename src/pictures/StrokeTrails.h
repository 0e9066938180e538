// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace vyuneta {

// A point of a drawing, in its pixels.
struct PlanPoint {
    float x = 0;
    float y = 0;
    friend bool operator==(PlanPoint, PlanPoint) = default;
};

struct PlanSegment {
    PlanPoint from;
    PlanPoint to;
};

// Continuous strokes through the points, each point given once, a stroke as the run of points
// from first to first + count - 1.
struct Trails {
    std::vector<PlanPoint> points;
    struct Span {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    std::vector<Span> strokes;
};

// The fewest continuous strokes that draw every segment exactly once, a segment and its reverse
// being one: in each connected part of the graph the segments make on their end points, one
// stroke per pair of points where an odd number of segments meet, or one closed stroke where
// there are none. Points are the same only when their coordinates are equal to the bit.
// Linear in the segments but for a sort of their end points.
Trails joinTrails(const std::vector<PlanSegment>& segments);

} // namespace vyuneta
