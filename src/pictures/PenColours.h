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

// The pens that draw the used colours, each used colour with the pen nearest it in RGB.
struct PenChoice {
    std::vector<Colour> pens;
    std::vector<std::uint32_t> penOf; // for each used colour, in the order given
};

// The contrast of two colours as the web's accessibility rules define it: (L1 + 0.05) /
// (L2 + 0.05) of their relative luminances, the lighter over the darker, from 1 to 21.
double contrastRatio(Colour a, Colour b);

// A pen shows on the paper when its contrast to the background is at least this, the rule for
// lines and shapes in those same accessibility rules.
constexpr double visibleContrast = 3.0;

// At most `pens` pens, each one of the used colours that shows on the background: all of them
// where there are no more than pens, else the ones nearest the means of groups of near colours
// (k-means in RGB, weighted, begun from the most used colour and then the ones farthest from
// those chosen). Where no used colour shows, the one of the most contrast is the pen. Always the
// same pens for the same colours.
PenChoice choosePens(const std::vector<UsedColour>& used, int pens, Colour background);

// The given pens, each used colour to the nearest.
PenChoice givenPens(const std::vector<UsedColour>& used, const std::vector<Colour>& pens);

} // namespace vyuneta
