// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/StrokeTrails.h"

#include <cstdint>
#include <vector>

namespace vyuneta {

// A stroke in an order: where the pen comes down and where it lifts.
struct PlacedStroke {
    std::uint32_t stroke = 0;
    std::uint32_t offset = 0; // the point it begins at
    bool reversed = false;
    PlanPoint in, out;
};

// Shortens the pen's way through the order, from the point, by two kinds of local change
// (2-opt: reversing a stretch of the order, each stroke in it turned round; Or-opt: moving a
// run of up to three strokes to a place not far off in the order, either way round), tried
// only where they join ends that lie near each other and only where the strokes around them
// changed since. The work is
// bounded by a count of moves and of strokes shifted, never by the clock, so that the same
// drawing always gives the same file. A stroke whose points of entry and lift are the same (a
// dot, a circle, a closed stroke) keeps its point of entry.
void improveOrder(std::vector<PlacedStroke>& order, PlanPoint from);

} // namespace vyuneta
