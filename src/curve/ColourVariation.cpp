// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/ColourVariation.h"

#include <algorithm>
#include <cmath>

namespace vyuneta {

double channelLevel(double t, int barValue) {
    const int d = 256 - barValue;
    const double q = t / static_cast<double>(d);
    return std::fabs(std::sin(q) * 255.0);
}

double roundHalfEven(double value) {
    // nearbyint follows the current rounding mode, which the program never changes from
    // round-to-nearest-even; std::round would send halves away from zero.
    return std::nearbyint(value);
}

namespace {
std::uint32_t channel(double level) {
    const double rounded = roundHalfEven(level);
    if (!(rounded >= 0.0)) // also catches NaN, from a parameter that overflowed to infinity
        return 0;
    return static_cast<std::uint32_t>(std::min(rounded, 255.0));
}
} // namespace

Colour variationColour(double red, double green, double blue) {
    return Colour{channel(red) + 256u * channel(green) + 65536u * channel(blue)};
}

} // namespace vyuneta
