// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Colour.h"

#include <cstdint>
#include <vector>

namespace vyuneta {

// A colour of a drawing and how much of the drawing is in it.
struct UsedColour {
    Colour colour;
    std::uint64_t weight = 1;
};

// At most `pens` colours standing for the used ones, each used colour to be drawn with the pen
// nearest it: the used colours themselves where there are no more than pens, else the means of
// groups of near colours (k-means in RGB, weighted, begun from the most used colour and then
// the ones farthest from those chosen). Always the same pens for the same colours.
struct PenChoice {
    std::vector<Colour> pens;
    std::vector<std::uint32_t> penOf; // for each used colour, in the order given
};
PenChoice choosePens(const std::vector<UsedColour>& used, int pens);

} // namespace vyuneta
